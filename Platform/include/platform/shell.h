// Shell services.
#pragma once

#include "platform/types.h"

// ------------------------------------------------------------ ShellExecuteEx
#define SEE_MASK_CLASSNAME 0x00000001
#define SEE_MASK_CLASSKEY 0x00000003
#define SEE_MASK_IDLIST 0x00000004
#define SEE_MASK_INVOKEIDLIST 0x0000000C
#define SEE_MASK_ICON 0x00000010
#define SEE_MASK_HOTKEY 0x00000020
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_CONNECTNETDRV 0x00000080
#define SEE_MASK_FLAG_DDEWAIT 0x00000100
#define SEE_MASK_DOENVSUBST 0x00000200
#define SEE_MASK_FLAG_NO_UI 0x00000400

// Values of hInstApp after a failure (a success leaves a value above 32).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif

struct SHELLEXECUTEINFOW {
  DWORD cbSize;  // sizeof(SHELLEXECUTEINFOW)
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;

// Starts the device program lpFile (a device path as for CreateProcessW;
// a bare name such as "peghelp.exe" is a program of "\Windows") with
// lpParameters as its arguments. Only the verb "open" (or none) is known;
// documents are not opened. With SEE_MASK_NOCLOSEPROCESS, hProcess receives
// the new process's handle.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);

// ----------------------------------------------------------- pop-up menus
#include "platform/user.h"

#ifndef TPM_RETURNCMD
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;
// Shows the pop-up menu at a screen point until an item is chosen or the
// menu is dismissed. With TPM_RETURNCMD returns the command (0 for none);
// otherwise sends WM_COMMAND to the owner and returns TRUE.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
#endif

// ----------------------------------------------------------- soft-key bar
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;  // with SHCMBF_HMENU, a menu resource of hInstRes
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // out: the bar
  COLORREF clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;

// A bar across the bottom of the screen whose two soft keys are the first
// two items of the menu: a command, or a pop-up menu opened above the key.
// Commands reach the parent as WM_COMMAND with a high word of 0; a pop-up
// opens after WM_INITMENUPOPUP. The parent is not resized.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)  // lParam: the soft key's id; returns its pop-up
#define SHCMBM_GETMENU (WM_USER + 402)     // the whole menu
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)

// Soft keys are the bar's buttons: index 0 the left key, 1 the right one.
#ifndef TB_ENABLEBUTTON
#define TB_ENABLEBUTTON (WM_USER + 1)  // wParam: command, LOWORD(lParam): enable
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_GETSTATE (WM_USER + 18)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_GETBUTTONINFOW (WM_USER + 63)
#define TB_SETBUTTONINFOW (WM_USER + 64)
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_COMMAND 0x00000020
#define TBIF_BYINDEX 0x80000000
#define TBSTATE_ENABLED 0x04
struct TBBUTTONINFOW {
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPWSTR pszText;
  int cchText;
};
using LPTBBUTTONINFOW = TBBUTTONINFOW*;
#endif

// ------------------------------------------------------------- input panel
#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225
#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

struct SIPINFO {
  DWORD cbSize;
  DWORD fdwFlags;
  RECT rcVisibleDesktop;  // the screen left above the panel and the bar
  RECT rcSipRect;
  DWORD dwImDataSize;
  void* pvImData;
};

// SPI_GETSIPINFO fills the record; SPI_SETSIPINFO opens or closes the
// panel by SIPF_ON (a zeroed record closes it). Every top-level window
// hears WM_SETTINGCHANGE with SPI_SETSIPINFO when it changes.
BOOL SHSipInfo(UINT action, UINT param, void* info, UINT winIni);

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
BOOL SHSipPreference(HWND window, SIPSTATE state);

// ------------------------------------------------- activation and settings
struct SHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
};
#define SHA_INPUTDIALOG 0x00000001

// Keep the input panel with the window: closed or opened again as the
// window was when it lost the activation.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
// After the panel opened or closed, a window that reaches the bottom of the
// visible desktop is resized to end where the visible desktop now ends.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// ------------------------------------------------------ full-screen dialogs
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020
#define SHIDIF_WANTSCROLLBAR 0x0040

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;

// Sizes the dialog to the screen below the task bar (above the soft-key
// bar unless SHIDIF_FULLSCREENNOMENUBAR).
BOOL SHInitDialog(PSHINITDLGINFO info);

// The back key, given to the focused control as a Backspace.
void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------- tap and hold
#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010
#define GN_CONTEXTMENU 1000

struct SHRGINFO {
  DWORD cbSize;
  HWND hwndClient;
  POINT ptDown;
  DWORD dwFlags;
};
using PSHRGINFO = SHRGINFO*;

// Follows the stylus from ptDown: GN_CONTEXTMENU when it is held still,
// 0 when it is lifted or moved first.
DWORD SHRecognizeGesture(SHRGINFO* info);

#ifndef NM_RECOGNIZEGESTURE
// Lists send it when the stylus goes down on them: the point and the item.
#define NM_RECOGNIZEGESTURE (-50)
struct NMRGINFO {
  NMHDR hdr;
  POINT ptAction;
  DWORD dwItemSpec;
};
using PNMRGINFO = NMRGINFO*;
#endif

// --------------------------------------------------- input context and IME
#define SHIC_FEATURE_RESTOREDEFAULT 0x00000000
#define SHIC_FEATURE_AUTOCORRECT 0x00000001
#define SHIC_FEATURE_AUTOSUGGEST 0x00000002
#define SHIC_FEATURE_HAVETRAILER 0x00000003
#define SHIC_FEATURE_CLASS 0x00000004
HRESULT SHSetInputContext(HWND window, DWORD feature, const void* value);

PLATFORM_DECLARE_HANDLE(HIMC);
PLATFORM_DECLARE_HANDLE(HKL);
#define IME_ESC_SET_MODE 0x0800
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmGetOpenStatus(HIMC context);
LRESULT ImmEscape(HKL layout, HIMC context, UINT escape, void* data);

namespace platform {
// Registers the shell's window classes and its soft-key handling; done at
// start-up, and harmless to repeat.
void RegisterShellClasses();
}  // namespace platform
