// Resource and command ids of the report screens: the table, the pie chart,
// the details, the report definition, the budget and report preferences
// and the budget screens.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"

// Shared by the report screens.
inline constexpr UINT kTotalLabelTextId = 10002;
inline constexpr UINT kDateColumnTitleId = 10074;
inline constexpr UINT kTypeColumnTitleId = 10075;
inline constexpr UINT kPayeeColumnTitleId = 10076;
inline constexpr UINT kCategoryColumnTitleId = 10077;
inline constexpr UINT kClassColumnTitleId = 10078;
inline constexpr UINT kDetailsAmountColumnTitleId = 10080;
inline constexpr UINT kDoneCancelMenuId = 10008;
inline constexpr UINT kFormDoneCommand = 10398;
inline constexpr UINT kFormCancelCommand = 10399;

// Report table.
inline constexpr UINT kReportTitleId = 10289;

// Pie chart.
inline constexpr UINT kIncomesTitleId = 10770;
inline constexpr UINT kExpensesTitleId = 10771;

// Report details.
inline constexpr UINT kDetailsTitleId = 10650;

// Report definition.
inline constexpr UINT kDefineAccountLabelId = 10290;
inline constexpr UINT kDefineByLabelId = 10291;
inline constexpr UINT kDefinePeriodLabelId = 10292;
inline constexpr UINT kDefineStartLabelId = 10293;
inline constexpr UINT kDefineEndLabelId = 10294;
inline constexpr UINT kShowEmptyItemsTextId = 10295;
inline constexpr UINT kDefineReportTitleId = 10296;
inline constexpr UINT kAllAccountsTextId = 10297;
inline constexpr UINT kByPayeeTextId = 10298;
inline constexpr UINT kByClassTextId = 10299;
inline constexpr UINT kByCategoryTextId = 10300;
inline constexpr UINT kFirstPresetTextId = 10301;  // "Last 30 Days", then one a preset to 10309

// Budget and report preferences.
inline constexpr UINT kBudgetColumnTextId = 10311;
inline constexpr UINT kActualColumnTextId = 10312;
inline constexpr UINT kDifferenceColumnTextId = 10313;
inline constexpr UINT kNameLabelTextId = 10321;
inline constexpr UINT kAmountLabelTextId = 10323;
inline constexpr UINT kPercentLabelTextId = 10324;
inline constexpr UINT kReportPreferencesTitleId = 10330;
inline constexpr UINT kBudgetPreferencesTitleId = 10331;
inline constexpr UINT kPieChartLabelsTextId = 10332;
inline constexpr UINT kShowColumnsTextId = 10333;

// Budgets.
inline constexpr UINT kBudgetTitleId = 10310;

// Define Budget, Budget Amount and Budget Details.
inline constexpr UINT kBudgetFromLabelId = 10152;
inline constexpr UINT kBudgetByPayeeTextId = 10216;  // then Category, Class
inline constexpr UINT kBudgetAmountTitleId = 10325;
inline constexpr UINT kBudgetAmountCaptionId = 10326;
inline constexpr UINT kBudgetDepositTextId = 10327;
inline constexpr UINT kBudgetWithdrawalTextId = 10328;
inline constexpr UINT kBudgetAmountLabelId = 10329;
inline constexpr UINT kDefineBudgetTitleId = 10334;
inline constexpr UINT kBudgetByLabelId = 10335;
inline constexpr UINT kBudgetShowEmptyTextId = 10337;
inline constexpr UINT kBudgetDetailsTitleId = 10648;
