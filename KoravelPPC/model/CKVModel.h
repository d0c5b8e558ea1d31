// The application's model: the one object through which the program reaches
// its data, its settings and the values one screen leaves for the next.
// Only the user-interface thread uses it. It owns the transaction editor's
// edit copy; it never frees what the screens' other pointer pairs point to:
// whoever sets such a pointer owns the object and clears the pointer before
// freeing it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "finlet/PalmDateTime.h"
#include "model/CKVEditCopy.h"
#include "model/CKVModelHost.h"
#include "model/CKVStorageCheck.h"
#include "platform/types.h"

class CKVAccount;
class CKVAccountList;
class CKVCipher;
class CKVImportAccountList;
class CKVPreferences;
class CKVReportItem;
class CKVReportList;
class CKVReports;
class COnlineSetupSession;
class CScheduledItem;
class CTransaction;
struct BudgetDefinition;
struct ReportDefinition;

class CKVModel {
 public:
  // The program's model, made on first use and never freed.
  static CKVModel& GetInstance();

  // Makes `model` the one GetInstance returns (tests; null restores the
  // program's own); returns the one installed before.
  static CKVModel* Install(CKVModel* model);

  // Password states.
  static constexpr int kNoPassword = 9;
  static constexpr int kPasswordSet = 10;
  // Reminder types of a scheduled item.
  static constexpr std::uint8_t kRemind = 2;

  // A separate model (tests); the program uses GetInstance.
  CKVModel();
  ~CKVModel();
  CKVModel(const CKVModel&) = delete;
  CKVModel& operator=(const CKVModel&) = delete;

  // The user interface the model reports through; a silent one until the
  // shell installs its own. The model does not own the host.
  void SetHost(CKVModelHost* host) { host_ = host; }
  CKVModelHost& GetHost() const;

  // OpenSettings when the settings store, or the password verifier in it,
  // cannot be read.
  static constexpr int kSettingsUnreadable = 6;
  // Creates the settings object when missing and sets up the profile and
  // the last active account's key. 0, the set-up's failure, or
  // kSettingsUnreadable (no settings object is made: the data stay shut).
  int OpenSettings();
  // Loads the data once; 0 at once when already initialised. With
  // `firstSaveInBackground` the default accounts of a new data folder are
  // committed while the caller goes on, until FinishFirstSave.
  int Init(bool firstSaveInBackground = false);
  // Waits for the commit Init left running; false when it failed.
  bool FinishFirstSave();
  // True when that commit still runs: `told` is called on its thread once
  // it has ended, with whether it was saved. False when it has ended.
  static bool TellWhenFirstSaveEnds(std::function<void(bool saved)> told);
  // Loads the import folder, the data folder and the reminder values; the
  // result of opening the data folder (1 before the start-up).
  int LoadData(bool firstSaveInBackground = false);
  // Frees everything loaded and loads it again (after a desktop sync).
  int Reinit();
  // Saves every account and list file unless a reload is pending; 0 when
  // there was nothing to save.
  int SaveData();
  // Saves as SaveData does, then frees the data set; the save's result.
  int CloseData();
  // Saves as SaveData does before the program ends (Exit); once it
  // succeeded, CloseData frees the data set without saving it again.
  int SaveBeforeClose();
  // An index without an account is ignored. 0.
  int SetCurrentAccountIndex(int index);
  CKVAccount* GetCurrentAccount() const;

  // kNoPassword or kPasswordSet. A damaged verifier, or settings that
  // cannot be read, count as a password that nothing matches.
  int GetPasswordState() const;
  // 0 when the password matches the stored verifier (the cipher is then
  // keyed with it), else 1.
  int VerifyPassword(const char* password);
  // Answers of ChangePassword.
  static constexpr int kPasswordChanged = 0;
  static constexpr int kOldPasswordWrong = 1;
  static constexpr int kPasswordChangeRefused = 2;  // a reload pending, or accounts not loaded
  static constexpr int kPasswordWriteFailed = 3;
  // Sets (or, with an empty text, removes) the password after checking the
  // old one when one is set. The data set is saved whole, lists included,
  // under the new key together with the new verifier. When it fails the
  // old password and files stay.
  int ChangePassword(const char* newPassword, const char* oldPassword);

  // Reminder values; failures to write them are ignored.
  void SetNearestReminderTime(PalmDateTime time);
  void SetReminderStatus(DWORD status);
  void SnoozeReminder();
  // A reminder is pending ("Reminder Status" 1) and its time has come, as
  // the reminder program judges it.
  bool IsReminderDue() const;
  // Writes the due time of the nearest reminder of the scheduled items
  // (0 for none). 1 without a data set (nothing is written).
  int UpdateNearestReminder();

  // Why the last failed open of the settings, load or save of the data
  // could not write (kUnknown when no cause is known).
  CKVStorageCheck::Problem GetStorageProblem() const { return storageProblem_; }

  CKVAccountList* GetAccountList() const { return dataSet_; }
  CKVImportAccountList* GetImportAccountList() const { return importList_; }
  CKVReportList* GetReportList() const { return reportList_; }
  CKVCipher* GetCipher() const { return cipher_.get(); }
  CKVPreferences* GetSettings() const { return settings_.get(); }

  void SetStarted() { started_ = 1; }
  bool IsStarted() const { return started_ != 0; }
  void SetReloadPending(std::uint8_t pending) { reloadPending_ = pending; }
  bool IsReloadPending() const { return reloadPending_ != 0; }
  void SetReloading(std::uint8_t reloading) { reloading_ = reloading; }
  bool IsReloading() const { return reloading_ != 0; }
  bool IsInitialized() const { return initialized_ != 0; }

  // The transaction editor's open edit, shared with the views it opens;
  // freeing or reloading the data ends it.
  CKVEditCopy& GetEdit() { return edit_; }
  const CKVEditCopy& GetEdit() const { return edit_; }
  // The copy being edited: a transaction, or a scheduled item (null when
  // the edit is of the other kind or none is open).
  CTransaction* GetEditTransaction() const { return edit_.GetTransaction(); }
  CScheduledItem* GetEditScheduledItem() const { return edit_.GetScheduledItem(); }
  // The account the edited item will be stored in.
  CKVAccount* GetEditorAccount() const { return edit_.GetAccount(); }
  // The model owns the detail row: a new one frees the one it replaces,
  // and freeing or reloading the data frees it.
  void SetCurrentReport(std::unique_ptr<CKVReportItem> report);
  CKVReportItem* GetCurrentReport() const { return currentReport_; }
  // Replaces the detail row with a copy of the report's row at `index`, or
  // with none when there is no row there. 0 when a row was stored.
  int SetDetailRow(const CKVReports& rows, int index);
  void SetEditAccount(CKVAccount* account) { editAccount_ = account; }
  CKVAccount* GetEditAccount() const { return editAccount_; }
  // The online setup of `account`: the one under way when it was begun for
  // this account, else a new one (an earlier one of another account is
  // dropped). Null for no account.
  COnlineSetupSession* BeginOnlineSetup(const CKVAccount* account, bool switchedOn);
  // The setup under way for `account`; null when there is none for it.
  COnlineSetupSession* GetOnlineSetup(const CKVAccount* account) const;
  // Drops the setup (Done, Cancel, or its account going away); with an
  // account only the setup of that account.
  void EndOnlineSetup();
  void EndOnlineSetupOf(const CKVAccount* account);
  void SetChosenIcon(std::int32_t icon) { chosenIcon_ = icon; }
  std::int32_t GetChosenIcon() const { return chosenIcon_; }
  void SetReportDefinition(ReportDefinition* definition) { reportDefinition_ = definition; }
  ReportDefinition* GetReportDefinition() const { return reportDefinition_; }
  // A zeroed definition the model keeps for the rest of its life, made the
  // held one; null when out of memory.
  ReportDefinition* MakeReportDefinition();
  void SetBudgetDefinition(BudgetDefinition* definition) { budgetDefinition_ = definition; }
  BudgetDefinition* GetBudgetDefinition() const { return budgetDefinition_; }
  // A zeroed budget definition held by the model from now on; null when out of memory.
  BudgetDefinition* MakeBudgetDefinition();

 private:
  // The settings object, or one over the program-wide profile while the
  // settings are not open.
  const CKVPreferences& Profile() const;
  // Frees the data set, the import list, the report list and the detail
  // row, and forgets every pointer into them.
  void FreeLoadedData();
  void ForgetDataPointers();
  int CommitPassword(std::unique_ptr<CKVCipher> next, const std::uint8_t* verifier);
  // Makes `next` the cipher of the model and of the account lists it holds.
  void ReplaceCipher(std::unique_ptr<CKVCipher> next);
  // Settles an interrupted change of password by the stored verifier;
  // false when its marker is left.
  bool RecoverPasswordChange(const std::string& folder) const;

  std::uint32_t started_ = 0;
  CKVAccountList* dataSet_ = nullptr;
  CKVReportList* reportList_ = nullptr;
  std::unique_ptr<CKVPreferences> settings_;
  CKVAccount* editAccount_ = nullptr;
  std::unique_ptr<COnlineSetupSession> onlineSetup_;
  std::int32_t chosenIcon_ = -1;
  CKVEditCopy edit_;
  std::uint8_t initialized_ = 0;
  CKVImportAccountList* importList_ = nullptr;
  CKVReportItem* currentReport_ = nullptr;
  std::unique_ptr<CKVCipher> cipher_;
  ReportDefinition* reportDefinition_ = nullptr;
  std::unique_ptr<ReportDefinition> ownReportDefinition_;
  BudgetDefinition* budgetDefinition_ = nullptr;
  std::unique_ptr<BudgetDefinition> ownBudgetDefinition_;
  std::uint8_t reloadPending_ = 0;
  std::uint8_t reloading_ = 0;
  CKVModelHost* host_ = nullptr;
  // A password change left files or its marker for the next save to settle.
  bool passwordFilesLeft_ = false;
  // SaveBeforeClose saved the data set that CloseData frees.
  bool savedBeforeClose_ = false;
  CKVStorageCheck::Problem storageProblem_ = CKVStorageCheck::Problem::kUnknown;
  // Keeps the cause of a failure: the one the failing file call carried,
  // else the one looked for in the folder; `result` is returned.
  int NoteFailure(int result, const std::string& folder, const CKVFileStatus& carried = CKVFileStatus());
};
