// The dialog class and the dialog manager: default dialog handling, the
// keyboard (tab order, Enter for the default button, the back key as
// Cancel), EndDialog and the dialog item helpers.
#include <algorithm>
#include <string>

#include "controls/ControlClasses.h"
#include "controls/ControlSupport.h"
#include "controls/DialogState.h"

namespace platform::controls {
namespace {

// For these messages the dialog procedure's return value is itself the answer, such as a brush or
// an index. For others it only says "handled", and the answer is in DWL_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG: return true;
    default: return false;
  }
}

bool CanTakeFocus(HWND control) {
  DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Focus reached by keyboard selects the whole text of controls that report DLGC_HASSETSEL; 0 to -1
// means everything.
void FocusControl(HWND control) {
  SetFocus(control);
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

HWND FirstTabItem(HWND dialog) {
  for (HWND child : ChildrenInCreationOrder(dialog))
    if (CanTakeFocus(child) && (StyleOf(child) & WS_TABSTOP)) return child;
  return nullptr;
}

// A focused push button that is not the default takes Enter for itself. Otherwise the button with
// the stored default id is used, which may not exist.
HWND DefaultButton(HWND dialog, const DialogState& state) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    return focus;
  return GetDlgItem(dialog, state.defaultId);
}

void PressDefault(HWND dialog, DialogState& state) {
  HWND button = DefaultButton(dialog, state);
  // Without such a button the command is still sent, with the default id and a null handle, so a
  // dialog with no OK button can still react to Enter. A disabled button swallows the key.
  int id = button ? GetDlgCtrlID(button) : state.defaultId;
  if (button && !IsWindowEnabled(button)) return;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

void MoveInGroup(HWND dialog, HWND from, bool previous) {
  HWND next = GetNextDlgGroupItem(dialog, from, previous);
  if (!next || next == from) return;
  FocusControl(next);
  // Arrow keys both move to a radio button and choose it, so the selection follows the focus.
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
}

// Returns true when the key is used up. On false, IsDialogMessageW translates and dispatches it to
// the control as usual.
bool HandleKey(HWND dialog, DialogState& state, const MSG& msg) {
  auto key = static_cast<UINT>(msg.wParam);
  // The key and the message go along with the question, so a control can claim some keys and leave
  // others to the dialog.
  LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & DLGC_WANTALLKEYS) return false;
  switch (key) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      // With the focus on the dialog itself there is no starting control; null makes the search
      // begin at the first item, or at the last with Shift.
      if (HWND next = GetNextDlgTabItem(dialog, msg.hwnd == dialog ? nullptr : msg.hwnd, back)) FocusControl(next);
      return true;
    }
    case VK_RETURN: PressDefault(dialog, state); return true;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      if (code & DLGC_WANTARROWS) return false;
      if (msg.hwnd != dialog) MoveInGroup(dialog, msg.hwnd, key == VK_UP || key == VK_LEFT);
      return true;
    default: return false;
  }
}

// Remembers the focused child when the dialog loses activation and gives the focus back on return.
// Focus that is already inside the dialog is left alone.
void OnActivate(HWND dialog, DialogState& state, WORD how) {
  if (how == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) state.lastFocus = focus;
    return;
  }
  HWND focus = GetFocus();
  if (focus && (focus == dialog || IsChild(dialog, focus))) return;
  // The remembered control may have been destroyed in the meantime, so the handle is checked
  // before use.
  if (state.lastFocus && IsWindow(state.lastFocus))
    SetFocus(state.lastFocus);
  else if (HWND first = FirstTabItem(dialog))
    SetFocus(first);
}

// Handles what the dialog procedure left over. The state lives from WM_NCCREATE to WM_NCDESTROY;
// outside that span the pointer is null, hence the checks before its use.
LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogStateOf(dialog);
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongW(dialog, kDialogStateIndex, reinterpret_cast<LONG_PTR>(new DialogState));
      return TRUE;
    case WM_NCDESTROY:
      delete state;
      // Cleared so that a later DialogStateOf finds null and not the deleted state.
      SetWindowLongW(dialog, kDialogStateIndex, 0);
      return 0;
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(wParam);
      // Sent to the dialog itself, so its own procedure can choose the background brush before the
      // default applies.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT client;
      GetClientRect(dialog, &client);
      if (brush) FillRect(dc, &client, brush);
      return 1;
    }
    case WM_CLOSE:
      // Closing only reports Cancel; the window stays until the handler of that command ends or
      // destroys it.
      SendMessageW(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case DM_GETDEFID: return state ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) state->defaultId = static_cast<int>(wParam);
      return TRUE;
    case WM_ACTIVATE:
      if (state) OnActivate(dialog, *state, LOWORD(wParam));
      return 0;
    case WM_SETFOCUS:
      if (HWND first = state && state->lastFocus && IsWindow(state->lastFocus) ? state->lastFocus : FirstTabItem(dialog))
        SetFocus(first);
      return 0;
    case WM_NEXTDLGCTL: {
      // The low word of lParam selects the meaning of wParam: nonzero makes it the control to
      // focus, zero makes it a direction, where nonzero means backwards.
      HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (next) FocusControl(next);
      return 0;
    }
    default: return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

}  // namespace

void RegisterDialogClass() {
  WNDCLASSW wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProcW;
  // The extra bytes hold the DWL_* values and, at kDialogStateIndex, the pointer to the
  // DialogState. Without them neither could be stored.
  wc.cbWndExtra = kDialogExtraBytes;
  wc.lpszClassName = kDialogClass;
  RegisterClassW(&wc);
}

}  // namespace platform::controls

using namespace platform::controls;

// The dialog procedure sees a message first and DefaultHandling gets it only when that returns 0.
// WM_NCCREATE bypasses the procedure because the state must be created in any case.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWL_DLGPROC));
  if (proc && message != WM_NCCREATE) {
    // Reset first, so a procedure that sets no result returns 0 and not the value left by an
    // earlier message.
    SetWindowLongW(dialog, DWL_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog, after which its window longs can't be read.
    if (handled && IsWindow(dialog))
      return ReturnsDirectly(message) ? handled : GetWindowLongW(dialog, DWL_MSGRESULT);
    if (handled) return 0;
  }
  return DefaultHandling(dialog, message, wParam, lParam);
}

// TRUE means the message has been dealt with, including its dispatch, so the caller must not
// dispatch it again. Messages for windows outside the dialog give FALSE.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !msg->hwnd) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  DialogState* state = DialogStateOf(dialog);
  if (state && msg->message == WM_HOTKEY && HIWORD(msg->lParam) == VK_ESCAPE) {
    // The back key: Cancel on its release.
    if (LOWORD(msg->lParam) & MOD_KEYUP)
      SendMessageW(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return TRUE;
  }
  if (state && msg->message == WM_KEYDOWN && HandleKey(dialog, *state, *msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

// Only marks the dialog as ended, stores the result and hides it. The window is not destroyed
// here, so the result can still be read from its state.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = DialogStateOf(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items;
  // The starting control is kept even without WS_TABSTOP, because its place in the order decides
  // which item comes next.
  for (HWND child : ChildrenInCreationOrder(dialog))
    if (CanTakeFocus(child) && ((StyleOf(child) & WS_TABSTOP) || child == control)) items.push_back(child);
  if (items.empty()) return nullptr;
  auto at = std::find(items.begin(), items.end(), control);
  if (at == items.end()) return previous ? items.back() : items.front();
  size_t index = static_cast<size_t>(at - items.begin());
  for (size_t step = 1; step <= items.size(); ++step) {
    // Adding the size keeps the unsigned index from going below zero: with 3 items, one step back
    // from 0 is (0 + 3 - 1) % 3 = 2. The last step returns to the start, so a lone tab stop finds
    // itself.
    size_t next = previous ? (index + items.size() - step) % items.size() : (index + step) % items.size();
    if (StyleOf(items[next]) & WS_TABSTOP) return items[next];
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  (void)dialog;
  std::vector<HWND> group;
  for (HWND item : GroupOf(control))
    if (CanTakeFocus(item) || item == control) group.push_back(item);
  auto at = std::find(group.begin(), group.end(), control);
  if (at == group.end()) return control;
  size_t index = static_cast<size_t>(at - group.begin());
  size_t next = previous ? (index + group.size() - 1) % group.size() : (index + 1) % group.size();
  return group[next];
}

LONG GetDialogBaseUnits() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, SystemControlFont());
  const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  GetTextExtentPoint32W(dc, letters, 52, &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The average letter width, rounded to the nearest pixel: 338 pixels for 52 letters gives 338 /
  // 26 = 13, then (13 + 1) / 2 = 7. The width goes in the low word and the height in the high
  // word.
  return MAKELONG(static_cast<WORD>((size.cx / 26 + 1) / 2), static_cast<WORD>(metrics.tmHeight));
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  (void)dialog;
  if (!rect) return FALSE;
  LONG units = GetDialogBaseUnits();
  int x = LOWORD(units), y = HIWORD(units);
  // Horizontal units are quarters of the average letter width, vertical ones eighths of the
  // height. With a base width of 6, 50 units become 75 pixels. Each edge is rounded separately, so
  // equal widths in units can differ by a pixel.
  rect->left = rect->left * x / 4;
  rect->right = rect->right * x / 4;
  rect->top = rect->top * y / 8;
  rect->bottom = rect->bottom * y / 8;
  return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessageW(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Both ends of the range are included and missing ids are skipped. A check id outside the range
  // clears all the buttons in it.
  for (int id = first; id <= last; ++id)
    if (HWND button = GetDlgItem(dialog, id)) SendMessageW(button, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF is written as "-1" when signed and as "4294967295"
  // when not.
  std::string digits = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemTextW(dialog, id, std::u16string(digits.begin(), digits.end()).c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  WCHAR text[32];
  GetDlgItemTextW(dialog, id, text, 32);
  const WCHAR* p = text;
  while (*p == u' ') ++p;
  bool negative = isSigned && *p == u'-';
  if (negative) ++p;
  long long value = 0;
  bool any = false;
  for (; *p >= u'0' && *p <= u'9'; ++p, any = true) value = value * 10 + (*p - u'0');
  while (*p == u' ') ++p;
  // There must be a digit and nothing but spaces after the number, so "12 " passes and "12a"
  // fails. Adding negative allows -2147483648, while 2147483648 is refused as a signed value.
  bool ok = any && !*p && value <= (isSigned ? 0x7FFFFFFFll + negative : 0xFFFFFFFFll);
  // A result of 0 can be a real zero or a failure; only this flag tells them apart.
  if (translated) *translated = ok ? TRUE : FALSE;
  if (!ok) return 0;
  return static_cast<UINT>(negative ? -value : value);
}
