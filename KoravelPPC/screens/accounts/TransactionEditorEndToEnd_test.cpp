// The transaction editor of the built program, from the register of the
// default Checking account at both screen sizes: a new transaction from the
// plus button with a memo of two lines, the details, and the transaction
// moved to Visa by the account selector; then what the account files hold
// once the program has ended.
#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CTransaction.h"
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

INSTANTIATE_TEST_SUITE_P(Screens, TransactionEditorEndToEndTest, ::testing::ValuesIn(kTestScreens),
                         TestScreenName());

}  // namespace
