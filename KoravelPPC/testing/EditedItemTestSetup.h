// The transaction editor as the tests of its sub-views need it: a copy of
// a transaction or of a scheduled item open in the model with the account
// it goes into, and the editor
// (a stand-in) reached as the user reaches it, so that the sub-view opens
// on the editor's own events and Back returns to it. Used only by tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/CScheduledItem.h"
#include "model/CTransaction.h"
#include "testing/KVViewTestHost.h"

namespace kv_test {

class EditedItemTestSetup {
 public:
  // The views the setup passes through, as stand-ins.
  static std::vector<ViewId> StandIns() {
    return {kAccountsSummaryView, kRegisterView, kNewTransactionView, kScheduledTransactionsView,
            kNewScheduledTransactionView};
  }

  explicit EditedItemTestSetup(KVViewTestHost& host) : host_(host) {}
  ~EditedItemTestSetup() { EndEdit(); }
  EditedItemTestSetup(const EditedItemTestSetup&) = delete;
  EditedItemTestSetup& operator=(const EditedItemTestSetup&) = delete;

  // New Transaction in the account's register, editing `copy` for it.
  CTransaction* OpenOnTransaction(std::unique_ptr<CTransaction> copy, const std::string& account) {
    CKVModel& model = CKVModel::GetInstance();
    model.SetCurrentAccountIndex(KVViewTestHost::IndexOf(account));
    CTransaction* edited =
        model.GetEdit().StartTransaction(std::move(copy), kNewMode, 0, KVViewTestHost::Account(account));
    host_.Navigate(kOpenAccountEvent, KVViewTestHost::IndexOf(account));
    host_.Navigate(kRegisterNewCommand);
    EXPECT_EQ(kNewTransactionView, host_.CurrentView());
    return edited;
  }
  // New Scheduled Transaction editing `copy` for its own account, while
  // `current` is the current account.
  CScheduledItem* OpenOnScheduledItem(std::unique_ptr<CScheduledItem> copy, const std::string& current) {
    CKVModel& model = CKVModel::GetInstance();
    model.SetCurrentAccountIndex(KVViewTestHost::IndexOf(current));
    CKVAccount* account = KVViewTestHost::Data().FindAccountByUid(copy->GetAccount());
    CScheduledItem* edited = model.GetEdit().StartScheduledItem(std::move(copy), kNewScheduledMode, 0, account);
    host_.Navigate(kHomeEditScheduledCommand);
    host_.Navigate(kListNewCommand);
    EXPECT_EQ(kNewScheduledTransactionView, host_.CurrentView());
    return edited;
  }
  static void EndEdit() { CKVModel::GetInstance().GetEdit().End(); }

 private:
  static constexpr int kNewMode = 1;
  static constexpr int kNewScheduledMode = 4;

  KVViewTestHost& host_;
};

}  // namespace kv_test
