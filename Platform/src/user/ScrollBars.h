// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL: their state,
// geometry, drawing and what a tap on them means.
#pragma once

#include "user/Window.h"

namespace platform::user {

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// The bar's rectangle in the window's own coordinates (empty when none).
RECT ScrollBarRect(const Window& w, int bar);
ScrollPart HitScrollBar(const Window& w, int bar, POINT windowPoint);
// The position a thumb dragged to `windowPoint` stands for.
int ThumbPositionAt(const Window& w, int bar, POINT windowPoint, int grabOffset);
// Offset of `windowPoint` from the thumb's start along the bar.
int ThumbGrabOffset(const Window& w, int bar, POINT windowPoint);
void DrawScrollBar(HDC windowDc, const Window& w, int bar);

}  // namespace platform::user
