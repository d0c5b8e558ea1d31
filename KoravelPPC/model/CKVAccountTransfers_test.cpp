/*
 * Runs transfers between three accounts of one opened data set and checks that both sides agree
 * after adding, editing and deleting. The fixture opens the data, looks up the accounts and picks
 * a home and a second currency, which some tests give a rate of their own. Counterparts are found
 * through their link to the source's id, and Check runs the shared consistency checks on the whole
 * data set after a step. Further tests cover full registers, amounts out of range, dangling links
 * and counterparts of split lines.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Amounts.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CurrencyConversion.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVRegisterChecks.h"
#include "testing/KVTransferTestData.h"

namespace {

const char* const kFolder = "\\My Documents\\Data\\";
// Matches none of the accounts, so a transaction or line with this category is not a transfer.
const ItemUid kGroceries{{1, 1, 1, 1, 1, 1, 1, 1}};

// The account and currency pointers are borrowed from `data` and are valid only as long as it is.
class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    ASSERT_EQ(data.Open(kFolder), 0);
    a = Account("Checking");
    b = Account("Savings");
    c = Account("Visa");
    ASSERT_TRUE(a && b && c);
    data.GetCurrencyList(&currencies);
    ASSERT_NE(currencies, nullptr);
    home = currencies->GetHomeCurrencyId();
    // Takes the first currency that is not the home one: entry 1 if entry 0 is home, otherwise
    // entry 0. The list therefore needs at least two entries.
    other = currencies->GetCurrencyAt(0)->GetId() == home ? currencies->GetCurrencyAt(1)->GetId()
                                                          : currencies->GetCurrencyAt(0)->GetId();
  }
  CKVAccount* Account(const char* name) {
    int count = 0;
    data.GetAccountCount(&count);
    for (int i = 0; i < count; ++i)
      if (std::string(data.GetAccount(i)->GetName()) == name) return data.GetAccount(i);
    return nullptr;
  }
  // The id must be in the list, as the result of the lookup is used directly.
  void SetRate(std::uint8_t id, double rate) { currencies->FindById(id)->SetRate(rate); }
  void Check(const std::string& step) { CheckDataSet(data, step); }
  // Transactions of an account that are transfers from `source`.
  int CounterpartsOf(const CKVAccount* account, const CTransaction* source) {
    // Counts by the source's id, so a split with two lines to the same account would give 2.
    int count = 0;
    for (const CTransaction* t : account->GetRegister().Live())
      if (t->GetTransferLink() == source->GetId()) ++count;
    return count;
  }
  CTransaction* Counterpart(const CKVAccount* account, const CTransaction* source) {
    // Returns the first match, which is enough while a source has at most one counterpart in the
    // account.
    for (CTransaction* t : account->GetRegister().Live())
      if (t->GetTransferLink() == source->GetId()) return t;
    return nullptr;
  }

  // Declared before `data`, so the device root is set up first and outlives the data set that
  // works inside it.
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVAccount* a = nullptr;
  CKVAccount* b = nullptr;
  CKVAccount* c = nullptr;
  CCurrencyList* currencies = nullptr;
  std::uint8_t home = 0;
  std::uint8_t other = 0;
};

// The states a transaction can be edited between.
enum State { kNone, kPlain, kSplit, kToB, kToC };
// Indexed by State, so the order must follow the enum.
const char* const kStateNames[] = {"none", "plain", "split", "transfer to B", "transfer to C"};

// Adds the means to put a transaction into any of the five states and to check the counterparts
// each state calls for.
class TransferStateTest : public TransferTest {
 protected:
  // Serves both for a new transaction and for an edited copy. The split lines add up to the
  // amount: 1000 gives 700, 200 and 100, while 1500 gives 1200, 200 and 100, so the two transfer
  // lines keep their amounts across an edit.
  void Shape(CTransaction& t, State state, std::int64_t amount) {
    t.SetTypeId(kWithdrawalTypeUid);
    t.SetAmount(amount);
    t.SetDate(1000);
    t.SetPayee("Shop");
    CSplitArray lines;
    switch (state) {
      case kNone: t.SetCategoryId(kNoItemUid); break;
      case kPlain: t.SetCategoryId(kGroceries); break;
      case kToB: t.SetCategoryId(b->GetId()); break;
      case kToC: t.SetCategoryId(c->GetId()); break;
      case kSplit:
        t.SetCategoryId(kSplitItemUid);
        lines[0].category = kGroceries;
        lines[0].amount = amount - 300;
        lines[1].category = b->GetId();
        lines[1].amount = 200;
        lines[1].memo = "to savings";
        lines[2].category = c->GetId();
        lines[2].amount = 100;
        break;
    }
    // The editor's copy keeps the old lines' links; they must not survive
    // where a line no longer names the same account.
    CSplitArray old;
    t.GetSplits(old);
    for (int i = 0; i < CSplitArray::kLineCount; ++i) lines[i].counterpart = old[i].counterpart;
    t.SetSplits(lines);
  }
  void ExpectCounterparts(const CTransaction* t, State state, const std::string& step) {
    SCOPED_TRACE(step);
    // A split has one line to B and one to C, so it needs exactly one counterpart in each account;
    // a transfer needs one in its target and none in the other.
    EXPECT_EQ(CounterpartsOf(b, t), state == kToB || state == kSplit ? 1 : 0);
    EXPECT_EQ(CounterpartsOf(c, t), state == kToC || state == kSplit ? 1 : 0);
    if (state == kSplit) {
      const CTransaction* line1 = Counterpart(b, t);
      ASSERT_NE(line1, nullptr);
      EXPECT_EQ(line1->GetAmount(), 200);
      EXPECT_EQ(line1->GetSplitIndex(), 1);
      EXPECT_STREQ(line1->GetMemo(), "to savings");
      EXPECT_EQ(line1->GetTypeId(), kDepositTypeUid);
      EXPECT_EQ(Counterpart(c, t)->GetSplitIndex(), 2);
    }
    if (state == kToB) {
      // Equal without conversion, as these tests leave the accounts in one currency.
      EXPECT_EQ(Counterpart(b, t)->GetAmount(), t->GetAmount());
    }
    if (state == kNone || state == kPlain) {
      EXPECT_TRUE(ItemUid::IsZero(t->GetTransferLink()));
    }
  }
};

TEST_F(TransferStateTest, EveryEditBetweenTwoStatesKeepsTheCounterpartsInStep) {
  // Five states on either side give 25 edits, among them those that keep the state and change just
  // the amount.
  for (State from : {kNone, kPlain, kSplit, kToB, kToC}) {
    for (State to : {kNone, kPlain, kSplit, kToB, kToC}) {
      const std::string step = std::string(kStateNames[from]) + " -> " + kStateNames[to];
      SCOPED_TRACE(step);
      auto* t = new CTransaction();
      Shape(*t, from, 1000);
      ASSERT_EQ(a->AddTransaction(t), 0);
      Check(step + " added");
      ExpectCounterparts(t, from, "added");

      CTransaction edit;
      // The copy carries the links of the stored transaction, as an editor's would, so stale links
      // are part of what is tested.
      edit.CopyFrom(t);
      Shape(edit, to, 1500);
      EXPECT_EQ(a->UpdateTransaction(t, &edit), 0);
      Check(step);
      ExpectCounterparts(t, to, "edited");
      // Shape asks for 1500 in the edit, against 1000 when added, so this shows that the edit was
      // stored in every state.
      EXPECT_EQ(t->GetAmount(), 1500);

      ASSERT_EQ(data.DeleteTransaction(a, t, false), 0);
      Check(step + " deleted");
      EXPECT_EQ(CounterpartsOf(b, t) + CounterpartsOf(c, t), 0);
    }
  }
  // Each round deletes what it added, so any counterpart left behind by one of the edits would
  // show up here.
  EXPECT_EQ(a->GetTransactionCount(0), 0);
  EXPECT_EQ(b->GetTransactionCount(0), 0);
  EXPECT_EQ(c->GetTransactionCount(0), 0);
}

// An account whose file holds all the transactions it can refuses one more,
// also as the other side of a transfer or a split line; nothing changes.
TEST_F(TransferTest, AFullAccountRefusesOneMoreTransaction) {
  // Goes straight into the register, past the room check of AddTransaction, to fill it to exactly
  // the limit.
  for (std::uint32_t i = 0; i < CKVItemList::kMaxFileItems; ++i) a->GetRegister().AppendLoaded(new CTransaction());
  // A refused transaction stays with the caller, hence the delete after the checks.
  const auto refused = [&](CKVAccount* into, CTransaction* transaction) {
    const std::uint32_t before = into->GetRegister().GetNodeCount();
    EXPECT_EQ(CKVAccount::kRegisterFull, into->AddTransaction(transaction));
    EXPECT_EQ(before, into->GetRegister().GetNodeCount());
    delete transaction;
  };
  refused(a, new CTransaction());
  // B itself has room; it is the counterpart in A that does not fit.
  refused(b, NewTransfer(500, a->GetId()));
  // The line to C would fit, but the line to A would not. Room is checked for all accounts
  // beforehand, so C must not receive anything.
  refused(b, NewSplitWithdrawal(700, {{c->GetId(), 300}, {a->GetId(), 400}}));
  EXPECT_EQ(0, c->GetRegister().GetNodeCount()) << "no counterpart of the refused split";
  EXPECT_EQ(CKVAccount::kRegisterFull, data.CreateTransfer(0, b, a, 100, false));
  EXPECT_EQ(0, b->GetRegister().GetNodeCount());
  EXPECT_EQ(0, a->Save()) << "a full file is still written";

  CTransaction* last = a->GetRegister().GetTransactionAt(0);
  // Remove only takes the transaction out of the register, so it has to be deleted separately.
  // That frees a single place, which the counterpart of the next transfer fills again.
  a->GetRegister().Remove(last);
  delete last;
  EXPECT_EQ(0, b->AddTransaction(NewTransfer(500, a->GetId())));
  EXPECT_EQ(CKVItemList::kMaxFileItems, a->GetRegister().GetNodeCount());
}

TEST_F(TransferTest, ConversionBetweenCurrencies) {
  // At rate 2.0 one unit of the second currency is worth two of home: 1000 becomes 500 on the way
  // there and 2000 on the way back.
  SetRate(other, 2.0);
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 1000, home, other), 500);
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 1000, other, home), 2000);
  // 1001 / 2 is 500.5 and goes to 501; the negative amount goes to -501, so halves are rounded
  // away from zero.
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 1001, home, other), 501) << "to the nearest hundredth";
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, -1001, home, other), -501);
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 1000, other, 251), 1000) << "unknown currency";
  SetRate(other, 1.0);
  // 0.29 * 100 gives slightly less than 29 in floating point; cutting off the fraction would yield
  // 28.
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 29, home, other), 29) << "no truncation below the exact value";
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 29, other, home), 29);
  SetRate(other, 0.0);
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 1000, home, other), 1000) << "a missing rate keeps the amount";
  EXPECT_EQ(ConvertBetweenCurrencies(*currencies, 1000, other, home), 1000);
  // A cross rate of 0 stands for no usable rate, while the conversions above hand the amount back
  // as it was.
  EXPECT_DOUBLE_EQ(GetCrossRate(*currencies, other, home), 0.0);

  SetRate(other, 2.0);
  // The same figures through the accounts: the caller's currency is the source, so swapping the
  // two accounts turns 500 into 2000.
  b->SetCurrencyId(other);
  EXPECT_EQ(a->ConvertAmount(b, 1000), 500);
  EXPECT_EQ(b->ConvertAmount(a, 1000), 2000);
  EXPECT_EQ(a->ConvertAmount(c, 1234), 1234) << "same currency";
}

// An amount that its conversion into the other account's currency takes
// beyond what an account file holds is refused wherever it would be stored,
// and nothing changes; one within it goes over exactly, however large.
TEST_F(TransferTest, AConversionBeyondTheLargestAmountIsRefusedAndOneWithinItIsExact) {
  SetRate(other, 0.5);  // a unit of home is two of the other
  b->SetCurrencyId(other);
  // The smallest amount that no longer fits once doubled, as kMaxAmount is odd. With a limit of
  // 101 it would be 101 / 2 + 1 = 51, which doubles to 102.
  const std::int64_t tooLarge = kMaxAmount / 2 + 1;
  // All three registers must still be empty, so a refusal may not leave one half of a transfer
  // behind.
  const auto unchanged = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(a->GetRegister().GetNodeCount(), 0u);
    EXPECT_EQ(b->GetRegister().GetNodeCount(), 0u);
    EXPECT_EQ(c->GetRegister().GetNodeCount(), 0u);
    Check(step);
  };
  EXPECT_EQ(data.CreateTransfer(0, a, b, tooLarge, true), CKVAccount::kAmountOutOfRange);
  unchanged("transfer screen");
  // In the split, the line to C is within range and comes first; it must not get a counterpart
  // before the line to B is refused.
  for (CTransaction* refused : {NewTransfer(tooLarge, b->GetId()),
                                NewSplitWithdrawal(tooLarge + 300, {{c->GetId(), 300}, {b->GetId(), tooLarge}})}) {
    EXPECT_EQ(a->AddTransaction(refused), CKVAccount::kAmountOutOfRange);
    delete refused;
    unchanged("added");
  }
  auto* beyond = new CTransaction();
  beyond->SetAmount(kMaxAmount + 1);
  // Inserting directly checks the range as well, here for the transaction's own amount without any
  // conversion.
  EXPECT_EQ(a->InsertTransaction(beyond), CKVAccount::kAmountOutOfRange);
  delete beyond;
  // The most negative 64-bit value has no positive counterpart in the type, so it has to be
  // refused before its sign could be turned.
  EXPECT_EQ(a->AddReconcileAdjustment(std::numeric_limits<std::int64_t>::min()), CKVAccount::kAmountOutOfRange);
  unchanged("inserted");

  // An edit that makes the counterpart too large leaves both as they were.
  CTransaction* t = NewTransfer(kMaxAmount / 2, b->GetId());
  ASSERT_EQ(a->AddTransaction(t), 0);
  // The integer division drops one half: with a limit of 101, 50 is sent and 100 arrives, one
  // below the limit.
  EXPECT_EQ(Counterpart(b, t)->GetAmount(), kMaxAmount - 1);
  CTransaction edit;
  edit.CopyFrom(t);
  edit.SetAmount(tooLarge);
  // The range is checked before either side is changed, so both amounts below are still the
  // earlier ones.
  EXPECT_EQ(a->UpdateTransaction(t, &edit), CKVAccount::kAmountOutOfRange);
  EXPECT_EQ(t->GetAmount(), kMaxAmount / 2);
  EXPECT_EQ(Counterpart(b, t)->GetAmount(), kMaxAmount - 1);
  Check("edit refused");

  // At rate 1, the largest amount arrives whole (not as the double next to it).
  ASSERT_EQ(data.DeleteTransaction(a, t, false), 0);
  SetRate(other, 1.0);
  ASSERT_EQ(data.CreateTransfer(0, a, b, kMaxAmount, true), 0);
  EXPECT_EQ(b->GetTransaction(0, 0)->GetAmount(), kMaxAmount);
  Check("largest");
  std::string path;
  ASSERT_EQ(b->BuildFileName(b->GetName(), path), 0);
  ASSERT_EQ(b->Save(), 0);
  // A separate account object reads the saved file, so the amount compared comes from the file and
  // not from memory.
  CKVAccount loaded(&data);
  ASSERT_EQ(loaded.Load(path.c_str()), 0) << "what was stored loads again";
  EXPECT_EQ(loaded.GetTransaction(0, 0)->GetAmount(), kMaxAmount);
}

TEST_F(TransferTest, CreateTransferConvertsIntoTheOtherCurrency) {
  SetRate(other, 2.0);
  b->SetCurrencyId(other);
  // Dates count in seconds, 86400 to a day, so this is day 5. The last argument marks both sides
  // as cleared.
  ASSERT_EQ(data.CreateTransfer(5 * 86400, a, b, 1000, true), 0);
  Check("transfer");
  const CTransaction* out = a->GetTransaction(0, 0);
  const CTransaction* in = b->GetTransaction(0, 0);
  ASSERT_TRUE(out && in);
  EXPECT_STREQ(out->GetName(), "Transfer");
  EXPECT_EQ(out->GetTypeId(), kWithdrawalTypeUid);
  EXPECT_EQ(in->GetTypeId(), kDepositTypeUid);
  EXPECT_EQ(out->GetAmount(), 1000);
  EXPECT_EQ(in->GetAmount(), 500);
  EXPECT_EQ(out->GetDate(), in->GetDate());
  // Dividing drops the time of day, which the test leaves open.
  EXPECT_EQ(out->GetDate() / 86400, 5u) << "on the given day";
  EXPECT_EQ(a->GetClearedBalance(), -1000);
  EXPECT_EQ(b->GetClearedBalance(), 500);
  // Now B is the source, so 1000 is in the second currency and reaches A as 2000. It is not
  // cleared, so it counts in the current balance but not in the cleared one.
  ASSERT_EQ(data.CreateTransfer(5 * 86400, b, a, 1000, false), 0);
  EXPECT_EQ(a->GetCurrentBalance(), -1000 + 2000);
  EXPECT_EQ(a->GetClearedBalance(), -1000) << "uncleared";
  Check("back");
  // A missing target and a transfer from an account to itself are both refused with 1.
  EXPECT_EQ(data.CreateTransfer(0, a, nullptr, 1, false), 1);
  EXPECT_EQ(data.CreateTransfer(0, a, a, 1, false), 1);
}

TEST_F(TransferTest, EditingAmountAndDirectionMovesBothSides) {
  auto* t = new CTransaction();
  t->SetTypeId(kCheckTypeUid);
  t->SetAmount(700);
  t->SetCategoryId(b->GetId());
  t->SetStatus(CTransaction::kCleared);
  ASSERT_EQ(a->AddTransaction(t), 0);
  CTransaction* counterpart = Counterpart(b, t);
  ASSERT_NE(counterpart, nullptr);
  EXPECT_EQ(counterpart->GetTypeId(), kDepositTypeUid) << "a check becomes a deposit";
  // The cleared status is mirrored too, otherwise the 700 would be missing from this balance.
  EXPECT_EQ(b->GetClearedBalance(), 700);

  CTransaction edit;
  edit.CopyFrom(t);
  edit.SetAmount(900);
  // Turns the check into a deposit. Both sides would then be deposits, so the counterpart has to
  // change to a withdrawal.
  edit.SetTypeId(kDepositTypeUid);
  edit.SetMemo("refund");
  ASSERT_EQ(a->UpdateTransaction(t, &edit), 0);
  Check("edited");
  // The pointer from before the edit is still good, because a counterpart is updated in place and
  // not replaced.
  EXPECT_EQ(counterpart->GetTypeId(), kWithdrawalTypeUid);
  EXPECT_EQ(counterpart->GetAmount(), 900);
  EXPECT_STREQ(counterpart->GetMemo(), "refund");
  EXPECT_EQ(a->GetCurrentBalance(), 900);
  EXPECT_EQ(b->GetCurrentBalance(), -900);
}

TEST_F(TransferTest, DeleteWithKeepBalanceLeavesTheCounterpartUnlinked) {
  CTransaction* t = NewTransfer(400, b->GetId());
  ASSERT_EQ(a->AddTransaction(t), 0);
  CTransaction* counterpart = Counterpart(b, t);
  // Keeping the balance moves the effect of the deleted withdrawal, -400, into the opening
  // balance, so the current balance stays the same.
  ASSERT_EQ(data.DeleteTransaction(a, t, true), 0);
  Check("purged one side");
  EXPECT_TRUE(ItemUid::IsZero(counterpart->GetTransferLink()));
  EXPECT_EQ(b->GetTransactionCount(0), 1);
  EXPECT_EQ(a->GetCurrentBalance(), -400) << "kept";
  EXPECT_EQ(a->GetOpeningBalance(), -400);
  EXPECT_EQ(data.DeleteTransaction(a, t, false), 1) << "no longer in the register";
  EXPECT_EQ(data.DeleteTransaction(a, nullptr, false), 1);

  // The unlinked side names an account but gets no new counterpart.
  CTransaction edit;
  // Still has A as its category but a zero link. UpdateTransaction creates a counterpart only when
  // the old category named no account, so A must stay empty.
  edit.CopyFrom(counterpart);
  edit.SetAmount(450);
  ASSERT_EQ(b->UpdateTransaction(counterpart, &edit), 0);
  EXPECT_EQ(a->GetTransactionCount(0), 0);
  Check("edited the unlinked side");
}

// A counterpart that went missing counts as unlinked: the transaction can
// still be edited and deleted.
TEST_F(TransferTest, MissingCounterpartsCountAsUnlinked) {
  CTransaction* whole = NewTransfer(100, b->GetId());
  ASSERT_EQ(a->AddTransaction(whole), 0);
  CTransaction* split = NewSplitWithdrawal(300, {{b->GetId(), 100}, {c->GetId(), 200}});
  ASSERT_EQ(a->AddTransaction(split), 0);
  ASSERT_EQ(b->GetTransactionCount(0), 2);
  // Another data set's file, or a damaged one, can leave links dangling.
  while (b->GetTransactionCount(0) > 0) ASSERT_EQ(b->DeleteTransactionAt(0), 0);

  CTransaction edit;
  edit.CopyFrom(whole);
  edit.SetAmount(150);
  EXPECT_EQ(a->UpdateTransaction(whole, &edit), 0);
  EXPECT_EQ(b->GetTransactionCount(0), 0);
  // The id is still in the link before the edit but finds nothing in B, so it is cleared and no
  // new counterpart is made.
  EXPECT_TRUE(ItemUid::IsZero(whole->GetTransferLink()));
  edit.CopyFrom(split);
  EXPECT_EQ(a->UpdateTransaction(split, &edit), 0);
  EXPECT_TRUE(ItemUid::IsZero(split->GetSplitTransferLink(0)));
  EXPECT_FALSE(ItemUid::IsZero(split->GetSplitTransferLink(1)));
  Check("edited");
  ASSERT_EQ(data.DeleteTransaction(a, split, false), 0);
  EXPECT_EQ(c->GetTransactionCount(0), 0) << "the line that was still linked goes too";
  ASSERT_EQ(data.DeleteTransaction(a, whole, false), 0);
  Check("deleted");
}

// Editing, purging or deleting the counterpart of a split line never
// touches the split transaction beyond that line's link.
TEST_F(TransferTest, ASplitLineCounterpartNeverRewritesItsSplitTransaction) {
  auto* split = new CTransaction();
  split->SetTypeId(kWithdrawalTypeUid);
  split->SetAmount(500);
  split->SetCategoryId(kSplitItemUid);
  split->SetMemo("split memo");
  CSplitArray lines;
  lines[0].category = kGroceries;
  lines[0].amount = 300;
  lines[1].category = b->GetId();
  lines[1].amount = 200;
  lines[1].memo = "line memo";
  split->SetSplits(lines);
  ASSERT_EQ(a->AddTransaction(split), 0);
  CTransaction* mirror = Counterpart(b, split);
  ASSERT_NE(mirror, nullptr);
  ASSERT_TRUE(mirror->IsSplitLineCounterpart());

  CTransaction edit;
  edit.CopyFrom(mirror);
  edit.SetPayee("Renamed");
  // The category stays the same, so the counterpart keeps its link and split index, and the new
  // payee is stored in B alone.
  ASSERT_EQ(b->UpdateTransaction(mirror, &edit), 0);
  Check("mirror edited");
  EXPECT_EQ(split->GetAmount(), 500);
  EXPECT_TRUE(split->IsSplit());
  EXPECT_STREQ(split->GetMemo(), "split memo");
  EXPECT_TRUE(mirror->IsSplitLineCounterpart());

  CTransaction moved;
  moved.CopyFrom(mirror);
  moved.SetCategoryId(c->GetId());
  ASSERT_EQ(b->UpdateTransaction(mirror, &moved), 0);
  Check("mirror made a transfer to C");
  EXPECT_TRUE(ItemUid::IsZero(split->GetSplitTransferLink(1)));
  // The new entry in C is linked to the former counterpart, not to the split transaction in A.
  EXPECT_EQ(CounterpartsOf(c, mirror), 1);
  EXPECT_EQ(a->GetTransactionCount(0), 1);

  // Deleting a line's counterpart unlinks that line only.
  ASSERT_EQ(data.DeleteTransaction(a, split, false), 0);
  auto* again = new CTransaction();
  again->CopyFrom(split);
  ItemUid id;
  // CopyFrom takes the id along, and counterparts are found by id, so the copy needs a new one to
  // be told apart from the first split.
  ItemUid::Generate(id);
  again->SetId(id);
  ASSERT_EQ(a->AddTransaction(again), 0);
  CTransaction* second = Counterpart(b, again);
  ASSERT_NE(second, nullptr);
  // Deleted from B's side: the category and link lead to the split in A, and the split index to
  // the line whose link is cleared.
  ASSERT_EQ(data.DeleteTransaction(b, second, false), 0);
  Check("line counterpart deleted");
  EXPECT_EQ(a->FindTransaction(again->GetId()), again);
  EXPECT_TRUE(ItemUid::IsZero(again->GetSplitTransferLink(1)));
  EXPECT_EQ(again->GetAmount(), 500);
}

}  // namespace
