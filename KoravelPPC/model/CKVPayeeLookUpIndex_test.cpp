#include "CKVPayeeLookUpIndex.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CKVPayeeLookUpList.h"

namespace {

// Names that collide in the ways a look-up can go wrong: repeats, case
// alone apart, past the field's length, empty.
std::string RandomName(std::mt19937& random) {
  static const std::vector<std::string> stems = {"Grocer", "grocer", "GROCER", "Fuel & Co", "",
                                                 std::string(40, 'x'), std::string(32, 'x'), "Caf\xE9"};
  std::string name = stems[random() % stems.size()];
  if (random() % 3 != 0) name += " " + std::to_string(random() % 300);
  return name;
}

// The index finds what the list's own look-up finds, for the names the list
// held first (the first of equal ones) and for those it learns on the way,
// through every growth of its table.
TEST(PayeeLookUpIndexTest, FindsWhatTheListsLookUpFinds) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    CKVPayeeLookUpList list;
    for (int i = 0; i < 20 * static_cast<int>(seed); ++i) list.Add(RandomName(random).c_str(), "Payee");
    CKVPayeeLookUpIndex index(list);
    for (int i = 0; i < 3000; ++i) {
      const std::string name = RandomName(random);
      CKVPayeeLookUpItem* found = index.Find(name.c_str());
      ASSERT_EQ(found, list.FindByDownloadedName(name.c_str())) << "seed " << seed << " name " << name;
      if (found == nullptr) {
        CKVPayeeLookUpItem* learnt = index.Learn(name.c_str());
        ASSERT_NE(learnt, nullptr);
        EXPECT_EQ(index.Find(name.c_str()), learnt);
        EXPECT_EQ(list.FindByDownloadedName(name.c_str()), learnt);
      }
    }
  }
  CKVPayeeLookUpList empty;
  CKVPayeeLookUpIndex index(empty);
  EXPECT_EQ(index.Find(nullptr), nullptr);
  EXPECT_EQ(index.Find("Grocer"), nullptr);
}

}  // namespace
