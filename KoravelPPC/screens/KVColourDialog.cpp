#include "screens/KVColourDialog.h"

bool KVColourDialog::Choose(HWND owner, CHOOSECOLORW* record) {
  // Kept for the whole run, like the dialog's own custom swatches.
  static COLORREF customColours[16] = {};
  if (record == nullptr) return false;
  *record = CHOOSECOLORW{};
  record->lStructSize = sizeof *record;
  record->hwndOwner = owner;
  record->lpCustColors = customColours;
  record->Flags = CC_ANYCOLOR;
  return ::ChooseColorW(record) != FALSE;
}
