// The colour dialog as the screens open it: any colour, with the 16 custom
// colours the run keeps.
#pragma once

#include "platform/win32.h"

class KVColourDialog {
 public:
  // Fills the record and runs the dialog; true with the choice in the
  // record's result when a colour was chosen.
  static bool Choose(HWND owner, CHOOSECOLORW* record);
};
