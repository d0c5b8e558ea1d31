/*
 * Compares Share with widths worked out by hand, with a least of 20 throughout, from columns
 * without needs to needs that exceed the room.
 */
#include "screens/KVColumnShares.h"

#include <gtest/gtest.h>

namespace {

struct ShareCase {
  const char* what;
  int width;
  std::vector<int> needs;
  std::vector<int> widths;
};

TEST(ColumnShares, AnAmountTakesWhatItNeedsFirst) {
  // A need of 180 on 200 leaves three others 20 each, so it is cut to 140.
  const ShareCase cases[] = {
      {"no needs: equal quarters", 200, {0, 0, 0, 0}, {50, 50, 50, 50}},
      {"a need within its share changes nothing", 200, {0, 0, 0, 40}, {50, 50, 50, 50}},
      {"a wider amount first, the rest equally", 200, {0, 0, 0, 80}, {40, 40, 40, 80}},
      {"two needs", 200, {60, 0, 0, 80}, {60, 30, 30, 80}},
      {"a need within its share is kept when another takes more", 200, {60, 0, 0, 50}, {60, 45, 45, 50}},
      {"the others keep their least", 200, {0, 0, 0, 180}, {20, 20, 20, 140}},
      {"needs past the room share it by size", 100, {90, 0, 90}, {40, 20, 40}},
  };
  for (const ShareCase& c : cases) EXPECT_EQ(KVColumnShares::Share(c.width, c.needs, 20), c.widths) << c.what;
}

}  // namespace
