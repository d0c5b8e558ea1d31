// The navigation events by name. A view posts its menu command ids as
// events (named with their menus in KoravelIds.h); the events here are the
// others: the program's own at start-up, and what views post for a row, a
// drop-down entry or a field rather than a command. Bar buttons post their
// ids.
#pragma once

#include <cstdint>

#include "resources/KoravelIds.h"

using NavEvent = std::int32_t;

// Posted by the program itself.
inline constexpr NavEvent kNavStartWithPassword = 2;
inline constexpr NavEvent kNavHome = 3;
inline constexpr NavEvent kNavReminder = 17;  // a reminder due at the start

// Rows and lines opened.
inline constexpr NavEvent kOpenAccountEvent = -10010;  // the register of the current account
inline constexpr NavEvent kEditTransactionEvent = 4;  // the register's, a report's or a budget's row
inline constexpr NavEvent kBudgetAmountEvent = 10;
inline constexpr NavEvent kReportDetailsEvent = 11;  // a line of the report table
inline constexpr NavEvent kBudgetDetailsEvent = 12;
inline constexpr NavEvent kDefineBudgetEvent = kReportDefineCommand;  // the budget's Define
inline constexpr NavEvent kChartDetailsEvent = 13;  // a wedge of the pie chart
inline constexpr NavEvent kChooseColourEvent = 14;
// Edit on the upcoming list opens the transaction editor on the row's occurrence.
inline constexpr NavEvent kUpcomingEditEvent = kListEditCommand;

// The accounts summary.
inline constexpr NavEvent kImportAccountsEvent = 18;
// Reports when the last report shown was the pie chart; so from the register.
inline constexpr NavEvent kHomeReportsChartEvent = kHomeReportsCommand * 2;
inline constexpr NavEvent kRegisterChartEvent = kRegisterReportsCommand * 2;

// The register.
inline constexpr NavEvent kRegisterReviewEvent = kSummaryReviewCommand;  // as the online summary's Review

// The transaction editor's drop-down entries and fields.
inline constexpr NavEvent kTxnEditCategoriesEvent = 7;
inline constexpr NavEvent kTxnEditClassesEvent = 8;
inline constexpr NavEvent kTxnEditPayeesEvent = 9;
inline constexpr NavEvent kTxnPeriodicityEvent = 15;
inline constexpr NavEvent kTxnSplitEvent = 16;
inline constexpr NavEvent kTxnMemoEvent = 19;

// Online setup, after the bank's answer.
inline constexpr NavEvent kOnlineSetupAccountsListed = 5;
inline constexpr NavEvent kOnlineSetupAccountByHand = 6;
