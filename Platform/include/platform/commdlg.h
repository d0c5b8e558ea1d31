// The colour dialog.
#pragma once

#include "platform/types.h"
#include "platform/user.h"

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

using LPCCHOOKPROC = UINT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;     // in: the first colour with CC_RGBINIT; out: the choice
  COLORREF* lpCustColors; // 16 colours the dialog shows and may change
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
using CHOOSECOLOR = CHOOSECOLORW;
using LPCHOOSECOLORW = CHOOSECOLORW*;

// A modal dialog of colour swatches over the owner: TRUE with rgbResult
// set when the user chose a colour with OK, FALSE on Cancel or the back key.
BOOL ChooseColorW(LPCHOOSECOLORW choose);
