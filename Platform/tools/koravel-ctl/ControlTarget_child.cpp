// The program the control tool's tests drive: a window with a button, an
// edit field, a disabled button, a check box, a list whose rows answer a
// tap and hold with a menu, a label that tells what happened, and a
// soft-key bar. Ends when its window is closed.
#include <string>

#include "platform/win32.h"

namespace {

// Registered by main under this number and named again in bar.nToolBarId, so both uses must stay
// equal.
constexpr UINT kMenu = 300;
constexpr int kPress = 10;
constexpr int kEdit = 11;
constexpr int kLabel = 12;
constexpr int kOff = 13;
constexpr int kCheck = 14;
constexpr int kList = 15;
constexpr UINT kOpenRow = 200;
constexpr UINT kLeft = 100;
constexpr UINT kRight = 101;

const platform::MenuResourceItem kItems[] = {{0, MF_STRING, kLeft, u"Left"}, {0, MF_STRING, kRight, u"Right"}};
const platform::MenuResource kMenus[] = {{kMenu, kItems, std::size(kItems)}};

int gPresses = 0;

// The label is how the program reports: each call replaces its text, and the tests read it back
// from the window tree.
void Tell(HWND window, const std::u16string& what) { SetWindowTextW(GetDlgItem(window, kLabel), what.c_str()); }

std::u16string Number(int n) { return platform::Utf8ToUtf16(std::to_string(n)); }

// A tap and hold on a row opens its menu, as the program's lists do.
void OnGesture(HWND window, const NMRGINFO& gesture) {
  // SHRG_RETURNCMD has the recognizer hand back GN_CONTEXTMENU as its result, so a plain tap
  // returns here without touching the label.
  SHRGINFO info{sizeof info, gesture.hdr.hwndFrom, gesture.ptAction, SHRG_RETURNCMD | SHRG_NOANIMATION};
  if (SHRecognizeGesture(&info) != GN_CONTEXTMENU) return;
  std::u16string row = Number(static_cast<int>(gesture.dwItemSpec));
  // Set before the menu opens, because TrackPopupMenuEx does not return until the menu closes;
  // "hold row 1" can be read meanwhile.
  Tell(window, u"hold row " + row);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kOpenRow, u"Open");
  POINT at = gesture.ptAction;
  // The gesture's point is relative to the list, while the menu wants screen coordinates: the
  // list's top is at 26 + 172 = 198, so (60,42) in it becomes (60,240).
  ClientToScreen(gesture.hdr.hwndFrom, &at);
  UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, at.x, at.y, window, nullptr));
  DestroyMenu(menu);
  // TPM_RETURNCMD returns the choice instead of sending WM_COMMAND. A menu closed without a choice
  // gives 0, and the label keeps its "hold row" text.
  if (chosen == kOpenRow) Tell(window, u"open row " + row);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Both the sender and the code are checked before the cast, since lParam points to the
      // larger NMRGINFO only for this notification.
      if (header->idFrom == kList && header->code == NM_RECOGNIZEGESTURE)
        OnGesture(window, *reinterpret_cast<const NMRGINFO*>(lParam));
      return 0;
    }
    case WM_COMMAND:
      // The running count tells one press from two: a second click shows "button 2". Soft keys
      // arrive as commands too, and show their id, such as "soft 101".
      if (LOWORD(wParam) == kPress && HIWORD(wParam) == BN_CLICKED) Tell(window, u"button " + Number(++gPresses));
      if (LOWORD(wParam) == kLeft || LOWORD(wParam) == kRight) Tell(window, u"soft " + Number(LOWORD(wParam)));
      return 0;
    // Makes GetMessageW in main return 0, which ends the loop and the process.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Takes edges in the parent's client coordinates and derives the size: {20,34,120,64} becomes 100
// by 30. A child window's id travels in the menu parameter, and GetDlgItem finds it by that.
HWND Child(HWND parent, LPCWSTR className, LPCWSTR text, DWORD style, RECT r, int id) {
  return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                         nullptr);
}

// Columns go in before rows, so that column 1 exists when its texts are set.
void FillList(HWND list) {
  const WCHAR* columns[] = {u"Name", u"Amount"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = i == 0 ? 120 : 100;
    column.pszText = const_cast<WCHAR*>(columns[i]);
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  const WCHAR* rows[][2] = {{u"Alpha", u"1.00"}, {u"Beta", u"2.00"}, {u"Gamma", u"3.00"}};
  for (int i = 0; i < 3; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<WCHAR*>(rows[i][0]);
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // Inserting an item sets only column 0; the same structure is then reused to set the text of
    // column 1.
    item.iSubItem = 1;
    item.pszText = const_cast<WCHAR*>(rows[i][1]);
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace

int main() {
  platform::RegisterMenuResources(kMenus, std::size(kMenus));
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = u"ControlTarget";
  RegisterClassW(&wc);
  // Covers rows 26 to 294 of a 320-row screen, which leaves the last 26 rows to the soft-key bar.
  HWND window = CreateWindowExW(0, u"ControlTarget", u"Control target", WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                nullptr, nullptr, nullptr);
  if (!window) return 2;
  Child(window, u"BUTTON", u"Press", BS_PUSHBUTTON, {20, 34, 120, 64}, kPress);
  Child(window, u"EDIT", u"", WS_BORDER, {20, 74, 220, 96}, kEdit);
  Child(window, u"STATIC", u"nothing yet", 0, {20, 106, 220, 126}, kLabel);
  EnableWindow(Child(window, u"BUTTON", u"Off", BS_PUSHBUTTON, {20, 136, 120, 166}, kOff), FALSE);
  Child(window, u"BUTTON", u"Check", BS_AUTOCHECKBOX, {130, 136, 220, 160}, kCheck);
  FillList(Child(window, u"SysListView32", u"", LVS_REPORT | LVS_SINGLESEL, {0, 172, 240, 262}, kList));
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
