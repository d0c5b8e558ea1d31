/*
 * Checks the transaction list against a plain vector put through the same changes. ListModel works
 * out from the vector alone where an item belongs, changes the list, and lets Verify compare
 * walks, counts and positions. The live walk is the run of items before the first deleted one, so
 * a live item behind a tombstone is not part of it.
 */
#include "CKVTxnList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A list and a plain vector that mirrors what it must hold.
class ListModel {
 public:
  // Members go in reverse order, so `items` frees the transactions before `list` is destroyed;
  // emptying the list first leaves it no pointers to them.
  ~ListModel() { list.RemoveAll(true, false); }

  CTransaction* Make(bool deleted) {
    items.push_back(std::make_unique<CTransaction>());
    if (deleted) items.back()->SetDeleted();
    return items.back().get();
  }
  // Gives the index of the last item before the first deleted one, or -1 if there is none. For
  // live, live, deleted, live it is 1.
  int LastLive() const {
    int last = -1;
    while (last + 1 < static_cast<int>(expected.size()) && !expected[last + 1]->IsDeleted()) ++last;
    return last;
  }
  // The item is expected right behind the live run and ahead of the tombstones, even when it is
  // deleted itself.
  void Add(bool deleted) {
    CTransaction* t = Make(deleted);
    expected.insert(expected.begin() + (LastLive() + 1), t);
    ASSERT_EQ(list.Add(t), 0);
  }
  void AddHead(bool deleted) {
    CTransaction* t = Make(deleted);
    expected.insert(expected.begin(), t);
    ASSERT_EQ(list.AddHead(t), 0);
  }
  void InsertAt(int index) {
    CTransaction* t = Make(false);
    // Keeps the position within the live run or just behind it: with three live items an index of
    // 12 becomes 3.
    const int at = std::clamp(index, 0, LastLive() + 1);
    expected.insert(expected.begin() + at, t);
    ASSERT_GE(list.InsertAt(at, t), 0);
  }
  // With no live item, `position` stays at end() and the new item is expected at the very front.
  void InsertAfterLive(int index) {
    CTransaction* t = Make(false);
    const int live = LastLive() + 1;
    const int after = live == 0 ? -1 : index % live;
    CKVItemList::Iterator position = list.end();
    if (after >= 0) {
      position = list.begin();
      for (int i = 0; i < after; ++i) ++position;
    }
    expected.insert(expected.begin() + (after + 1), t);
    list.InsertAfter(position, t);
  }
  void Remove(int index) {
    if (expected.empty()) return;
    CTransaction* t = expected[index % expected.size()];
    expected.erase(std::find(expected.begin(), expected.end(), t));
    ASSERT_EQ(list.Remove(t), 0);
  }
  // A deleted item becomes the first tombstone: deleting A from A, B, C gives B, C, A.
  void Delete(int index) {
    const int live = LastLive() + 1;
    if (live == 0) return;
    CTransaction* t = expected[index % live];
    expected.erase(std::find(expected.begin(), expected.end(), t));
    t->SetDeleted();
    expected.insert(expected.begin() + (LastLive() + 1), t);
    ASSERT_EQ(list.Delete(t), 0);
  }
  // Flags a live item in place, as when it stands in a second list.
  void FlagInPlace(int index) {
    if (expected.empty()) return;
    expected[index % expected.size()]->SetDeleted();
  }
  void Verify() const {
    std::vector<CTransaction*> all;
    for (CTransaction* t : list.All()) all.push_back(t);
    ASSERT_EQ(all, expected);
    std::vector<CTransaction*> live;
    for (CTransaction* t : list.Live()) live.push_back(t);
    ASSERT_EQ(live, std::vector<CTransaction*>(expected.begin(), expected.begin() + (LastLive() + 1)));
    // The count takes in live items behind a tombstone too, so it can exceed the length of the
    // live walk.
    ASSERT_EQ(list.GetCount(), std::count_if(expected.begin(), expected.end(),
                                             [](const CTransaction* t) { return !t->IsDeleted(); }));
    ASSERT_EQ(list.GetNodeCount(), expected.size());
    ASSERT_EQ(static_cast<int>(list.GetTombstoneCount()),
              std::count_if(expected.begin(), expected.end(), [](const CTransaction* t) { return t->IsDeleted(); }));
    for (std::size_t i = 0; i < live.size(); ++i) {
      ASSERT_EQ(list.GetTransactionAt(static_cast<int>(i)), live[i]) << "position " << i;
      ASSERT_EQ(list.IndexOf(live[i]), static_cast<int>(i));
    }
    ASSERT_EQ(list.GetAt(static_cast<int>(live.size())), nullptr);
    ASSERT_EQ(list.GetAt(-1), nullptr);
    // Without tombstones IndexOf gives -1 for everything from the first deleted item on, also for
    // a live one behind it.
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(list.GetAtIncludingDeleted(static_cast<int>(i)), expected[i]);
      ASSERT_EQ(list.IndexOf(expected[i], true), static_cast<int>(i));
      if (i >= live.size()) {
        ASSERT_EQ(list.IndexOf(expected[i], false), -1);
      }
    }
  }

  CKVTxnList list;
  std::vector<std::unique_ptr<CTransaction>> items;
  std::vector<CTransaction*> expected;
};

// Every kind of change, also an item flagged deleted while it stands in the
// list, must leave what the walks and the positions see exactly right.
TEST(TxnListTest, RandomChangesKeepWalksAndAppendsRight) {
  // The fixed seed makes a failure repeat at the round and step it reports.
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    ListModel model;
    for (int step = 0; step < 300; ++step) {
      const int index = static_cast<int>(random() % 1000);
      switch (random() % 10) {
        case 0:
        case 1: model.Add(false); break;
        case 2: model.Add(true); break;
        case 3: model.AddHead(false); break;
        case 8: model.AddHead(step % 5 == 0); break;
        case 4: model.InsertAt(index % 20); break;
        case 5: model.InsertAfterLive(index); break;
        case 6: model.Remove(index); break;
        case 7: model.Delete(index); break;
        case 9:
          if (step % 7 == 0) model.FlagInPlace(index);
          break;
      }
      ASSERT_NO_FATAL_FAILURE(model.Verify()) << "round " << round << " step " << step;
    }
    // Counts or positions left over from the 300 steps would show once the emptied list takes a
    // new item.
    model.list.RemoveAll(true, false);
    model.expected.clear();
    model.Add(false);
    ASSERT_NO_FATAL_FAILURE(model.Verify()) << "after emptying";
  }
}

// The second of two items is flagged, so the third goes to position 1, ahead of it.
TEST(TxnListTest, ALastItemFlaggedInPlaceIsNoLongerTheLastLive) {
  ListModel model;
  model.Add(false);
  model.Add(false);
  model.expected[1]->SetDeleted();
  model.Add(false);
  EXPECT_EQ(model.list.GetTransactionAt(1), model.expected[1]) << "the new item follows the last live one";
  EXPECT_EQ(model.list.GetCount(), 2);
}

// If the list deleted its items, `t` would dangle after the inner block and be freed twice.
TEST(TxnListTest, TheListNeverDeletesItsTransactions) {
  auto t = std::make_unique<CTransaction>();
  {
    CKVTxnList list;
    list.Add(t.get());
    EXPECT_FALSE(list.OwnsItems());
  }
  t->SetPayee("still here");
  EXPECT_STREQ(t->GetName(), "still here");
}

}  // namespace
