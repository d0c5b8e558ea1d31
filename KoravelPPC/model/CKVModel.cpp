/*
 * Ties the settings, the cipher, the account data and the reminder values together behind one
 * object that the screens share. OpenSettings and SetStarted must both have run before Init can
 * load, because LoadData refuses without settings or the started flag. The model owns one cipher
 * and lends it as a raw pointer to the account list and the import list, so each change of cipher
 * has to reach both. Saving, closing and reloading pass through SaveData and FreeLoadedData, which
 * keep the on-disk files and the pointers handed to screens consistent. Failures are routed
 * through NoteFailure, which remembers a cause for the user interface.
 */
#include "model/CKVModel.h"

#include <cstring>
#include <new>
#include <string>

#include "model/CKVAccountList.h"
#include "model/CKVArchive.h"
#include "model/CKVBackgroundCommit.h"
#include "model/CKVCipher.h"
#include "model/CKVImportAccountList.h"
#include "model/CKVPasswordChange.h"
#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "model/CKVReportItem.h"
#include "model/CKVReportList.h"
#include "model/COnlineSetupSession.h"
#include "model/DateUtils.h"
#include "model/BudgetDefinition.h"
#include "model/ReportDefinition.h"
#include "platform/kernel.h"

namespace {

constexpr std::size_t kMaxFolderChars = 260;
constexpr DWORD kSnoozeSeconds = 120;
constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr UINT kPlainOk = 0;

// Not owned here: null means GetInstance falls back to the program's own model.
CKVModel* g_installed = nullptr;

// Used until the shell installs its host: shows nothing.
class SilentHost : public CKVModelHost {
 public:
  int ShowMessage(UINT, UINT, UINT) override { return kIdOk; }
  void SetBusy(bool) override {}
  COLORREF GetSystemColor(int) override { return RGB(255, 255, 255); }

 private:
  static constexpr int kIdOk = 1;
};

std::u16string ReminderKeyPath() {
  return std::u16string(settings::kRootKeyPath) + u"\\" + settings::kReminderKeyName;
}

// Opens or creates the reminder key and writes one value.
void WriteReminderValue(const char16_t* name, DWORD value) {
  platform::RegistryBatch batch;  // a new key and its value in one commit
  CKVRegistry key(HKEY_CURRENT_USER, ReminderKeyPath());
  if (key.Create()) key.SetDWord(name, value);
}

// A folder setting as a narrow path ending with a backslash; false when it
// is too long or has characters the narrow code page cannot hold.
bool NarrowFolder(const std::u16string& wide, std::string& narrow) {
  // The text is converted back and compared, because a character the code page lacks would come
  // back changed and name another folder. An empty path is refused too, which also keeps back()
  // below valid. The length is checked before the backslash is added, so a path of 260 characters
  // passes and may end up as 261.
  narrow = platform::Utf16ToAnsi1252(wide);
  if (narrow.empty() || narrow.size() > kMaxFolderChars ||
      platform::Ansi1252ToUtf16(narrow) != wide)
    return false;
  if (narrow.back() != '\\') narrow += '\\';
  return true;
}

// A verifier of another size than the cipher's may guard the data but can
// match no password: what it protects is not known.
bool HasReadablePasswordCrib(const CKVPreferences& settings) {
  // The state for no password counts as readable here; only the damaged and unreadable states make
  // OpenSettings give up.
  const CKVPreferences::PasswordCribState state = settings.GetPasswordCribState();
  return state != CKVPreferences::PasswordCribState::kDamaged &&
         state != CKVPreferences::PasswordCribState::kUnreadable;
}

}  // namespace

CKVModel& CKVModel::GetInstance() {
  // Checked first, so the program's own model is not built while another one is installed.
  if (g_installed != nullptr) return *g_installed;
  static CKVModel* model = new CKVModel();  // never freed
  return *model;
}

CKVModel* CKVModel::Install(CKVModel* model) {
  CKVModel* previous = g_installed;
  g_installed = model;
  return previous;
}

CKVModel::CKVModel() : cipher_(std::make_unique<CKVCipher>()) {}

CKVModel::~CKVModel() { FreeLoadedData(); }

void CKVModel::SetCurrentReport(std::unique_ptr<CKVReportItem> report) {
  delete currentReport_;
  currentReport_ = report.release();
}

// The old row is freed before the lookup, so a bad index leaves no detail row rather than a stale
// one. The model keeps a clone, independent of the life of the report's rows.
int CKVModel::SetDetailRow(const CKVReports& rows, int index) {
  delete currentReport_;
  currentReport_ = nullptr;
  const CKVReportItem* row = rows.GetRow(index);
  if (row == nullptr) return 1;
  currentReport_ = row->Clone();
  return currentReport_ != nullptr ? 0 : 1;
}

ReportDefinition* CKVModel::MakeReportDefinition() {
  // The braces zero the new definition. Resetting frees the one an earlier call made, so pointers
  // to that one must not be kept. When memory runs out, both the owner and the held pointer become
  // null.
  ownReportDefinition_.reset(new (std::nothrow) ReportDefinition{});
  reportDefinition_ = ownReportDefinition_.get();
  return reportDefinition_;
}

CKVModelHost& CKVModel::GetHost() const {
  static SilentHost silent;
  return host_ != nullptr ? *host_ : silent;
}

const CKVPreferences& CKVModel::Profile() const {
  static const CKVPreferences programProfile;
  return settings_ ? *settings_ : programProfile;
}

// ------------------------------------------------------------ settings, data

int CKVModel::OpenSettings() {
  try {
    // The settings store lives in the device's root folder.
    if (const LONG error = CKVPreferences::StoreError(); error != ERROR_SUCCESS)
      return NoteFailure(kSettingsUnreadable, "\\", CKVFileStatus(static_cast<DWORD>(error), "\\registry.db"));
    // An object from an earlier call is reused, so pointers got from GetSettings stay valid across
    // a repeated successful call.
    if (!settings_) settings_ = std::make_unique<CKVPreferences>();
    const COLORREF rowColor = GetHost().GetSystemColor(CKVModelHost::kColorAppWorkspace);
    if (int result = settings_->SetupProfile(nullptr, rowColor); result != 0) return NoteFailure(result, "\\");
    if (!HasReadablePasswordCrib(*settings_)) {
      // Without a settings object LoadData returns 1, which keeps the data shut until a later
      // OpenSettings succeeds.
      settings_.reset();
      return kSettingsUnreadable;
    }
    settings_->OpenAccountKey(settings_->GetLastActiveAccount());
    return 0;
  } catch (const std::bad_alloc&) {
    return 5;
  }
}

int CKVModel::Init(bool firstSaveInBackground) {
  // The flag is set only after a successful load, so a failed Init can be called again and starts
  // from the beginning.
  if (initialized_ != 0) return 0;
  const int result = LoadData(firstSaveInBackground);
  if (result == 0) initialized_ = 1;
  return result;
}

bool CKVModel::FinishFirstSave() {
  const CKVFileStatus committed = CKVBackgroundCommit::Finish();
  if (committed) return true;
  if (dataSet_ != nullptr) NoteFailure(1, dataSet_->GetDataFolder(), committed);
  return false;
}

bool CKVModel::TellWhenFirstSaveEnds(std::function<void(bool)> told) {
  return CKVBackgroundCommit::WhenEnded(std::move(told));
}

// Success clears the remembered cause. A status carried from a file call wins over examining the
// folder, since it names what really failed. The result passes through unchanged so callers can
// return it directly.
int CKVModel::NoteFailure(int result, const std::string& folder, const CKVFileStatus& carried) {
  if (result == 0)
    storageProblem_ = CKVStorageCheck::Problem::kUnknown;
  else if (!carried.IsOk())
    storageProblem_ = CKVStorageCheck::ProblemOf(carried);
  else  // no file call named a cause
    storageProblem_ = CKVStorageCheck::Diagnose(folder);
  return result;
}

int CKVModel::LoadData(bool firstSaveInBackground) {
  // Nothing is touched before these checks pass: data loaded earlier stays in place when the
  // start-up, the settings or a folder path is missing or unusable.
  if (started_ == 0 || !settings_) return 1;
  std::string dataFolder;
  std::string importFolder;
  if (!NarrowFolder(settings_->GetUserPath(), dataFolder) ||
      !NarrowFolder(settings_->GetImportPath(), importFolder))
    return 1;

  FreeLoadedData();  // what an earlier load that failed left
  dataSet_ = new CKVAccountList();
  dataSet_->SetCipher(cipher_.get());
  dataSet_->CommitDefaultsInBackground(firstSaveInBackground);
  // Must precede RecoverPasswordChange, which reads the import folder back from this object.
  dataSet_->GetSaveRemovals().SetImportFolder(importFolder);
  // An interrupted password change is settled before any file is read, so that the files match the
  // stored verifier and the cipher's key.
  RecoverPasswordChange(dataFolder);
  // A save cut short may have imported an account whose file it removes.
  const bool settled = dataSet_->SettleFolder(dataFolder.c_str());
  // Before the data folder is read: that may leave a commit running.
  importList_ = new CKVImportAccountList();
  importList_->SetCipher(cipher_.get());
  importList_->LoadImportFolder(importFolder.c_str());

  // When settling failed the folder is not read and the result is 1, yet the lists still exist;
  // Reinit frees them on failure, and a repeated LoadData does so at its start.
  const int result = settled ? dataSet_->ReadFolder() : 1;
  reportList_ = new CKVReportList(dataSet_);
  CKVArchive::ReleaseSpareImage();

  {
    platform::RegistryBatch batch;  // the reminder's values in one commit
    // A stored time is kept as it is; only a missing or zero one is worked out again from the
    // scheduled items.
    if (CKVRegistry::ReadDWord(HKEY_CURRENT_USER, ReminderKeyPath(), settings::kNearestDateTime, 0) == 0)
      UpdateNearestReminder();
    // With status 0 IsReminderDue answers false, whatever time is stored.
    SetReminderStatus(0);
  }
  return NoteFailure(result, dataFolder, dataSet_->GetFileFailure());
}

int CKVModel::Reinit() {
  try {
    const bool loaded = dataSet_ != nullptr;
    FreeLoadedData();
    if (!loaded) return 0;
    // Init returns 0 at once while this flag is set, so without clearing it the reload would
    // report success with nothing loaded.
    initialized_ = 0;
    const int result = Init();
    if (result != 0) {
      // Nothing half-loaded stays behind for the screens.
      FreeLoadedData();
      GetHost().ShowText(u"KVModelInit fail", u"", kPlainOk);
      return result;
    }
    return 0;
  } catch (...) {
    GetHost().ShowText(u"KVModelReinit Exception", u"", kPlainOk);
    throw;
  }
}

int CKVModel::SaveData() {
  // While a reload is pending the files on disk are newer than memory, so saving would overwrite
  // them. Skipping counts as success.
  if (dataSet_ == nullptr || reloadPending_ != 0) return 0;
  // What a change of password left is settled first, as a start would.
  if (passwordFilesLeft_) passwordFilesLeft_ = !RecoverPasswordChange(dataSet_->GetDataFolder());
  const int saved = dataSet_->SaveAll();
  return NoteFailure(saved, dataSet_->GetDataFolder(), dataSet_->GetFileFailure());
}

// Needs a data set whose import folder is already set. The stored verifier is what tells the
// recovery which side of the change to keep.
bool CKVModel::RecoverPasswordChange(const std::string& folder) const {
  std::uint8_t crib[CKVCipher::kVerifierSize] = {};
  Profile().GetPasswordCrib(crib);
  return CKVPasswordChange::Recover(folder, dataSet_->GetSaveRemovals().GetImportFolder(), crib);
}

int CKVModel::CloseData() {
  if (dataSet_ == nullptr) return 0;
  // The data set is freed even when this save fails; the caller learns of it only from the result.
  const int result = savedBeforeClose_ ? 0 : SaveData();
  FreeLoadedData();
  // Nothing is loaded any more: a later Init loads again.
  initialized_ = 0;
  return result;
}

int CKVModel::SaveBeforeClose() {
  const int result = SaveData();
  // Without a data set the mark stays off, so it cannot make CloseData skip saving data loaded
  // later. Changes made after this point are not written by CloseData unless SaveData is called.
  savedBeforeClose_ = result == 0 && dataSet_ != nullptr;
  return result;
}

void CKVModel::ForgetDataPointers() {
  // The detail row is the model's own copy; its members are transactions
  // of the data set.
  delete currentReport_;
  currentReport_ = nullptr;
  edit_.End();
  editAccount_ = nullptr;
  EndOnlineSetup();
  chosenIcon_ = -1;
}

COnlineSetupSession* CKVModel::BeginOnlineSetup(const CKVAccount* account, bool switchedOn) {
  if (account == nullptr) return nullptr;
  // A setup already under way for the same account is kept and `switchedOn` is then ignored. One
  // for another account is destroyed, so pointers to it end here.
  if (!GetOnlineSetup(account)) onlineSetup_ = std::make_unique<COnlineSetupSession>(*account, switchedOn);
  return onlineSetup_.get();
}

COnlineSetupSession* CKVModel::GetOnlineSetup(const CKVAccount* account) const {
  return onlineSetup_ && onlineSetup_->IsFor(account) ? onlineSetup_.get() : nullptr;
}

void CKVModel::EndOnlineSetup() { onlineSetup_.reset(); }

void CKVModel::EndOnlineSetupOf(const CKVAccount* account) {
  if (GetOnlineSetup(account)) EndOnlineSetup();
}

// Order matters: pointers into the data go first, then the report list, which was built on the
// data set, and the data set last. Each pointer is nulled, so calling this twice does no harm.
void CKVModel::FreeLoadedData() {
  ForgetDataPointers();
  delete reportList_;
  reportList_ = nullptr;
  delete importList_;
  importList_ = nullptr;
  delete dataSet_;
  dataSet_ = nullptr;
  savedBeforeClose_ = false;
}

int CKVModel::SetCurrentAccountIndex(int index) {
  if (dataSet_ != nullptr) dataSet_->SetCurrentAccountIndex(index);
  return 0;
}

CKVAccount* CKVModel::GetCurrentAccount() const {
  if (dataSet_ == nullptr) return nullptr;
  return dataSet_->GetAccount(dataSet_->GetCurrentAccountIndex());
}

// ------------------------------------------------------------------ password

int CKVModel::GetPasswordState() const {
  // Damaged and unreadable verifiers fall on the password side, so a broken store never looks like
  // an unprotected one.
  return Profile().GetPasswordCribState() == CKVPreferences::PasswordCribState::kNone
             ? kNoPassword
             : kPasswordSet;
}

int CKVModel::VerifyPassword(const char* password) {
  if (password == nullptr) return 1;
  try {
    const CKVPreferences& profile = Profile();
    std::uint8_t crib[CKVCipher::kVerifierSize];
    if (profile.GetPasswordCribState() != CKVPreferences::PasswordCribState::kSet ||
        !profile.GetPasswordCrib(crib) || !cipher_->Verify(crib, password))
      return 1;
    // Reached only after a match, so a wrong password does not rekey the cipher that the lists
    // share.
    cipher_->SetKey(password, std::strlen(password));
    return 0;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

int CKVModel::ChangePassword(const char* newPassword, const char* oldPassword) {
  // The files on disk are newer than the data in memory until the reload.
  if (reloadPending_ != 0) return kPasswordChangeRefused;
  try {
    if (GetPasswordState() == kPasswordSet) {
      std::uint8_t crib[CKVCipher::kVerifierSize];
      if (oldPassword == nullptr || !Profile().GetPasswordCrib(crib) ||
          !cipher_->Verify(crib, oldPassword))
        return kOldPasswordWrong;
    }
    // The new key is built in a separate cipher, leaving the current one usable if any later step
    // fails.
    auto next = std::make_unique<CKVCipher>();
    std::uint8_t verifier[CKVCipher::kVerifierSize] = {};
    if (newPassword != nullptr && newPassword[0] != '\0') {
      next->SetKey(newPassword, std::strlen(newPassword));
      // Made after SetKey so that it belongs to the new key. For a null or empty password both
      // calls are skipped and the verifier stays zeroed.
      next->MakeVerifier(verifier, nullptr);
    }
    return CommitPassword(std::move(next), verifier);
  } catch (const std::bad_alloc&) {
    return kPasswordWriteFailed;
  }
}

// Storing the verifier is the turning point. Before it, a failure abandons the staged files and
// keeps the old cipher; after it, the new password holds, and leftovers are only noted for the
// next save to settle.
int CKVModel::CommitPassword(std::unique_ptr<CKVCipher> next, const std::uint8_t* verifier) {
  CKVPreferences* settings = settings_.get();
  CKVPreferences programProfile;
  if (settings == nullptr) settings = &programProfile;
  if (dataSet_ == nullptr) {
    if (!settings->SetPasswordCrib(verifier)) return NoteFailure(kPasswordWriteFailed, "\\");
    ReplaceCipher(std::move(next));
    return kPasswordChanged;
  }
  // Accounts that failed to load cannot be written under the new key.
  if (dataSet_->HasOpenFailed()) return kPasswordChangeRefused;
  CKVPasswordChange change(*dataSet_);
  dataSet_->SetCipher(next.get());  // the account files are written under the new key
  const int staged = change.Stage();
  // The old cipher goes back at once, because `next` dies with this call on failure and the data
  // set holds only a raw pointer.
  dataSet_->SetCipher(cipher_.get());
  // The checks run left to right and stop at the first failure, so the verifier is stored only
  // once the files are staged and prepared.
  if (staged != 0 || change.Prepare(verifier) != 0 || !settings->SetPasswordCrib(verifier)) {
    if (!change.Abandon()) passwordFilesLeft_ = true;
    return NoteFailure(kPasswordWriteFailed, dataSet_->GetDataFolder(), dataSet_->GetFileFailure());
  }
  ReplaceCipher(std::move(next));
  // A failure here still reports success: the new verifier is already stored, so going back is no
  // longer possible.
  if (change.Complete() != 0) passwordFilesLeft_ = true;
  return kPasswordChanged;
}

void CKVModel::ReplaceCipher(std::unique_ptr<CKVCipher> next) {
  // This destroys the old cipher, so both lists must be given the new one before anything uses
  // them.
  cipher_ = std::move(next);
  if (dataSet_ != nullptr) dataSet_->SetCipher(cipher_.get());
  if (importList_ != nullptr) importList_->SetCipher(cipher_.get());
}

// ----------------------------------------------------------------- reminders

void CKVModel::SetNearestReminderTime(PalmDateTime time) {
  WriteReminderValue(settings::kNearestDateTime, time);
}

void CKVModel::SetReminderStatus(DWORD status) {
  WriteReminderValue(settings::kReminderStatus, status);
}

void CKVModel::SnoozeReminder() {
  // Asked before Create, which would make the key exist.
  const bool existed = CKVRegistry::KeyExists(HKEY_CURRENT_USER, ReminderKeyPath());
  CKVRegistry key(HKEY_CURRENT_USER, ReminderKeyPath());
  if (!key.Create()) return;
  if (!existed) key.SetDWord(settings::kSnoozedTime, 0);
  DWORD snoozed = 0;
  if (!key.QueryDWord(settings::kSnoozedTime, snoozed)) snoozed = 0;
  // Snoozes add up: from 0 the first call stores 120, the second 240.
  key.SetDWord(settings::kSnoozedTime, snoozed + kSnoozeSeconds);
}

bool CKVModel::IsReminderDue() const {
  const DWORD status = CKVRegistry::ReadDWord(HKEY_CURRENT_USER, ReminderKeyPath(), settings::kReminderStatus, 0);
  const DWORD due = CKVRegistry::ReadDWord(HKEY_CURRENT_USER, ReminderKeyPath(), settings::kNearestDateTime, 0);
  // A time of 0 means no reminder, so it is ruled out before the comparison, which it would
  // otherwise pass.
  return status == 1 && due != 0 && due <= GetToday(kDayBoundaryNone);
}

int CKVModel::UpdateNearestReminder() {
  CScheduledList* scheduled = nullptr;
  if (dataSet_ == nullptr || dataSet_->GetScheduledList(&scheduled) != 0 || scheduled == nullptr)
    return 1;
  scheduled->PurgeFinished(false);
  PalmDateTime nearest = 0;
  for (int i = 0; const CScheduledItem* item = scheduled->GetScheduledAt(i); ++i) {
    if (item->GetReminderType() != kRemind || item->GetNextDate() == CScheduledItem::kFinished)
      continue;
    // Moves the date back by whole days: a next date of 1000000 with 3 reminder days gives 1000000
    // - 259200 = 740800. A result of 0 is passed over below, since 0 stands for none.
    const PalmDateTime due = item->GetNextDate() - item->GetReminderDays() * kSecondsPerDay;
    if (due != 0 && (nearest == 0 || due < nearest)) nearest = due;
  }
  // Written even when nothing was found: the 0 replaces an outdated time, and makes the next
  // LoadData search again.
  SetNearestReminderTime(nearest);
  return 0;
}

BudgetDefinition* CKVModel::MakeBudgetDefinition() {
  // Works as MakeReportDefinition does: the previous own definition is freed, and running out of
  // memory leaves null.
  ownBudgetDefinition_.reset(new (std::nothrow) BudgetDefinition{});
  budgetDefinition_ = ownBudgetDefinition_.get();
  return budgetDefinition_;
}
