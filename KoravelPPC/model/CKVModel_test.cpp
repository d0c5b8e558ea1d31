/*
 * Checks the model's whole life: construction, first start, save, reload, exit, password changes
 * and the reminder values in the registry. The first tests use a bare CKVModel; the later ones
 * derive from ModelRunTest, whose Restart installs a new model over the same device files and
 * registry, so what survives a restart must have been stored. PasswordTest adds a loaded data set
 * whose accounts carry a known text, and searching the raw file bytes for it tells plain files
 * from enciphered ones. Failures and crashes come from a KVTestFileAccess kept alive in an inner
 * block; once the block ends, file access works normally again. The order needed is OpenSettings,
 * SetStarted, password check if one is set, then Init.
 */
#include "model/CKVModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVCipher.h"
#include "model/CKVDataSetSave.h"
#include "model/CKVImportAccountList.h"
#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "model/CKVReportItem.h"
#include "model/CKVReportList.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"
#include "model/DataFolderNames.h"
#include "model/DateUtils.h"
#include "model/ReportDefinition.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/FakeModelHost.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"

namespace {

TEST(CKVModel, NewModelIsEmpty) {
  CKVModel model;
  EXPECT_EQ(-1, model.GetChosenIcon());
  EXPECT_EQ(nullptr, model.GetAccountList());
  EXPECT_EQ(nullptr, model.GetImportAccountList());
  EXPECT_EQ(nullptr, model.GetReportList());
  EXPECT_EQ(nullptr, model.GetSettings());
  EXPECT_EQ(nullptr, model.GetEditTransaction());
  EXPECT_EQ(nullptr, model.GetEditScheduledItem());
  EXPECT_EQ(nullptr, model.GetCurrentReport());
  EXPECT_EQ(nullptr, model.GetEditAccount());
  EXPECT_EQ(nullptr, model.GetReportDefinition());
  EXPECT_EQ(nullptr, model.GetBudgetDefinition());
  EXPECT_FALSE(model.IsStarted());
  EXPECT_FALSE(model.IsInitialized());
  EXPECT_FALSE(model.IsReloadPending());
  EXPECT_FALSE(model.IsReloading());
  // The cipher exists from construction while the lists are still null. This is an ASSERT because
  // the next line dereferences the pointer.
  ASSERT_NE(nullptr, model.GetCipher());
  EXPECT_FALSE(model.GetCipher()->HasKey());
}

// The definition is declared after the model and so dies before it: the model may hold the
// caller's pointer but must not free it or touch it in its destructor.
TEST(CKVModel, PointerPairsKeepTheObjectsWithoutCopying) {
  CKVModel model;
  ReportDefinition definition{};
  model.SetReportDefinition(&definition);
  model.SetChosenIcon(17);
  EXPECT_EQ(&definition, model.GetReportDefinition());
  EXPECT_EQ(17, model.GetChosenIcon());
}

// A row that counts its own end.
struct CountedRow : CKVReportItem {
  // The counter belongs to the test and must outlive the row, because the destructor writes
  // through the pointer.
  explicit CountedRow(int* ended) : CKVReportItem(kListRow, ReportOptions{}), ended_(ended) {}
  ~CountedRow() override { ++*ended_; }
  int* ended_;
};

// Both counters stand outside the inner block, since the second is incremented only when the model
// itself is destroyed at the block's end.
TEST(CKVModel, TheDetailRowIsTheModelsOwnAndAnotherReplacesIt) {
  int firstEnded = 0;
  int secondEnded = 0;
  {
    CKVModel model;
    model.SetCurrentReport(std::make_unique<CountedRow>(&firstEnded));
    auto second = std::make_unique<CountedRow>(&secondEnded);
    // The raw pointer is taken before the move, which leaves `second` null; comparing it later
    // shows that the model holds this very object and no copy.
    CountedRow* kept = second.get();
    model.SetCurrentReport(std::move(second));
    EXPECT_EQ(1, firstEnded) << "the replaced row is freed";
    EXPECT_EQ(kept, model.GetCurrentReport());
    EXPECT_EQ(0, secondEnded);
  }
  EXPECT_EQ(1, secondEnded) << "the model frees the row it holds";
}

TEST(CKVModel, EditCopyIsReachedThroughTheModel) {
  CKVModel model;
  auto account = std::make_unique<CKVAccount>(nullptr);
  CTransaction* copy =
      model.GetEdit().StartTransaction(std::make_unique<CTransaction>(), 2, 4, account.get());
  EXPECT_EQ(copy, model.GetEditTransaction());
  EXPECT_EQ(nullptr, model.GetEditScheduledItem());
  EXPECT_EQ(account.get(), model.GetEditorAccount());

  // One edit is open at a time. Starting the scheduled item makes the transaction getter answer
  // null, and the null account passed here replaces the account of the first edit.
  CScheduledItem* item =
      model.GetEdit().StartScheduledItem(std::make_unique<CScheduledItem>(), 5, 0, nullptr);
  EXPECT_EQ(nullptr, model.GetEditTransaction());
  EXPECT_EQ(item, model.GetEditScheduledItem());
  EXPECT_EQ(nullptr, model.GetEditorAccount());
}

TEST(CKVModel, Flags) {
  CKVModel model;
  model.SetStarted();
  model.SetReloadPending(1);
  EXPECT_TRUE(model.IsStarted());
  EXPECT_TRUE(model.IsReloadPending());
  model.SetReloadPending(0);
  EXPECT_FALSE(model.IsReloadPending());
}

TEST(CKVModel, SingletonIsOneObject) {
  EXPECT_EQ(&CKVModel::GetInstance(), &CKVModel::GetInstance());
}

// A model without a host still answers 1 from ShowMessage, so callers get a button value. That
// first call reaches no recorder, which is why the fake host later counts one message and not two.
TEST(CKVModel, HostIsSilentUntilInstalled) {
  CKVModel model;
  EXPECT_EQ(1, model.GetHost().ShowMessage(10001, 10000, 0));
  FakeModelHost host;
  model.SetHost(&host);
  {
    // The busy scope sits in its own block so that its destructor has run before the checks; the
    // host then has recorded true followed by false.
    CKVBusyScope busy(model.GetHost());
    model.GetHost().ShowMessage(10001, 10000, 0x30);
  }
  ASSERT_EQ(1u, host.messages.size());
  EXPECT_EQ(10001u, host.messages[0].textId);
  EXPECT_EQ((std::vector<bool>{true, false}), host.busyChanges);
}

// ---------------------------------------------------------------- life cycle

const std::string kFolder = "\\My Documents\\Quillon\\Koravel\\";
// Both folder names end in a backslash so that a file name can be appended directly. Code that
// needs the folder itself has to strip that last character, as the failed reload test does.
const std::string kImportFolder = "\\My Documents\\Quillon\\Koravel\\Import\\";
const std::u16string kReminderKey = u"Software\\Quillon\\Koravel HandHeld\\Today_PlugIn";

// The fallback 0xDEAD keeps an absent value from passing as a stored 0, which several tests
// expect.
DWORD ReminderValue(const char16_t* name, DWORD missing = 0xDEAD) {
  return CKVRegistry::ReadDWord(HKEY_CURRENT_USER, kReminderKey, name, missing);
}

// Looks for the text as a run of raw bytes. An empty vector holds no text, so a file that reads as
// empty fails FilesArePlain but passes NoFileIsPlain.
bool Contains(const ByteVector& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The result of ListFolder is not looked at; a folder that yields no names simply gives an empty
// list, which NothingLoadsBeforeTheStart relies on.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::u16string> wide;
  CKVFileAccess::Get().ListFolder(folder, wide);
  std::vector<std::string> names;
  for (const std::u16string& name : wide) names.push_back(platform::Utf16ToAnsi1252(name));
  return names;
}

// One run of the program's model on a fresh device root: each Restart is a
// new start of the program over the same files and settings.
class ModelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    Restart();
  }
  // The earlier instance is put back before this model is freed, so the installed pointer does not
  // refer to a destroyed object in between.
  void TearDown() override {
    CKVModel::Install(previous_);
    model_.reset();
  }
  // Replaces the model without calling SaveData or CloseData, so a test that wants an orderly exit
  // must close first. The new model is installed before the assignment to `model_` destroys the
  // old one. An ASSERT that fails in here returns from Restart only, not from the test that called
  // it.
  void Restart() {
    auto next = std::make_unique<CKVModel>();
    CKVModel* previous = CKVModel::Install(next.get());
    // Only the first call, when `model_` is still null, sees the instance from before the fixture.
    // Later calls get back the fixture's own old model, which is about to be freed and must not be
    // remembered.
    if (!model_) previous_ = previous;
    model_ = std::move(next);
    model_->SetHost(&host_);
    ASSERT_EQ(0, model_->OpenSettings());
    model_->SetStarted();
  }
  CKVModel& model() { return *model_; }
  // Walks the list until GetAccount answers null. The result is null for an unknown name or when
  // no data is loaded, yet the tests dereference it directly, so they must name an existing
  // account. A pointer obtained here is stale after a reload or close.
  CKVAccount* Account(const char* name) {
    CKVAccountList* data = model().GetAccountList();
    for (int i = 0; data != nullptr && data->GetAccount(i) != nullptr; ++i)
      if (std::string(data->GetAccount(i)->GetName()) == name) return data->GetAccount(i);
    return nullptr;
  }

  // Members are destroyed in reverse order, so the device root and the host declared here outlive
  // the model that uses them.
  platform::test::ScopedDeviceRoot root_;
  FakeModelHost host_;
  std::unique_ptr<CKVModel> model_;
  // The instance installed before this fixture, to be restored by TearDown.
  CKVModel* previous_ = nullptr;
};

// On an empty device root Init itself creates five accounts and writes their files before it
// returns. The reminder values read as 0 and not as the 0xDEAD fallback, which shows that the
// start stored them.
TEST_F(ModelRunTest, FirstStartLoadsOnceAndMarksTheProgramRunning) {
  ASSERT_EQ(0, model().Init());
  EXPECT_TRUE(model().IsInitialized());
  CKVAccountList* data = model().GetAccountList();
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(5, data->GetCount(false));
  EXPECT_FALSE(ReadDeviceFile(kFolder + "Checking.kvd").empty());
  EXPECT_EQ(0u, ReminderValue(settings::kReminderStatus));
  EXPECT_EQ(0u, ReminderValue(settings::kNearestDateTime));
  ASSERT_NE(nullptr, model().GetImportAccountList());
  EXPECT_EQ(0, model().GetImportAccountList()->GetCount(false));

  // A second Init reads nothing: a file removed meanwhile is not noticed.
  ASSERT_TRUE(CKVFileAccess::Get().Remove(kFolder + "Visa.kvd"));
  EXPECT_EQ(0, model().Init());
  EXPECT_EQ(data, model().GetAccountList());
  EXPECT_EQ(5, data->GetCount(false));
}

// Uses a model of its own that had neither OpenSettings nor SetStarted. Init must refuse before it
// touches storage: the data folder stays empty, where a first start would have filled it.
TEST_F(ModelRunTest, NothingLoadsBeforeTheStart) {
  CKVModel fresh;
  EXPECT_EQ(1, fresh.Init());
  EXPECT_FALSE(fresh.IsInitialized());
  EXPECT_EQ(nullptr, fresh.GetAccountList());
  EXPECT_TRUE(FolderNames(kFolder).empty());
}

// No account is current until an index is set. Index 17 lies past the five accounts: the call
// still answers 0, and the account chosen before, Checking, stays current.
TEST_F(ModelRunTest, CurrentAccountFollowsTheIndex) {
  ASSERT_EQ(0, model().Init());
  EXPECT_EQ(nullptr, model().GetCurrentAccount());
  EXPECT_EQ(0, model().SetCurrentAccountIndex(1));
  EXPECT_STREQ("Checking", model().GetCurrentAccount()->GetName());
  EXPECT_EQ(0, model().SetCurrentAccountIndex(17));
  EXPECT_STREQ("Checking", model().GetCurrentAccount()->GetName());
}

TEST_F(ModelRunTest, SaveReloadAndExitFollowTheSync) {
  ASSERT_EQ(0, model().Init());
  const std::string checking = kFolder + "Checking.kvd";
  Account("Checking")->SetOpeningBalance(50000);
  ASSERT_EQ(0, model().SaveData());
  // These bytes hold the balance 50000 and later play the file the sync delivers. The save with
  // balance 0 that follows must give other bytes, or the comparisons further down would prove
  // nothing.
  const ByteVector synced = ReadDeviceFile(checking);
  Account("Checking")->SetOpeningBalance(0);
  ASSERT_EQ(0, model().SaveData());
  ASSERT_NE(synced, ReadDeviceFile(checking));

  // The sync puts its file in place and ends; nothing is saved until the
  // reload, which forgets every pointer into the old data.
  ASSERT_TRUE(WriteDeviceFile(checking, synced));
  model().SetReloadPending(1);
  // The 123 exists in memory only. While a reload is pending SaveData answers 0 but leaves the
  // file alone, so this stale balance cannot overwrite what the sync brought.
  Account("Checking")->SetOpeningBalance(123);
  EXPECT_EQ(0, model().SaveData());
  EXPECT_EQ(synced, ReadDeviceFile(checking));
  // The edit copy, the edited account, the detail row, the icon and the account index are all set
  // first, so that finding them empty after Reinit shows they were cleared and not merely never
  // set.
  model().GetEdit().StartTransaction(std::make_unique<CTransaction>(), 2, 0, Account("Visa"));
  model().SetEditAccount(Account("Visa"));
  model().SetCurrentReport(std::make_unique<CKVReportItem>(CKVReportItem::kListRow, ReportOptions{}));
  model().SetChosenIcon(4);
  model().SetCurrentAccountIndex(1);

  // Reinit runs with the pending flag still set, and the caller clears it afterwards. The balance
  // is then 50000, read from the synced file, not the 123 from memory.
  ASSERT_EQ(0, model().Reinit());
  model().SetReloadPending(0);
  EXPECT_TRUE(model().IsInitialized());
  EXPECT_EQ(50000, Account("Checking")->GetOpeningBalance());
  EXPECT_EQ(nullptr, model().GetEditTransaction());
  EXPECT_EQ(nullptr, model().GetEditAccount());
  EXPECT_EQ(nullptr, model().GetEditScheduledItem());
  EXPECT_EQ(nullptr, model().GetEditorAccount());
  EXPECT_FALSE(model().GetEdit().IsOpen());
  EXPECT_EQ(nullptr, model().GetCurrentReport());
  EXPECT_EQ(-1, model().GetChosenIcon());
  EXPECT_EQ(nullptr, model().GetCurrentAccount());
  ASSERT_NE(nullptr, model().GetReportList());
  // The report list has to refer to the newly loaded data set; one still tied to the old set would
  // point at freed data.
  EXPECT_EQ(model().GetAccountList(), model().GetReportList()->GetDataSet());

  // Exit with another reload pending writes nothing.
  Account("Checking")->SetOpeningBalance(777);
  model().SetReloadPending(1);
  EXPECT_EQ(0, model().CloseData());
  EXPECT_EQ(nullptr, model().GetAccountList());
  EXPECT_EQ(synced, ReadDeviceFile(checking));
}

// CloseData saves, then drops the data set. A second call finds no data and answers 0, so closing
// twice is harmless.
TEST_F(ModelRunTest, ExitSavesAndAnotherStartLoadsIt) {
  ASSERT_EQ(0, model().Init());
  Account("Savings")->SetOpeningBalance(4200);
  EXPECT_EQ(0, model().CloseData());
  EXPECT_EQ(nullptr, model().GetAccountList());
  EXPECT_EQ(0, model().CloseData()) << "nothing left to save";
  Restart();
  ASSERT_EQ(0, model().Init());
  EXPECT_EQ(4200, Account("Savings")->GetOpeningBalance());
}

// Exit saves before the program's end: the close then writes nothing,
// unless that save failed.
TEST_F(ModelRunTest, TheCloseSavesAgainOnlyWhenTheSaveBeforeItFailed) {
  ASSERT_EQ(0, model().Init());
  Account("Savings")->SetOpeningBalance(4200);
  {
    // The failing access lives only in this block, so SaveBeforeClose meets the failed write while
    // the CloseData after it can write again.
    KVTestFileAccess failing;
    failing.FailWriteNumber(1);
    EXPECT_NE(0, model().SaveBeforeClose());
  }
  {
    KVTestFileAccess counting;
    EXPECT_EQ(0, model().CloseData());
    EXPECT_GT(counting.StepsTaken(), 0);
  }
  Restart();
  ASSERT_EQ(0, model().Init());
  EXPECT_EQ(4200, Account("Savings")->GetOpeningBalance());
  Account("Savings")->SetOpeningBalance(77);
  EXPECT_EQ(0, model().SaveBeforeClose());
  {
    // With no failure set, the test access merely counts file steps. After the successful save of
    // 77 the close takes 0 steps, whereas above, after the failed save, it took some.
    KVTestFileAccess counting;
    EXPECT_EQ(0, model().CloseData());
    EXPECT_EQ(0, counting.StepsTaken()) << "saved once";
  }
  Restart();
  ASSERT_EQ(0, model().Init());
  EXPECT_EQ(77, Account("Savings")->GetOpeningBalance());
}

// A first start or a save that cannot write its files keeps the cause its
// failing file call carried (a full storage, one that cannot be written, a
// save marker that can be neither read nor kept aside), not the one a look
// at the storage would find afterwards.
TEST_F(ModelRunTest, AFailedFirstStartOrSaveKnowsTheCauseItsFileCallCarried) {
  using Problem = CKVStorageCheck::Problem;
  // `error` is the errno the file call reports and `told` the cause the model must keep. For
  // example EDQUOT, a quota used up, counts as full just like ENOSPC, while EIO names neither
  // cause and stays unknown.
  struct Case {
    const char* what;
    int error;
    bool atFirstWrite;  // else at the first step
    Problem told;
  };
  const Case cases[] = {
      {"a full storage", ENOSPC, true, Problem::kFull},
      {"a quota used up", EDQUOT, false, Problem::kFull},
      {"a folder that cannot be written", EACCES, false, Problem::kReadOnly},
      {"a read-only storage", EROFS, true, Problem::kReadOnly},
      {"a fault of the device", EIO, true, Problem::kUnknown},
  };
  // Sets the errno, then where it strikes: at the first write, or from the very first file step,
  // so that no step succeeds.
  const auto fail = [](const Case& c, KVTestFileAccess& access) {
    access.FailWithError(c.error);
    if (c.atFirstWrite)
      access.FailWriteNumber(1);
    else
      access.CrashAfterSteps(0);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round must begin as a first start. With the account files of the previous round in
    // place, Init would load them instead of creating new ones.
    for (const auto& [name, bytes] : FolderFiles(kFolder)) CKVFileAccess::Get().Remove(kFolder + name);
    Restart();
    // The storage looks full in every round, so a check made afterwards would answer kFull. With
    // EACCES the expected answer is kReadOnly, which can only come from the error the call
    // carried.
    platform::test::FillStorageAfter(0);  // what a look at the storage would find
    {
      KVTestFileAccess failing;
      fail(c, failing);
      EXPECT_NE(0, model().Init());
    }
    EXPECT_EQ(c.told, model().GetStorageProblem()) << "the first start";
    platform::test::FillStorageAfter(-1);
    Restart();
    ASSERT_EQ(0, model().Init());
    platform::test::FillStorageAfter(0);
    {
      KVTestFileAccess failing;
      fail(c, failing);
      EXPECT_NE(0, model().SaveData());
    }
    EXPECT_EQ(c.told, model().GetStorageProblem()) << "a save";
    platform::test::FillStorageAfter(-1);
    // With the limit lifted the same save succeeds, and a success also resets the remembered cause
    // to kUnknown.
    EXPECT_EQ(0, model().SaveData());
    EXPECT_EQ(Problem::kUnknown, model().GetStorageProblem());
  }
  // Puts a damaged save marker in the folder. A save has to move it aside first; while that move
  // fails the save fails too, and the next attempt, with normal file access, gets through.
  ASSERT_TRUE(WriteDeviceFile(kFolder + DataFolderNames::kSaveMarkerFile, {'K', 'V'}));
  {
    KVTestFileAccess failing;
    failing.CrashAfterSteps(0);  // nothing can be moved: the marker stays
    EXPECT_NE(0, model().SaveData());
  }
  EXPECT_EQ(Problem::kDamagedMarker, model().GetStorageProblem());
  EXPECT_EQ(0, model().SaveData()) << "the marker is kept aside";
  EXPECT_EQ(Problem::kUnknown, model().GetStorageProblem());
}

TEST_F(ModelRunTest, FailedReloadIsShownAndLeavesNoDataSet) {
  ASSERT_EQ(0, model().Init());
  // A file where the data folder was: nothing can be opened.
  std::string folder;
  // The trailing backslash is cut off so that the path names the folder itself, which is then
  // replaced by a plain file of the same name.
  ASSERT_TRUE(platform::DevicePathToHostPath(kFolder.substr(0, kFolder.size() - 1), folder));
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "x";
  model().SetReloadPending(1);
  EXPECT_NE(0, model().Reinit());
  // The failure is told exactly once, through ShowText with its fixed text. The old data set is
  // not kept as a fallback: the model ends up uninitialized with a null account list.
  ASSERT_EQ(1u, host_.texts.size());
  EXPECT_EQ(u"KVModelInit fail", host_.texts[0].first);
  EXPECT_EQ(u"", host_.texts[0].second);
  EXPECT_FALSE(model().IsInitialized());
  EXPECT_EQ(nullptr, model().GetAccountList());
}

// ------------------------------------------------------------------ password

constexpr char kBankPassword[] = "bank-secret";

// Starts each test with loaded accounts that all carry kBankPassword and are saved while no
// password is set, so the text stands readable in every account file.
class PasswordTest : public ModelRunTest {
 protected:
  void SetUp() override {
    ModelRunTest::SetUp();
    ASSERT_EQ(0, model().Init());
    for (int i = 0; CKVAccount* account = model().GetAccountList()->GetAccount(i); ++i)
      account->SetSavedPassword(kBankPassword);
    ASSERT_EQ(0, model().SaveData());
  }
  // True when every account file holds the saved password in plain text.
  static bool FilesArePlain() {
    for (const char* name : {"American Express", "Checking", "Master Card", "Savings", "Visa"})
      if (!Contains(ReadDeviceFile(kFolder + name + ".kvd"), kBankPassword)) return false;
    return true;
  }
  // Not the negation of FilesArePlain: with one of the five files enciphered, both answer false.
  // The tests therefore call the one that states the condition they need for all files.
  static bool NoFileIsPlain() {
    for (const char* name : {"American Express", "Checking", "Master Card", "Savings", "Visa"})
      if (Contains(ReadDeviceFile(kFolder + name + ".kvd"), kBankPassword)) return false;
    return true;
  }
  // A new start that unlocks with `password` (none: no password is set).
  void RestartWith(const char* password) {
    Restart();
    if (password != nullptr) {
      ASSERT_EQ(CKVModel::kPasswordSet, model().GetPasswordState());
      ASSERT_EQ(0, model().VerifyPassword(password));
    } else {
      ASSERT_EQ(CKVModel::kNoPassword, model().GetPasswordState());
    }
    ASSERT_EQ(0, model().Init());
  }
  // Reads the accounts in memory, so it shows that they were deciphered correctly, not how the
  // files look. A data set must be loaded, and an empty list would pass unnoticed.
  void ExpectCredentialsIntact() {
    for (int i = 0; CKVAccount* account = model().GetAccountList()->GetAccount(i); ++i)
      EXPECT_STREQ(kBankPassword, account->GetSavedPassword()) << account->GetName();
  }
  // A new start finds the settings unreadable and opens no data.
  static void ExpectSettingsUnreadableAndTheDataShut() {
    CKVModel fresh;
    EXPECT_EQ(CKVModel::kSettingsUnreadable, fresh.OpenSettings());
    EXPECT_EQ(CKVModel::kPasswordSet, fresh.GetPasswordState());
    EXPECT_EQ(1, fresh.VerifyPassword("tiger42"));
    fresh.SetStarted();
    EXPECT_NE(0, fresh.Init());
    EXPECT_EQ(nullptr, fresh.GetAccountList());
  }
  // Collects the working files a save or password change may leave in the data folder: names
  // containing .new, .saving or .tmp, and the two pending markers by their exact names. Subfolders
  // are not searched.
  static std::vector<std::string> LeftOvers() {
    std::vector<std::string> left;
    for (const std::string& name : FolderNames(kFolder))
      if (name.find(".new") != std::string::npos || name.find(".saving") != std::string::npos ||
          name.find(".tmp") != std::string::npos || name == "PasswordChange.pending" || name == "DataSave.pending")
        left.push_back(name);
    return left;
  }
  // A change in memory to a list and one to an account, both named by
  // `mark`; whether the loaded data hold the list's and the account's.
  void ChangeListAndAccount(int mark) {
    CKVCategoryList* categories = nullptr;
    ASSERT_EQ(0, model().GetAccountList()->GetCategoryList(&categories));
    ItemUid made{};
    ASSERT_NE(nullptr, categories->FindOrAddByText(&made, ("Made " + std::to_string(mark)).c_str(), true));
    Account("Savings")->SetOpeningBalance(mark);
  }
  // The first value tells of the list, the second of the account. EXPECT is used because a failing
  // ASSERT returns without a value, which a function with a result does not allow.
  std::pair<bool, bool> HoldListAndAccountOf(int mark) {
    CKVCategoryList* categories = nullptr;
    EXPECT_EQ(0, model().GetAccountList()->GetCategoryList(&categories));
    const bool list = categories != nullptr && categories->FindTopLevelIndex(("Made " + std::to_string(mark)).c_str()) >= 0;
    return {list, Account("Savings")->GetOpeningBalance() == mark};
  }
};

// Killed right after the change: the lists were saved with the accounts.
TEST_F(PasswordTest, TheChangeSavesTheListsWithTheAccountsUnderTheNewKey) {
  // The wrapper is needed because an ASSERT failing inside the helper leaves only the helper, and
  // the test would go on without its changes.
  ASSERT_NO_FATAL_FAILURE(ChangeListAndAccount(77));
  // The new password is the first argument and the old one the second, null here because none is
  // set yet. No other save follows before the restart, so this call alone must have written both
  // changes.
  ASSERT_EQ(CKVModel::kPasswordChanged, model().ChangePassword("tiger42", nullptr));
  EXPECT_TRUE(NoFileIsPlain());
  EXPECT_TRUE(LeftOvers().empty());
  RestartWith("tiger42");
  EXPECT_EQ(std::make_pair(true, true), HoldListAndAccountOf(77));
  ExpectCredentialsIntact();
}

TEST_F(PasswordTest, SettingThePasswordEnciphersTheAccountFilesAtOnce) {
  // Establishes that the text was readable before, so that its absence afterwards is the work of
  // the password change.
  ASSERT_TRUE(FilesArePlain());
  EXPECT_EQ(CKVModel::kNoPassword, model().GetPasswordState());
  ASSERT_EQ(0, model().ChangePassword("tiger42", nullptr));
  EXPECT_EQ(CKVModel::kPasswordSet, model().GetPasswordState());
  EXPECT_TRUE(NoFileIsPlain());
  EXPECT_TRUE(LeftOvers().empty());
  ExpectCredentialsIntact();

  RestartWith("tiger42");
  ExpectCredentialsIntact();
}

// A wrong password is refused by the check and by the change alike. The stored verifier, the
// cipher without a key and the bytes of a data file must all come through untouched, so a refusal
// has to happen before anything is written.
TEST_F(PasswordTest, AWrongPasswordChangesNothing) {
  ASSERT_EQ(0, model().ChangePassword("tiger42", nullptr));
  Restart();
  EXPECT_EQ(1, model().VerifyPassword("tiger43"));
  EXPECT_EQ(1, model().VerifyPassword(""));
  EXPECT_FALSE(model().GetCipher()->HasKey());
  std::uint8_t before[CKVCipher::kVerifierSize];
  ASSERT_TRUE(model().GetSettings()->GetPasswordCrib(before));
  const ByteVector file = ReadDeviceFile(kFolder + "Visa.kvd");
  EXPECT_EQ(CKVModel::kOldPasswordWrong, model().ChangePassword("lion77", "tiger43"));
  // A null old password claims that none is set. With one stored this counts as wrong and does not
  // bypass the check.
  EXPECT_EQ(CKVModel::kOldPasswordWrong, model().ChangePassword("lion77", nullptr));
  std::uint8_t after[CKVCipher::kVerifierSize];
  ASSERT_TRUE(model().GetSettings()->GetPasswordCrib(after));
  EXPECT_TRUE(std::equal(before, before + sizeof before, after));
  EXPECT_FALSE(model().GetCipher()->HasKey());
  EXPECT_EQ(file, ReadDeviceFile(kFolder + "Visa.kvd"));
}

// Removal runs from a freshly unlocked start, so the files were read under the key before being
// written plain. State, key and files must change together, or the last restart, which gives no
// password, could not load the accounts.
TEST_F(PasswordTest, RemovingThePasswordWritesTheFilesPlainAgain) {
  ASSERT_EQ(0, model().ChangePassword("tiger42", nullptr));
  RestartWith("tiger42");
  ASSERT_EQ(0, model().ChangePassword("", "tiger42"));
  EXPECT_EQ(CKVModel::kNoPassword, model().GetPasswordState());
  std::uint8_t crib[CKVCipher::kVerifierSize];
  ASSERT_TRUE(model().GetSettings()->GetPasswordCrib(crib));
  EXPECT_EQ(ByteVector(crib, crib + sizeof crib), ByteVector(sizeof crib, 0));
  EXPECT_FALSE(model().GetCipher()->HasKey());
  EXPECT_TRUE(FilesArePlain());
  RestartWith(nullptr);
  ExpectCredentialsIntact();
}

// Files may not be rewritten while a reload is pending. A new verifier stored at that moment would
// no longer match them, so the change is refused outright instead of answering 0 as SaveData does.
TEST_F(PasswordTest, NoChangeWhileAReloadIsPending) {
  model().SetReloadPending(1);
  EXPECT_EQ(CKVModel::kPasswordChangeRefused, model().ChangePassword("tiger42", nullptr));
  EXPECT_EQ(CKVModel::kNoPassword, model().GetPasswordState());
  EXPECT_TRUE(FilesArePlain());
}

TEST_F(PasswordTest, AFailedWriteKeepsTheOldPasswordAndFiles) {
  ASSERT_EQ(0, model().ChangePassword("tiger42", nullptr));
  // Lets the first, third and sixth write of the change fail in turn, so that it is interrupted at
  // different depths.
  for (int failing : {1, 3, 6}) {
    SCOPED_TRACE(failing);
    {
      KVTestFileAccess access;
      access.FailWriteNumber(failing);
      EXPECT_EQ(CKVModel::kPasswordWriteFailed, model().ChangePassword("lion77", "tiger42"));
    }
    EXPECT_TRUE(LeftOvers().empty());
    // The new password is not accepted, so the stored verifier is still the old one. This failed
    // check must also leave the loaded key alone, since the save on the next line goes on using
    // it.
    EXPECT_EQ(1, model().VerifyPassword("lion77"));
    EXPECT_EQ(0, model().SaveData()) << "the files stay under the old key";
  }
  RestartWith("tiger42");
  ExpectCredentialsIntact();
}

// A crash at any step of the change leaves files that the next start reads
// with whichever password the settings hold.
TEST_F(PasswordTest, ACrashAtAnyStepLeavesFilesMatchingTheStoredPassword) {
  ASSERT_EQ(0, model().ChangePassword("tiger42", nullptr));
  int steps = 0;
  {
    KVTestFileAccess counting;
    // A rehearsal that changes the password to itself: it counts the file steps of a full change
    // while "tiger42" stays valid for the first round.
    ASSERT_EQ(0, model().ChangePassword("tiger42", "tiger42"));
    steps = counting.StepsTaken();
  }
  ASSERT_GT(steps, 10);
  int sawOld = 0;
  int sawNew = 0;
  const char* current = "tiger42";
  for (int crashAt = 0; crashAt < steps; ++crashAt) {
    SCOPED_TRACE(crashAt);
    // Picks whichever password is not current, comparing text and not pointers. A round that
    // crashes too early keeps the current one, and the next round then tries the same new password
    // again.
    const char* next = current == std::string("tiger42") ? "lion77" : "tiger42";
    ASSERT_NO_FATAL_FAILURE(ChangeListAndAccount(crashAt + 1));
    {
      KVTestFileAccess access;
      access.CrashAfterSteps(crashAt);
      // The result is ignored, as a crashed run has nobody to report to. With crashAt 0 no step
      // succeeds, so the restart unlocks with "tiger42" and neither "Made 1" nor the balance 1 is
      // found.
      model().ChangePassword(next, current);
    }
    Restart();
    // Tries the new password first and falls back to the current one. The check is repeated below
    // so that a fallback, too, hands the cipher its key before Init.
    const char* unlocking = model().VerifyPassword(next) == 0 ? next : current;
    if (unlocking == next) ++sawNew; else ++sawOld;
    ASSERT_EQ(0, model().VerifyPassword(unlocking));
    ASSERT_EQ(0, model().Init());
    ExpectCredentialsIntact();
    // The load in Init has to finish or undo the interrupted change and clear its working files,
    // so nothing may be left over by now.
    EXPECT_EQ(std::vector<std::string>{}, LeftOvers());
    // The lists and the accounts come from one save.
    const auto [list, account] = HoldListAndAccountOf(crashAt + 1);
    EXPECT_EQ(list, account);
    EXPECT_EQ(list, unlocking == next) << "the data change with the key";
    current = unlocking;
  }
  // Both outcomes must have occurred. Otherwise the crash points all fell on one side of the
  // moment the change takes effect, and the loop tested only half of it.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// A verifier of another size than the cipher's may guard the data and can
// match no password: the settings count as unreadable, the model opens no
// data, and the data files stay as they were.
TEST_F(PasswordTest, ADamagedVerifierIsUnreadableSettings) {
  ASSERT_EQ(CKVModel::kPasswordChanged, model().ChangePassword("tiger42", nullptr));
  // Data is closed before the files are read for comparison, so that no later save of this model
  // can account for a difference.
  model().CloseData();
  const auto filesBefore = ReadDeviceFile(kFolder + "Checking.kvd");
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, CKVPreferences::ProfilePath().c_str(),
                                         0, KEY_ALL_ACCESS, &key));
  // As long as the largest size tried, so that RegSetValueExW never reads past the array; the
  // sizes are an empty value and the two next to 40.
  const BYTE damaged[41] = {1};
  for (const DWORD size : {DWORD{0}, DWORD{39}, DWORD{41}}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, settings::kPasswordCrib, 0, REG_BINARY, damaged, size));
    ExpectSettingsUnreadableAndTheDataShut();
  }
  RegCloseKey(key);
  EXPECT_EQ(filesBefore, ReadDeviceFile(kFolder + "Checking.kvd"));
}

// A settings store cut short or overwritten is no "no password": the model
// opens no settings and no data, and the data files stay as they were.
TEST_F(PasswordTest, UnreadableSettingsAreNoMissingPassword) {
  ASSERT_EQ(CKVModel::kPasswordChanged, model().ChangePassword("tiger42", nullptr));
  model().CloseData();
  const std::string file = root_.path() + "/registry.db";
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut" : "overwritten");
    {
      // The store's bytes can be read and replaced on disk only once the program has let go of the
      // file. The switch back to the test's root comes after the damage is written, so the next
      // opening meets the damaged bytes.
      platform::test::ScopedDeviceRoot other;  // closes the database
      EXPECT_TRUE(CKVPreferences::IsStoreReadable());
    }
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string kept = bytes;
    // One round halves the file; the other keeps its tail and overwrites the first 100 bytes, so
    // both a short store and one with a ruined beginning are tried.
    if (cut) bytes.resize(bytes.size() / 2);
    else bytes.replace(0, 100, std::string(100, 'Z'));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    platform::test::SetDeviceRoot(root_.path());
    const auto filesBefore = ReadDeviceFile(kFolder + "Checking.kvd");

    ExpectSettingsUnreadableAndTheDataShut();
    EXPECT_EQ(filesBefore, ReadDeviceFile(kFolder + "Checking.kvd"));

    // Puts the intact bytes back, so that the second round damages a good store and not the
    // remains of the first.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
    platform::test::SetDeviceRoot(root_.path());
  }
}

// ----------------------------------------------------------------- reminders

CScheduledItem* Scheduled(std::uint32_t next, std::uint8_t type, std::uint8_t days) {
  auto* item = new CScheduledItem();
  item->SetNextDate(next);
  item->SetReminderType(type);
  item->SetReminderDays(days);
  return item;
}

TEST_F(ModelRunTest, NearestReminderIsTheEarliestDueRemindItem) {
  ASSERT_EQ(0, model().Init());
  CScheduledList* scheduled = nullptr;
  ASSERT_EQ(0, model().GetAccountList()->GetScheduledList(&scheduled));
  const std::uint32_t day = 86400;
  struct Case {
    std::vector<std::tuple<std::uint32_t, std::uint8_t, std::uint8_t>> items;
    DWORD nearest;
  };
  // Each item is next date, reminder type and days of notice, and its reminder falls at the date
  // minus the days. In the fourth case 100 - 20 gives day 80, ahead of day 90, while the item of
  // day 50 has type 0 and is left out. A finished item does not count either, and 0 means there is
  // no reminder.
  const Case cases[] = {
      {{}, 0},
      {{{100 * day, 0, 1}}, 0},                                   // no reminder
      {{{100 * day, 2, 3}, {90 * day, 2, 0}}, 90 * day},           // t1 < t2
      {{{100 * day, 2, 20}, {90 * day, 2, 0}, {50 * day, 0, 0}}, 80 * day},
      {{{CScheduledItem::kFinished, 2, 0}, {70 * day, 2, 0}}, 70 * day},
  };
  for (const Case& c : cases) {
    scheduled->RemoveAll(true, true);
    for (const auto& [next, type, days] : c.items) scheduled->Add(Scheduled(next, type, days));
    EXPECT_EQ(0, model().UpdateNearestReminder());
    EXPECT_EQ(c.nearest, ReminderValue(settings::kNearestDateTime));
  }
  EXPECT_EQ(1, scheduled->GetCount(false)) << "the finished item is purged";
  CKVModel unloaded;
  // A model without data answers 1 and must leave the stored time alone: the 5 written here would
  // otherwise be lost to a 0.
  model().SetNearestReminderTime(5);
  EXPECT_EQ(1, unloaded.UpdateNearestReminder());
  EXPECT_EQ(5u, ReminderValue(settings::kNearestDateTime));
}

TEST_F(ModelRunTest, LoadingComputesAMissingReminderTimeAndClearsTheStatus) {
  ASSERT_EQ(0, model().Init());
  CScheduledList* scheduled = nullptr;
  model().GetAccountList()->GetScheduledList(&scheduled);
  // The date does not fit a signed 32-bit number, so the times must stay unsigned throughout. With
  // one day of notice the expected reminder is 3000000000 - 86400 = 2999913600.
  scheduled->Add(Scheduled(3000000000u, 2, 1));
  ASSERT_EQ(0, model().SaveData());
  model().SetReminderStatus(1);
  // A stored 0 counts as missing, so the next load works the time out from the scheduled items.
  // The 1234 stored further down is not 0 and is kept, although the items would give another time.
  model().SetNearestReminderTime(0);
  Restart();
  ASSERT_EQ(0, model().Init());
  EXPECT_EQ(3000000000u - 86400, ReminderValue(settings::kNearestDateTime));
  EXPECT_EQ(0u, ReminderValue(settings::kReminderStatus));

  // A stored time is kept as it is.
  model().SetNearestReminderTime(1234);
  Restart();
  ASSERT_EQ(0, model().Init());
  EXPECT_EQ(1234u, ReminderValue(settings::kNearestDateTime));
}

TEST_F(ModelRunTest, AReminderIsDueWhenPendingAndItsTimeHasCome) {
  // The time is taken once and the cases lie a minute before or an hour after it, so the seconds
  // the test takes cannot change an answer. Due needs status 1 and a nonzero time that has passed;
  // status 2 is not enough.
  const PalmDateTime now = GetToday(kDayBoundaryNone);
  struct Case {
    DWORD status;
    PalmDateTime nearest;
    bool due;
  };
  const Case cases[] = {
      {1, now - 60, true}, {1, now + 3600, false}, {1, 0, false}, {0, now - 60, false}, {2, now - 60, false},
  };
  for (const Case& c : cases) {
    model().SetReminderStatus(c.status);
    model().SetNearestReminderTime(c.nearest);
    EXPECT_EQ(c.due, model().IsReminderDue()) << c.status << " " << c.nearest;
  }
}

TEST_F(ModelRunTest, ReminderValuesAreDWords) {
  model().SetReminderStatus(1);
  model().SnoozeReminder();
  model().SnoozeReminder();
  // The value after both snoozes, not after one. The status set before them must still be 1 at the
  // end.
  EXPECT_EQ(240u, ReminderValue(settings::kSnoozedTime));
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kReminderKey.c_str(), 0, KEY_READ, &key));
  for (const char16_t* name : {settings::kReminderStatus, settings::kSnoozedTime}) {
    DWORD type = 0;
    DWORD size = 0;
    // With a null data buffer the call reports just the type and size, which is what matters here:
    // a REG_DWORD of 4 bytes.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, name, nullptr, &type, nullptr, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(4u, size);
  }
  RegCloseKey(key);
  EXPECT_EQ(1u, ReminderValue(settings::kReminderStatus));
}

}  // namespace

namespace {

TEST_F(ModelRunTest, AccountsWaitingInTheImportFolderAreLoadedWithTheData) {
  ASSERT_EQ(0, model().Init());
  CKVAccount waiting(nullptr);
  // The stored name differs from the file name on purpose. The loaded account is called Brokerage,
  // so the import list names accounts by their file.
  waiting.SetName("x");
  CKVFileAccess::Get().CreateFolder(kImportFolder);
  ASSERT_EQ(0, waiting.Save((kImportFolder + "Brokerage.kvd").c_str()));
  ASSERT_EQ(0, model().CloseData());
  Restart();
  ASSERT_EQ(0, model().Init());
  ASSERT_EQ(1, model().GetImportAccountList()->GetCount(false));
  EXPECT_STREQ("Brokerage", model().GetImportAccountList()->GetAccount(0)->GetName());
}

// The test access, counting the reads of the data folder's save marker.
class MarkerReadCounting : public KVTestFileAccess {
 public:
  ReadStatus ReadWhole(const std::string& path, ReadBytes& bytes) override {
    if (path == kFolder + DataFolderNames::kSaveMarkerFile) ++markerReads;
    return KVTestFileAccess::ReadWhole(path, bytes);
  }
  int markerReads = 0;
};

// A start settles a save cut short once, before the import folder is read.
TEST_F(ModelRunTest, AStartSettlesASaveCutShortOnce) {
  ASSERT_EQ(0, model().Init());
  ASSERT_EQ(0, model().CloseData());
  ASSERT_TRUE(CKVFileAccess::Get().WriteWhole(kFolder + DataFolderNames::kSaveMarkerFile, {'K', 'V'}));
  Restart();
  // Created after Restart so that only the reads of Init count. Loading the data folder sets the
  // damaged marker aside and still yields all five accounts; a second read would mean that the
  // import load tried to settle the save again.
  MarkerReadCounting counting;
  ASSERT_EQ(0, model().Init());
  EXPECT_TRUE(model().GetAccountList()->WasSaveMarkerSetAside());
  EXPECT_EQ(5, model().GetAccountList()->GetCount(false));
  EXPECT_EQ(1, counting.markerReads);
}

}  // namespace
