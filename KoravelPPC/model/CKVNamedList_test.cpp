/*
 * Checks the indexed look-ups of a named list against plain walks over the same list. One test
 * applies a long random mix of additions, renames, deletions and moves and compares every probe
 * after each step, so an index left stale shows at once. The other covers names longer than the
 * field.
 */
#include "CKVNamedList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CClassList.h"
#include "platform/kernel.h"

namespace {

// The look-ups as a walk over the live items, the way they are defined.
CKVNamedItem* WalkByName(const CKVNamedList& list, const char* name) {
  const std::string stored = CKVNamedItem::StoredName(name);
  for (int i = 0; CKVNamedItem* item = list.GetNamedAt(i); ++i)
    if (platform::CompareNoCase1252(item->GetName(), stored.c_str()) == 0) return item;
  return nullptr;
}

int WalkIndexOfUid(const CKVNamedList& list, const ItemUid& uid) {
  for (int i = 0; CKVNamedItem* item = list.GetNamedAt(i); ++i)
    if (item->GetUid() == uid) return i;
  return -1;
}

ItemUid UidOf(int n) {
  return DefaultItemUid(static_cast<std::uint16_t>(1000 + n));
}

// Names from a small pool so that equal names (in any case) are common.
std::string NameOf(int n) {
  static const char* const kNames[] = {"Rent", "rent", "Food", "FOOD", "Car", "Tax", "\xC9t\xE9", "\xE9T\xC9"};
  // Numbers 0 and 9 give "Rent" and "rent", equal but for case, while 1 gives "rent x".
  return kNames[n % 8] + std::string(n % 3 == 0 ? "" : " x");
}

TEST(NamedListTest, LookUpsFollowAddsRenamesDeletesAndResorts) {
  // The fixed seed repeats the same steps in each run, so a failure can be found again by its step
  // number.
  std::mt19937 random(2024);
  CClassList list;
  list.RemoveAll(true, true);
  std::vector<CClassItem*> made;
  for (int step = 0; step < 600; ++step) {
    const int n = static_cast<int>(random() % 40);
    const int live = list.GetCount();
    switch (random() % 6) {
      case 0:
      case 1: made.push_back(new CClassItem(NameOf(n).c_str(), UidOf(n))); list.AddSorted(made.back()); break;
      case 2: made.push_back(new CClassItem(NameOf(n).c_str(), UidOf(n))); list.Add(made.back()); break;
      case 3:
        if (live > 0) list.GetNamedAt(n % live)->SetName(NameOf(n + 1).c_str());
        break;
      case 4:
        if (live > 0) list.DeleteAt(n % live);
        break;
      case 5:
        if (live > 1) {
          // Moving an item to the front can put it before another of equal name or identifier,
          // which changes the one a look-up must return.
          CKVItem* moved = list.GetAt(n % live);
          list.Remove(moved);
          list.InsertAt(0, moved);
        }
        break;
    }
    // Items get identifiers from numbers 0 to 39, so probes 40 to 43 test misses, with an empty
    // name and one outside the pool.
    for (int probe = 0; probe < 44; ++probe) {
      const std::string name = probe < 40 ? NameOf(probe) : std::string(probe == 40 ? "" : "none");
      ASSERT_EQ(list.FindByName(name.c_str()), WalkByName(list, name.c_str())) << "step " << step << " " << name;
      ASSERT_EQ(list.IndexOfUid(UidOf(probe)), WalkIndexOfUid(list, UidOf(probe))) << "step " << step;
      const int index = WalkIndexOfUid(list, UidOf(probe));
      ASSERT_EQ(list.FindByUid(UidOf(probe)), index < 0 ? nullptr : list.GetNamedAt(index));
    }
  }
}

TEST(NamedListTest, NameTooLongForTheFieldFindsTheItemMadeFromIt) {
  CClassList list;
  const std::string longName(40, 'q');
  auto* item = new CClassItem(longName.c_str(), UidOf(1));
  list.Add(item);
  EXPECT_EQ(list.FindByName(longName.c_str()), item);
  // The stored name is 32 letters long: 32 capitals match it without regard to case, 31 letters do
  // not.
  EXPECT_EQ(list.FindByName(std::string(32, 'Q').c_str()), item);
  EXPECT_EQ(list.FindByName(std::string(31, 'q').c_str()), nullptr);
  EXPECT_EQ(list.FindByName(nullptr), nullptr);
}

}  // namespace
