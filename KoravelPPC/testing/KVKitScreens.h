// For the kit's tests: a body run once on each of the four screens, in a
// session of its own with a plain view window to host controls.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "screens/KVViewWindow.h"

namespace kv_test {

inline constexpr const char* kKitScreens[] = {"240x320@96", "480x640@192", "240x240@96", "480x480@192"};

// `body(screen, host, scale)`, scale being 1 at 96 DPI and 2 at 192.
template <class Body>
void OnEveryScreen(Body body) {
  for (const char* screen : kKitScreens) {
    SCOPED_TRACE(screen);
    platform::headless::SessionOptions options;
    options.screen = screen;
    platform::headless::Session session(options);
    KVViewWindow view;
    ASSERT_NE(nullptr, view.Create(nullptr, u"KitTestHost", &DefWindowProcW));
    body(screen, view.Window(), GetSystemMetrics(SM_CXSCREEN) / 240);
  }
}

}  // namespace kv_test
