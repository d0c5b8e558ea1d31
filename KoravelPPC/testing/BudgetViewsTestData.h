// The budget views' test data on the shared view host: last month's
// category budgets of Food (-100.00, two withdrawals by Grocer, one a
// check) and Rent (-500.00, nothing spent), a withdrawal without category,
// and the budget list opened from a stand-in home. For tests only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/BudgetDefinitionStore.h"
#include "model/CKVAccount.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CTransaction.h"
#include "model/ReportPeriod.h"
#include "model/ViewSettingRecord.h"
#include "screens/planning/CBudgetView.h"
#include "testing/KVTestTransactions.h"
#include "testing/KVViewTestHost.h"

namespace budget_test {

using namespace kv_test;

class BudgetViewsTest : public ::testing::Test {
 protected:
  explicit BudgetViewsTest(const std::string& screen = "240x320@96") : host_(screen) {}
  // `by` and the flags go into "Budget Setting" before the data are read.
  void Prepare(std::int32_t by = 1) {
    host_.StartOnData({kAccountsSummaryView, kEditFromBudgetDetailsView, kBudgetFontView});
    CKVCategoryList* categories = nullptr;
    KVViewTestHost::Data().GetCategoryList(&categories);
    categories->FindOrAddByText(&food_, "Food", true);
    categories->FindOrAddByText(&rent_, "Rent", true);
    categories->SetBudget(food_, -10000);
    categories->SetBudget(rent_, -50000);
    PalmDateTime start = 0;
    PalmDateTime end = 0;
    GetReportDateRange(kPresetLastMonth, start, end);
    CKVAccount& checking = *KVViewTestHost::Data().GetAccount(1);
    CTransaction* check = AddTestTransaction(checking, start + 86400, -4000, "Grocer", food_);
    check->SetTypeId(kCheckTypeUid);
    check->SetCheckNumber(1045);
    AddTestTransaction(checking, start + 2 * 86400, -2500, "Grocer", food_);
    AddTestTransaction(checking, start + 2 * 86400, -700, "Grocer", kNoItemUid);
    ViewSettingRecord setting = ViewSettingRecord::BudgetDefaults(RGB(200, 220, 240));
    setting.by = by;
    Settings().SetBudgetSetting(setting);
    // A new run reads the definition from the setting.
    CKVModel::GetInstance().SetBudgetDefinition(nullptr);
  }
  static CKVPreferences& Settings() { return *CKVModel::GetInstance().GetSettings(); }
  static std::int64_t CategoryBudget(const ItemUid& uid) {
    CKVCategoryList* categories = nullptr;
    KVViewTestHost::Data().GetCategoryList(&categories);
    return categories->GetBudget(uid);
  }
  CBudgetView& OpenBudgets() {
    host_.Navigate(kHomeBudgetsCommand);
    EXPECT_EQ(kBudgetView, host_.CurrentView());
    return *CBudgetView::PeekInstance();
  }
  // The budget list's line of that name, -1 when none.
  static int LineNamed(const CBudgetView& view, const std::u16string& name) {
    for (int i = 0; i < view.LineCount(); ++i)
      if (view.Line(i)->name == name) return i;
    return -1;
  }
  // Selects the line (the model's detail row), then goes on with `event`.
  void OpenFromLine(const std::u16string& name, NavEvent event) {
    CBudgetView& view = OpenBudgets();
    const int line = LineNamed(view, name);
    ASSERT_GE(line, 0);
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view.ListWindow(), LVM_SETITEMSTATE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
    pt::PumpUntilIdle();
    ASSERT_EQ(line, view.SelectedLine());
    host_.Navigate(event, line);
  }

  KVViewTestHost host_;
  ItemUid food_{};
  ItemUid rent_{};
};

}  // namespace budget_test
