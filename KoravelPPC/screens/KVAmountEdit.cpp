#include "screens/KVAmountEdit.h"

#include "screens/KVText.h"

namespace {

constexpr DWORD kAmountEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kNumbersInputMode = 1;
constexpr int kReadChars = 100;

// Every edit shares the class's procedure, which the filters hand on to.
WNDPROC g_editProc = nullptr;

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A tap into a field that holds only the zero selects it, so that what is
// typed next replaces it rather than follow it.
LRESULT SelectLoneZeroOnTap(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProcW(g_editProc, window, message, wParam, lParam);
  if (message == WM_LBUTTONUP && GetFocus() == window && kv::WindowText(window, kReadChars) == u"0")
    SendMessageW(window, EM_SETSEL, 0, -1);
  return result;
}

LRESULT AmountEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) {
    DWORD start = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const int decimals = static_cast<int>(GetWindowLongW(window, GWL_USERDATA));
    if (!KVAmountEdit::Accepts(kv::WindowText(window, kReadChars), static_cast<int>(start),
                               static_cast<char16_t>(wParam), decimals))
      return 0;
  }
  return SelectLoneZeroOnTap(window, message, wParam, lParam);
}

LRESULT DigitsEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && !KVAmountEdit::AcceptsDigit(static_cast<char16_t>(wParam))) return 0;
  return SelectLoneZeroOnTap(window, message, wParam, lParam);
}

}  // namespace

HWND KVAmountEdit::Create(HINSTANCE instance, HWND parent, int decimals) {
  if (parent == nullptr) return nullptr;
  HWND edit = CreateWindowExW(0, u"EDIT", u"", kAmountEditStyle, 0, 0, 0, 0, parent, nullptr,
                              instance, nullptr);
  if (edit == nullptr) return nullptr;
  SendMessageW(edit, EM_SETINPUTMODE, 0, kNumbersInputMode);
  SetWindowLongW(edit, GWL_USERDATA, decimals);
  WNDPROC filter = decimals > 0 ? &AmountEditProc : &DigitsEditProc;
  WNDPROC previous =
      reinterpret_cast<WNDPROC>(SetWindowLongW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
  if (g_editProc == nullptr) g_editProc = previous;
  return edit;
}

bool KVAmountEdit::Accepts(const std::u16string& text, int caret, char16_t c, int decimals) {
  if (IsAsciiDigit(c)) {
    const std::size_t point = text.find(u'.');
    if (point == std::u16string::npos) return true;
    const int after = static_cast<int>(text.size() - point - 1);
    return !(after >= decimals && caret > static_cast<int>(point));
  }
  if (c == u'-') return text.empty() || (text[0] != u'-' && caret == 0);
  if (c == u'.') return text.find(u'.') == std::u16string::npos;
  if (IsAsciiLetter(c)) return false;
  return c < 0x20;  // control characters such as backspace
}

bool KVAmountEdit::AcceptsDigit(char16_t c) { return IsAsciiDigit(c) || c == VK_BACK; }
