/*
 * Compares each look with what it remembers of the last and turns the difference into window
 * actions.
 */
#include "display/SdlWindowPolicy.h"

namespace platform::display {

SdlWindowPolicy::Actions SdlWindowPolicy::next(const Seen& seen) {
  Actions actions;
  // The first look only records the count, so earlier activations raise nothing.
  bool broughtForward = looked_ && seen.foregroundCount != foregroundCount_;
  looked_ = true;
  foregroundCount_ = seen.foregroundCount;
  if (!seen.windowShown) {
    actions.hide = shown_;
    shown_ = false;
    return actions;
  }
  if (!shown_) {
    shown_ = true;
    actions.show = actions.raise = actions.present = true;
  }
  if (broughtForward) actions.raise = true;
  if (seen.exposed || seen.screenVersion != presented_) actions.present = true;
  if (actions.present) presented_ = seen.screenVersion;
  return actions;
}

}  // namespace platform::display
