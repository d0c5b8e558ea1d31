// The transaction editor of the built program, from the register of the
// default Checking account at both screen sizes: a new transaction from the
// plus button with a memo of two lines, the details, and the transaction
// moved to Visa by the account selector; then what the account files hold
// once the program has ended.
#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVPayeeList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "screens/accounts/KoravelProgram.h"

namespace {

using namespace e2e;

constexpr int kCheckingRow = 1;  // the accounts summary lists the accounts by name
constexpr int kVisaIndex = 4;
constexpr int kAmountField = 1208;
constexpr int kCategoryField = 1209;
constexpr int kPayeeField = 1204;
constexpr int kAccountField = 1201;

class TransactionEditorEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  static void TapFirstRow(const Koravel& program) {
    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    ASSERT_TRUE(program.Tap(header->x(), header->bottom + (header->bottom - header->top) / 2));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
  }
  static void Keys(const Koravel& program, const std::string& key, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(program.Do("key " + key));
  }
  static std::vector<std::string> Rows(const Koravel& program) { return ListRows(program); }
  std::string Shot(const std::string& name) const { return name + "-" + std::to_string(GetParam().width); }

  platform::test::ScopedDeviceRoot root_;
};

TEST_P(TransactionEditorEndToEndTest, NewDetailsAndMovedToAnotherAccountReachTheFiles) {
  {
    Koravel program(GetParam().screen);
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_NO_FATAL_FAILURE(TapPlus(program));
    // Dated now, the check number one above the account's last; the date
    // has the focus. Down leads to the payee, type, check number, amount.
    std::string tree = program.Tree();
    EXPECT_NE(std::string::npos, tree.find("SysDateTimePick32 \"\" id=1202")) << tree;
    EXPECT_TRUE(ControlLine(tree, "EDIT", 1207).value_or("").find("EDIT \"1\"") == 0) << tree;
    ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("text Grocer"));
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 3));
    ASSERT_TRUE(program.Do("text 12.50"));
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(program, kCategoryField, 2));  // -SPLIT-, then Auto
    ASSERT_EQ("Grocer", WindowText(program.Tree(), "EDIT", kPayeeField).value_or(""));
    // Down from the category scrolls the class and the memo line into view.
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 2));
    EXPECT_TRUE(program.Screenshot(Shot("editor-new")).has_value());
    // The memo line opens the memo: two lines.
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.WaitForWindow("EditMemo \"")) << program.Tree();
    ASSERT_TRUE(program.Do("text Weekly"));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.Do("text shop"));
    EXPECT_TRUE(program.Screenshot(Shot("memo")).has_value());
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
    // Back in the form: the values typed before, the memo's first line.
    tree = program.Tree();
    EXPECT_EQ("Grocer", WindowText(tree, "EDIT", kPayeeField).value_or(""));
    EXPECT_EQ("12.50", WindowText(tree, "EDIT", kAmountField).value_or(""));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
    ASSERT_TRUE(WaitUntil([&] { return Rows(program).size() == 1; })) << program.Tree();
    EXPECT_NE(std::string::npos, Rows(program).at(0).find("\"Grocer\" \"$ -12.50 \"")) << program.Tree();

    // A tap on the row edits it; Cancel keeps it and leaves it selected
    // for the details, which Enter closes.
    ASSERT_NO_FATAL_FAILURE(TapFirstRow(program));
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(3, 4));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
    tree = program.Tree();
    EXPECT_TRUE(FindWindow(tree, "STATIC \"Weekly\"").has_value()) << tree;
    EXPECT_TRUE(FindWindow(tree, "STATIC \"12.50\"").has_value()) << tree;
    EXPECT_TRUE(program.Screenshot(Shot("details")).has_value());
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();

    // A tap on the row edits it; Visa in the selector moves it there.
    ASSERT_NO_FATAL_FAILURE(TapFirstRow(program));
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(program, kAccountField, kVisaIndex - kCheckingRow));
    EXPECT_TRUE(program.Screenshot(Shot("editor-edit")).has_value());
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
    EXPECT_TRUE(WaitUntil([&] { return Rows(program).empty(); })) << program.Tree();

    ASSERT_NO_FATAL_FAILURE(CloseRegisterAndExit(program));
  }
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  EXPECT_EQ(0, data.GetAccount(kCheckingRow)->GetTransactionCount(0));
  const CKVAccount* visa = data.GetAccount(kVisaIndex);
  ASSERT_STREQ("Visa", visa->GetName());
  ASSERT_EQ(1, visa->GetTransactionCount(0));
  const CTransaction* moved = visa->GetTransaction(0, 0);
  EXPECT_STREQ("Grocer", moved->GetName());
  EXPECT_EQ(1250, moved->GetAmount());
  EXPECT_EQ(kCheckTypeUid, moved->GetTypeId());
  EXPECT_EQ(1u, moved->GetCheckNumber());
  EXPECT_STREQ("Weekly\r\nshop", moved->GetMemo());
}

// Typed texts the files cannot hold and a day past the last they can are
// refused with a message, the form staying as it was; a typed 29 February
// is kept whatever year was shown while the day was typed.
TEST_P(TransactionEditorEndToEndTest, TypedTextsAndDatesAreKeptOrRefusedNeverChanged) {
  // The message box, looked at in its picture, and OK.
  auto refused = [this](const Koravel& program, const std::string& shot) {
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
    EXPECT_TRUE(program.Screenshot(Shot(shot)).has_value());
    ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
    ASSERT_TRUE(WaitUntil([&] { return !FindWindow(program.Tree(), "BUTTON \"OK\""); })) << program.Tree();
  };
  {
    Koravel program(GetParam().screen, {"KORAVEL_NOW=2026-03-15 12:00:00"});
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_NO_FATAL_FAILURE(TapPlus(program));
    // The date first, month, day and year; then the payee and the amount.
    for (const char* step : {"text 06", "key right", "text 15", "key right", "text 2041", "key down",
                             "text \u6771\u4eac\u30b9\u30c8\u30a2", "key down", "key down", "key down",
                             "text 12.50"})
      ASSERT_TRUE(program.Do(step)) << step;
    // Down to the memo line, whose Enter would leave for the memo: the
    // payee is refused first, then the date, each taking the focus.
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 3));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_NO_FATAL_FAILURE(refused(program, "payee-refused"));
    EXPECT_EQ("\u6771\u4eac\u30b9\u30c8\u30a2", WindowText(program.Tree(), "EDIT", kPayeeField).value_or(""));
    ASSERT_NO_FATAL_FAILURE(Keys(program, "backspace", 5));
    ASSERT_TRUE(program.Do("text Tokyo Store"));
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 6));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_NO_FATAL_FAILURE(refused(program, "date-refused"));
    // The picker has the focus, its year chosen.
    for (const char* step : {"key left", "key left", "text 02", "key right", "text 29", "key right", "text 2028"})
      ASSERT_TRUE(program.Do(step)) << step;
    ASSERT_NO_FATAL_FAILURE(Keys(program, "down", 7));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.WaitForWindow("EditMemo \"")) << program.Tree();
    ASSERT_TRUE(program.Do("text \u65e5\u672c\u8a9e"));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(refused(program, "memo-refused"));
    EXPECT_TRUE(FindWindow(program.Tree(), "EditMemo \"")) << program.Tree();
    ASSERT_NO_FATAL_FAILURE(Keys(program, "backspace", 3));
    ASSERT_TRUE(program.Do("text Weekly"));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();
    EXPECT_TRUE(program.Screenshot(Shot("editor-typed")).has_value());
    ASSERT_NO_FATAL_FAILURE(DoneToOneRowAndExit(program, "\"Tokyo Store\""));
  }
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  const CKVAccount* checking = data.GetAccount(kCheckingRow);
  ASSERT_EQ(1, checking->GetTransactionCount(0));
  const CTransaction* typed = checking->GetTransaction(0, 0);
  EXPECT_STREQ("Tokyo Store", typed->GetName());
  EXPECT_STREQ("Weekly", typed->GetMemo());
  EXPECT_EQ(1250, typed->GetAmount());
  PalmDateTimeFields date{};
  PalmDateTimeToFields(typed->GetDate(), date);
  EXPECT_EQ((std::vector<int>{2028, 2, 29}), (std::vector<int>{date.year, date.month, date.day}));
  CKVPayeeList* payees = nullptr;
  data.GetPayeeList(&payees);
  for (int i = 0; const CKVItem* payee = payees->GetAt(i); ++i) EXPECT_STRNE("?????", payee->GetName());
}

INSTANTIATE_TEST_SUITE_P(Screens, TransactionEditorEndToEndTest, ::testing::ValuesIn(kTestScreens),
                         TestScreenName());

}  // namespace
