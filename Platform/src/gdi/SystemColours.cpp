#include "gdi/SystemColours.h"

#include <cstdint>

namespace platform::gdi {
namespace {

constexpr COLORREF kColours[kSystemColourCount] = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 80, 160),     // background (desktop)
    RGB(0, 51, 153),     // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(230, 230, 230),  // application workspace: light enough for red text on it
    RGB(0, 51, 153),     // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(214, 211, 206),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(224, 224, 224),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(224, 224, 224),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(255, 255, 255),  // static
    RGB(0, 0, 0),        // static text
    RGB(0, 51, 153),     // gradient active caption
    RGB(128, 128, 128),  // gradient inactive caption
};

constexpr int kIndexFlag = 0x40000000;

}  // namespace

bool IsSystemColourIndex(int index) {
  index &= ~kIndexFlag;
  return index >= 0 && index < kSystemColourCount;
}

COLORREF SystemColour(int index) {
  index &= ~kIndexFlag;
  return IsSystemColourIndex(index) ? kColours[index] : RGB(0, 0, 0);
}

bool SystemColourOfBrushValue(const void* brush, COLORREF& colour) {
  auto value = reinterpret_cast<std::uintptr_t>(brush) & ~static_cast<std::uintptr_t>(kIndexFlag);
  if (value < 1 || value > kSystemColourCount) return false;
  colour = kColours[value - 1];
  return true;
}

}  // namespace platform::gdi
