/*
 * Feeds one policy a table of looks in order and checks the actions and the shown state after
 * each. Every row builds on the state left by the rows before it, so moving or removing one can
 * change what later rows should expect.
 */
#include "display/SdlWindowPolicy.h"

#include <gtest/gtest.h>

namespace {

using platform::display::SdlWindowPolicy;
using Actions = SdlWindowPolicy::Actions;
using Seen = SdlWindowPolicy::Seen;

constexpr Actions kNothing{};

// The values are positional: show, hide, raise, present.
Actions Show() { return Actions{true, false, true, true}; }
Actions Hide() { return Actions{false, true, false, false}; }
Actions Raise() { return Actions{false, false, true, false}; }
Actions Present() { return Actions{false, false, false, true}; }

TEST(SdlWindowPolicy, ShowsOnlyWhileAWindowIsShownRaisesWhenBroughtForwardAndDrawsWhenUncovered) {
  struct Step {
    Seen seen;
    Actions expected;
    const char* what;
  };
  // Each look lists windowShown, foregroundCount, screenVersion and exposed.
  const Step steps[] = {
      {{false, 0, 1, false}, kNothing, "a program with hidden windows only opens no window"},
      {{false, 1, 2, false}, kNothing, "nor when its hidden window is activated"},
      {{true, 1, 3, false}, Show(), "its first window on the screen shows, raises and draws it"},
      {{true, 1, 3, false}, kNothing, "nothing changed: nothing to do"},
      {{true, 1, 3, true}, Present(), "uncovered: drawn again though the screen is the same"},
      {{true, 2, 3, false}, Raise(), "a window brought to the front raises it"},
      {{true, 2, 4, false}, Present(), "the screen changed"},
      {{true, 3, 5, false}, Actions{false, false, true, true}, "both at once"},
      {{false, 3, 6, false}, Hide(), "its last window hidden hides it"},
      {{false, 4, 7, true}, kNothing, "hidden, it is neither raised nor drawn"},
      {{true, 4, 7, false}, Show(), "shown again"},
  };
  SdlWindowPolicy policy;
  for (const Step& step : steps) {
    // next has to run before shown is checked, as it updates that state.
    EXPECT_EQ(policy.next(step.seen), step.expected) << step.what;
    EXPECT_EQ(policy.shown(), step.seen.windowShown) << step.what;
  }
}

}  // namespace
