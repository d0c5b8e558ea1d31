#include "model/CKVModel.h"

#include <gtest/gtest.h>

#include "model/CKVCipher.h"
#include "model/FakeModelHost.h"
#include "model/ReportDefinition.h"

namespace {

TEST(CKVModel, NewModelIsEmpty) {
  CKVModel model;
  EXPECT_EQ(-1, model.GetChosenIcon());
  EXPECT_EQ(nullptr, model.GetInstanceHandle());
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
  ASSERT_NE(nullptr, model.GetCipher());
  EXPECT_FALSE(model.GetCipher()->HasKey());
}

TEST(CKVModel, PointerPairsKeepTheObjectsWithoutCopying) {
  CKVModel model;
  auto* transaction = reinterpret_cast<CTransaction*>(0x1000);
  auto* scheduled = reinterpret_cast<CScheduledItem*>(0x2000);
  ReportDefinition definition{};
  model.SetEditTransaction(transaction);
  model.SetEditScheduledItem(scheduled);
  model.SetReportDefinition(&definition);
  model.SetChosenIcon(17);
  EXPECT_EQ(transaction, model.GetEditTransaction());
  EXPECT_EQ(scheduled, model.GetEditScheduledItem());
  EXPECT_EQ(&definition, model.GetReportDefinition());
  EXPECT_EQ(17, model.GetChosenIcon());
  model.SetEditTransaction(nullptr);
  EXPECT_EQ(nullptr, model.GetEditTransaction());
}

TEST(CKVModel, FlagsAndInstanceHandle) {
  CKVModel model;
  model.SetStarted();
  model.SetReloadPending(1);
  model.SetInstanceHandle(reinterpret_cast<HINSTANCE>(0x400000));
  EXPECT_TRUE(model.IsStarted());
  EXPECT_TRUE(model.IsReloadPending());
  EXPECT_EQ(reinterpret_cast<HINSTANCE>(0x400000), model.GetInstanceHandle());
  model.SetReloadPending(0);
  EXPECT_FALSE(model.IsReloadPending());
}

TEST(CKVModel, SingletonIsOneObject) {
  EXPECT_EQ(&CKVModel::GetInstance(), &CKVModel::GetInstance());
}

TEST(CKVModel, HostIsSilentUntilInstalled) {
  CKVModel model;
  EXPECT_EQ(1, model.GetHost().ShowMessage(10001, 10000, 0));
  FakeModelHost host;
  model.SetHost(&host);
  {
    CKVBusyScope busy(model.GetHost());
    model.GetHost().ShowMessage(10001, 10000, 0x30);
  }
  ASSERT_EQ(1u, host.messages.size());
  EXPECT_EQ(10001u, host.messages[0].textId);
  EXPECT_EQ((std::vector<bool>{true, false}), host.busyChanges);
}

}  // namespace
