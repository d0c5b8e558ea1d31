/*
 * Creates edit controls that drop unwanted characters as they are typed and keep a lone zero
 * selected. Create stores the decimals in the window's user data, then swaps in a filter procedure
 * that puts each typed character to Accepts or AcceptsDigit. What passes goes on to the edit
 * class's own procedure in g_editProc, and the zero is looked for after that has run. Only WM_CHAR
 * is filtered, so text set by the program goes in unchecked.
 */
#include "screens/KVAmountEdit.h"

#include "screens/KVText.h"

namespace {

constexpr DWORD kAmountEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr int kReadChars = 100;

// Every edit shares the class's procedure, which the filters hand on to.
WNDPROC g_editProc = nullptr;

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

void SelectLoneZero(HWND window) {
  if (GetFocus() == window && KVAmountEdit::IsLoneZero(kv::WindowText(window, kReadChars)))
    SendMessageW(window, EM_SETSEL, 0, -1);
}

// The focus's arrival selects a lone zero; a tap's press then moves the
// caret, so its lift selects it again; a zero put into the focused field
// is selected as well.
LRESULT KeepLoneZeroSelected(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The class procedure runs first because it moves the caret or replaces the text, which would
  // undo a selection made earlier.
  const LRESULT result = CallWindowProcW(g_editProc, window, message, wParam, lParam);
  if (message == WM_SETFOCUS || message == WM_LBUTTONUP || message == WM_SETTEXT) SelectLoneZero(window);
  return result;
}

// The text a typed character meets: the edit's, less what it replaces.
std::u16string TextBesideSelection(HWND window, DWORD& start) {
  DWORD end = 0;
  SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::u16string text = kv::WindowText(window, kReadChars);
  // With "0.00" wholly selected this leaves "" and start 0, so a typed minus sign is judged as the
  // first character.
  if (start < end && end <= text.size()) text.erase(start, end - start);
  return text;
}

LRESULT AmountEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) {
    DWORD start = 0;
    const std::u16string text = TextBesideSelection(window, start);
    const int decimals = static_cast<int>(GetWindowLongW(window, GWL_USERDATA));
    if (!KVAmountEdit::Accepts(text, static_cast<int>(start), static_cast<char16_t>(wParam), decimals)) return 0;
  }
  return KeepLoneZeroSelected(window, message, wParam, lParam);
}

LRESULT DigitsEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && !KVAmountEdit::AcceptsDigit(static_cast<char16_t>(wParam))) return 0;
  return KeepLoneZeroSelected(window, message, wParam, lParam);
}

void Subclass(HWND edit, WNDPROC filter) {
  WNDPROC previous =
      reinterpret_cast<WNDPROC>(SetWindowLongW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
  if (g_editProc == nullptr) g_editProc = previous;
}

}  // namespace

HWND KVAmountEdit::Create(HINSTANCE instance, HWND parent, int decimals) {
  if (parent == nullptr) return nullptr;
  HWND edit = CreateWindowExW(0, u"EDIT", u"", kAmountEditStyle, 0, 0, 0, 0, parent, nullptr,
                              instance, nullptr);
  if (edit == nullptr) return nullptr;
  SendMessageW(edit, EM_SETINPUTMODE, 0, IM_NUMBERS);
  SetWindowLongW(edit, GWL_USERDATA, decimals);
  // The decimals must be stored by now, since AmountEditProc reads them at each typed character.
  Subclass(edit, decimals > 0 ? &AmountEditProc : &DigitsEditProc);
  return edit;
}

void KVAmountEdit::SelectLoneZeroOnFocus(HWND edit) {
  // The edit must be of the EDIT class, since its messages go on to g_editProc and not to the
  // procedure replaced here.
  if (edit != nullptr) Subclass(edit, &KeepLoneZeroSelected);
}

bool KVAmountEdit::Accepts(const std::u16string& text, int caret, char16_t c, int decimals) {
  if (IsAsciiDigit(c)) {
    const std::size_t point = text.find(u'.');
    if (point == std::u16string::npos) return true;
    const int after = static_cast<int>(text.size() - point - 1);
    // A full fraction still lets whole digits in: for "1.23" with two decimals, a digit at caret 4
    // is refused, but one at caret 1 gives "15.23".
    return !(after >= decimals && caret > static_cast<int>(point));
  }
  if (c == u'-') return text.empty() || (text[0] != u'-' && caret == 0);
  if (c == u'.') return text.find(u'.') == std::u16string::npos;
  if (IsAsciiLetter(c)) return false;
  return c < 0x20;  // control characters such as backspace
}

bool KVAmountEdit::AcceptsDigit(char16_t c) { return IsAsciiDigit(c) || c == VK_BACK; }

bool KVAmountEdit::IsLoneZero(const std::u16string& text) {
  // "-0.00" starts at index 1 and passes; "-" and "." meet no zero digit and fail.
  std::size_t at = !text.empty() && text[0] == u'-' ? 1 : 0;
  bool zero = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (text[at] == u'0') {
      zero = true;
    } else if (text[at] == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return zero;
}
