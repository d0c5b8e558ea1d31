// The register of one account of the screens' benchmarks: its rows made up
// with every column shown, and its view opened.
#pragma once

#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "platform/headless_driver.h"
#include "screens/KVSettingsRecords.h"
#include "screens/accounts/CStatementsReportView.h"

namespace bench {

// One account of `rows` transactions with every column shown, on a screen
// of `screen` ("WxH@DPI").
class RegisterData {
 public:
  static constexpr int kAccount = 1;

  explicit RegisterData(int rows, const char* screen = "240x320@96") : program_(screen) {
    static const TransactionPattern kPattern{{"Grocer", "Employer", "Landlord", "Cafe", "Fuel station", "Bank"}, 4};
    CKVAccount& account = BenchProgram::OpenAccount(kAccount);
    filled_ = kPattern.Fill(account, rows);
    CKVPreferences* settings = KVSettingsRecords::Current();
    settings->OpenAccountKey(account.GetName());
    for (auto show : {&CKVPreferences::SetClearColumn, &CKVPreferences::SetIconColumn,
                      &CKVPreferences::SetDateColumn, &CKVPreferences::SetAccTypeColumn,
                      &CKVPreferences::SetPayeeColumn, &CKVPreferences::SetCategoryColumn,
                      &CKVPreferences::SetClassColumn, &CKVPreferences::SetMemoColumn,
                      &CKVPreferences::SetAmountColumn, &CKVPreferences::SetBalanceColumn})
      (settings->*show)(true);
    settings->SetTransactionFilter(0);
  }
  ~RegisterData() { CStatementsReportView::DeleteInstance(); }
  RegisterData(const RegisterData&) = delete;
  RegisterData& operator=(const RegisterData&) = delete;

  bool Filled() const { return filled_; }
  CKVAccount& Account() { return *CKVModel::GetInstance().GetCurrentAccount(); }

  // The view made and shown; null when it could not be made.
  CStatementsReportView* Open() {
    CStatementsReportView::DeleteInstance();
    CStatementsReportView* view = CStatementsReportView::GetInstance();
    if (view->Create(nullptr, kAccount) == nullptr) return nullptr;
    platform::headless::PumpUntilIdle();
    return view;
  }

  // The filled account's view, shown; null (the benchmark marked failed)
  // when either failed.
  CStatementsReportView* OpenFor(benchmark::State& state) {
    if (!SetUpOk(state, filled_, "the account refused a transaction")) return nullptr;
    CStatementsReportView* view = Open();
    SetUpOk(state, view != nullptr, "the register view was not made");
    return view;
  }

 private:
  BenchProgram program_;
  bool filled_ = false;
};

}  // namespace bench
