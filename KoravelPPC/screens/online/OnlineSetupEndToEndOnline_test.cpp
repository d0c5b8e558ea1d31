// The online setup of the built program against the local FI-directory and
// OFX servers, at both screen sizes: an account of the account form gets
// its bank (one of two with one name), credentials and bank account, is
// saved with them, and Go Online on the home screen then gets its
// statement. The program loads the client library built to trust the
// test servers' directory key.
#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndOnlineSetup.h"
#include "testing/EndToEndProgram.h"
#include "testing/KVOnlineTestSupport.h"

namespace {

using namespace e2e;

constexpr int kCheckingRow = 1;
// Of the two banks named "Twin Bank" the one the last row shows: the one
// the directory listed first (a bank goes before those of its name).
constexpr std::uint32_t kChosenTwin = 13;

std::string WithoutAccounts(std::string answer) {
  const std::size_t from = answer.find("<ACCTINFO>");
  answer.erase(from, answer.find("</ACCTINFORS>") - from);
  return answer;
}

class OnlineSetupEndToEnd : public OnlineTest, public ::testing::WithParamInterface<TestScreen> {
 protected:
  void SetUp() override {
    UseTestKeyLibrary();
    fidb.SetListAnswer(
        "<KVFI><UPDTRS1><ADDREC><UID>12<NAME>Test Bank</ADDREC><ADDREC><UID>13<NAME>Twin Bank</ADDREC>"
        "<ADDREC><UID>14<NAME>Twin Bank</ADDREC><CHNO>8</UPDTRS1></KVFI>");
    fidb.SetItemAnswer(ItemAnswer(kChosenTwin, 3, ofx.Url()));
    ofx.SetBody(Kind::kAccountInfo, WithoutAccounts(finlet::test::OfxTestServer::Exchange("accountinfo.ofx")));
  }
  void TearDown() override { unsetenv("LD_LIBRARY_PATH"); }

  static void Screenshot(const Koravel& program, const std::string& name) {
    EXPECT_TRUE(program.Screenshot(name + "-" + GetParam().screen).has_value()) << name;
  }
  static int Scale() { return GetParam().width / 240; }

  void CheckSetupGeometry(const Koravel& program) {
    std::optional<Box> view = FindWindow(program.Tree(), "OnlineSetup \"");
    std::optional<Box> check = ControlBox(program, "BUTTON", kOnlineAccessCheck);
    std::optional<Box> bank = ControlBox(program, "LISTBOX", kOnlineBankField);
    ASSERT_TRUE(view && check && bank);
    const int s = Scale();
    // The client area lies inside the view's one-pixel border.
    const int left = view->left + 1;
    const int width = view->right - view->left - 2;
    EXPECT_EQ(10 * s, check->left - left);
    EXPECT_EQ(width - 20 * s, check->right - check->left);
    EXPECT_EQ(width * 45 / 100, bank->left - left);
    EXPECT_EQ(20 * s, bank->bottom - bank->top);
    EXPECT_EQ(check->bottom + 5 * s, bank->top);
  }
};

TEST_P(OnlineSetupEndToEnd, TheSetupIsSavedAndGoOnlineGetsTheStatement) {
  {
    Koravel first(GetParam().screen);
    ASSERT_TRUE(first.WaitUntilUp());
    OpenOnlineSetup(first, kCheckingRow);
    TapControl(first, "BUTTON", kOnlineAccessCheck);  // Enable account access
    ASSERT_TRUE(WaitUntil([&] { return ControlBox(first, "LISTBOX", kOnlineBankField).has_value(); }));
    CheckSetupGeometry(first);
    Screenshot(first, "online-setup");

    TapControl(first, "LISTBOX", kOnlineBankField);  // the bank field: the directory, then Select Bank
    ASSERT_TRUE(first.WaitForWindow("SelectBank \"")) << first.Tree();
    ASSERT_TRUE(WaitUntil([&] { return first.Tree().find("row 2 \"Twin Bank\"") != std::string::npos; }))
        << first.Tree();
    TapListRow(first, 2);
    Screenshot(first, "select-bank");
    ASSERT_TRUE(first.Do("softkey left"));
    ASSERT_TRUE(first.WaitForWindow("OnlineSetup \""));

    TapControl(first, "EDIT", kOnlineCustomerIdField);
    ASSERT_TRUE(first.Do("text user"));
    TapControl(first, "EDIT", kOnlinePasswordField);
    ASSERT_TRUE(first.Do("text pa55word"));
    TapControl(first, "LISTBOX", kOnlineAccountField);  // the bank lists none: Edit Account
    ASSERT_TRUE(first.WaitForWindow("OnlineAccountInfo \"")) << first.Tree();
    Screenshot(first, "edit-account");
    ASSERT_TRUE(first.Do("softkey right"));  // Cancel
    ASSERT_TRUE(first.WaitForWindow("OnlineSetup \""));

    ofx.SetBody(Kind::kAccountInfo, finlet::test::OfxTestServer::Exchange("accountinfo.ofx"));
    TapControl(first, "LISTBOX", kOnlineAccountField);
    ASSERT_TRUE(first.WaitForWindow("SelectAccount \"")) << first.Tree();
    ASSERT_TRUE(WaitUntil([&] { return first.Tree().find("row 1 \"Credit\"") != std::string::npos; }));
    TapListRow(first, 0);
    Screenshot(first, "select-account");
    ASSERT_TRUE(first.Do("softkey left"));
    ASSERT_TRUE(first.WaitForWindow("OnlineSetup \""));
    Screenshot(first, "online-setup-filled");
    ASSERT_TRUE(first.Do("softkey left"));  // Done
    ASSERT_TRUE(first.WaitForWindow("AccountsInfo \""));
    ASSERT_TRUE(first.Do("softkey left"));  // the form's Done
    ASSERT_TRUE(first.WaitForWindow("EditAccounts \"")) << first.Tree();
    ASSERT_EQ(0, first.Stop());
  }
  koravel::RegisterStringTable();
  {
    CKVAccountList data;
    ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
    const CKVAccount* checking = data.GetAccount(kCheckingRow);
    EXPECT_TRUE(checking->IsOnline());
    EXPECT_EQ(kChosenTwin, checking->GetFiId());
    EXPECT_STREQ("Twin Bank", checking->GetBankName());
    EXPECT_STREQ("user", checking->GetCustomerId());
    EXPECT_STREQ("pa55word", checking->GetSavedPassword());
    EXPECT_STREQ("1234567890", checking->GetAccountNumber());
    EXPECT_STREQ("121000248", checking->GetBankId());
    EXPECT_EQ(0, checking->GetType());
  }
  {
    Koravel again(GetParam().screen);
    ASSERT_TRUE(again.WaitUntilUp());
    ASSERT_TRUE(again.Do("softkey right"));  // Menu, Accounts, Go Online
    ASSERT_TRUE(again.ChooseMenuItem(1, 5));
    ASSERT_TRUE(again.ChooseMenuItem(2, 7));
    ASSERT_TRUE(again.WaitForWindow("Dialog \"Online Summary\"")) << again.Tree();
    Screenshot(again, "go-online");
    ASSERT_TRUE(again.Do("key enter"));
    ASSERT_EQ(0, again.Stop());
  }
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  EXPECT_EQ(3, data.GetAccount(kCheckingRow)->GetTransactionCount(0));
}

INSTANTIATE_TEST_SUITE_P(Screens, OnlineSetupEndToEnd, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
