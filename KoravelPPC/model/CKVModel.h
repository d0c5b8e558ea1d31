// The application's model: the one object through which the program reaches
// its data, its settings and the values one screen leaves for the next.
// Only the user-interface thread uses it. It never frees what the screens'
// pointer pairs point to: whoever sets such a pointer owns the object and
// clears the pointer before freeing it.
#pragma once

#include <cstdint>
#include <memory>

#include "model/CKVModelHost.h"
#include "platform/types.h"

class CKVAccount;
class CKVAccountList;
class CKVCipher;
class CKVPreferences;
class CKVReportItem;
class CKVReportList;
class CScheduledItem;
class CTransaction;
struct BudgetDefinition;
struct ReportDefinition;

class CKVModel {
 public:
  // The program's model, made on first use and never freed.
  static CKVModel& GetInstance();

  // A separate model (tests); the program uses GetInstance.
  CKVModel();
  ~CKVModel();
  CKVModel(const CKVModel&) = delete;
  CKVModel& operator=(const CKVModel&) = delete;

  void SetInstanceHandle(HINSTANCE instance) { instance_ = instance; }
  HINSTANCE GetInstanceHandle() const { return instance_; }

  // The user interface the model reports through; a silent one until the
  // shell installs its own. The model does not own the host.
  void SetHost(CKVModelHost* host) { host_ = host; }
  CKVModelHost& GetHost() const;

  CKVAccountList* GetAccountList() const { return dataSet_; }
  CKVAccountList* GetImportAccountList() const { return importList_; }
  CKVReportList* GetReportList() const { return reportList_; }
  CKVCipher* GetCipher() const { return cipher_.get(); }
  CKVPreferences* GetSettings() const { return settings_.get(); }
  CKVPreferences* GetPreferences() const { return settings_.get(); }

  void SetStarted() { started_ = 1; }
  bool IsStarted() const { return started_ != 0; }
  void SetReloadPending(std::uint8_t pending) { reloadPending_ = pending; }
  bool IsReloadPending() const { return reloadPending_ != 0; }
  void SetReloading(std::uint8_t reloading) { reloading_ = reloading; }
  bool IsReloading() const { return reloading_ != 0; }
  bool IsInitialized() const { return initialized_ != 0; }

  void SetEditTransaction(CTransaction* transaction) { editTransaction_ = transaction; }
  CTransaction* GetEditTransaction() const { return editTransaction_; }
  void SetEditScheduledItem(CScheduledItem* item) { editScheduledItem_ = item; }
  CScheduledItem* GetEditScheduledItem() const { return editScheduledItem_; }
  void SetCurrentReport(CKVReportItem* report) { currentReport_ = report; }
  CKVReportItem* GetCurrentReport() const { return currentReport_; }
  void SetEditAccount(CKVAccount* account) { editAccount_ = account; }
  CKVAccount* GetEditAccount() const { return editAccount_; }
  void SetChosenIcon(std::int32_t icon) { chosenIcon_ = icon; }
  std::int32_t GetChosenIcon() const { return chosenIcon_; }
  void SetReportDefinition(ReportDefinition* definition) { reportDefinition_ = definition; }
  ReportDefinition* GetReportDefinition() const { return reportDefinition_; }
  void SetBudgetDefinition(BudgetDefinition* definition) { budgetDefinition_ = definition; }
  BudgetDefinition* GetBudgetDefinition() const { return budgetDefinition_; }

 private:
  std::uint32_t started_ = 0;
  CKVAccountList* dataSet_ = nullptr;
  CKVReportList* reportList_ = nullptr;
  std::unique_ptr<CKVPreferences> settings_;
  CKVAccount* editAccount_ = nullptr;
  std::int32_t chosenIcon_ = -1;
  HINSTANCE instance_ = nullptr;
  CTransaction* editTransaction_ = nullptr;
  CScheduledItem* editScheduledItem_ = nullptr;
  std::uint8_t initialized_ = 0;
  CKVAccountList* importList_ = nullptr;
  CKVReportItem* currentReport_ = nullptr;
  std::unique_ptr<CKVCipher> cipher_;
  ReportDefinition* reportDefinition_ = nullptr;
  BudgetDefinition* budgetDefinition_ = nullptr;
  std::uint8_t reloadPending_ = 0;
  std::uint8_t reloading_ = 0;
  CKVModelHost* host_ = nullptr;
};
