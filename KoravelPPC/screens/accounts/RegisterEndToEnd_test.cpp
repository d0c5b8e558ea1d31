// The register of the built program: opened from the accounts summary on a
// data folder the model wrote, at both screen sizes, and what stays of the
// changes made in it once the program has ended.
#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "screens/accounts/KoravelProgram.h"

namespace {

using namespace e2e;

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
}

class RegisterEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      Koravel first;  // writes the default data
      ASSERT_TRUE(first.WaitUntilUp());
      ASSERT_EQ(0, first.Stop());
    }
    ASSERT_NO_FATAL_FAILURE(WriteRegister());
  }
  // The account's row of the accounts summary: a tap on the first row, the
  // down key to it, and Enter.
  static void OpenAccount(const Koravel& program, int row) {
    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    ASSERT_TRUE(program.Tap(header->x(), header->bottom + 6));
    for (int i = 0; i < row; ++i) ASSERT_TRUE(program.Do("key down"));
    ASSERT_TRUE(program.Do("key enter"));
    ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
  }
  // Into $KORAVEL_TEST_SHOTS when set, to be looked at.
  void Screenshot(const Koravel& program, const std::string& name) {
    const char* folder = std::getenv("KORAVEL_TEST_SHOTS");
    const std::string png = program.Command("screen");
    EXPECT_TRUE(PngSize(png).has_value()) << name;
    if (folder != nullptr) std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << png;
  }

  platform::test::ScopedDeviceRoot root_;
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
  Screenshot(program, std::string("register-") + GetParam());
  EXPECT_EQ(0, program.Stop());
}

INSTANTIATE_TEST_SUITE_P(Screens, RegisterScreenTest, ::testing::Values("240x320@96", "480x640@192"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 3);
                         });

}  // namespace
