// Split lines and currency conversion in the built program, at both screen
// sizes: a new transaction of the default Checking account split into a
// category line and a transfer line to Savings, the total adjusted to the
// lines' sum, the conversion opened and left, a dragged column width; then
// what the account files and the settings hold once the program has ended.
#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVPreferences.h"
#include "model/CTransaction.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

constexpr int kCheckingRow = 1;  // the accounts summary lists the accounts by name
constexpr int kSavingsIndex = 3;
constexpr int kCategoryField = 1209;
constexpr int kSplitMenuItems = 3;  // Edit, Clear, Adjust
constexpr int kAdjustItem = 2;
constexpr int kNewMenuItems = 2;  // Convert Currency, Cancel

class SplitEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  static bool Shows(const Koravel& program, const std::string& text) {
    return FindWindow(program.Tree(), "STATIC \"" + text + "\"").has_value();
  }
  static int ColumnWidth(const Koravel& program, int column) {
    const std::string mark = "column " + std::to_string(column) + " \"";
    for (const std::string& line : Lines(program.Tree())) {
      const std::string trimmed = Trimmed(line);
      const size_t width = trimmed.rfind(" width=");
      if (trimmed.rfind(mark, 0) == 0 && width != std::string::npos) return std::stoi(trimmed.substr(width + 7));
    }
    return -1;
  }
  std::string Shot(const std::string& name) const { return name + "-" + std::to_string(GetParam().width); }

  platform::test::ScopedDeviceRoot root_;
};

TEST_P(SplitEndToEndTest, SplitLinesTheirTransferAndTheAdjustedTotalReachTheFiles) {
  int categoryLines = 0;
  int memoWidth = 0;
  {
    koravel::RegisterStringTable();
    CKVAccountList data;
    ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
    CKVCategoryList* categories = nullptr;
    data.GetCategoryList(&categories);
    categoryLines = categories->GetCount();
    ASSERT_STREQ("Savings", data.GetAccount(kSavingsIndex)->GetName());
  }
  {
    Koravel program(GetParam().screen);
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_NO_FATAL_FAILURE(TapPlus(program));
    ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("text Market"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("text 20.00"));
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(program, kCategoryField, 1));  // -SPLIT-
    ASSERT_TRUE(program.WaitForWindow("SplitTransaction \"")) << program.Tree();
    EXPECT_TRUE(Shows(program, "20.00")) << program.Tree();

    // Line 0 the first category and 10.00, line 1 a transfer to Savings and
    // 5.50 (the accounts follow the categories, Checking left out).
    ASSERT_NO_FATAL_FAILURE(EditSplitLine(program, 1, "10.00", Shot("split-line")));
    ASSERT_TRUE(program.Do("key down"));
    ASSERT_NO_FATAL_FAILURE(EditSplitLine(program, categoryLines + kSavingsIndex, "5.50", ""));
    EXPECT_TRUE(Shows(program, "15.50")) << program.Tree();
    EXPECT_TRUE(Shows(program, "4.50")) << program.Tree();
    std::string tree = program.Tree();
    EXPECT_NE(std::string::npos, tree.find("\"[Savings]\"")) << tree;

    // The Memo column's divider dragged 16 pixels to the right.
    std::optional<Box> header = FindWindow(tree, "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    const int divider = header->left + ColumnWidth(program, 0) + ColumnWidth(program, 1) + ColumnWidth(program, 2);
    memoWidth = ColumnWidth(program, 2) + 16;
    ASSERT_TRUE(program.Do("drag " + std::to_string(divider) + " " + std::to_string(header->y()) + " " +
                           std::to_string(divider + 16) + " " + std::to_string(header->y())));
    EXPECT_EQ(memoWidth, ColumnWidth(program, 2));
    EXPECT_TRUE(program.Screenshot(Shot("split")).has_value());

    // Adjust makes the total 15.50; Done goes back to the editor.
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(kAdjustItem, kSplitMenuItems));
    EXPECT_TRUE(WaitUntil([&] { return !Shows(program, "20.00"); })) << program.Tree();
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();

    // Convert Currency shows the amount; Cancel leaves it.
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(0, kNewMenuItems));
    ASSERT_TRUE(program.WaitForWindow("ConvertCurrency \"")) << program.Tree();
    EXPECT_NE(std::string::npos, program.Tree().find("EDIT \"15.50\"")) << program.Tree();
    EXPECT_TRUE(program.Screenshot(Shot("convert")).has_value());
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(1, 2));  // Calculate, Cancel
    ASSERT_TRUE(program.WaitForWindow("EditTransactionsView \"")) << program.Tree();

    ASSERT_NO_FATAL_FAILURE(DoneToOneRowAndExit(program, "\"$ -15.50 \""));
  }
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  const CKVAccount* checking = data.GetAccount(kCheckingRow);
  ASSERT_EQ(1, checking->GetTransactionCount(0));
  const CTransaction* split = checking->GetTransaction(0, 0);
  EXPECT_TRUE(split->IsSplit());
  EXPECT_EQ(1550, split->GetAmount());
  EXPECT_EQ(1000, split->GetSplitAmount(0));
  EXPECT_EQ(550, split->GetSplitAmount(1));
  const CKVAccount* savings = data.GetAccount(kSavingsIndex);
  EXPECT_EQ(savings->GetId(), split->GetSplitCategoryId(1));
  ASSERT_EQ(1, savings->GetTransactionCount(0)) << "the transfer line's counterpart";
  EXPECT_EQ(550, savings->GetTransaction(0, 0)->GetAmount());
  CKVPreferences settings;
  std::int32_t widths[4] = {};
  ASSERT_TRUE(settings.GetColumnWidths(u"splitTransColumnWidth", widths, 4));
  EXPECT_EQ(memoWidth, widths[2]);
}

INSTANTIATE_TEST_SUITE_P(Screens, SplitEndToEndTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
