/*
 * Holds TransactionOrder's three ways of ordering to one another: the sign Compare gives for a
 * pair, the place InsertSorted picks and the list Sort returns. The first tests fix single pairs
 * by key, built from rows that differ in a few fields. The later ones draw pseudo-random rows and
 * run over the whole range of keys in both directions. The fixture owns the rows made, so the raw
 * pointers in the vectors and lists stay valid for the whole test.
 */
#include "TransactionOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CKVAccountList.h"
#include "CKVTxnList.h"
#include "CTransaction.h"
#include "platform/test_hooks.h"

namespace {

// The defaults make two rows equal in all fields, so a designated initialiser names only what a
// case is about.
struct Fields {
  std::uint32_t date = 100;
  ItemUid type = kDepositTypeUid;
  std::uint32_t check = 0;
  const char* payee = "";
  std::int64_t amount = 0;
  std::uint8_t status = CTransaction::kUncleared;
  ItemUid category = kNoItemUid;
  ItemUid classId = kNoItemUid;
  const char* memo = "";
};

class TransactionOrderTest : public ::testing::Test {
 protected:
  // The returned reference outlives growth of the vector, because the vector moves only the
  // unique_ptr and the transaction itself stays put on the heap. Compare below relies on this when
  // it makes two rows in one call.
  CTransaction& Make(const Fields& f) {
    auto t = std::make_unique<CTransaction>();
    t->SetDate(f.date);
    t->SetTypeId(f.type);
    t->SetCheckNumber(f.check);
    t->SetPayee(f.payee);
    t->SetAmount(f.amount);
    t->SetStatus(f.status);
    t->SetCategoryId(f.category);
    t->SetClassId(f.classId);
    t->SetMemo(f.memo);
    made.push_back(std::move(t));
    return *made.back();
  }
  int Compare(std::uint16_t key, const Fields& a, const Fields& b, bool ascending = true) {
    return TransactionOrder(&data).Compare(key, ascending, Make(a), Make(b));
  }

  // Declared before data, so it is constructed first and destroyed after it.
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  std::vector<std::unique_ptr<CTransaction>> made;
};

TEST_F(TransactionOrderTest, DateKeyOrdersChecksByNumberAndOtherTypesByTypeId) {
  // Check numbers compare as numbers: as text, "10" would come before "9".
  EXPECT_LT(Compare(2, {.type = kCheckTypeUid, .check = 9}, {.type = kCheckTypeUid, .check = 10}), 0);
  EXPECT_GT(Compare(2, {.type = kCheckTypeUid, .check = 1}, {.type = kDepositTypeUid}), 0)
      << "type id 0xC001 sorts after 0x0003";
  EXPECT_LT(Compare(2, {.date = 99, .check = 50}, {.date = 100, .check = 1}), 0);
  // Read as a signed 32-bit value, 0x80000000 would be negative and come first.
  EXPECT_LT(Compare(2, {.date = 0x7FFFFFFF}, {.date = 0x80000000}), 0) << "dates compare unsigned";
  EXPECT_GT(Compare(2, {.date = 99}, {.date = 100}, false), 0) << "descending negates";
}

TEST_F(TransactionOrderTest, EachKeyStartsWithItsOwnCriterion) {
  struct Case {
    std::uint16_t key;
    Fields first, second;
  };
  // Where the two dates differ, the first row has the later one, so a key that began with the date
  // would fail. "apple" before "Banana" needs letter case ignored, since in bytes 'B' (0x42)
  // precedes 'a' (0x61). Under key 8 a withdrawal of 500 comes before a deposit of 1, so the type
  // counts as well as the bare amount.
  const Case cases[] = {
      {0, {.date = 200, .status = CTransaction::kReconciled}, {.date = 100, .status = CTransaction::kCleared}},
      {0, {.status = CTransaction::kUncleared}, {.status = CTransaction::kVoid}},
      {3, {.date = 200, .type = kCheckTypeUid, .check = 1}, {.date = 100, .type = kCheckTypeUid, .check = 2}},
      {4, {.date = 200, .payee = "apple"}, {.date = 100, .payee = "Banana"}},
      {4, {.type = kWithdrawalTypeUid, .payee = "same", .amount = 5}, {.payee = "SAME", .amount = 5}},
      {7, {.date = 200, .memo = "a memo"}, {.date = 100, .memo = "B memo"}},
      {8, {.date = 200, .type = kWithdrawalTypeUid, .amount = 500}, {.date = 100, .amount = 1}},
  };
  for (const Case& c : cases) {
    EXPECT_LT(Compare(c.key, c.first, c.second), 0) << "key " << c.key;
    EXPECT_GT(Compare(c.key, c.second, c.first), 0) << "key " << c.key;
  }
  // Payees that differ only in case must give exactly 0, with no tie-break on the raw bytes.
  EXPECT_EQ(Compare(2, {.payee = "x"}, {.payee = "X"}), 0);
  EXPECT_EQ(Compare(42, {.date = 1}, {.date = 2}), 0) << "unknown key";
}

TEST_F(TransactionOrderTest, CategoriesByLabelThenUncategorisedThenSplit) {
  CKVCategoryList* categories = nullptr;
  data.GetCategoryList(&categories);
  ItemUid zoo, auto_;
  categories->FindOrAddByText(&zoo, "zoo", true);
  categories->FindOrAddByText(&auto_, "Auto", true);
  auto* savings = new CKVAccount(&data);
  savings->SetName("Savings");
  data.Add(savings);
  // By raw bytes "Auto" would come first, as 'A' is 0x41 and '[' is 0x5B; the expected order
  // depends on the comparison ignoring case.
  const ItemUid order[] = {savings->GetId(), auto_, zoo, kNoItemUid, kSplitItemUid};  // "[" sorts before letters
  // Five entries give four neighbouring pairs per key, each tried in both directions.
  for (std::uint16_t key : {1, 5})
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
      EXPECT_LT(Compare(key, {.category = order[i]}, {.category = order[i + 1]}), 0) << key << " " << i;
      EXPECT_GT(Compare(key, {.category = order[i + 1]}, {.category = order[i]}), 0) << key << " " << i;
    }
  EXPECT_EQ(TransactionOrder(&data).CategoryLabel(savings->GetId()), "[Savings]");
}

TEST_F(TransactionOrderTest, ClassesByNameWithoutClassLast) {
  CClassList* classes = nullptr;
  data.GetClassList(&classes);
  ItemUid business, home;
  classes->GetOrAddId(&business, "business", true);
  classes->GetOrAddId(&home, "Home", true);
  EXPECT_LT(Compare(6, {.classId = business}, {.classId = home}), 0);
  // The row without a class must come last, although an empty name compared as text would come
  // first.
  EXPECT_LT(Compare(6, {.classId = home}, {.classId = kNoItemUid}), 0);
  EXPECT_GT(Compare(6, {.classId = kNoItemUid}, {.classId = business}), 0);
}

TEST_F(TransactionOrderTest, InsertSortedPutsEqualItemsAfterExistingOnes) {
  CKVTxnList list;
  const TransactionOrder order(&data);
  CTransaction& first = Make({.date = 5});
  CTransaction& second = Make({.date = 5});
  CTransaction& early = Make({.date = 1});
  CTransaction& late = Make({.date = 9});
  CTransaction& third = Make({.date = 5});
  // The rows share the default type, so under key 2 only the dates separate them. After four
  // insertions the list is early, first, second, late; third, also dated 5, must land behind
  // second and before late.
  for (CTransaction* t : {&first, &second, &early, &late, &third}) order.InsertSorted(2, true, list, t);
  const CTransaction* expected[] = {&early, &first, &second, &third, &late};
  // An assertion that stops the test, because the loop below indexes five places.
  ASSERT_EQ(list.GetCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetTransactionAt(i), expected[i]) << i;
}

// Names resolved once per sort must give the order the comparison gives,
// also for different categories and classes of equal names.
TEST_F(TransactionOrderTest, SortGivesTheOrderOfTheComparisonForEveryKey) {
  CKVCategoryList* categories = nullptr;
  CClassList* classes = nullptr;
  data.GetCategoryList(&categories);
  data.GetClassList(&classes);
  std::vector<ItemUid> categoryIds = {kNoItemUid, kSplitItemUid};
  std::vector<ItemUid> classIds = {kNoItemUid};
  for (const char* name : {"Food", "Auto", "[Bank]"}) {
    ItemUid id;
    // The category's id is copied into categoryIds before GetOrAddId reuses the variable for the
    // class's id.
    categories->FindOrAddByText(&id, name, true);
    categoryIds.push_back(id);
    classes->GetOrAddId(&id, name, true);
    classIds.push_back(id);
  }
  // "Food" and "food" are two ids with one name when case is ignored, so they must share a rank.
  // Ranked apart, Sort would separate rows that Compare passes on to the next criterion.
  auto* twin = new CKVCategoryItem("food");  // a second category named alike
  categories->Add(twin);
  categoryIds.push_back(twin->GetUid());
  auto* bank = new CKVAccount(&data);
  bank->SetName("Bank");  // "[Bank]" as a transfer
  data.Add(bank);
  categoryIds.push_back(bank->GetId());
  // A fixed seed, with braced initialisers evaluated left to right, builds the same rows on every
  // run.
  std::mt19937 random(99);
  std::vector<CTransaction*> transactions;
  const char* const payees[] = {"a", "B", "b", "c"};
  // The value ranges are tiny so that leading criteria tie often and later ones decide: 300 rows
  // over 4 dates put at least 75 on one date.
  for (int i = 0; i < 300; ++i) {
    transactions.push_back(&Make({.date = static_cast<std::uint32_t>(random() % 4),
                                  .type = random() % 2 ? kCheckTypeUid : kDepositTypeUid,
                                  .check = static_cast<std::uint32_t>(random() % 3),
                                  .payee = payees[random() % 4],
                                  .amount = static_cast<std::int64_t>(random() % 3),
                                  .status = static_cast<std::uint8_t>(random() % 4),
                                  .category = categoryIds[random() % categoryIds.size()],
                                  .classId = classIds[random() % classIds.size()],
                                  .memo = payees[random() % 4]}));
  }
  const TransactionOrder order(&data);
  for (std::uint16_t key = 0; key < TransactionOrder::kKeyCount; ++key)
    for (bool ascending : {true, false}) {
      std::vector<CTransaction*> expected = transactions;
      // The reference order is a stable sort that calls Compare directly. Both sorts start from
      // the same sequence and the pointers are compared, so even two equal rows that changed
      // places would show.
      std::stable_sort(expected.begin(), expected.end(), [&](const CTransaction* a, const CTransaction* b) {
        return order.Compare(key, ascending, *a, *b) < 0;
      });
      std::vector<CTransaction*> sorted = transactions;
      order.Sort(key, ascending, sorted);
      EXPECT_EQ(sorted, expected) << "key " << key << (ascending ? " ascending" : " descending");
    }
}


// The number criterion as the Part words it: check numbers when both
// types are numbered, else the type ids.
int PartNumberOrder(const CTransaction& a, const CTransaction& b) {
  if (a.HasNumberedType() && b.HasNumberedType())
    return a.GetCheckNumber() < b.GetCheckNumber() ? -1 : a.GetCheckNumber() > b.GetCheckNumber() ? 1 : 0;
  return ItemUid::Compare(a.GetTypeId(), b.GetTypeId());
}

// Compare promises only a sign, so results are reduced to -1, 0 or 1 before they are tested for
// equality.
int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// With numbered types on both sides of unnumbered ones ("Check #", a
// person's own numbered types, one sorting below "Check #"), every key is
// one total order: antisymmetric and transitive on every triple; the sort
// and one insertion after another give the same list; and the number key
// keeps every pair the Part's criterion orders without going round a
// circle (all but a numbered and an unnumbered type whose id lies between
// two numbered ones).
TEST_F(TransactionOrderTest, TheNumberCriterionIsOneTotalOrderForTheSortAndTheInsertionAlike) {
  const ItemUid lowNumbered{{0, 0, 0, 0, 0, 0, 0x40, 0x10}};
  const ItemUid ownNumbered{{0x12, 0x34, 0, 0, 0, 0, 0xC0, 0x07}};
  const ItemUid between{{0x01, 0, 0, 0, 0, 0, 0x80, 0x05}};
  const ItemUid above{{0xF0, 0, 0, 0, 0, 0, 0x00, 0x09}};
  const ItemUid types[] = {kCheckTypeUid, lowNumbered, ownNumbered, between, above, kDepositTypeUid,
                           kWithdrawalTypeUid};
  // Must name each numbered type used in types, as the bounds for circles come from it.
  const ItemUid numbered[] = {kCheckTypeUid, lowNumbered, ownNumbered};
  const auto extremes = std::minmax_element(std::begin(numbered), std::end(numbered),
                                            [](const ItemUid& a, const ItemUid& b) {
                                              return ItemUid::Compare(a, b) < 0;
                                            });
  const ItemUid* lowest = extremes.first;
  const ItemUid* highest = extremes.second;
  // Tells the pairs no total order can all keep. Take unnumbered U with an id between numbered L
  // and H, where L has check 5 and H check 2: the ids give L before U before H, but the check
  // numbers give H before L.
  const auto circles = [&](const CTransaction& a, const CTransaction& b) {
    if (a.HasNumberedType() == b.HasNumberedType()) return false;
    const ItemUid& other = a.HasNumberedType() ? b.GetTypeId() : a.GetTypeId();
    return ItemUid::Compare(*lowest, other) < 0 && ItemUid::Compare(other, *highest) < 0;
  };
  std::mt19937 random(71);
  std::vector<CTransaction*> transactions;
  const char* const payees[] = {"a", "b"};
  for (int i = 0; i < 36; ++i)
    transactions.push_back(&Make({.date = static_cast<std::uint32_t>(random() % 2),
                                  .type = types[random() % std::size(types)],
                                  .check = static_cast<std::uint32_t>(random() % 6),
                                  .payee = payees[random() % 2],
                                  .amount = static_cast<std::int64_t>(random() % 2),
                                  .status = static_cast<std::uint8_t>(random() % 2)}));
  const TransactionOrder order(&data);
  int kept = 0;
  for (const CTransaction* a : transactions)
    for (const CTransaction* b : transactions) {
      const int part = PartNumberOrder(*a, *b);
      // Rows that tie on the number are left to later criteria, so nothing is expected of their
      // sign here.
      if (part == 0 || circles(*a, *b)) continue;
      ++kept;
      EXPECT_EQ(Sign(order.Compare(3, true, *a, *b)), Sign(part))
          << ItemUid::Compare(a->GetTypeId(), b->GetTypeId()) << " " << a->GetCheckNumber() << " "
          << b->GetCheckNumber();
    }
  // Guards against a loop that skips nearly everything: 36 rows make 1296 ordered pairs, and over
  // 500 must have been compared.
  EXPECT_GT(kept, 500);
  for (std::uint16_t key = 0; key < TransactionOrder::kKeyCount; ++key)
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE("key " + std::to_string(key) + (ascending ? " ascending" : " descending"));
      const auto compare = [&](const CTransaction* a, const CTransaction* b) {
        return Sign(order.Compare(key, ascending, *a, *b));
      };
      for (const CTransaction* a : transactions)
        for (const CTransaction* b : transactions) {
          // The loops also pair each row with itself, where this can hold only if the result is 0.
          ASSERT_EQ(compare(a, b), -compare(b, a));
          // The mirrored pair is visited too, so skipping positive results loses no triple.
          if (compare(a, b) > 0) continue;
          for (const CTransaction* c : transactions) {
            if (compare(b, c) <= 0) {
              // With both signs at most 0, one strict step must make the whole strict: -1 and 0
              // require -1. Two zeros permit -1 here, but the reversed triple then rules it out.
              ASSERT_LE(compare(a, c), std::min(compare(a, b), compare(b, c)));
            }
          }
        }
      std::vector<CTransaction*> sorted = transactions;
      order.Sort(key, ascending, sorted);
      CKVTxnList inserted;
      // Inserting in the original sequence puts equal rows after earlier ones, which is the order
      // a stable sort leaves them in.
      for (CTransaction* t : transactions) order.InsertSorted(key, ascending, inserted, t);
      std::vector<CTransaction*> walked;
      for (CTransaction* t : inserted.Live()) walked.push_back(t);
      EXPECT_EQ(sorted, walked);
    }
}

}  // namespace
