/*
 * Drives the import view from the file left in the import folder to the data found at the next
 * start. PlacePending has to come before Open, because Open restarts the host to have the import
 * folder read; Now then runs the import with an answer ready for its message box. Checks compare
 * the messages shown, the accounts in memory and the files read back from disk. Storage failures
 * and crashes come from a KVTestFileAccess and last as long as that object, so the code after its
 * block works on normal storage again.
 */
#include "screens/accounts/CImportAccountsView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "model/CKVImportAccountList.h"
#include "model/CKVPreferences.h"
#include "model/CTransaction.h"
#include "testing/KVTransferTestData.h"
#include "testing/KVTestFileAccess.h"
#include "resources/KoravelIds.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;
namespace fs = std::filesystem;

const std::vector<ViewId> kStandIns = {kAccountsSummaryView, kChooseIconView, kOnlineSetupView};


class ImportAccountsTest : public ::testing::Test {
 protected:
  // The string gives width, height and dpi; the screen tests pass other values through this
  // constructor.
  explicit ImportAccountsTest(const std::string& screen = "240x320@96") : host_(screen) {}
  void SetUp() override { host_.StartOnData(kStandIns); }
  void TearDown() override { host_.KeepPictureOnFailure("ImportAccounts"); }

  static std::string ImportFolder() {
    // Each UTF-16 unit becomes one char, which holds only for an ASCII path. The path ends in a
    // separator, so a file name can be appended directly.
    std::u16string wide = CKVModel::GetInstance().GetSettings()->GetImportPath();
    return std::string(wide.begin(), wide.end());
  }

  // An account file left in the import folder by the desktop side.
  static void PlacePending(const std::string& name, std::uint8_t type, std::uint16_t icon,
                           std::initializer_list<std::int64_t> amounts) {
    std::string folder = ImportFolder();
    // The folder is created under its name without the trailing separator.
    CKVFileAccess::Get().CreateFolder(folder.substr(0, folder.size() - 1));
    // A list apart from the model's, so that the pending account exists only as a file and never
    // as an account of the open data.
    CKVAccountList other;
    CKVAccount account(&other);
    account.SetName(name.c_str());
    account.SetType(type);
    account.SetIcon(icon);
    // Not zero, so that a new account that wrongly took over the opening balance would show it.
    account.SetOpeningBalance(5000);
    std::uint32_t date = 3'900'000'000u;
    for (std::int64_t amount : amounts) {
      auto* transaction = new CTransaction();
      // The date is advanced before use, by one day in seconds: the first transaction gets
      // 3,900,086,400 and the second 3,900,172,800, both within 32 bits.
      transaction->SetDate(date += 86400);
      transaction->SetAmount(amount);
      transaction->SetPayee("Shop");
      account.InsertTransaction(transaction);
    }
    // ASSERT leaves only this helper. A failed save is reported, but the calling test runs on.
    ASSERT_EQ(0, account.Save((folder + name + ".kvd").c_str()));
  }

  static bool PendingFileExists(const std::string& name) {
    return CKVFileAccess::Get().Exists(ImportFolder() + name + ".kvd");
  }

  CImportAccountsView* Open() {
    host_.Restart();  // the import folder is read at the start
    host_.Navigate(kImportAccountsEvent);
    // ASSERT cannot be used in a function that returns a value, so the tests check the returned
    // pointer themselves.
    EXPECT_EQ(kImportAccountsView, host_.CurrentView());
    return CImportAccountsView::PeekInstance();
  }

  static void ChooseInto(CImportAccountsView* view, int index) {
    KVViewTestHost::Choose(view->GetIntoList(), index);
  }
  static int ItemCount(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0)); }
  static std::u16string Item(HWND list, int index) {
    WCHAR text[64] = {};
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  void Now(CImportAccountsView* view) {
    // Queued first, because the import shows its message box inside the command below and would
    // find no answer there otherwise.
    pt::ScriptModalAnswer(IDOK);
    host_.Command(view->GetWindow(), kImportNowCommand);
  }
  // Imported transactions have the origin kWaiting in their new account, which tells them from the
  // ones it held before.
  static int WaitingImports(CKVAccount* account) {
    int count = 0;
    for (int i = 0; i < account->GetTransactionCount(0); ++i)
      if (account->GetTransaction(0, i)->GetOrigin() == CTransaction::kWaiting) ++count;
    return count;
  }
  // The transactions the account's file holds now, read back from disk.
  static int TransactionsInFile(const std::string& name) {
    std::string path;
    KVViewTestHost::Data().MakeDataPath(path, (name + ".kvd").c_str());
    CKVAccountList other;
    CKVAccount account(&other);
    // A file that cannot be loaded gives -1, so that it is not mistaken for an account without
    // transactions.
    if (account.Load(path.c_str()) != 0) return -1;
    return account.GetTransactionCount(0);
  }

  // The program killed: nothing in memory is saved.
  static void Kill() {
    CKVMainController::GetInstance().Destroy();
    CKVModel& model = CKVModel::GetInstance();
    // With a reload pending, CloseData drops the data instead of saving them. The flag is cleared
    // again afterwards, since SaveImport refuses to save while it is set.
    model.SetReloadPending(1);
    model.CloseData();
    model.SetReloadPending(0);
  }
  // std::filesystem works on the host's own paths, not on the device paths the program uses.
  static std::string HostPath(const std::string& devicePath) {
    std::string host;
    platform::DevicePathToHostPath(devicePath, host);
    return host;
  }

  KVViewTestHost host_;
};

TEST_F(ImportAccountsTest, ImportIntoAnExistingAccountSavesItBeforeThePendingFileGoes) {
  PlacePending("Desk A", kChecking, 3, {-1250, 4000});
  PlacePending("Desk B", kSavings, 5, {700});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  ASSERT_EQ(2, ItemCount(view->GetFromList()));
  EXPECT_EQ(u"Desk A", Item(view->GetFromList(), 0));
  // Five accounts of the test data and the new-account item, which therefore has row 5; other
  // tests choose it by that number.
  EXPECT_EQ(6, ItemCount(view->GetIntoList()));
  EXPECT_EQ(kNewAccountItem, Item(view->GetIntoList(), 5));
  EXPECT_FALSE(IsWindowVisible(view->GetNameEdit()));
  EXPECT_EQ(view->GetFromList(), GetFocus());

  int checking = KVViewTestHost::IndexOf("Checking");
  ChooseInto(view, checking);
  // Counted in the file, not in memory, so that the later comparison shows the import was written
  // to disk.
  int before = TransactionsInFile("Checking");
  Now(view);
  CKVAccount* target = KVViewTestHost::Account("Checking");
  ASSERT_NE(nullptr, target);
  EXPECT_EQ(2, WaitingImports(target));
  EXPECT_EQ(before + 2, TransactionsInFile("Checking"));
  EXPECT_FALSE(PendingFileExists("Desk A"));
  EXPECT_EQ(1, KVViewTestHost::Shown(u"Account Imported Successfully"));
  // The view stays for the other pending account.
  EXPECT_EQ(kImportAccountsView, host_.CurrentView());
  ASSERT_EQ(1, ItemCount(view->GetFromList()));
  EXPECT_EQ(u"Desk B", Item(view->GetFromList(), 0));

  // The last import goes back to the home view.
  Now(view);
  // With nothing left pending, ImportSelected answers false and the command goes back.
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_FALSE(PendingFileExists("Desk B"));
}

// Killed right after the import: a transfer made before it, still in
// memory alone, has both of its sides in the data folder.
TEST_F(ImportAccountsTest, ImportIntoAnExistingAccountSavesTheWholeDataSet) {
  PlacePending("Desk A", kChecking, 3, {-1250});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  CKVAccount* savings = KVViewTestHost::Account("Savings");
  // Added in memory only. The import goes into Savings, the other side of this transfer, so saving
  // the target alone would leave Checking without its side on disk.
  ASSERT_EQ(0, KVViewTestHost::Account("Checking")->AddTransaction(NewTransfer(4200, savings->GetId())));
  ChooseInto(view, KVViewTestHost::IndexOf("Savings"));
  Now(view);
  EXPECT_FALSE(PendingFileExists("Desk A"));
  // A second list opened on the data folder sees only what the files hold, not the model's unsaved
  // state.
  CKVAccountList found;
  ASSERT_EQ(0, found.Open(KVViewTestHost::Data().GetDataFolder().c_str()));
  CKVAccount* checking = nullptr;
  CKVAccount* savingsFound = nullptr;
  // GetAccount gives null past the last account, which ends the loop.
  for (int i = 0; CKVAccount* account = found.GetAccount(i); ++i) {
    if (account->GetName() == std::string("Checking")) checking = account;
    if (account->GetName() == std::string("Savings")) savingsFound = account;
  }
  ASSERT_TRUE(checking != nullptr && savingsFound != nullptr);
  EXPECT_EQ(std::vector<std::int64_t>{4200}, TransferAmounts(*checking));
  EXPECT_EQ(std::vector<std::int64_t>{4200}, TransferAmounts(*savingsFound));
  // The transfer does not count here, only the one imported transaction.
  EXPECT_EQ(1, WaitingImports(savingsFound));
}

TEST_F(ImportAccountsTest, PendingFileStaysWhenTheTargetCannotBeSaved) {
  PlacePending("Desk A", kChecking, 3, {-1250});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  ChooseInto(view, KVViewTestHost::IndexOf("Savings"));
  {
    KVTestFileAccess files;
    // Zero steps are allowed, so the save fails at its first file call, after the transactions
    // have moved in memory.
    files.CrashAfterSteps(0);
    Now(view);
  }
  EXPECT_EQ(1, KVViewTestHost::Shown(u"The account could not be saved. The import file is kept until your "
                                     u"data are saved."));
  EXPECT_EQ(0, KVViewTestHost::Shown(u"Account Imported Successfully"));
  EXPECT_TRUE(PendingFileExists("Desk A"));
  // The transactions moved stay in memory: the pending file goes with the
  // save that stores them, so that they are neither lost nor imported twice.
  host_.Restart();
  // Unlike Kill, Restart lets the data be saved on the way out. Storage works again by then, so
  // that save stores the transaction and removes the pending file.
  EXPECT_FALSE(PendingFileExists("Desk A"));
  EXPECT_EQ(1, WaitingImports(KVViewTestHost::Account("Savings")));
}

// A save the storage refuses names the cause; the pending file stays.
TEST_F(ImportAccountsTest, ATargetNotSavedOnAFullOrReadOnlyStorageNamesIt) {
  struct Case {
    const char* what;
    int error;
    bool atFirstWrite;  // else at the first step
    UINT told;
  } cases[] = {
      {"a full storage", ENOSPC, true, kImportNotSavedFullTextId},
      {"a read-only folder", EACCES, false, kImportNotSavedReadOnlyTextId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlacePending("Desk A", kChecking, 3, {-1250});
    CImportAccountsView* view = Open();
    ASSERT_NE(nullptr, view);
    ChooseInto(view, KVViewTestHost::IndexOf("Savings"));
    // Drops the messages of the pass before, so that the count below belongs to this case alone.
    pt::ClearModalRecords();
    {
      KVTestFileAccess files;
      files.FailWith(c.error, c.atFirstWrite);
      Now(view);
    }
    EXPECT_EQ(1, KVViewTestHost::Shown(KVUserMessage::LoadText(c.told)));
    EXPECT_TRUE(PendingFileExists("Desk A"));
    // Saves the moved transaction and with it removes the pending file, so the next case starts
    // with only the file it places itself.
    host_.Restart();
  }
}

// A pending account whose transactions the target's file has no room for
// is refused before anything moves: the target and the pending file stay,
// it is offered again, and the session's saves go on.
TEST_F(ImportAccountsTest, APendingAccountThatDoesNotFitIsRefusedAndItsFileStays) {
  PlacePending("Desk A", kChecking, 3, {-1250, 4000});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  CKVAccount* savings = KVViewTestHost::Account("Savings");
  savings->GetRegister().Reserve(CKVItemList::kMaxFileItems);
  // Stops one item short of the limit. The pending account brings two transactions, so one would
  // fit and two do not, which shows that nothing is moved in part.
  while (savings->GetRegister().GetNodeCount() < CKVItemList::kMaxFileItems - 1)
    ASSERT_EQ(0, savings->InsertTransaction(new CTransaction()));
  const int before = savings->GetTransactionCount(0);
  ChooseInto(view, KVViewTestHost::IndexOf("Savings"));
  Now(view);
  EXPECT_EQ(1, KVViewTestHost::Shown(u"The import does not fit in the account: its file has no room for that many "
                                     u"more transactions. Nothing was imported; the import file is kept."));
  EXPECT_EQ(0, KVViewTestHost::Shown(u"Account Imported Successfully"));
  EXPECT_EQ(before, savings->GetTransactionCount(0));
  EXPECT_EQ(0, WaitingImports(savings));
  EXPECT_EQ(1, ItemCount(view->GetFromList()));
  // A target filled past the limit would make this save fail; success shows the refusal came
  // before the register changed.
  EXPECT_EQ(0, CKVModel::GetInstance().SaveData());
  EXPECT_TRUE(PendingFileExists("Desk A"));
  host_.Restart();
  EXPECT_TRUE(PendingFileExists("Desk A"));
  EXPECT_EQ(1, CKVModel::GetInstance().GetImportAccountList()->GetCount(false));
}

class ImportAccountsCrashTest : public ImportAccountsTest, public ::testing::WithParamInterface<const char*> {};

// A crash (unsynced data lost) at each file call of an import, into an
// existing account and into a new one: the next start finds the pending
// account's transactions in the target and its file gone, or the target
// without them and the file offered again.
TEST_P(ImportAccountsCrashTest, ACrashAtAnyFileCallOfTheImportImportsOnce) {
  const std::string dataFolder = KVViewTestHost::Data().GetDataFolder();
  const char* target = GetParam();
  int steps = 0;
  std::set<bool> seen;
  // The pass at -1 runs without a crash and only counts the file steps; the bound is 0 until then.
  // If it counts 7, the passes 0 to 6 follow, each crashing after that many steps.
  for (int crash = -1; crash < steps; ++crash) {
    SCOPED_TRACE(crash);
    // Each pass starts from fresh data. Kill comes first so that nothing in memory is written
    // back, and removing the folder takes away what an earlier pass imported or created.
    Kill();
    fs::remove_all(HostPath(dataFolder));
    host_.LoadDataOnly();
    PlacePending("Desk A", kChecking, 3, {-1250, 4000});
    CImportAccountsView* view = Open();
    ASSERT_NE(nullptr, view);
    // Fresh data have no account of the second parameter's name, so that target takes the path
    // through the new-account row and the name field.
    const bool intoNew = KVViewTestHost::Account(target) == nullptr;
    ChooseInto(view, intoNew ? 5 : KVViewTestHost::IndexOf(target));
    if (intoNew) KVViewTestHost::SetText(view->GetNameEdit(), kv::Wide(target));
    {
      KVTestFileAccess files;
      if (crash >= 0) files.CrashAfterSteps(crash);
      // Now queues one answer, but a completed save whose pending file remains shows a second
      // message, so another is queued here.
      pt::ScriptModalAnswer(IDOK);  // the import's messages, one or two
      Now(view);
      if (crash < 0) steps = files.StepsTaken();
    }
    // Answers that no message used are taken out, or they would answer a box of the next pass.
    while (pt::TakeScriptedModalAnswer()) {
    }
    // Memory is dropped unsaved, so what is loaded next comes from the files the crash left
    // behind.
    Kill();
    host_.LoadDataOnly();
    CKVAccount* found = KVViewTestHost::Account(target);
    // A new account that never reached the disk counts as nothing imported.
    const int imported = found != nullptr ? WaitingImports(found) : 0;
    EXPECT_TRUE(imported == 0 || imported == 2) << imported;
    // The pending file may exist exactly when the target has none of its transactions. Both
    // present would import twice, both missing would lose them.
    EXPECT_EQ(PendingFileExists("Desk A"), imported == 0);
    seen.insert(imported == 0);
  }
  // Both outcomes must occur. If only one did, the crash points would all lie on the same side of
  // the step that makes the import final.
  EXPECT_EQ(seen, (std::set<bool>{false, true}));
}

// Savings is in the test data and From Desk is not, so the two values cover the existing and the
// new target.
INSTANTIATE_TEST_SUITE_P(Targets, ImportAccountsCrashTest, ::testing::Values("Savings", "From Desk"));

TEST_F(ImportAccountsTest, NewAccountTakesThePendingAccountsKindAndItsFileAtOnce) {
  PlacePending("Desk A", kSavings, 12, {-1250, 4000});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  ChooseInto(view, 5);
  EXPECT_TRUE(IsWindowVisible(view->GetNameEdit()));
  EXPECT_TRUE(IsWindowVisible(view->GetNameLabel()));
  // An existing account hides the name field again, so it follows each change of the selection and
  // not just the first.
  ChooseInto(view, 0);
  EXPECT_FALSE(IsWindowVisible(view->GetNameEdit()));
  ChooseInto(view, 5);

  struct Refusal {
    std::u16string name;
    std::u16string message;
  };
  // SAVINGS is refused because of the account Savings, so names are compared without regard to
  // case. Two spaces get the same answer as an empty name.
  const Refusal refusals[] = {
      {u"", u"Please enter the account name"},
      {u"SAVINGS", u"That Account Name alreaday exists,Enter Again!"},
      {u"a:b", u"The account name cannot contain following characters \\/:*?\"<>|"},
      {u"\u65e5\u672c", u"The name holds characters that cannot be stored. Use only letters, digits "
                         u"and signs of Western European languages."},
      {u"  ", u"Please enter the account name"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(std::string(refusal.name.begin(), refusal.name.end()));
    KVViewTestHost::SetText(view->GetNameEdit(), refusal.name);
    Now(view);
    // Exactly one message for each refusal, so a name that fails one check is not reported again
    // by a later one.
    EXPECT_EQ(1, KVViewTestHost::Shown(refusal.message));
    EXPECT_TRUE(PendingFileExists("Desk A"));
    // The choices stay for another try.
    EXPECT_EQ(5, SendMessageW(view->GetIntoList(), CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(IsWindowVisible(view->GetNameEdit()));
    EXPECT_EQ(refusal.name, KVViewTestHost::Text(view->GetNameEdit()));
    // The enter-name message is expected twice in the table; without this the last case would
    // count 2.
    pt::ClearModalRecords();
  }

  KVViewTestHost::SetText(view->GetNameEdit(), u"From Desk");
  Now(view);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  CKVAccount* created = KVViewTestHost::Account("From Desk");
  ASSERT_NE(nullptr, created);
  // Type and icon come from the pending account, but its opening balance of 5000 does not: the
  // balance is the sum of the two amounts, 2750.
  EXPECT_EQ(kSavings, created->GetType());
  EXPECT_EQ(12, created->GetIcon());
  EXPECT_EQ(0, created->GetOpeningBalance());
  EXPECT_EQ(4000 - 1250, created->GetCurrentBalance());
  EXPECT_EQ(2, WaitingImports(created));
  EXPECT_EQ(2, TransactionsInFile("From Desk"));
  EXPECT_FALSE(PendingFileExists("Desk A"));
}

class ImportAccountsScreenTest : public ImportAccountsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // GetParam is static and its value is set before the fixture is built, so it can be read while
  // the bases are still being constructed.
  ImportAccountsScreenTest() : ImportAccountsTest(GetParam()) {}
};

// The new-name label holds its whole text on one line above the name field.
TEST_P(ImportAccountsScreenTest, TheNewNameLabelShowsWhole) {
  PlacePending("Desk A", kChecking, 3, {-1250});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  ChooseInto(view, 5);
  HWND label = view->GetNameLabel();
  RECT client, labelRect, editRect, viewClient;
  GetClientRect(label, &client);
  HDC dc = GetDC(label);
  // The text is measured in the label's own font, since a fresh DC has the system font selected.
  // The old font goes back before the DC is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE text{};
  const std::u16string name = KVViewTestHost::Text(label);
  GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &text);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  EXPECT_LE(text.cx, client.right) << "of " << name.size() << " characters";
  EXPECT_LE(metrics.tmHeight, client.bottom);
  GetWindowRect(label, &labelRect);
  GetWindowRect(view->GetNameEdit(), &editRect);
  // Despite its name this is the rectangle of the whole window, in screen coordinates like
  // labelRect, so the two can be compared directly.
  GetWindowRect(view->GetWindow(), &viewClient);
  EXPECT_LE(labelRect.bottom, editRect.top);
  EXPECT_LE(labelRect.right, viewClient.right);
}

// The line under the title passes below its letters, not through them.
TEST_P(ImportAccountsScreenTest, TheTitleLineRunsBelowTheTitle) {
  PlacePending("Desk A", kChecking, 3, {-1250});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  RECT client;
  GetClientRect(view->GetWindow(), &client);
  POINT origin{0, 0};
  ClientToScreen(view->GetWindow(), &origin);
  auto pixel = [&](int x, int y) { return pt::ScreenPixel(origin.x + x, origin.y + y); };
  // Searches downward near the right edge, away from the title, for the first black pixel. The
  // line has to lie in the top quarter: for a client 320 high, above row 80.
  int line = 0;
  while (line < client.bottom / 4 && pixel(client.right - 3, line) != RGB(0, 0, 0)) ++line;
  ASSERT_LT(line, client.bottom / 4);
  // Title letters are told by their blue: RGB(0, 0, 255) counts as ink, while black, white and
  // greys have equal parts and do not.
  auto titleInk = [](COLORREF c) { return GetBValue(c) > GetRValue(c) + 60; };
  // The three rows under the line are looked at across the left half, where a letter crossed by
  // the line would still show its lower part.
  for (int y = line + 1; y <= line + 3; ++y)
    for (int x = 0; x < client.right / 2; ++x) ASSERT_FALSE(titleInk(pixel(x, y))) << x << "," << y;
}

// The second screen doubles both the pixels and the dpi, which brings in the scaled font and
// layout sizes.
INSTANTIATE_TEST_SUITE_P(Screens, ImportAccountsScreenTest, ::testing::Values("240x320@96", "480x640@192"));

TEST_F(ImportAccountsTest, LaterKeepsEveryPendingAccountForTheNextStart) {
  PlacePending("Desk A", kChecking, 3, {-1250});
  CImportAccountsView* view = Open();
  ASSERT_NE(nullptr, view);
  host_.Command(view->GetWindow(), kImportLaterCommand);
  EXPECT_EQ(kAccountsSummaryView, host_.CurrentView());
  EXPECT_TRUE(PendingFileExists("Desk A"));
  host_.Restart();
  // Set to 0 first, so that a call that leaves it untouched fails the check.
  int pending = 0;
  CKVModel::GetInstance().GetImportAccountList()->GetAccountCount(&pending);
  EXPECT_EQ(1, pending);
}

}  // namespace
