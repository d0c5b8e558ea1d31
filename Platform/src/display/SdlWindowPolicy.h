// When the SDL window shows, comes to the front and is drawn again: it is
// shown only while the program has a window on the screen, raised when one
// of the program's windows is brought to the front, and drawn whenever the
// screen changed or the window was uncovered.
#pragma once

namespace platform::display {

class SdlWindowPolicy {
 public:
  // What the display thread saw since its last look.
  struct Seen {
    bool windowShown = false;                // a top-level window of the program is visible
    unsigned long long foregroundCount = 0;  // bumps when one is brought to the front
    unsigned long long screenVersion = 0;    // bumps when the screen may look different
    bool exposed = false;                    // the SDL window was uncovered or restored
  };
  struct Actions {
    bool show = false;
    bool hide = false;
    bool raise = false;
    bool present = false;
    bool operator==(const Actions&) const = default;
  };

  Actions next(const Seen& seen);
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
  bool looked_ = false;
  unsigned long long foregroundCount_ = 0;
  unsigned long long presented_ = 0;
};

}  // namespace platform::display
