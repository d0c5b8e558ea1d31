// One window as the window manager keeps it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gdi/Surface.h"
#include "platform/user.h"

namespace platform::user {

class MessageQueue;

struct WindowClass {
  std::u16string name;
  WNDCLASSW info{};
  int windows = 0;
};

struct ScrollBarState {
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool shown = false;
  bool disableNoScroll = false;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // in the parent's client coordinates; screen ones for top-level windows
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // front first
  std::u16string text;
  UINT_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;
  std::map<int, LONG_PTR> extra;
  std::shared_ptr<MessageQueue> queue;
  DWORD threadId = 0;

  RECT update{};  // client coordinates; empty when nothing to paint
  bool erase = false;
  bool internalPaint = false;
  bool destroying = false;

  gdi::SurfacePtr surface;  // top-level windows only
  ScrollBarState vertical;
  ScrollBarState horizontal;
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace platform::user
