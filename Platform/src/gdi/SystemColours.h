// The handheld's system colours, shared by the window manager (GetSysColor)
// and by brushes given as a colour index plus one.
#pragma once

#include "platform/types.h"

namespace platform::gdi {

constexpr int kSystemColourCount = 29;
// Accepts an index with or without the system-colour flag; black otherwise.
COLORREF SystemColour(int index);
bool IsSystemColourIndex(int index);
// The colour of a brush handle that holds a small colour index plus one.
bool SystemColourOfBrushValue(const void* brush, COLORREF& colour);

}  // namespace platform::gdi
