// The program the control tool's tests drive: a window with a button, an
// edit field, a disabled button, a label that tells what happened, and a
// soft-key bar. Ends when its window is closed.
#include <string>

#include "platform/win32.h"

namespace {

constexpr UINT kMenu = 300;
constexpr int kPress = 10;
constexpr int kEdit = 11;
constexpr int kLabel = 12;
constexpr int kOff = 13;
constexpr UINT kLeft = 100;
constexpr UINT kRight = 101;

const platform::MenuResourceItem kItems[] = {{0, MF_STRING, kLeft, u"Left"}, {0, MF_STRING, kRight, u"Right"}};
const platform::MenuResource kMenus[] = {{kMenu, kItems, std::size(kItems)}};

int gPresses = 0;

void Tell(HWND window, const std::u16string& what) { SetWindowTextW(GetDlgItem(window, kLabel), what.c_str()); }

std::u16string Number(int n) { return platform::Utf8ToUtf16(std::to_string(n)); }

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kPress && HIWORD(wParam) == BN_CLICKED) Tell(window, u"button " + Number(++gPresses));
      if (LOWORD(wParam) == kLeft || LOWORD(wParam) == kRight) Tell(window, u"soft " + Number(LOWORD(wParam)));
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND Child(HWND parent, LPCWSTR className, LPCWSTR text, DWORD style, RECT r, int id) {
  return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                         nullptr);
}

}  // namespace

int main() {
  platform::RegisterMenuResources(kMenus, std::size(kMenus));
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = u"ControlTarget";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, u"ControlTarget", u"Control target", WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                nullptr, nullptr, nullptr);
  if (!window) return 2;
  Child(window, u"BUTTON", u"Press", BS_PUSHBUTTON, {20, 34, 120, 64}, kPress);
  Child(window, u"EDIT", u"", WS_BORDER, {20, 74, 220, 96}, kEdit);
  Child(window, u"STATIC", u"nothing yet", 0, {20, 106, 220, 126}, kLabel);
  EnableWindow(Child(window, u"BUTTON", u"Off", BS_PUSHBUTTON, {20, 136, 120, 166}, kOff), FALSE);
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = window;
  bar.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
  bar.nToolBarId = kMenu;
  if (!SHCreateMenuBar(&bar)) return 3;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
