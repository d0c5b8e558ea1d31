// The register of the built program: opened from the accounts summary on a
// data folder the model wrote, at both screen sizes, and what stays of the
// changes made in it once the program has ended.
#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVPreferences.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/headless_driver.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "screens/KVReportList.h"
#include "screens/KVViewWindow.h"
#include "screens/accounts/RegisterColumns.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

// The kit's readable width of a text column on `screen`, in the control
// font a list without a font of its own draws with.
int ReadableWidthOn(const char* screen) {
  platform::headless::SessionOptions options;
  options.screen = screen;
  platform::headless::Session session(options);
  KVViewWindow host;
  if (host.Create(nullptr, u"ReadableWidthProbe", &DefWindowProcW) == nullptr) return 0;
  KVReportList list;
  if (list.Create(nullptr, host.Window(), 1, RECT{0, 0, 100, 100}, 0, 0) == nullptr) return 0;
  return list.ReadableWidth();
}

constexpr int kCheckingRow = 1;  // the accounts summary lists the accounts by name

PalmDateTime Day(int day) {
  SYSTEMTIME time{};
  time.wYear = 2026;
  time.wMonth = 3;
  time.wDay = static_cast<WORD>(day);
  return SystemTimeToPalmDateTime(time);
}

// Checking gets a check, a salary, a transfer to Savings, a split, a
// reconciled, a void and a downloaded transaction.
void WriteRegister() {
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  CKVAccount* checking = data.GetAccount(1);
  CKVAccount* savings = data.GetAccount(3);
  ASSERT_STREQ("Checking", checking->GetName());
  CKVCategoryList* categories = nullptr;
  data.GetCategoryList(&categories);
  struct Row {
    int day;
    ItemUid type;
    std::int64_t amount;
    const char* payee;
    ItemUid category;
    std::uint8_t status;
  };
  const Row rows[] = {
      {1, kDepositTypeUid, 250000, "Employer", categories->FindByName("Salary")->GetUid(), CTransaction::kReconciled},
      {2, kCheckTypeUid, 1250, "Grocer", categories->FindByName("Groceries")->GetUid(), CTransaction::kUncleared},
      {3, kWithdrawalTypeUid, 5000, "To savings", savings->GetId(), CTransaction::kCleared},
      {4, kWithdrawalTypeUid, 9900, "Market", kSplitItemUid, CTransaction::kUncleared},
      {5, kWithdrawalTypeUid, 4000, "Cancelled", kNoItemUid, CTransaction::kVoid},
      {6, kWithdrawalTypeUid, 310000, "Rent", kNoItemUid, CTransaction::kUncleared},
  };
  for (const Row& row : rows) {
    auto* t = new CTransaction();
    t->SetDate(Day(row.day));
    t->SetTypeId(row.type);
    t->SetAmount(row.amount);
    t->SetPayee(row.payee);
    t->SetCategoryId(row.category);
    t->SetStatus(row.status);
    if (row.type == kCheckTypeUid) t->SetCheckNumber(1042);
    ASSERT_EQ(0, checking->AddTransaction(t));
  }
  auto* download = new CTransaction();
  download->SetDate(Day(7));
  download->SetTypeId(kDepositTypeUid);
  download->SetAmount(1999);
  download->SetPayee("Refund");
  download->SetOrigin(CTransaction::kWaiting);
  download->SetFitId("F-1");
  ASSERT_EQ(0, checking->AddTransaction(download));
  ASSERT_EQ(0, data.SaveAll());
  CKVPreferences settings;  // the register shows running balances too
  ASSERT_EQ(0, settings.SetupProfile(nullptr, 0));
  ASSERT_EQ(0, settings.OpenAccountKey("Checking"));
  ASSERT_TRUE(settings.SetBalanceColumn(true));
}

class RegisterEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
    ASSERT_NO_FATAL_FAILURE(WriteRegister());
  }
  static void Screenshot(const Koravel& program, const std::string& name) {
    EXPECT_TRUE(program.Screenshot(name).has_value()) << name;
  }
  static std::vector<std::string> Rows(const Koravel& program) { return ListRows(program); }
  static int SelectedRow(const Koravel& program) {
    for (const std::string& row : Rows(program))
      if (row.size() > 9 && row.compare(row.size() - 9, 9, " selected") == 0) return std::stoi(row.substr(4));
    return -1;
  }
  // Where the list's rows begin and how tall they are, found by tapping
  // the Amount column until the second row is hit. A tap on a row opens
  // the transaction editor, which Cancel closes with the row selected.
  void MeasureRows(const Koravel& program) {
    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    top_ = header->bottom;
    amountX_ = header->right - 10;
    int low = 1, high = 3 * (header->bottom - header->top);
    while (low < high) {
      const int middle = (low + high) / 2;
      ASSERT_TRUE(program.Tap(amountX_, top_ + middle));
      if (FindWindow(program.Tree(), "EditTransactionsView ").has_value()) {
        ASSERT_TRUE(program.Do("softkey right"));
        ASSERT_TRUE(program.ChooseMenuItem(3, 4));
        ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
      }
      if (SelectedRow(program) >= 1) high = middle;
      else low = middle + 1;
    }
    rowHeight_ = low;
  }
  // The width the tree gives a column of the list's header.
  static int ColumnWidth(const Koravel& program, int column) {
    const std::string mark = "column " + std::to_string(column) + " \"";
    for (const std::string& line : Lines(program.Tree())) {
      const std::string trimmed = Trimmed(line);
      const size_t width = trimmed.rfind(" width=");
      if (trimmed.rfind(mark, 0) == 0 && width != std::string::npos) return std::stoi(trimmed.substr(width + 7));
    }
    return -1;
  }
  int RowY(int row) const { return top_ + rowHeight_ * row + rowHeight_ / 2; }

  platform::test::ScopedDeviceRoot root_;
  int top_ = 0;
  int rowHeight_ = 0;
  int amountX_ = 0;
};

class RegisterScreenTest : public RegisterEndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RegisterScreenTest, OpensFromTheSummaryWithItsRowsAndFooter) {
  Koravel program(GetParam());
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
  // The unaccepted download is offered for review first.
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"No\""));
  ASSERT_TRUE(program.TapWindow("BUTTON \"No\""));
  const std::string tree = program.Tree();
  // Opening balance 0: 2500 - 12.50 - 50 - 99 - 3100 + 19.99.
  EXPECT_TRUE(FindWindow(tree, "STATIC \"$ -741.51 \"").has_value()) << tree;
  EXPECT_NE(std::string::npos, tree.find("row 6 \"Downloaded\" \"\" \"Refund\" \"$ 19.99 \" \"$ -741.51 \"")) << tree;
  Screenshot(program, std::string("register-") + GetParam());

  // The gear's preferences show Date as well. Back in the register the
  // widths kept for four columns are fitted with it: the image columns keep
  // theirs, Payee a readable width, and all fit the list.
  const int imageWidth = ColumnWidth(program, 0);
  ASSERT_NO_FATAL_FAILURE(TapRegisterButton(program, 6, "Preference \""));
  ASSERT_TRUE(program.TapWindow("BUTTON \"Date\""));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
  ASSERT_TRUE(WaitUntil([&] { return ColumnWidth(program, 5) > 0; })) << program.Tree();
  EXPECT_GE(ColumnWidth(program, 3), ReadableWidthOn(GetParam())) << program.Tree();
  EXPECT_EQ(imageWidth, ColumnWidth(program, 0));
  EXPECT_EQ(imageWidth, ColumnWidth(program, 1));
  int total = 0;
  for (int column = 0; column < 6; ++column) total += ColumnWidth(program, column);
  const std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
  ASSERT_TRUE(header.has_value());
  EXPECT_LE(total, header->right - header->left) << program.Tree();
  Screenshot(program, std::string("register-with-date-") + GetParam());
  EXPECT_EQ(0, program.Stop());
}

INSTANTIATE_TEST_SUITE_P(Screens, RegisterScreenTest, ::testing::Values("240x320@96", "480x640@192"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 3);
                         });

TEST_F(RegisterEndToEndTest, StatusDeleteSortFilterAndWidthsStayAcrossARestart) {
  int payeeWidth = 0;
  {
    Koravel program;
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"No\""));
    ASSERT_TRUE(program.TapWindow("BUTTON \"No\""));
    ASSERT_NO_FATAL_FAILURE(MeasureRows(program));

    // The status box of the check clears it; the balance stays.
    ASSERT_TRUE(program.Tap(9, RowY(1)));
    EXPECT_EQ("row 1 \"Cleared\" \"\" \"Grocer\" \"$ -12.50 \" \"$ 2487.50 \" selected", Rows(program).at(1));
    // Held, the transfer offers Delete, Edit, Purge; Delete and Yes take it
    // out of both accounts.
    ASSERT_TRUE(program.Do("hold " + std::to_string(amountX_) + " " + std::to_string(RowY(2)) + " 800"));
    ASSERT_TRUE(program.WaitForWindow("PopupMenu "));
    ASSERT_TRUE(program.ChooseMenuItem(0, 3));
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\""));
    ASSERT_TRUE(program.TapWindow("BUTTON \"Yes\""));
    ASSERT_TRUE(WaitUntil([&] { return Rows(program).size() == 6; }));
    // The later rows' running balances no longer count the transfer.
    EXPECT_EQ("row 2 \"Uncleared\" \"\" \"Market\" \"$ -99.00 \" \"$ 2388.50 \" selected", Rows(program).at(2));
    EXPECT_TRUE(FindWindow(program.Tree(), "STATIC \"$ -691.51 \"").has_value()) << program.Tree();

    // The Payee heading sorts the other way round from the register's order.
    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    const int payeeLeft = header->left + ColumnWidth(program, 0) + ColumnWidth(program, 1);
    ASSERT_TRUE(program.Tap(payeeLeft + ColumnWidth(program, 2) / 2, header->y()));
    EXPECT_NE(std::string::npos, Rows(program).at(0).find("\"Rent\"")) << program.Tree();

    // The divider after Payee dragged 20 pixels to the right.
    const int divider = payeeLeft + ColumnWidth(program, 2);
    payeeWidth = ColumnWidth(program, 2) + 20;
    ASSERT_TRUE(program.Do("drag " + std::to_string(divider) + " " + std::to_string(header->y()) + " " +
                           std::to_string(divider + 20) + " " + std::to_string(header->y())));
    EXPECT_EQ(payeeWidth, ColumnWidth(program, 2));
    Screenshot(program, "register-changed");
    // The filter Uncleared, the fifth, from the drop-down by keys.
    ASSERT_TRUE(program.TapWindow("COMBOBOX \"\" id=0 (" + std::to_string(header->right - 89)));
    ASSERT_TRUE(program.WaitForWindow("ComboLBox "));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("key enter"));
    EXPECT_EQ(4u, Rows(program).size()) << "uncleared and void rows";
    EXPECT_TRUE(FindWindow(program.Tree(), "STATIC \"$ -3179.01 \"").has_value()) << program.Tree();
    EXPECT_NE(std::string::npos, program.Tree().find(") disabled")) << "the balance kinds";

    // Options, Close: back home; then its menu's Exit writes the data.
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(4, 5));
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
    ASSERT_TRUE(program.Do("softkey right"));
    program.ChooseMenuItem(4, 5);
    ASSERT_EQ(0, program.WaitForExit());
  }
  {
    koravel::RegisterStringTable();
    CKVAccountList data;
    ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
    const CKVAccount* checking = data.GetAccount(1);
    EXPECT_EQ(kPayeeSlot, checking->GetSortKey());
    EXPECT_FALSE(checking->IsSortAscending());
    std::vector<std::string> payees;
    for (const CTransaction* t : checking->GetRegister().Live()) {
      payees.push_back(t->GetName());
      if (payees.back() == "Grocer") {
        EXPECT_EQ(CTransaction::kCleared, t->GetStatus());
      }
    }
    EXPECT_EQ((std::vector<std::string>{"Rent", "Refund", "Market", "Grocer", "Employer", "Cancelled"}), payees);
    EXPECT_EQ(0, data.GetAccount(3)->GetTransactionCount(0)) << "the transfer's other side went too";
  }
  // Started again, the register has its filter, order and widths.
  Koravel program;
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
  ASSERT_TRUE(WaitUntil([&] { return Rows(program).size() == 4; })) << program.Tree();
  EXPECT_NE(std::string::npos, Rows(program).at(0).find("\"Rent\""));
  // The widened Payee is the kept preference, fitted with the others to
  // the list, where the amounts keep their width first.
  EXPECT_GE(ColumnWidth(program, 2), payeeWidth - 20);
  EXPECT_LE(ColumnWidth(program, 2), payeeWidth);
  EXPECT_EQ(0, program.Stop());
}

}  // namespace

namespace {

using namespace e2e;

// Yes to the offer of the waiting download opens its review; Accept adds
// it as an ordinary transaction, which the account file keeps.
TEST_F(RegisterEndToEndTest, TheWaitingDownloadIsReviewedAndAccepted) {
  {
    Koravel program;
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenAccount(program, kCheckingRow));
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\""));
    ASSERT_TRUE(program.TapWindow("BUTTON \"Yes\""));
    ASSERT_TRUE(program.WaitForWindow("ReviewTransaction \"")) << program.Tree();
    const std::string tree = program.Tree();
    EXPECT_TRUE(FindWindow(tree, "STATIC \" 1 of 1 \"").has_value()) << tree;
    EXPECT_TRUE(FindWindow(tree, "STATIC \"(No Match)\"").has_value()) << tree;
    EXPECT_TRUE(FindWindow(tree, "STATIC \"Do you want to accept the new Transaction?\"").has_value()) << tree;
    EXPECT_TRUE(program.Screenshot("review-from-register").has_value());
    ASSERT_TRUE(program.Do("softkey left"));  // Accept
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
    EXPECT_NE(std::string::npos, program.Tree().find("\"Refund\" \"$ 19.99 \"")) << program.Tree();
    EXPECT_EQ(std::string::npos, program.Tree().find("row 6 \"Downloaded\"")) << program.Tree();
    ASSERT_TRUE(program.Do("softkey right"));  // Options, Close
    ASSERT_TRUE(program.ChooseMenuItem(4, 5));
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
    ASSERT_TRUE(program.Do("softkey right"));
    program.ChooseMenuItem(4, 5);
    ASSERT_EQ(0, program.WaitForExit());
  }
  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  const CKVAccount* checking = data.GetAccount(1);
  EXPECT_EQ(0, checking->GetTransactionCount(5));
  bool found = false;
  for (const CTransaction* t : checking->GetRegister().Live())
    if (std::string(t->GetName()) == "Refund") found = t->GetOrigin() == CTransaction::kAccepted;
  EXPECT_TRUE(found);
}

}  // namespace
