/*
 * Drives the transaction editor's data side against a real model on a temporary device root and
 * checks what reaches the accounts and the scheduled list. A typical test opens an edit with
 * Prepare, changes the copy in place of the form, and then saves, records, purges or deletes. The
 * model holds the open edit, so the tests ask it as well as the editor whether a refusal left the
 * edit open. Rows are looked up by payee, since a transaction's row depends on how the register is
 * sorted.
 */
#include "model/CKVTransactionEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "model/CKVPayeeItem.h"
#include "model/CKVPayeeList.h"
#include "model/CScheduledItem.h"
#include "model/CScheduledList.h"
#include "model/CSplitArray.h"
#include "model/Amounts.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/FakeModelHost.h"

namespace {

// The default data set on a fresh device root, Checking current, with a
// reconciled salary, a check and a transfer to Savings in Checking.
class TransactionEditTest : public ::testing::Test {
 public:
  // Install hands back the model that was current before, and TearDown needs it to restore the
  // earlier state. The three transactions go in last because they need the loaded accounts.
  void SetUp() override {
    koravel::RegisterStringTable();
    previous_ = CKVModel::Install(&model_);
    model_.SetHost(&host_);
    ASSERT_EQ(0, model_.OpenSettings());
    model_.SetStarted();
    ASSERT_EQ(0, model_.Init());
    model_.SetCurrentAccountIndex(1);
    // The helpers below reach accounts by fixed position, so a default data set in another order
    // must stop the test here.
    ASSERT_STREQ("Checking", Checking()->GetName());
    Add(Checking(), kDepositTypeUid, 250000, "Employer", kNoItemUid, CTransaction::kReconciled);
    Add(Checking(), kCheckTypeUid, 1250, "Grocer", kNoItemUid, CTransaction::kUncleared);
    // The category is the identifier of an account, which makes this a transfer: Savings gets the
    // other side and so starts each test with one transaction.
    Add(Checking(), kWithdrawalTypeUid, 5000, "To savings", Savings()->GetId(), CTransaction::kCleared);
  }
  // The data is closed while this model is still the installed one; only then does the earlier one
  // come back.
  void TearDown() override {
    model_.CloseData();
    CKVModel::Install(previous_);
  }

  CKVAccountList& Data() { return *model_.GetAccountList(); }
  CKVAccount* Checking() { return Data().GetAccount(1); }
  CKVAccount* Savings() { return Data().GetAccount(3); }
  CScheduledList& Scheduled() {
    CScheduledList* list = nullptr;
    Data().GetScheduledList(&list);
    return *list;
  }
  // Once stored, the transaction belongs to the account, so nothing here deletes it.
  void Add(CKVAccount* account, const ItemUid& type, std::int64_t amount, const char* payee,
           const ItemUid& category, std::uint8_t status) {
    auto* t = new CTransaction();
    // Each transaction is dated a day after the one added before it: with two in the account the
    // date is 3900000000 + 2 * 86400 = 3900172800.
    t->SetDate(3900000000u + account->GetTransactionCount(0) * 86400u);
    t->SetTypeId(type);
    t->SetAmount(amount);
    t->SetPayee(payee);
    t->SetCategoryId(category);
    t->SetStatus(status);
    ASSERT_EQ(0, account->AddTransaction(t));
  }
  // Returns the first row with this payee, or -1, so the tests use it both to find a transaction
  // and to prove that one is gone.
  int RowOf(const char* payee) {
    for (int row = 0; row < Checking()->GetTransactionCount(0); ++row)
      if (std::string(Checking()->GetTransaction(0, row)->GetName()) == payee) return row;
    return -1;
  }
  // The list keeps the very item passed to it, so the returned pointer shows the stored series,
  // and tests compare it with the editor's copy.
  CScheduledItem* AddSeries(const char* payee) {
    auto* item = new CScheduledItem();
    item->SetPayee(payee);
    item->SetAmount(4200);
    item->SetTypeId(kWithdrawalTypeUid);
    item->SetFrequency(5);
    // Two days ahead is near enough for the series to appear among the upcoming occurrences that
    // Prepare(kEditUpcoming, 0) picks from.
    item->SetNextDate(GetTodayPlusDays(2));
    item->SetRemainingCount(CScheduledItem::kNoLimit);
    item->SetAccountId(Checking()->GetId());
    Scheduled().Add(item);
    return item;
  }
  static std::uint32_t GetTodayPlusDays(int days);

  // Declared first, so that the device root is there before the model is built and goes only after
  // the model is destroyed.
  platform::test::ScopedDeviceRoot root_;
  FakeModelHost host_;
  CKVModel model_;
  CKVModel* previous_ = nullptr;
  // Holds a reference to model_ and therefore has to be declared after it.
  CKVTransactionEdit edit_{model_};
};

// Dates count seconds, so two days ahead adds 172800. A negative count would wrap in the cast and
// still give the earlier day, because the sum wraps as well.
std::uint32_t TransactionEditTest::GetTodayPlusDays(int days) {
  return GetToday(1) + static_cast<std::uint32_t>(days) * 86400u;
}

// With 1041 as the account's last check number the copy proposes 1042, and only storing it moves
// the account's own number on to 1042.
TEST_F(TransactionEditTest, ANewTransactionIsDatedNowWithTheNextCheckNumberAndTheDefaultType) {
  Checking()->SetLastCheckNumber(1041);
  ASSERT_EQ(0, edit_.Prepare(kEditNew, 0));
  ASSERT_NE(nullptr, edit_.Copy());
  EXPECT_EQ(1042u, edit_.Copy()->GetCheckNumber());
  EXPECT_EQ(Checking()->GetDefaultTypeId(), edit_.Copy()->GetTypeId());
  EXPECT_EQ(Checking(), edit_.TargetAccount());
  EXPECT_EQ(nullptr, edit_.Stored());

  edit_.Copy()->SetPayee("Baker");
  edit_.Copy()->SetAmount(1250);
  // The empty Confirm holds nothing to call; a new transaction has no reconciled state to ask
  // about.
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  EXPECT_EQ(nullptr, model_.GetEditTransaction());
  EXPECT_GE(RowOf("Baker"), 0);
  EXPECT_EQ(1042u, Checking()->GetLastCheckNumber());
}

TEST_F(TransactionEditTest, TheSameModeTakesTheCopyAgainWhateverTheRowAnotherModeStartsAfresh) {
  const int grocer = RowOf("Grocer");
  // Only a row other than 0 can show that the second Prepare ignores its argument: at row 0 a
  // fresh start would find the same transaction.
  ASSERT_NE(0, grocer);
  ASSERT_EQ(0, edit_.Prepare(kEditRegister, grocer));
  CTransaction* copy = edit_.Copy();
  copy->SetMemo("typed");
  // Back from a sub-view makes the editor again with argument 0.
  ASSERT_EQ(0, edit_.Prepare(kEditRegister, 0));
  EXPECT_EQ(copy, edit_.Copy());
  EXPECT_STREQ("typed", edit_.Copy()->GetMemo());
  ASSERT_NE(nullptr, edit_.Stored());
  EXPECT_STREQ("Grocer", edit_.Stored()->GetName());

  // Another mode ends the register edit first, so the typed memo goes with the old copy.
  ASSERT_EQ(0, edit_.Prepare(kEditNew, 0));
  EXPECT_STREQ("", edit_.Copy()->GetMemo());
  EXPECT_EQ(nullptr, edit_.Stored());
  // A row without a transaction opens no edit.
  EXPECT_EQ(1, edit_.Prepare(kEditRegister, 99));
  // The failed Prepare has also ended the kEditNew edit that was open before it.
  EXPECT_FALSE(model_.GetEdit().IsOpen());
}

// The register is sorted again between Prepare and Save, so the row given to Prepare may now hold
// another transaction. The save must still reach Grocer.
TEST_F(TransactionEditTest, TheStoredTransactionIsFoundByItsIdentifierAfterTheRegisterIsReordered) {
  ASSERT_EQ(0, edit_.Prepare(kEditRegister, RowOf("Grocer")));
  Checking()->SetSortKey(2);
  Checking()->SetSortAscending(false);
  Checking()->Resort();
  ASSERT_NE(nullptr, edit_.Stored());
  EXPECT_STREQ("Grocer", edit_.Stored()->GetName());
  edit_.Copy()->SetMemo("weekly");
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  EXPECT_STREQ("weekly", Checking()->GetTransaction(0, RowOf("Grocer"))->GetMemo());
  // Employer is checked too, because a store by row number could have written the memo into a
  // neighbour.
  EXPECT_STREQ("", Checking()->GetTransaction(0, RowOf("Employer"))->GetMemo());
}

// Each case opens an edit, makes one change to the copy and counts how often Save asks for
// confirmation. The cases share one data set, so their order matters: Employer must keep its name
// until the last case turns it into Boss.
TEST_F(TransactionEditTest, ChecksBeforeStoring) {
  struct Case {
    const char* name;
    int mode;
    const char* payee;  // the stored transaction, none for a new one
    // Applied to the copy before Save, where the form's input would go.
    std::function<void(TransactionEditTest&, CTransaction&)> change;
    bool answer;  // to the reconciled question
    CKVTransactionEdit::Result result;
    int questions;
  };
  const Case cases[] = {
      {"transfer to itself", kEditNew, nullptr,
       [](TransactionEditTest& t, CTransaction& c) { c.SetCategoryId(t.Checking()->GetId()); }, true,
       CKVTransactionEdit::kSameAccount, 0},
      {"reconciled memo", kEditRegister, "Employer", [](TransactionEditTest&, CTransaction& c) { c.SetMemo("May"); },
       false, CKVTransactionEdit::kStored, 0},
      {"reconciled amount, No", kEditRegister, "Employer",
       [](TransactionEditTest&, CTransaction& c) { c.SetAmount(1); }, false, CKVTransactionEdit::kKeptReconciled, 1},
      {"reconciled type, No", kEditRegister, "Employer",
       [](TransactionEditTest&, CTransaction& c) { c.SetTypeId(kCheckTypeUid); }, false,
       CKVTransactionEdit::kKeptReconciled, 1},
      {"reconciled status, Yes", kEditRegister, "Employer",
       [](TransactionEditTest&, CTransaction& c) { c.SetStatus(CTransaction::kCleared); }, true,
       CKVTransactionEdit::kStored, 1},
      {"reconciled payee", kEditRegister, "Employer", [](TransactionEditTest&, CTransaction& c) { c.SetPayee("Boss"); },
       false, CKVTransactionEdit::kStored, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, edit_.Prepare(c.mode, c.payee ? RowOf(c.payee) : 0));
    c.change(*this, *edit_.Copy());
    int asked = 0;
    // The memo case answers No, so a needless question there would change the result and not only
    // the count.
    const auto result = edit_.Save([&] { ++asked; return c.answer; });
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.questions, asked);
    // A refusal keeps the edit open with its copy.
    EXPECT_EQ(result != CKVTransactionEdit::kStored, model_.GetEdit().IsOpen());
    // Needed after a refusal: the next case in the same mode would otherwise take the old copy
    // again, with its change.
    edit_.End();
  }
  // The amount of 1 from the refused case never reached the stored transaction, which is now found
  // under its new payee.
  EXPECT_EQ(250000, Checking()->GetTransaction(0, RowOf("Boss"))->GetAmount());
}

// A transfer is compared with the account the edit will be stored in, not with the current one.
// Checking as category is refused while the target is Checking and accepted once it is Savings,
// with the same copy still open.
TEST_F(TransactionEditTest, TheSameCategoryIsAcceptedOnceAnotherAccountIsChosen) {
  ASSERT_EQ(0, edit_.Prepare(kEditNew, 0));
  edit_.Copy()->SetCategoryId(Checking()->GetId());
  edit_.Copy()->SetAmount(700);
  EXPECT_EQ(CKVTransactionEdit::kSameAccount, edit_.Save({}));
  model_.GetEdit().SetAccount(Savings());
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  EXPECT_EQ(2, Savings()->GetTransactionCount(0)) << "the earlier transfer's side and this one";
}

TEST_F(TransactionEditTest, AnotherAccountMovesTheTransactionWithItsIdentifier) {
  ASSERT_EQ(0, edit_.Prepare(kEditRegister, RowOf("Grocer")));
  // Taken before the save, which ends the edit and frees the copy.
  const ItemUid id = edit_.Copy()->GetId();
  const int before = Checking()->GetTransactionCount(0);
  model_.GetEdit().SetAccount(Data().GetAccount(4));  // Visa
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  EXPECT_EQ(before - 1, Checking()->GetTransactionCount(0));
  ASSERT_NE(nullptr, Data().GetAccount(4)->FindTransaction(id));
  EXPECT_EQ(1250, Data().GetAccount(4)->FindTransaction(id)->GetAmount());
  // The data set's own lookup by identifier must follow the move as well.
  EXPECT_EQ(Data().GetAccount(4), Data().FindAccountByTransactionUid(id));
}

// Savings counts one transaction before and after the save, because the old counterpart goes and a
// new one comes. A count of 2 would mean that the old one was left behind.
TEST_F(TransactionEditTest, MovingATransferTakesItsOtherSideAlong) {
  ASSERT_EQ(0, edit_.Prepare(kEditRegister, RowOf("To savings")));
  model_.GetEdit().SetAccount(Data().GetAccount(4));
  ASSERT_EQ(1, Savings()->GetTransactionCount(0));
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  ASSERT_EQ(1, Savings()->GetTransactionCount(0)) << "a new counterpart for the new side";
  EXPECT_EQ(1, Data().GetAccount(4)->GetTransactionCount(0));
  EXPECT_EQ(-1, RowOf("To savings"));
}

TEST_F(TransactionEditTest, DeleteAndPurge) {
  // Delete takes both sides of a transfer; Purge keeps the balance.
  ASSERT_EQ(0, edit_.Prepare(kEditRegister, RowOf("To savings")));
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Delete());
  // The one transaction Savings had was the other side of the deleted transfer.
  EXPECT_EQ(0, Savings()->GetTransactionCount(0));
  EXPECT_FALSE(model_.GetEdit().IsOpen());

  // Read between the two actions, so that the comparison covers the purge alone.
  const std::int64_t balance = Checking()->GetBalanceByKind(0);
  ASSERT_EQ(0, edit_.Prepare(kEditRegister, RowOf("Grocer")));
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Purge());
  EXPECT_EQ(-1, RowOf("Grocer"));
  EXPECT_EQ(balance, Checking()->GetBalanceByKind(0));
}

// Two refusals and a success run on one edit. A refusal neither closes the edit nor replaces the
// copy, so the pointer taken at the start stays good until the last save.
TEST_F(TransactionEditTest, ANewScheduledTransactionNeedsAnAccount) {
  ASSERT_EQ(0, edit_.Prepare(kEditNewScheduled, 0));
  CScheduledItem* copy = edit_.ScheduledCopy();
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(5, copy->GetFrequency());
  EXPECT_EQ(CScheduledItem::kNoLimit, copy->GetRemainingCount());
  EXPECT_EQ(0, copy->GetReminderType());
  EXPECT_EQ(kChargeTypeUid, copy->GetTypeId());
  EXPECT_EQ(CKVTransactionEdit::kNoAccount, edit_.Save({}));
  copy->SetAccountId(Checking()->GetId());
  copy->SetCategoryId(Checking()->GetId());
  EXPECT_EQ(CKVTransactionEdit::kSameAccount, edit_.Save({}));
  // Without a category the item is no longer a transfer to its own account.
  copy->SetCategoryId(kNoItemUid);
  copy->SetPayee("Gym");
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  ASSERT_EQ(1, Scheduled().GetCount(false));
  EXPECT_STREQ("Gym", Scheduled().GetScheduledAt(0)->GetRecord().payee);
}

// The form's 5000 goes into the one posted transaction, while the series keeps its 4200 and only
// its next date moves on.
TEST_F(TransactionEditTest, RecordPostsTheFormsValuesAndAdvancesOnlyTheSeriesSchedule) {
  CScheduledItem* series = AddSeries("Rent");
  const std::uint32_t due = series->GetNextDate();
  ASSERT_EQ(0, edit_.Prepare(kEditUpcoming, 0));
  ASSERT_NE(nullptr, edit_.StoredScheduled());
  edit_.ScheduledCopy()->SetAmount(5000);
  const int before = Checking()->GetTransactionCount(0);
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Record(due));
  EXPECT_EQ(before + 1, Checking()->GetTransactionCount(0));
  ASSERT_GE(RowOf("Rent"), 0);
  EXPECT_EQ(5000, Checking()->GetTransaction(0, RowOf("Rent"))->GetAmount());
  EXPECT_EQ(4200, series->GetAmount());
  EXPECT_GT(series->GetNextDate(), due);
  // Beyond the occurrences there is nothing to edit.
  EXPECT_EQ(1, edit_.Prepare(kEditUpcoming, 50));
}

// A refused Record must leave the next date alone; had the series advanced first, this occurrence
// would be lost without a transaction.
TEST_F(TransactionEditTest, RecordWithTheAccountGoneStoresNothingAndKeepsTheEdit) {
  CScheduledItem* series = AddSeries("Rent");
  const std::uint32_t due = series->GetNextDate();
  ASSERT_EQ(0, edit_.Prepare(kEditUpcoming, 0));
  // Only the copy gets an identifier that no account has; the stored series still names Checking.
  edit_.ScheduledCopy()->SetAccountId(ItemUid{{1, 2, 3, 4, 5, 6, 7, 8}});
  EXPECT_EQ(CKVTransactionEdit::kNoAccount, edit_.Record(due));
  EXPECT_TRUE(model_.GetEdit().IsOpen());
  EXPECT_EQ(due, series->GetNextDate());
}

// Saving writes into the stored item instead of replacing it, so the pointer from AddSeries sees
// the new memo.
TEST_F(TransactionEditTest, EditingAScheduledTransactionChangesTheStoredOne) {
  CScheduledItem* series = AddSeries("Rent");
  ASSERT_EQ(0, edit_.Prepare(kEditScheduled, 0));
  EXPECT_EQ(Checking(), edit_.TargetAccount());
  edit_.ScheduledCopy()->SetMemo("flat");
  EXPECT_STREQ("", series->GetMemo()) << "only the copy changes while the form is open";
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  EXPECT_STREQ("flat", series->GetMemo());
}

// A scheduled item's amount or split line past the largest is refused at
// the save, new or edited, and nothing of it is stored; the largest is
// stored and loads again.
TEST_F(TransactionEditTest, AScheduledAmountPastTheLargestIsRefusedWhereItIsSet) {
  CScheduledItem* series = AddSeries("Rent");
  const auto withAmount = [](CScheduledItem& item, std::int64_t amount) { item.SetAmount(amount); };
  // Leaves the item's own amount as it is, so that the split line alone has to cause the refusal.
  const auto withLine = [](CScheduledItem& item, std::int64_t amount) {
    CSplitArray lines;
    lines[0].amount = amount;
    item.SetSplits(lines);
  };
  const std::function<void(CScheduledItem&, std::int64_t)> setters[] = {withAmount, withLine};
  for (const auto& set : setters) {
    // The first two values lie one step outside each end of the range. The 64-bit ends catch a
    // check that negates its value, as the smallest one has no positive counterpart.
    for (const std::int64_t amount : {kMaxAmount + 1, -kMaxAmount - 1, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()}) {
      ASSERT_EQ(0, edit_.Prepare(kEditNewScheduled, 0));
      edit_.ScheduledCopy()->SetAccountId(Checking()->GetId());
      set(*edit_.ScheduledCopy(), amount);
      EXPECT_EQ(CKVTransactionEdit::kAmountTooLarge, edit_.Save({})) << amount;
      EXPECT_EQ(1, Scheduled().GetCount(false)) << amount;
      edit_.End();
      // The same value again, now in an edit of the stored series, which must keep its 4200 and an
      // amount of 0 in its first line.
      ASSERT_EQ(0, edit_.Prepare(kEditScheduled, 0));
      set(*edit_.ScheduledCopy(), amount);
      EXPECT_EQ(CKVTransactionEdit::kAmountTooLarge, edit_.Save({})) << amount;
      EXPECT_EQ(4200, series->GetAmount()) << amount;
      EXPECT_EQ(0, series->GetSplitAmount(0)) << amount;
      edit_.End();
    }
  }
  ASSERT_EQ(0, edit_.Prepare(kEditNewScheduled, 0));
  edit_.ScheduledCopy()->SetAccountId(Checking()->GetId());
  edit_.ScheduledCopy()->SetAmount(kMaxAmount);
  EXPECT_EQ(CKVTransactionEdit::kStored, edit_.Save({}));
  const char* path = "\\My Documents\\RefusedAmounts.lst";
  // The round trip through a file shows that loading accepts what the save let through: the Rent
  // series and the item with the largest amount.
  ASSERT_EQ(0, Scheduled().LoadSave(path, CKVItemList::kModeSave));
  CScheduledList loaded;
  CScheduledList* list = &loaded;
  ASSERT_EQ(0, loaded.LoadSave(path, CKVItemList::kModeLoad));
  EXPECT_EQ(2, list->GetCount(false)) << "the largest loads again";
}

}  // namespace
