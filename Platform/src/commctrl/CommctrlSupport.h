// What the common controls share: their state attached to the window, the
// notifications they send their parent, their font and lengths at the
// screen's resolution.
#pragma once

#include <string>

#include "controls/ControlClasses.h"
#include "controls/ControlSupport.h"
#include "platform/commctrl.h"

namespace platform::commctrl {

// The state slot, class registration and lengths of the standard controls.
using controls::AttachState;
using controls::CopyText;
using controls::DetachState;
using controls::kStateBytes;
using controls::kStateIndex;
using controls::RegisterControlClass;
using controls::Scale;
using controls::StateOf;
using controls::StyleOf;

// Fills the header of `notification` and sends it to the control's parent
// (or to `to` when given) as WM_NOTIFY; returns the parent's answer.
LRESULT Notify(HWND control, UINT code, NMHDR* notification, HWND to = nullptr);
LRESULT NotifySimple(HWND control, UINT code);

// The handheld's control font at the screen's resolution.
HFONT DefaultControlFont();
inline HFONT FontOrDefault(HFONT font) { return font ? font : DefaultControlFont(); }
bool HasFocus(HWND window);
// Client coordinates of an lParam of a mouse message.
POINT PointOf(LPARAM lParam);
bool PointIn(const RECT& r, POINT p);
std::u16string TextOf(LPCWSTR text, int maxChars = -1);
std::u16string WindowClassName(HWND window);

}  // namespace platform::commctrl
