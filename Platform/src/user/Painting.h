// Update regions and the drawing of windows' frames.
#pragma once

#include "user/Window.h"

namespace platform::user {

// Marks the window and every window inside it for painting with erase.
void InvalidateTree(Window& w);
// After a child moved, was hidden or destroyed: repaint what it covered
// (`oldRect` in its parent's client coordinates).
void InvalidateUncovered(Window& w, const RECT& oldRect);
// Border and scroll bars, drawn at the start of each paint.
void DrawNonClient(Window& w);
// A context on the window's pixels: the client area or the whole window.
HDC MakeWindowDc(Window& w, bool clientOnly, const RECT* limitClient);

}  // namespace platform::user
