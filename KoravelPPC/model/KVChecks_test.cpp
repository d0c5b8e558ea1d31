/*
 * Tests the invariant macro in whichever form the build gives it; just one of the two tests is
 * compiled.
 */
#include "KVChecks.h"

#include <gtest/gtest.h>

namespace {

#ifdef KORAVEL_CHECKS
TEST(KVChecksDeathTest, AnInvariantThatDoesNotHoldStopsTheProgramAndNamesItself) {
  const int columns = 3;
  KV_CHECK(columns == 3);
  EXPECT_DEATH(KV_CHECK(columns == 2), "invariant broken: columns == 2");
}
#else
TEST(KVChecks, OutsideTheCheckingBuildTheConditionIsNotEvaluated) {
  int evaluated = 0;
  // Had the condition run, the increment would leave 1.
  KV_CHECK(++evaluated == 0);
  EXPECT_EQ(evaluated, 0);
}
#endif

}  // namespace
