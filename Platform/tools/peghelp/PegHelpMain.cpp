// peghelp: the help viewer. "peghelp <file>#<anchor>" shows that topic of
// an HTML help file in a window, or prints it when the display is
// headless. The argument names a file and an anchor only; it is never run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HelpTopic.h"
#include "platform/win32.h"

namespace {

// Appends the whole file to content in pieces of up to 4096 bytes. False means the file could not
// be opened; an empty file gives true and adds nothing.
bool ReadDeviceFile(const std::u16string& path, std::string& content) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[4096];
  DWORD read = 0;
  // At the end of the file ReadFile still succeeds but reads 0 bytes, so the count has to be
  // tested too.
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  CloseHandle(file);
  return true;
}

bool Headless() {
  const char* display = std::getenv("KORAVEL_DISPLAY");
  return display != nullptr && std::strcmp(display, "headless") == 0;
}

// Makes one UTF-16 unit of each byte and puts a carriage return before each newline, because a
// multi-line EDIT control breaks lines at CR LF: "a\nb" grows from 3 to 4 units.
std::u16string Widen(const std::string& text) {
  std::u16string wide;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') wide += u'\r';
    // Without the cast a signed char such as 0xE9 would be sign-extended to 0xFFE9.
    wide += static_cast<unsigned char>(text[i]);
  }
  return wide;
}

// Both ways of closing destroy the window; that sends WM_DESTROY, whose quit message ends the loop
// in ShowTopic.
LRESULT ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDOK)) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Blocks until the window is closed, then returns the process's exit code: 1 when the window could
// not be made, otherwise 0.
int ShowTopic(const std::string& text) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ViewerProc;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = u"PegHelp";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, u"PegHelp", u"Help", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 1;
  // The text control gets the size of the client area, so the window must exist before it can be
  // measured.
  RECT client{};
  GetClientRect(window, &client);
  std::u16string wide = Widen(text);
  CreateWindowExW(0, u"EDIT", wide.c_str(),
                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0,
                  client.right, client.bottom, window, nullptr, nullptr, nullptr);
  MSG message;
  // GetMessageW gives 0 for the quit message and -1 for an error; testing for more than 0 ends the
  // loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: peghelp <file>#<anchor>\n");
    return 2;
  }
  std::string argument = argv[1];
  std::u16string wideArgument(argument.begin(), argument.end());
  peghelp::HelpTarget target = peghelp::ParseHelpArgument(wideArgument);
  std::string html;
  if (!ReadDeviceFile(target.file, html)) {
    std::fprintf(stderr, "peghelp: cannot open the help file\n");
    return 1;
  }
  std::string topic = peghelp::ExtractTopic(html, target.anchor);
  // An anchor that yields no text falls back to the file's first topic, which the empty anchor
  // selects.
  if (topic.empty()) topic = peghelp::ExtractTopic(html, "");
  if (Headless()) {
    std::printf("%s\n", topic.c_str());
    return 0;
  }
  return ShowTopic(topic);
}
