// Window manager: classes, windows, messages and queues, painting, timers,
// focus and input, scroll bars, cursors, system metrics and colours, menus
// and resources.
#pragma once

#include <cstddef>

#include "platform/gdi.h"
#include "platform/types.h"

#ifndef MAKEINTRESOURCEW
// Packs a resource number into a pointer that must not be dereferenced. The WORD cast keeps the
// low 16 bits, so 0x10005 would name resource 5.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
// True for pointer values below 0x10000, which includes null; a caller that treats null
// differently has to test for it first.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif

// MAKELONG takes WORDs, so each half is cut to 16 bits: MAKELPARAM(-1, 5) is 0x0005FFFF. The DWORD
// is then widened without its sign, leaving the upper half of a 64-bit parameter 0.
#define MAKEWPARAM(lo, hi) (static_cast<WPARAM>(MAKELONG((lo), (hi))))
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(MAKELONG((lo), (hi))))
#define MAKELRESULT(lo, hi) (static_cast<LRESULT>(MAKELONG((lo), (hi))))
// The step through short restores the sign that LOWORD drops: a low word of 0xFFFF gives -1, not
// 65535. Captured mouse positions left of or above the client area depend on it.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);
using HCURSOR = HICON;

// --------------------------------------------------------------- messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
// A nonzero answer from the window procedure means that the background has been erased.
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_WININICHANGE WM_SETTINGCHANGE
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_GETDLGCODE 0x0087
// WM_KEYFIRST and WM_KEYLAST bound the keyboard messages for the filterMin and filterMax of
// GetMessageW. WM_KEYFIRST equals WM_KEYDOWN, so one switch cannot have a case for both.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
// The WM_CTLCOLOR messages run without a gap from 0x0132 to 0x0138, so a range test covers them.
// The DC arrives in wParam and the control in lParam; the answer is the background brush.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_MOUSELAST 0x0209
#define WM_CAPTURECHANGED 0x0215
#define WM_HOTKEY 0x0312
// Numbers from here to 0x7FFF belong to the window class that defines them, so the same number can
// mean something else to another class. WM_APP starts the application's own range, which ends
// below the registered messages at 0xC000.
#define WM_USER 0x0400
#define WM_APP 0x8000

#define MK_LBUTTON 0x0001
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define SIZE_RESTORED 0

// Registered messages take numbers from this range.
#define MAXINTATOM 0xC000

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

// Stands first in the larger structures that WM_NOTIFY carries, so lParam can be read as LPNMHDR
// at first and cast to the full type once `code` is known.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

// The fields are the parameters of CreateWindowExW in reverse order. That puts cy before cx and y
// before x, which a positional initialiser must respect.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  // Signed, so a window with WS_POPUP has a negative style here. Test bits with a mask rather than
  // comparing whole values, since the WS_ constants are of type long, which may be wider.
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;
using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCT = CREATESTRUCTW*;

// The fields match the arguments of SetWindowPos. The SWP_ bits in flags tell which of them count:
// with SWP_NOMOVE x and y mean nothing, with SWP_NOSIZE cx and cy.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODT_LISTVIEW 102
// ODA_ bits go in itemAction and say why drawing is asked for; ODS_ bits go in itemState and say
// how the item should look. The two sets share values, so testing one field with the other's
// constants compiles but misreads it.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The receiver of WM_MEASUREITEM answers by writing into this structure: itemHeight, and for menu
// items itemWidth too.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

#define HELPINFO_WINDOW 0x0001
// iContextType tells how to read the next two fields: with HELPINFO_WINDOW, iCtrlId is the
// control's id and hItemHandle its window. MousePos is in screen coordinates.
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

// PM_NOREMOVE is 0 and has no bit to test; whether a message is taken off the queue depends on
// PM_REMOVE.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// By the Win32 contract the answer is 0 for WM_QUIT and -1 for an error, so a message loop should
// run while the result is greater than 0, not merely nonzero. Filters of 0 and 0 let every message
// through.
BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A message sent to another thread's window runs on that thread when it
// next looks at its queue (GetMessage, PeekMessage, WaitMessage, a send of
// its own); the sender waits, serving what is sent to it meanwhile, until
// the answer comes or the window or its thread is gone. A thread blocked in
// a kernel wait takes no sent messages. Activation, focus, capture and
// enabling never send across threads: another thread's windows hear of
// them queued, as by SendNotifyMessageW.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Such a message has a null hwnd, so DispatchMessageW finds no window procedure for it. The
// thread's own loop has to act on it before dispatching.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// The exit code comes back as the wParam of the WM_QUIT that ends the message loop.
void PostQuitMessage(int exitCode);
BOOL WaitMessage();
BOOL InSendMessage();
// Packs screen x in the low word and y in the high word. Read them with GET_X_LPARAM and
// GET_Y_LPARAM, which keep negative positions negative.
DWORD GetMessagePos();
LONG GetMessageTime();
DWORD GetQueueStatus(UINT flags);
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_INPUT (QS_MOUSE | QS_KEY)
// Comes to 0x003F. Sent messages are left out, so a wait that must also wake for them needs
// QS_ALLINPUT, 0x007F.
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)
// Waits on kernel objects and, with wakeMask, on the thread's queue; a
// message arriving returns WAIT_OBJECT_0 + count.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD wakeMask);
// Takes five arguments like MsgWaitForMultipleObjects, but the third is the time-out here and
// waitAll there. Since these types convert silently, changing one call into the other without
// reordering the arguments still compiles.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wakeMask, DWORD flags);

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// For subclassing: the procedure that SetWindowLongW returned when GWL_WNDPROC was replaced is
// passed here, so that messages the new procedure does not handle reach the old one.
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Same number for the same name (without regard to case) in every process
// on the device root; 0 for an empty name.
UINT RegisterWindowMessageW(LPCWSTR name);

// ---------------------------------------------------------------- classes
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_GLOBALCLASS 0x4000

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
using WNDCLASS = WNDCLASSW;
using LPWNDCLASSW = WNDCLASSW*;

// Answers 0 on failure. The class has to be registered before CreateWindowExW can name it.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass);
int GetClassNameW(HWND window, LPWSTR className, int maxChars);
#define GCL_HBRBACKGROUND (-10)
#define GCL_STYLE (-26)
DWORD GetClassLongW(HWND window, int index);
DWORD SetClassLongW(HWND window, int index, LONG value);

// ---------------------------------------------------------------- windows
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000). A plain `style & WS_CAPTION` is
// also nonzero for a window with just a border; compare the masked value with WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// Shares its value with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. The bits mean
// grouping and tab stops on a control, and caption buttons on a top-level window, so check which
// kind it is before reading them.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_NODRAG 0x40000000L
#define WS_EX_CAPTIONOKBTN 0x80000000L

// The smallest int, -2147483648, which no sensible position or size collides with.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0xFFFF)))
// The same null as HWND_DESKTOP; the parameter decides the meaning. As insertAfter, null therefore
// asks for the top of the order, and a caller who wants the order left alone must pass
// SWP_NOZORDER.
#define HWND_TOP (static_cast<HWND>(nullptr))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
// This value and the other casts of small numbers around it are markers, not windows, and must not
// be dereferenced.
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

// menuOrId has two meanings: with WS_CHILD it is the control's id cast to HMENU, the number that
// GetDlgItem looks for; otherwise it is a menu. param reaches the window procedure as
// lpCreateParams in WM_CREATE.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId,
                     HINSTANCE instance, LPVOID param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                          LPVOID param) {
  return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                         instance, param);
}
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsChild(HWND parent, HWND window);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9
// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

// The SWP_NO bits switch parts of the work off. With flags of 0, SetWindowPos moves, resizes,
// reorders and activates the window at once, so a call meant for one of these must exclude the
// others.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);

BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// Converts the points in place. A RECT has the layout of two POINTs, so it can be passed with a
// cast and a count of 2. The result packs the shift that was applied, x in the low word and y in
// the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND parent);
HWND GetWindow(HWND window, UINT relation);
HWND GetDesktopWindow();
using WNDENUMPROC = BOOL (*)(HWND window, LPARAM param);
// The callback returns FALSE to stop the enumeration and TRUE to go on; param is handed through to
// it unchanged.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM param);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

BOOL SetWindowTextW(HWND window, LPCWSTR text);
// maxChars includes the terminating null, so a buffer for the whole text needs
// GetWindowTextLengthW plus 1. Longer text is cut to fit.
int GetWindowTextW(HWND window, LPWSTR text, int maxChars);
int GetWindowTextLengthW(HWND window);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxChars);

// Negative indexes name the window's fixed fields; indexes from 0 up, such as the DWL_ ones,
// address the extra storage of the window or dialog.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
// Values are pointer-sized, so procedures and pointers survive the round trip.
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongW(HWND window, int index);
// A plain alias, so both spellings reach the same function. Cast a stored pointer to LONG_PTR, not
// LONG, which would cut it to 32 bits.
#define SetWindowLongPtrW SetWindowLongW
#define GetWindowLongPtrW GetWindowLongW

// Top-level windows of every process on the device root; by class and/or
// title (null matches any).
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// A window raised brings the windows it owns along, above it. A handle
// with its low bit set also brings the window's owned windows.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// -------------------------------------------------------------- rectangles
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT to, const RECT* from);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Moves each side, so the size changes by twice dx and dy: {10, 10, 20, 20} inflated by 2 and 3
// becomes {8, 7, 22, 23}. Negative values shrink the rectangle.
BOOL InflateRect(LPRECT rect, int dx, int dy);
// False (and an empty result) when the rectangles do not meet.
BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b);
// Gives the smallest rectangle around both, including the space between them: {0, 0, 2, 2} and {8,
// 8, 10, 10} give {0, 0, 10, 10}. An empty rectangle is ignored.
BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b);
// The result must itself be a rectangle, so b cuts a part off a just where it spans a fully in one
// direction. From {0, 0, 10, 10}, b {6, 0, 20, 10} leaves {0, 0, 6, 10}, while b {6, 2, 20, 10}
// leaves a whole.
BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
// The left and top edges belong to the rectangle, the right and bottom do not: {0, 0, 10, 10}
// contains (9, 9) but not (10, 10). Adjacent rectangles therefore never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point);

// ---------------------------------------------------------------- painting
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Pair each call with EndPaint. BeginPaint also validates the update area; a WM_PAINT handler that
// skips it and validates nothing is sent WM_PAINT again and again.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A null rect stands for the whole client area. The call marks the area for a later WM_PAINT;
// UpdateWindow brings that painting forward.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
// Gives back what GetDC or GetWindowDC returned; a DC from BeginPaint goes back through EndPaint
// instead.
int ReleaseDC(HWND window, HDC dc);

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOERASE 0x0020
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

// These SW_ values are flags for ScrollWindowEx and unrelated to the ShowWindow commands of the
// same prefix: SW_SCROLLCHILDREN and SW_SHOWNORMAL are both 1, and the compiler cannot tell them
// apart.
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip,
                   HRGN update, LPRECT updateRect, UINT flags);

// ------------------------------------------------------------ scroll bars
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
// The position that comes with the two thumb codes has just the 16 bits of wParam's high word. For
// longer ranges, ask GetScrollInfo for nTrackPos with SIF_TRACKPOS.
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

// nMax is inclusive, and the page shortens the travel: the last position is nMax - nPage + 1. For
// 100 lines with 10 in view, nMin is 0, nMax 99 and nPage 10, so nPos ends at 90.
struct SCROLLINFO {
  UINT cbSize;
  // Names the fields that take part, both when setting and when getting; the rest are left alone.
  // Fill this and cbSize in before either call.
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

// ----------------------------------------------------------------- timers
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback);
// Takes the same window and id as SetTimer. When SetTimer was given a null window, pass the id it
// returned.
BOOL KillTimer(HWND window, UINT_PTR id);

// ---------------------------------------------------------- focus and keys
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

#define VK_LBUTTON 0x01
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_TSOFT1 VK_F1
#define VK_TSOFT2 VK_F2
// The back key arrives as VK_ESCAPE, not VK_BACK. Because these names are aliases, a switch with
// cases for both VK_TBACK and VK_ESCAPE does not compile.
#define VK_TBACK VK_ESCAPE
#define VK_TACTION VK_RETURN
#define VK_TUP VK_UP
#define VK_TDOWN VK_DOWN
#define VK_TLEFT VK_LEFT
#define VK_TRIGHT VK_RIGHT
// High bit set while the key is down; low bit toggles with each press.
SHORT GetKeyState(int key);
// SHORT is signed, so a result below 0 means that the key is down.
SHORT GetAsyncKeyState(int key);

#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#define MOD_WIN 0x0008
#define MOD_KEYUP 0x1000
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key);
BOOL UnregisterHotKey(HWND window, int id);

// ----------------------------------------------------------------- cursor
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Returns the previous cursor, which lets a caller show IDC_WAIT during long work and put the old
// one back afterwards.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The wait cursor is drawn over the screen while the display count is >= 0.
int ShowCursor(BOOL show);
BOOL GetCursorPos(LPPOINT point);

// ---------------------------------------------------- metrics and colours
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXFIXEDFRAME 7
#define SM_CYFIXEDFRAME 8
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
int GetSystemMetrics(int index);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_STATIC 25
#define COLOR_STATICTEXT 26
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
// Lies far above the index values, so it can be combined with one and masked off again:
// SYS_COLOR_INDEX_FLAG | COLOR_WINDOW is 0x40000005.
#define SYS_COLOR_INDEX_FLAG 0x40000000
// Also accepts an index with SYS_COLOR_INDEX_FLAG.
DWORD GetSysColor(int index);
// The brush belongs to the system; callers do not delete it.
HBRUSH GetSysColorBrush(int index);

// ------------------------------------------------------------------ menus
#define MF_STRING 0x00000000
// Zero, like MF_STRING, MF_UNCHECKED and MF_BYCOMMAND, so it cannot be tested with &. An item is
// enabled when MF_GRAYED and MF_DISABLED are both absent.
#define MF_ENABLED 0x00000000
#define MF_UNCHECKED 0x00000000
#define MF_BYCOMMAND 0x00000000
#define MF_GRAYED 0x00000001
#define MF_DISABLED 0x00000002
#define MF_CHECKED 0x00000008
#define MF_POPUP 0x00000010
#define MF_SEPARATOR 0x00000800
// Makes the item argument a zero-based position. Without this bit the number is taken as a command
// id, since MF_BYCOMMAND is 0.
#define MF_BYPOSITION 0x00000400
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
// With MF_POPUP, idOrPopup is the submenu's HMENU cast to UINT_PTR; otherwise it is the command id
// that WM_COMMAND reports.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
// Also destroys a submenu that the item opens. RemoveMenu detaches it instead, and its handle
// stays usable.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// An item that opens a submenu has no command id and answers -1, which reads as 0xFFFFFFFF in a
// UINT.
UINT GetMenuItemID(HMENU menu, int position);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxChars, UINT flags);
BOOL IsMenu(HMENU menu);

// -------------------------------------------------------------- resources
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
#define DI_NORMAL 0x0003
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flicker, UINT flags);
inline BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  // Zero width and height with DI_NORMAL alone draw the icon at its own size.
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

namespace platform {
// A program's compiled-in pictures and menus, registered once at start-up
// (see resources.h of each program).
struct BitmapResource {
  // Callers name a picture through MAKEINTRESOURCEW, which keeps 16 bits, so ids have to stay
  // below 65536.
  UINT id;
  int width;
  int height;
  // Red and blue sit the other way round than in COLORREF: pure red is 0x00FF0000 here, but
  // RGB(255, 0, 0) is 0x000000FF.
  const DWORD* pixels;  // 0x00RRGGBB, rows top to bottom
};
// Icons are pictures whose pixels of `transparent` are not drawn.
struct IconResource {
  UINT id;
  int width;
  int height;
  const DWORD* pixels;
  // Compared with the pixels, so it is written in their order too; a value built with RGB() has
  // red and blue swapped.
  DWORD transparent;
};
// A menu in order of its items; `depth` nests an item under the nearest
// earlier item of smaller depth that has MF_POPUP.
struct MenuResourceItem {
  // With the items File (0, popup), Open (1), Recent (1, popup), a name (2) and Exit (1), the name
  // goes under Recent. Exit goes under File, as Recent's depth is equal to its own and not
  // smaller.
  int depth;
  UINT flags;
  UINT id;
  const char16_t* text;
};
struct MenuResource {
  UINT id;
  const MenuResourceItem* items;
  size_t count;
};
// count is the number of table entries, not bytes; the same holds for the other two.
void RegisterBitmapResources(const BitmapResource* table, size_t count);
void RegisterIconResources(const IconResource* table, size_t count);
void RegisterMenuResources(const MenuResource* table, size_t count);
}  // namespace platform
