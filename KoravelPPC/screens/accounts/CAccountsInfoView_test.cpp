/*
 * Drives the account form inside a hosted application with commands, taps and keys, then checks
 * the controls, the model's accounts and the files on disk. The fixture starts each test on
 * prepared data and opens the form by the same navigation a user would take. Message boxes are
 * answered from a script set before the command that raises them, and the recorded boxes are
 * counted afterwards. Leaving for another view and coming back may replace the form, so tests
 * fetch the instance again before going on. The last two groups start a host of their own for each
 * screen size and check the layout.
 */
#include "screens/accounts/CAccountsInfoView.h"

#include <gtest/gtest.h>

#include <optional>

#include "resources/KoravelIds.h"
#include "screens/KVTextExtent.h"
#include "screens/accounts/CEditAccountsView.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

// Views the host replaces, so that these tests end at their door. AccountInfoIconTest leaves
// kChooseIconView out to run the real chooser.
const std::vector<ViewId> kStandIns = {kAccountsSummaryView, kChooseIconView, kOnlineSetupView};

// Compared with the text of the message box, so it has to change together with the resource
// string.
const std::u16string kRenameFailed = u"The account could not be renamed. It keeps its old name.";
const std::u16string kOutsideCodePage =
    u"The name holds characters that cannot be stored. Use only letters, digits and signs of "
    u"Western European languages.";

class AccountInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.StartOnData(kStandIns); }
  void TearDown() override { host_.KeepPictureOnFailure("AccountInfo"); }

  CAccountsInfoView* OpenNew() {
    host_.Navigate(kHomeNewCommand);
    EXPECT_EQ(kNewAccountView, host_.CurrentView());
    return CAccountsInfoView::PeekInstance();
  }
  // Goes through the account list because the edit form shows the model's current account, which
  // is chosen there. Returns null when the list did not open, so callers assert on the result.
  CAccountsInfoView* OpenEdit(const std::string& name) {
    host_.Navigate(kHomeEditAccountsCommand);
    CEditAccountsView* list = CEditAccountsView::PeekInstance();
    if (list == nullptr) return nullptr;
    list->SelectRow(KVViewTestHost::IndexOf(name));
    host_.Command(list->GetWindow(), kEditAccountsEditCommand);
    EXPECT_EQ(kEditAccountView, host_.CurrentView());
    return CAccountsInfoView::PeekInstance();
  }
  // Makes the choice through the host as a user would, so the form's handlers for the type and
  // online combos run.
  static void Choose(CAccountsInfoView* form, AccountInfoField field, int index) {
    KVViewTestHost::Choose(form->GetField(field), index);
  }
  void Done(CAccountsInfoView* form) { host_.Command(form->GetWindow(), kAccountInfoDoneCommand); }
  // Posts the message and pumps until idle, so the previous view is up when this returns.
  void Back() {
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, 0);
    pt::PumpUntilIdle();
  }

  KVViewTestHost host_;
};

// Checking is offline at first, so all fields are enabled. The walk goes from Name to Online to
// Type and back, then skips the two fields that are disabled by hand.
TEST_F(AccountInfoTest, KeysWalkTheFieldsInOrderSkippingDisabledOnes) {
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  SetFocus(form->GetField(kNameField));
  host_.Key(VK_TAB);
  EXPECT_EQ(form->GetField(kOnlineField), GetFocus());
  host_.Key(VK_DOWN);  // a closed drop-down leaves Down to the form
  EXPECT_EQ(form->GetField(kTypeField), GetFocus());
  host_.Key(VK_TAB, true);
  EXPECT_EQ(form->GetField(kOnlineField), GetFocus());
  EnableWindow(form->GetField(kTypeField), FALSE);
  EnableWindow(form->GetField(kBankField), FALSE);
  host_.Key(VK_DOWN);
  EXPECT_EQ(form->GetField(kAccountNumberField), GetFocus());
  // Three steps lead from the account number over balance and currency to the check box. The other
  // two must leave the focus there.
  for (int i = 0; i < 5; ++i) host_.Key(VK_DOWN);  // no wrap at the end
  EXPECT_EQ(form->GetField(kInTotalField), GetFocus());
  host_.Key(VK_UP);
  EXPECT_EQ(form->GetField(kCurrencyField), GetFocus());
}

// A tap on the field, then the text typed key by key.
void TypeInto(HWND field, const std::u16string& text) {
  KVViewTestHost::TapControl(field);
  pt::TypeText(text);
}

// One form serves both halves: the bank name is refused first, then removed, and the same form is
// saved with its long balance untouched.
TEST_F(AccountInfoTest, TheLongestBalanceIsTakenWholeAndABankNameTheFilesCannotHoldIsRefused) {
  CAccountsInfoView* form = OpenNew();
  ASSERT_NE(nullptr, form);
  TypeInto(form->GetField(kNameField), u"Travel");
  TypeInto(form->GetField(kBankField), u"\u6771\u4eac");
  // 11 digits before the point and 2 after it give 9999999999999 hundredths, far beyond 32 bits,
  // so a cut text or a narrow type would show.
  TypeInto(form->GetField(kOpeningBalanceField), u"99999999999.99");
  pt::ClearModalRecords();
  // Set before Done, because the refusal opens a message box that waits for an answer.
  pt::ScriptModalAnswer(IDOK);
  Done(form);
  EXPECT_EQ(1, KVViewTestHost::Shown(LoadedText(kTextOutsideCodePageStringId)));
  ASSERT_EQ(kNewAccountView, host_.CurrentView());
  // An empty text only taps the field to give it the focus; the two backspaces then remove the two
  // characters typed before.
  TypeInto(form->GetField(kBankField), u"");
  for (int i = 0; i < 2; ++i) pt::PressKey(VK_BACK);
  Done(form);
  ASSERT_EQ(kAccountsSummaryView, host_.CurrentView());
  CKVAccount* account = KVViewTestHost::Account("Travel");
  ASSERT_NE(nullptr, account);
  EXPECT_STREQ("", account->GetBankName());
  EXPECT_EQ(9999999999999, account->GetOpeningBalance());
}

// Shown and hidden again, the input panel leaves every label and field
// where it was made, none narrower.
TEST_F(AccountInfoTest, AfterTheInputPanelTheFieldsAreBackInPlace) {
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  // Taken before the panel opens. Showing and hiding it lays the form out again each time, so a
  // size derived from the previous one would drift.
  const std::vector<std::string> placed = KVViewTestHost::ChildPlaces(form->GetWindow());
  KVViewTestHost::TapInputPanelButton();
  ASSERT_TRUE(CKVUIHelper::IsInputPanelShown());
  KVViewTestHost::TapInputPanelButton();
  ASSERT_FALSE(CKVUIHelper::IsInputPanelShown());
  EXPECT_EQ(placed, KVViewTestHost::ChildPlaces(form->GetWindow()));
}

// Sets each kind of field once and follows it into the account. No SaveAll is called, so the file
// can only come from adding the account.
TEST_F(AccountInfoTest, NewAccountTakesTheFormAndItsFileIsWrittenAtOnce) {
  CAccountsInfoView* form = OpenNew();
  ASSERT_NE(nullptr, form);
  EXPECT_EQ(form->GetField(kNameField), GetFocus());
  KVViewTestHost::SetText(form->GetField(kNameField), u"Travel Fund");
  // Choosing the type also sets the icon, which is checked further down against the default for
  // savings.
  Choose(form, kTypeField, kSavings);
  KVViewTestHost::SetText(form->GetField(kBankField), u"River Bank");
  KVViewTestHost::SetText(form->GetField(kAccountNumberField), u"4455");
  KVViewTestHost::SetText(form->GetField(kOpeningBalanceField), u"12.34");
  SendMessageW(form->GetField(kInTotalField), BM_SETCHECK, BST_CHECKED, 0);
  Done(form);

  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  CKVAccount* account = KVViewTestHost::Account("Travel Fund");
  ASSERT_NE(nullptr, account);
  EXPECT_EQ(kSavings, account->GetType());
  EXPECT_STREQ("River Bank", account->GetBankName());
  EXPECT_STREQ("4455", account->GetAccountNumber());
  EXPECT_EQ(1234, account->GetOpeningBalance());
  // With no transactions the current balance equals the opening one, which shows that the balances
  // were recalculated after the form was written.
  EXPECT_EQ(1234, account->GetCurrentBalance());
  EXPECT_EQ(CKVAccount::GetDefaultIcon(kSavings), account->GetIcon());
  EXPECT_TRUE(account->IsInTotal());
  EXPECT_TRUE(KVViewTestHost::DataFileExists("Travel Fund.kvd"));
  // After Done the model must not still hold the form's scratch account.
  EXPECT_EQ(nullptr, CKVModel::GetInstance().GetEditAccount());
}

// Runs all the names through one open form, which also shows that a refusal leaves the form usable
// for the next try.
TEST_F(AccountInfoTest, RefusesBadNamesAndStaysOpen) {
  struct Case {
    std::u16string name;
    std::u16string message;
  };
  const std::u16string characters = u"The account name cannot contain following characters \\/:*?\"<>|";
  // Besides the forbidden characters, the cases cover a name that differs from an existing one
  // only in capitals, one that differs only by outer spaces, a name of spaces alone, which counts
  // as empty, and characters the files cannot store.
  const Case cases[] = {
      {u"", u"Enter a valid Account Name"},
      {u"Why?", characters},
      {u"a\\b", characters},
      {u"a/b", characters},
      {u"a:b", characters},
      {u"a*b", characters},
      {u"a\"b", characters},
      {u"a<b", characters},
      {u"a>b", characters},
      {u"a|b", characters},
      {u"checking", u"An account with that name already exists. Please choose another account name."},
      {u" Checking ", u"An account with that name already exists. Please choose another account name."},
      {u"   ", u"Enter a valid Account Name"},
      {u"\u65e5\u672c", kOutsideCodePage},
  };
  CAccountsInfoView* form = OpenNew();
  ASSERT_NE(nullptr, form);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    // Cleared for each case, so the count of 1 below belongs to this name alone.
    pt::ClearModalRecords();
    KVViewTestHost::SetText(form->GetField(kNameField), c.name);
    pt::ScriptModalAnswer(IDOK);
    Done(form);
    EXPECT_EQ(1, KVViewTestHost::Shown(c.message));
    EXPECT_EQ(kNewAccountView, host_.CurrentView());
  }
  // The prepared data holds five accounts; a sixth would mean that one of the refused names was
  // added.
  EXPECT_EQ(5u, KVViewTestHost::AccountNames().size());

  // The name field takes 25 characters and no 26th.
  SetFocus(form->GetField(kNameField));
  KVViewTestHost::SetText(form->GetField(kNameField), u"");
  // Typed key by key, since the limit of an edit control applies to typing and not to text set by
  // the program. Of the 26 letters the last, z, must be missing.
  pt::TypeText(u"abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(u"abcdefghijklmnopqrstuvwxy", KVViewTestHost::Text(form->GetField(kNameField)));
}

TEST_F(AccountInfoTest, AnOpeningBalanceThatIsNoAmountIsRefusedAndTheFormStays) {
  CAccountsInfoView* form = OpenNew();
  ASSERT_NE(nullptr, form);
  KVViewTestHost::SetText(form->GetField(kNameField), u"Odd Balance");
  // Signs and points without a digit: not empty, so the balance check must refuse them and not
  // read them as zero.
  for (const char16_t* text : {u"-", u".", u"-."}) {
    SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
    pt::ClearModalRecords();
    KVViewTestHost::SetText(form->GetField(kOpeningBalanceField), text);
    pt::ScriptModalAnswer(IDOK);
    Done(form);
    EXPECT_EQ(1, KVViewTestHost::Shown(u"Enter a valid amount."));
    EXPECT_EQ(kNewAccountView, host_.CurrentView());
    // The focus stays on the balance so that it can be corrected at once; other refusals in
    // Validate move it to the form's window.
    EXPECT_EQ(form->GetField(kOpeningBalanceField), GetFocus());
  }
  EXPECT_EQ(nullptr, KVViewTestHost::Account("Odd Balance"));

  // An empty balance is zero.
  pt::ClearModalRecords();
  KVViewTestHost::SetText(form->GetField(kOpeningBalanceField), u"");
  Done(form);
  // No answer was scripted and no box may appear: an empty field skips the amount check and is
  // stored as 0.
  EXPECT_TRUE(pt::ModalRecords().empty());
  ASSERT_NE(nullptr, KVViewTestHost::Account("Odd Balance"));
  EXPECT_EQ(0, KVViewTestHost::Account("Odd Balance")->GetOpeningBalance());
}

// 100.00 on a credit account is 10000 hundredths, above zero, so the question comes and No keeps
// the form open. -100.00 is stored as -10000 without a question.
TEST_F(AccountInfoTest, PositiveOpeningBalanceOfACreditAccountIsQuestioned) {
  CAccountsInfoView* form = OpenNew();
  ASSERT_NE(nullptr, form);
  KVViewTestHost::SetText(form->GetField(kNameField), u"Store Card");
  Choose(form, kTypeField, kCredit);
  KVViewTestHost::SetText(form->GetField(kOpeningBalanceField), u"100.00");
  pt::ScriptModalAnswer(IDNO);
  Done(form);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"The beginning balance for Credit, Liability and Line of Credit "
                                        u"accounts is usually a negative amount. Are you sure that's the "
                                        u"right beginning balance?"));
  EXPECT_EQ(kNewAccountView, host_.CurrentView());

  pt::ClearModalRecords();
  KVViewTestHost::SetText(form->GetField(kOpeningBalanceField), u"-100.00");
  Done(form);
  EXPECT_TRUE(pt::ModalRecords().empty());
  CKVAccount* account = KVViewTestHost::Account("Store Card");
  ASSERT_NE(nullptr, account);
  EXPECT_EQ(-10000, account->GetOpeningBalance());
}

// Checks the account list and the files together, since a rename has to change both or neither.
TEST_F(AccountInfoTest, RenameMovesTheAccountFile) {
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  EXPECT_EQ(u"Checking", KVViewTestHost::Text(form->GetField(kNameField)));
  KVViewTestHost::SetText(form->GetField(kNameField), u"Main Checking");
  Done(form);
  EXPECT_EQ(kEditAccountsView, host_.CurrentView());
  EXPECT_NE(nullptr, KVViewTestHost::Account("Main Checking"));
  EXPECT_EQ(nullptr, KVViewTestHost::Account("Checking"));
  EXPECT_TRUE(KVViewTestHost::DataFileExists("Main Checking.kvd"));
  EXPECT_FALSE(KVViewTestHost::DataFileExists("Checking.kvd"));

  // The same name in capitals is the same account, renamed.
  form = OpenEdit("Savings");
  ASSERT_NE(nullptr, form);
  KVViewTestHost::SetText(form->GetField(kNameField), u"SAVINGS");
  Done(form);
  EXPECT_NE(nullptr, KVViewTestHost::Account("SAVINGS"));
  // The listing is compared letter by letter, because a file system that ignores case would find
  // the file under either spelling.
  std::vector<std::string> files = KVViewTestHost::DataFiles();
  EXPECT_NE(files.end(), std::find(files.begin(), files.end(), "SAVINGS.kvd"));
  EXPECT_EQ(files.end(), std::find(files.begin(), files.end(), "Savings.kvd"));
}

// The rename is made to fail at its first file step. The changed bank name is there to show that
// no other field reaches the account when the rename fails.
TEST_F(AccountInfoTest, FailedRenameKeepsTheOldNameAndNoSecondAccountAppears) {
  const std::vector<std::string> before = KVViewTestHost::AccountNames();
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  KVViewTestHost::SetText(form->GetField(kNameField), u"Main Checking");
  KVViewTestHost::SetText(form->GetField(kBankField), u"Other Bank");
  {
    // Lives only in this block, so the failure hits Done and the later SaveAll works on the files
    // as usual.
    KVTestFileAccess files;
    files.CrashAfterSteps(0);  // the file cannot be moved
    pt::ScriptModalAnswer(IDOK);
    Done(form);
  }
  EXPECT_EQ(1, KVViewTestHost::Shown(kRenameFailed));
  EXPECT_EQ(kEditAccountView, host_.CurrentView());
  EXPECT_EQ(before, KVViewTestHost::AccountNames());
  EXPECT_TRUE(KVViewTestHost::DataFileExists("Checking.kvd"));

  // Cancel, save and start again: still one Checking account, one file.
  host_.Command(form->GetWindow(), kAccountInfoCancelCommand);
  // Saving must not write a file under the refused name, which would happen if the account had
  // taken it in memory.
  EXPECT_EQ(0, KVViewTestHost::Data().SaveAll());
  EXPECT_FALSE(KVViewTestHost::DataFileExists("Main Checking.kvd"));
  // The restart reads the accounts from disk again, so a second file or a changed bank name would
  // show up here.
  host_.Restart();
  EXPECT_EQ(before, KVViewTestHost::AccountNames());
  EXPECT_STRNE("Other Bank", KVViewTestHost::Account("Checking")->GetBankName());
}

// Covers the round trip through SaveState and RestoreState for a new account: the form goes into
// the scratch, the model keeps it, and the returning form reads it back.
TEST_F(AccountInfoTest, FormComesBackFromTheIconChooserAsItWasLeft) {
  CAccountsInfoView* form = OpenNew();
  ASSERT_NE(nullptr, form);
  KVViewTestHost::SetText(form->GetField(kNameField), u"Holiday");
  KVViewTestHost::SetText(form->GetField(kOpeningBalanceField), u"12.34");
  host_.Command(form->GetWindow(), kAccountInfoIconsCommand);
  EXPECT_EQ(kChooseIconView, host_.CurrentView());
  ASSERT_NE(nullptr, CKVModel::GetInstance().GetEditAccount());
  // Puts the result where the chooser would leave it, as the chooser itself does not run in this
  // test.
  CKVModel::GetInstance().SetChosenIcon(7);
  Back();

  ASSERT_EQ(kNewAccountView, host_.CurrentView());
  form = CAccountsInfoView::PeekInstance();
  ASSERT_NE(nullptr, form);
  EXPECT_EQ(u"Holiday", KVViewTestHost::Text(form->GetField(kNameField)));
  // The balance travelled as the number 1234 and was formatted again, so this also checks that
  // formatting and parsing agree.
  EXPECT_EQ(u"12.34", KVViewTestHost::Text(form->GetField(kOpeningBalanceField)));
  EXPECT_EQ(7, form->GetIcon());
  // The choice must be used up and the scratch taken back; otherwise the next form would pick up
  // this icon or this account.
  EXPECT_EQ(-1, CKVModel::GetInstance().GetChosenIcon());
  EXPECT_EQ(nullptr, CKVModel::GetInstance().GetEditAccount());
  Done(form);
  ASSERT_NE(nullptr, KVViewTestHost::Account("Holiday"));
  EXPECT_EQ(7, KVViewTestHost::Account("Holiday")->GetIcon());
}

// The icon chooser itself, reached by a tap on the form's icon.
class AccountInfoIconTest : public AccountInfoTest {
 protected:
  void SetUp() override { host_.StartOnData({kAccountsSummaryView, kOnlineSetupView}); }
  // Right of the "Icon:" label, where the icon is drawn, on the screen.
  static RECT IconArea() {
    // Starts from the label found by its text, so it needs no knowledge of the form's layout. For
    // a label 15 high the area is 60 wide and 29 high and begins at the label's right edge.
    RECT label{};
    GetWindowRect(pt::FindWindowByText(u"Icon:"), &label);
    const int height = label.bottom - label.top;
    return RECT{label.right, label.top - height / 2, label.right + 4 * height, label.bottom + height / 2};
  }
};

TEST_F(AccountInfoIconTest, TheChosenIconIsDrawnAsSoonAsTheFormIsBack) {
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  const int before = form->GetIcon();
  pt::PumpUntilIdle();
  RECT area = IconArea();
  // Taps half the area's height to the right of the label: 14 pixels for an area 29 high, which
  // falls on the icon and not in the gap before it.
  pt::Tap(area.left + (area.bottom - area.top) / 2, (area.top + area.bottom) / 2);
  pt::PumpUntilIdle();
  ASSERT_EQ(kChooseIconView, host_.CurrentView()) << pt::DumpWindowTree();
  // One step to the right and Enter pick an icon other than the current one.
  pt::PressKey(VK_RIGHT);
  pt::PressKey(VK_RETURN);
  pt::PumpUntilIdle();
  ASSERT_EQ(kEditAccountView, host_.CurrentView());
  form = CAccountsInfoView::PeekInstance();
  EXPECT_NE(before, form->GetIcon());
  area = IconArea();
  // Taken before the forced repaint. If the form had not redrawn the icon by itself, the repaint
  // would change the picture and the two checksums would differ.
  const std::uint64_t shown = pt::ScreenChecksum(area);
  InvalidateRect(form->GetWindow(), nullptr, TRUE);
  pt::PumpUntilIdle();
  EXPECT_EQ(pt::ScreenChecksum(area), shown) << "the screen still showed the icon from before";
}

// A new form starts with the checking icon, and choosing a type must replace it at once, before
// anything is saved.
TEST_F(AccountInfoTest, ChangingTheTypeOfANewAccountTakesThatTypesIcon) {
  CAccountsInfoView* form = OpenNew();
  ASSERT_NE(nullptr, form);
  EXPECT_EQ(CKVAccount::GetDefaultIcon(kChecking), form->GetIcon());
  Choose(form, kTypeField, kCredit);
  EXPECT_EQ(CKVAccount::GetDefaultIcon(kCredit), form->GetIcon());
}

// Choosing Enabled leaves for the online setup. The test changes the scratch as that view would,
// comes back and cancels.
TEST_F(AccountInfoTest, OnlineSetupTripLocksTheBankFieldsAndCancelChangesNothing) {
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  Choose(form, kOnlineField, 1);
  EXPECT_EQ(kOnlineSetupView, host_.CurrentView());
  // This is the form's copy and not the account itself, which is why cancelling can drop the
  // changes.
  CKVAccount* scratch = CKVModel::GetInstance().GetEditAccount();
  ASSERT_NE(nullptr, scratch);
  scratch->SetOnline(true);  // the online setup switched access on
  scratch->SetCustomerId("user7");
  Back();

  form = CAccountsInfoView::PeekInstance();
  ASSERT_NE(nullptr, form);
  // The three fields tied to online access are locked by the state in the scratch, while the name
  // stays open to change.
  EXPECT_FALSE(IsWindowEnabled(form->GetField(kTypeField)));
  EXPECT_FALSE(IsWindowEnabled(form->GetField(kBankField)));
  EXPECT_FALSE(IsWindowEnabled(form->GetField(kAccountNumberField)));
  EXPECT_TRUE(IsWindowEnabled(form->GetField(kNameField)));
  host_.Command(form->GetWindow(), kAccountInfoCancelCommand);
  CKVAccount* account = KVViewTestHost::Account("Checking");
  ASSERT_NE(nullptr, account);
  // Both values were set on the scratch only; seeing either here would mean that Cancel had
  // written it back.
  EXPECT_FALSE(account->IsOnline());
  EXPECT_STREQ("", account->GetCustomerId());
}

// Back from the online setup the form shows its copy of the account; the
// account's own name is no clash.
TEST_F(AccountInfoTest, AnAccountSetUpOnlineIsSavedUnderItsOwnName) {
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  Choose(form, kOnlineField, 1);
  CKVAccount* scratch = CKVModel::GetInstance().GetEditAccount();
  ASSERT_NE(nullptr, scratch);
  // The institution must be in the list under the id given to the scratch, or Done refuses the
  // online account.
  KVViewTestHost::Data().GetFiList().OnAddFi(4711, "Test Bank");
  scratch->SetFiId(4711);
  scratch->SetOnline(true);
  scratch->SetCustomerId("user7");
  Back();
  form = CAccountsInfoView::PeekInstance();
  ASSERT_NE(nullptr, form);
  Done(form);
  EXPECT_EQ(kEditAccountsView, host_.CurrentView());
  EXPECT_TRUE(KVViewTestHost::Account("Checking")->IsOnline());
  // No control shows the customer id, so it can only have come over with the scratch record that
  // Save copies.
  EXPECT_STREQ("user7", KVViewTestHost::Account("Checking")->GetCustomerId());
}

// The same open form is tried twice, and only the institution list changes in between. That shows
// the list decides and not the id in the account.
TEST_F(AccountInfoTest, AnOnlineAccountWithoutItsInstitutionIsRefused) {
  constexpr std::uint32_t kBankUid = 4711;
  const std::u16string refused =
      u"Online access needs the account's financial institution, and this account has none. "
      u"Set Online to -Disabled- to keep the account.";
  // Online with an institution the list does not hold.
  CKVAccount* checking = KVViewTestHost::Account("Checking");
  // Set on the account before the form opens, because the form copies the record into its scratch
  // when it loads and checks that copy.
  checking->SetOnline(true);
  checking->SetFiId(kBankUid);
  CAccountsInfoView* form = OpenEdit("Checking");
  ASSERT_NE(nullptr, form);
  pt::ScriptModalAnswer(IDOK);
  Done(form);
  EXPECT_EQ(1, KVViewTestHost::Shown(refused));
  EXPECT_EQ(kEditAccountView, host_.CurrentView());

  // With its institution in the list the account is saved online.
  pt::ClearModalRecords();
  KVViewTestHost::Data().GetFiList().OnAddFi(kBankUid, "Test Bank");
  Done(form);
  EXPECT_EQ(0, KVViewTestHost::Shown(refused));
  EXPECT_EQ(kEditAccountsView, host_.CurrentView());
  EXPECT_TRUE(KVViewTestHost::Account("Checking")->IsOnline());
}

// The parameter is the screen, written as width x height @ DPI. The host is built inside the test,
// since it takes the screen as its argument.
class AccountInfoLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(AccountInfoLayout, FieldsLieSideBySideWithTheirLabelsWithoutOverlapping) {
  KVViewTestHost host(GetParam());
  host.StartOnData(kStandIns);
  host.Navigate(kHomeNewCommand);
  CAccountsInfoView* form = CAccountsInfoView::PeekInstance();
  ASSERT_NE(nullptr, form);
  RECT client{};
  GetClientRect(form->GetWindow(), &client);
  POINT origin{0, 0};
  ClientToScreen(form->GetWindow(), &origin);
  // All boxes are in screen coordinates. Walking down the fields, each must start at or below the
  // bottom of the one before, the first at or below the client's top.
  int previousBottom = origin.y;
  for (AccountInfoField field : {kNameField, kOnlineField, kTypeField, kBankField, kAccountNumberField,
                                 kOpeningBalanceField, kCurrencyField, kInTotalField}) {
    SCOPED_TRACE(static_cast<int>(field));
    RECT box{};
    GetWindowRect(form->GetField(field), &box);
    // Combo boxes are as tall as their open list; their field is the top row.
    int fieldBottom = box.top + 20 * (GetParam() == std::string("480x640@192") ? 2 : 1);
    EXPECT_GE(box.top, previousBottom);
    EXPECT_GE(box.left, origin.x);
    EXPECT_LE(box.right, origin.x + client.right);
    EXPECT_LE(fieldBottom, origin.y + client.bottom);
    previousBottom = fieldBottom;
  }
  // The first character tells the two screens apart: 240x320 starts with 2 and is named Qvga,
  // 480x640 is named Vga.
  host.KeepPictureOnFailure(std::string("AccountInfoLayout") + (GetParam()[0] == '2' ? "Qvga" : "Vga"));
}

INSTANTIATE_TEST_SUITE_P(Screens, AccountInfoLayout, ::testing::Values("240x320@96", "480x640@192"));

// Every label's text fits its width in its font, so that none wraps and
// hides its end, also beside the square screens' scroll bar.
TEST(AccountInfoLabels, EveryLabelShowsWhole) {
  for (const char* screen : {"240x320@96", "480x640@192", "240x240@96", "480x480@192"}) {
    SCOPED_TRACE(screen);
    // A new host for each screen; the one before has ended with its pass through the loop.
    KVViewTestHost host(screen);
    host.StartOnData(kStandIns);
    host.Navigate(kHomeNewCommand);
    CAccountsInfoView* form = CAccountsInfoView::PeekInstance();
    ASSERT_NE(nullptr, form);
    for (int row = 0; row < CAccountsInfoView::kRowCount; ++row) {
      HWND label = form->GetLabel(row);
      RECT box{};
      GetClientRect(label, &box);
      HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
      // Measured with the same function and font the form uses to size its labels, here against
      // the width the label really got.
      EXPECT_LE(KVTextExtent::Width(label, font, KVViewTestHost::Text(label)), box.right)
          << row << " " << std::string(KVViewTestHost::Text(label).begin(), KVViewTestHost::Text(label).end());
    }
    RECT name{};
    GetWindowRect(form->GetLabel(0), &name);
    RECT field{};
    GetWindowRect(form->GetField(kNameField), &field);
    // Widening a label must stop short of the field. The name row stands for the left column,
    // whose labels all get the same width.
    EXPECT_LT(name.right, field.left);
    host.KeepPictureOnFailure(std::string("account-info-labels-") + screen);
  }
}

}  // namespace
