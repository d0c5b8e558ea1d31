// The keys of a view whose focus order ends with the view window itself,
// which hosts the UI helper's button bar: Tab and Shift+Tab move along the
// order; Up and Down too once the focused list or drop-down lets them go,
// the bar's focus shown on arriving at the view window and cleared on
// leaving it; Left, Right and Enter move along and press the bar's buttons
// while the view window has the focus.
#pragma once

#include "platform/win32.h"

class KVFocusRing;

class KVBarViewKeys {
 public:
  static void OnKey(KVFocusRing& focus, HWND view, UINT key);
};
