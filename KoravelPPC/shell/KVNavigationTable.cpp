#include "shell/KVNavigationTable.h"

namespace {

// Each (from view, event) pair occurs once, with the event named in its
// comment. Rows marked "not sent" have no view that posts their event.
constexpr NavTransition kRows[] = {
    {kNoView, 2, kUnlockView},  // start with password
    {kNoView, 3, kAccountsSummaryView},  // home
    {kNoView, 17, kReminderView},  // a reminder due at the start
    {kAccountsSummaryView, 18, kImportAccountsView},  // import accounts
    {kAccountsSummaryView, 1000, kEditAccountsView},  // Edit Accounts button
    {kAccountsSummaryView, 1006, kScheduledTransactionsView},  // (not sent)
    {kAccountsSummaryView, -10010, kRegisterView},  // row activated in the accounts list
    {kAccountsSummaryView, 10370, kAboutView},  // About
    {kAccountsSummaryView, 10375, kEditAccountsView},  // Edit Accounts
    {kAccountsSummaryView, 10376, kTransferFundsView},  // Transfer
    {kAccountsSummaryView, 10378, kReportView},  // Reports
    {kAccountsSummaryView, 10379, kBudgetView},  // Budgets
    {kAccountsSummaryView, 10380, kUpcomingTransactionsView},  // Upcoming Transactions
    {kAccountsSummaryView, 10381, kDefaultFontView},  // Font
    {kAccountsSummaryView, 10382, kSetPasswordView},  // Set Password
    {kAccountsSummaryView, 10383, kSecurityOptionsView},  // Security Options
    {kAccountsSummaryView, 10384, kEditPayeesView},  // Edit Payees
    {kAccountsSummaryView, 10385, kEditCategoriesView},  // Edit Categories
    {kAccountsSummaryView, 10386, kEditClassesView},  // Edit Classes
    {kAccountsSummaryView, 10387, kEditCurrenciesView},  // Edit Currencies
    {kAccountsSummaryView, 10388, kEditTransactionTypesView},  // Edit Transaction Types
    {kAccountsSummaryView, 10389, kScheduledTransactionsView},  // Edit Scheduled Transactions
    {kAccountsSummaryView, 10394, kNewAccountView},  // New
    {kAccountsSummaryView, 20756, kReportChartView},  // Reports, last report type chart
    {kReportView, 11, kReportDetailsView},  // report details
    {kReportView, 14, kChooseColourView},  // choose colour
    {kReportView, 10562, kDefineReportView},  // Define
    {kReportView, 10564, kReportChartView},  // Charts
    {kReportView, 10590, kBudgetPreferencesView},  // Preferences
    {kReportView, 10592, kReportFontView},  // Font
    {kBudgetView, 10, kBudgetAmountView},  // budget amount
    {kBudgetView, 12, kBudgetDetailsView},  // budget details
    {kBudgetView, 14, kChooseColourView},  // choose colour
    {kBudgetView, 10562, kDefineBudgetView},  // Define
    {kBudgetView, 10582, kBudgetFontView},  // Font
    {kBudgetView, 10585, kBudgetPreferencesView},  // Preference
    {kReportChartView, 13, kReportDetailsView},  // chart details
    {kReportChartView, 10562, kDefineReportView},  // Define
    {kReportChartView, 10572, kReportView},  // List View
    {kReportChartView, 10651, kBudgetPreferencesView},  // Preferences
    {kFindTextView, 10398, kFindResultsView},  // Done
    {kEditAccountsView, 10400, kNewAccountView},  // New
    {kEditAccountsView, 10401, kEditAccountView},  // Edit
    {kNewAccountView, 10441, kOnlineSetupView},  // Online
    {kNewAccountView, 10442, kChooseIconView},  // Icons
    {kNewAccountView, 10443, kChooseIconView},  // Icons of the new-account form
    {kEditAccountView, 10441, kOnlineSetupView},  // Online
    {kEditAccountView, 10442, kChooseIconView},  // Icons
    {kEditClassesView, 10390, kClassAddView},  // New
    {kEditClassesView, 10391, kClassEditView},  // Edit
    {kEditPayeesView, 10390, kPayeeAddView},  // New
    {kEditPayeesView, 10391, kPayeeEditView},  // Edit
    {kEditPayeesView, 10396, kAccountsSummaryView},  // Done
    {kEditCategoriesView, 10390, kCategoryAddView},  // New
    {kEditCategoriesView, 10391, kCategoryEditView},  // Edit
    {kCategoryAddView, 10644, kChooseIconView},  // Icon
    {kCategoryEditView, 10644, kChooseIconView},  // Icon
    {kEditCurrenciesView, 10477, kCurrencyAddView},  // New
    {kEditCurrenciesView, 10479, kCurrencyEditView},  // Edit
    {kEditTransactionTypesView, 10390, kTransactionTypeAddView},  // New
    {kEditTransactionTypesView, 10391, kTransactionTypeEditView},  // Edit
    {kRegisterView, 4, kEditTransactionView},  // edit the selected transaction
    {kRegisterView, 14, kChooseColourView},  // (not sent)
    {kRegisterView, 2004, kUpcomingTransactionsView},  // Upcoming Transactions button
    {kRegisterView, 10405, kAboutView},  // About
    {kRegisterView, 10410, kNewTransactionView},  // New Transaction
    {kRegisterView, 10413, kEditAccountView},  // Account Info
    {kRegisterView, 10414, kOnlineSummaryView},  // Go online
    {kRegisterView, 10415, kReconcileSetupView},  // Reconcile
    {kRegisterView, 10416, kAdjustEndingBalanceView},  // Adjust Ending Balance
    {kRegisterView, 10417, kPurgeTransactionsView},  // Purge Transactions
    {kRegisterView, 10418, kReportView},  // Reports
    {kRegisterView, 10419, kBudgetView},  // Budgets
    {kRegisterView, 10420, kUpcomingTransactionsView},  // Upcoming Transactions
    {kRegisterView, 10421, kEditPayeesView},  // Edit Payees
    {kRegisterView, 10422, kEditCategoriesView},  // Edit Categories
    {kRegisterView, 10423, kEditClassesView},  // Edit Classes
    {kRegisterView, 10424, kEditCurrenciesView},  // Edit Currencies
    {kRegisterView, 10425, kEditTransactionTypesView},  // Edit Transaction Types
    {kRegisterView, 10426, kScheduledTransactionsView},  // Edit Scheduled Transactions
    {kRegisterView, 10427, kAccountFontView},  // Font
    {kRegisterView, 10428, kRegisterPreferencesView},  // Preferences
    {kRegisterView, 10431, kSetPasswordView},  // Set Password
    {kRegisterView, 10432, kSecurityOptionsView},  // Security Options
    {kRegisterView, 10433, kChangeOnlinePasswordView},  // Change Online Password
    {kRegisterView, 10445, kTransactionDetailsView},  // Details
    {kRegisterView, 10446, kFindTextView},  // Find Transactions
    {kRegisterView, 10555, kReviewDownloadedView},  // Review
    {kRegisterView, 20836, kReportChartView},  // Reports, last report type chart
    {kReconcileSetupView, 10453, kReconcileView},  // Continue
    {kReconcileView, 10461, kRegisterView},  // (not sent: the reconcile view goes back instead)
    {kPurgeTransactionsView, 10466, kRegisterView},  // Purge
    {kTransactionDetailsView, 19, kEditMemoView},  // memo
    {kNewTransactionView, 7, kEditCategoriesView},  // edit categories entry
    {kNewTransactionView, 8, kEditClassesView},  // edit classes entry
    {kNewTransactionView, 9, kEditPayeesView},  // edit payees entry
    {kNewTransactionView, 16, kSplitTransactionView},  // split
    {kNewTransactionView, 19, kEditMemoView},  // memo
    {kNewTransactionView, 10450, kConvertCurrencyView},  // Convert Currency
    {kNewTransactionView, 10495, kSplitTransactionView},  // (not sent)
    {kEditTransactionView, 7, kEditCategoriesView},  // edit categories entry
    {kEditTransactionView, 8, kEditClassesView},  // edit classes entry
    {kEditTransactionView, 9, kEditPayeesView},  // edit payees entry
    {kEditTransactionView, 16, kSplitTransactionView},  // split
    {kEditTransactionView, 19, kEditMemoView},  // memo
    {kEditTransactionView, 10450, kConvertCurrencyView},  // Convert Currency
    {kEditTransactionView, 10495, kSplitTransactionView},  // (not sent)
    {kUpcomingOccurrenceView, 7, kEditCategoriesView},  // edit categories entry
    {kUpcomingOccurrenceView, 8, kEditClassesView},  // edit classes entry
    {kUpcomingOccurrenceView, 9, kEditPayeesView},  // edit payees entry
    {kUpcomingOccurrenceView, 16, kSplitTransactionView},  // split
    {kUpcomingOccurrenceView, 19, kEditMemoView},  // memo
    {kUpcomingOccurrenceView, 10692, kConvertCurrencyView},  // Convert Currency
    {kNewScheduledTransactionView, 7, kEditCategoriesView},  // edit categories entry
    {kNewScheduledTransactionView, 8, kEditClassesView},  // edit classes entry
    {kNewScheduledTransactionView, 9, kEditPayeesView},  // edit payees entry
    {kNewScheduledTransactionView, 15, kPeriodicityView},  // periodicity
    {kNewScheduledTransactionView, 16, kSplitTransactionView},  // split
    {kNewScheduledTransactionView, 19, kEditMemoView},  // memo
    {kNewScheduledTransactionView, 10692, kConvertCurrencyView},  // Convert Currency
    {kEditScheduledTransactionView, 7, kEditCategoriesView},  // edit categories entry
    {kEditScheduledTransactionView, 8, kEditClassesView},  // edit classes entry
    {kEditScheduledTransactionView, 9, kEditPayeesView},  // edit payees entry
    {kEditScheduledTransactionView, 15, kPeriodicityView},  // periodicity
    {kEditScheduledTransactionView, 16, kSplitTransactionView},  // split
    {kEditScheduledTransactionView, 19, kEditMemoView},  // memo
    {kEditScheduledTransactionView, 10692, kConvertCurrencyView},  // Convert Currency
    {kSplitTransactionView, 10503, kSplitLineView},  // Edit
    {kReportDetailsView, 4, kEditFromReportDetailsView},  // edit the selected transaction
    {kReportDetailsView, 14, kChooseColourView},  // choose colour
    {kReportDetailsView, 10594, kReportFontView},  // Font
    {kScheduledTransactionsView, 10390, kNewScheduledTransactionView},  // New
    {kScheduledTransactionsView, 10391, kEditScheduledTransactionView},  // Edit
    {kUpcomingTransactionsView, 10391, kUpcomingOccurrenceView},  // Edit
    {kOnlineSetupView, 5, kSelectAccountView},  // account list received
    {kOnlineSetupView, 6, kOnlineAccountInfoView},  // manual account details
    {kOnlineSetupView, 10528, kSelectBankView},  // Select bank
    {kBudgetDetailsView, 4, kEditFromBudgetDetailsView},  // edit the selected transaction
    {kBudgetDetailsView, 14, kChooseColourView},  // choose colour
    {kBudgetDetailsView, 10594, kBudgetFontView},  // Font
    {kBudgetDetailsView, 10596, kBudgetPreferencesView},  // Preferences (budget details)
    {kOnlineSummaryView, 10555, kReviewDownloadedView},  // Review
    {kReviewDownloadedView, 10540, kMatchTransactionView},  // Change Match
    {kReviewDownloadedView, 10542, kEditDownloadedTransactionView},  // Edit
    {kUnlockView, 3, kAccountsSummaryView},  // home
    {kReminderView, 2, kUnlockView},  // start with password
    {kReminderView, 3, kAccountsSummaryView},  // home
    {kEditDownloadedTransactionView, 7, kEditCategoriesView},  // edit categories entry
    {kEditDownloadedTransactionView, 8, kEditClassesView},  // edit classes entry
    {kEditDownloadedTransactionView, 9, kEditPayeesView},  // edit payees entry
    {kEditDownloadedTransactionView, 16, kSplitTransactionView},  // split
    {kEditDownloadedTransactionView, 19, kEditMemoView},  // memo
    {kEditDownloadedTransactionView, 10450, kConvertCurrencyView},  // Convert Currency
    {kEditDownloadedTransactionView, 10495, kSplitTransactionView},  // (not sent)
    {kEditFromReportDetailsView, 7, kEditCategoriesView},  // edit categories entry
    {kEditFromReportDetailsView, 8, kEditClassesView},  // edit classes entry
    {kEditFromReportDetailsView, 9, kEditPayeesView},  // edit payees entry
    {kEditFromReportDetailsView, 16, kSplitTransactionView},  // split
    {kEditFromReportDetailsView, 19, kEditMemoView},  // memo
    {kEditFromReportDetailsView, 10450, kConvertCurrencyView},  // Convert Currency
    {kEditFromReportDetailsView, 10495, kSplitTransactionView},  // (not sent)
    {kEditFromBudgetDetailsView, 7, kEditCategoriesView},  // edit categories entry
    {kEditFromBudgetDetailsView, 8, kEditClassesView},  // edit classes entry
    {kEditFromBudgetDetailsView, 9, kEditPayeesView},  // edit payees entry
    {kEditFromBudgetDetailsView, 16, kSplitTransactionView},  // split
    {kEditFromBudgetDetailsView, 19, kEditMemoView},  // memo
    {kEditFromBudgetDetailsView, 10450, kConvertCurrencyView},  // Convert Currency
    {kEditFromBudgetDetailsView, 10495, kSplitTransactionView},  // (not sent)
};

constexpr std::size_t kRowCount = sizeof kRows / sizeof kRows[0];
static_assert(kRowCount <= KVNavigationTable::kCapacity);

}  // namespace

ViewId KVNavigationTable::FindTransition(ViewId from, NavEvent event) {
  for (const NavTransition& row : kRows)
    if (row.fromView == from && row.event == event) return row.toView;
  return kNoView;
}

const NavTransition* KVNavigationTable::Rows() { return kRows; }

std::size_t KVNavigationTable::RowCount() { return kRowCount; }
