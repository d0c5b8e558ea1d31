#include "shell/KVNavigationTable.h"

namespace {

// Each (from view, event) pair occurs once. Rows marked "not sent" have no
// view that posts their event.
constexpr NavTransition kRows[] = {
    {0, 2, 68},  // no view: start with password -> unlock
    {0, 3, 2},  // no view: home -> accounts summary
    {0, 17, 72},  // no view: (not sent) -> reminder
    {2, 18, 70},  // accounts summary: import accounts -> import accounts
    {2, 1000, 13},  // accounts summary: Edit Accounts button -> edit accounts
    {2, 1006, 57},  // accounts summary: (not sent) -> scheduled transactions
    {2, -10010, 31},  // accounts summary: row activated in the accounts list -> register
    {2, 10370, 3},  // accounts summary: About -> about
    {2, 10375, 13},  // accounts summary: Edit Accounts -> edit accounts
    {2, 10376, 37},  // accounts summary: Transfer -> transfer funds
    {2, 10378, 6},  // accounts summary: Reports -> report
    {2, 10379, 7},  // accounts summary: Budgets -> budgets
    {2, 10380, 58},  // accounts summary: Upcoming Transactions -> upcoming transactions
    {2, 10381, 11},  // accounts summary: Font -> font (default)
    {2, 10382, 8},  // accounts summary: Set Password -> set password
    {2, 10383, 9},  // accounts summary: Security Options -> security options
    {2, 10384, 19},  // accounts summary: Edit Payees -> edit payees
    {2, 10385, 22},  // accounts summary: Edit Categories -> edit categories
    {2, 10386, 16},  // accounts summary: Edit Classes -> edit classes
    {2, 10387, 25},  // accounts summary: Edit Currencies -> edit currencies
    {2, 10388, 28},  // accounts summary: Edit Transaction Types -> edit transaction types
    {2, 10389, 57},  // accounts summary: Edit Scheduled Transactions -> scheduled transactions
    {2, 10394, 14},  // accounts summary: New -> account info (new)
    {2, 20756, 10},  // accounts summary: Reports, last report type chart -> report chart
    {6, 11, 55},  // report: report details -> report details
    {6, 14, 71},  // report: choose colour -> choose colour
    {6, 10562, 48},  // report: Define -> define report
    {6, 10564, 10},  // report: Charts -> report chart
    {6, 10590, 52},  // report: Preferences -> budget/report preferences
    {6, 10592, 50},  // report: Font -> font (report)
    {7, 10, 53},  // budgets: budget amount -> budget amount
    {7, 12, 64},  // budgets: budget details -> budget details
    {7, 14, 71},  // budgets: choose colour -> choose colour
    {7, 10562, 51},  // budgets: Define -> define budget
    {7, 10582, 54},  // budgets: Font -> font (budget)
    {7, 10585, 52},  // budgets: Preference -> budget/report preferences
    {10, 13, 55},  // report chart: chart details -> report details
    {10, 10562, 48},  // report chart: Define -> define report
    {10, 10572, 6},  // report chart: List View -> report
    {10, 10651, 52},  // report chart: Preferences -> budget/report preferences
    {12, 10398, 32},  // find text: Done -> find results
    {13, 10400, 14},  // edit accounts: New -> account info (new)
    {13, 10401, 15},  // edit accounts: Edit -> account info (edit)
    {14, 10441, 60},  // account info (new): Online -> online setup
    {14, 10442, 49},  // account info (new): Icons -> choose icon
    {14, 10443, 49},  // account info (new): Icons of the new-account form -> choose icon
    {15, 10441, 60},  // account info (edit): Online -> online setup
    {15, 10442, 49},  // account info (edit): Icons -> choose icon
    {16, 10390, 17},  // edit classes: New -> class add
    {16, 10391, 18},  // edit classes: Edit -> class edit
    {19, 10390, 20},  // edit payees: New -> payee add
    {19, 10391, 21},  // edit payees: Edit -> payee edit
    {19, 10396, 2},  // edit payees: Done -> accounts summary
    {22, 10390, 23},  // edit categories: New -> category add
    {22, 10391, 24},  // edit categories: Edit -> category edit
    {23, 10644, 49},  // category add: Icon -> choose icon
    {24, 10644, 49},  // category edit: Icon -> choose icon
    {25, 10477, 26},  // edit currencies: New -> currency add
    {25, 10479, 27},  // edit currencies: Edit -> currency edit
    {28, 10390, 29},  // edit transaction types: New -> type add
    {28, 10391, 30},  // edit transaction types: Edit -> type edit
    {31, 4, 42},  // register: edit the selected transaction -> edit transaction
    {31, 14, 71},  // register: (not sent) -> choose colour
    {31, 2004, 58},  // register: Upcoming Transactions button -> upcoming transactions
    {31, 10405, 3},  // register: About -> about
    {31, 10410, 41},  // register: New Transaction -> new transaction
    {31, 10413, 15},  // register: Account Info -> account info (edit)
    {31, 10414, 65},  // register: Go online -> online summary
    {31, 10415, 34},  // register: Reconcile -> reconcile setup
    {31, 10416, 38},  // register: Adjust Ending Balance -> adjust ending balance
    {31, 10417, 36},  // register: Purge Transactions -> purge transactions
    {31, 10418, 6},  // register: Reports -> report
    {31, 10419, 7},  // register: Budgets -> budgets
    {31, 10420, 58},  // register: Upcoming Transactions -> upcoming transactions
    {31, 10421, 19},  // register: Edit Payees -> edit payees
    {31, 10422, 22},  // register: Edit Categories -> edit categories
    {31, 10423, 16},  // register: Edit Classes -> edit classes
    {31, 10424, 25},  // register: Edit Currencies -> edit currencies
    {31, 10425, 28},  // register: Edit Transaction Types -> edit transaction types
    {31, 10426, 57},  // register: Edit Scheduled Transactions -> scheduled transactions
    {31, 10427, 39},  // register: Font -> font (account)
    {31, 10428, 33},  // register: Preferences -> register preferences
    {31, 10431, 8},  // register: Set Password -> set password
    {31, 10432, 9},  // register: Security Options -> security options
    {31, 10433, 69},  // register: Change Online Password -> change online password
    {31, 10445, 40},  // register: Details -> transaction details
    {31, 10446, 12},  // register: Find Transactions -> find text
    {31, 10555, 66},  // register: Review -> review downloaded
    {31, 20836, 10},  // register: Reports, last report type chart -> report chart
    {34, 10453, 35},  // reconcile setup: Continue -> reconcile
    {35, 10461, 31},  // reconcile: (not sent: the reconcile view goes back instead) -> register
    {36, 10466, 31},  // purge transactions: Purge -> register
    {40, 19, 75},  // transaction details: memo -> memo
    {41, 7, 22},  // new transaction: edit categories entry -> edit categories
    {41, 8, 16},  // new transaction: edit classes entry -> edit classes
    {41, 9, 19},  // new transaction: edit payees entry -> edit payees
    {41, 16, 47},  // new transaction: split -> split transaction
    {41, 19, 75},  // new transaction: memo -> memo
    {41, 10450, 46},  // new transaction: Convert Currency -> convert currency
    {41, 10495, 47},  // new transaction: (not sent) -> split transaction
    {42, 7, 22},  // edit transaction: edit categories entry -> edit categories
    {42, 8, 16},  // edit transaction: edit classes entry -> edit classes
    {42, 9, 19},  // edit transaction: edit payees entry -> edit payees
    {42, 16, 47},  // edit transaction: split -> split transaction
    {42, 19, 75},  // edit transaction: memo -> memo
    {42, 10450, 46},  // edit transaction: Convert Currency -> convert currency
    {42, 10495, 47},  // edit transaction: (not sent) -> split transaction
    {43, 7, 22},  // upcoming occurrence: edit categories entry -> edit categories
    {43, 8, 16},  // upcoming occurrence: edit classes entry -> edit classes
    {43, 9, 19},  // upcoming occurrence: edit payees entry -> edit payees
    {43, 16, 47},  // upcoming occurrence: split -> split transaction
    {43, 19, 75},  // upcoming occurrence: memo -> memo
    {43, 10692, 46},  // upcoming occurrence: Convert Currency -> convert currency
    {44, 7, 22},  // new scheduled transaction: edit categories entry -> edit categories
    {44, 8, 16},  // new scheduled transaction: edit classes entry -> edit classes
    {44, 9, 19},  // new scheduled transaction: edit payees entry -> edit payees
    {44, 15, 59},  // new scheduled transaction: periodicity -> periodicity
    {44, 16, 47},  // new scheduled transaction: split -> split transaction
    {44, 19, 75},  // new scheduled transaction: memo -> memo
    {44, 10692, 46},  // new scheduled transaction: Convert Currency -> convert currency
    {45, 7, 22},  // edit scheduled transaction: edit categories entry -> edit categories
    {45, 8, 16},  // edit scheduled transaction: edit classes entry -> edit classes
    {45, 9, 19},  // edit scheduled transaction: edit payees entry -> edit payees
    {45, 15, 59},  // edit scheduled transaction: periodicity -> periodicity
    {45, 16, 47},  // edit scheduled transaction: split -> split transaction
    {45, 19, 75},  // edit scheduled transaction: memo -> memo
    {45, 10692, 46},  // edit scheduled transaction: Convert Currency -> convert currency
    {47, 10503, 56},  // split transaction: Edit -> split line
    {55, 4, 74},  // report details: edit the selected transaction -> edit from report details
    {55, 14, 71},  // report details: choose colour -> choose colour
    {55, 10594, 50},  // report details: Font -> font (report)
    {57, 10390, 44},  // scheduled transactions: New -> new scheduled transaction
    {57, 10391, 45},  // scheduled transactions: Edit -> edit scheduled transaction
    {58, 10391, 43},  // upcoming transactions: Edit -> upcoming occurrence
    {60, 5, 62},  // online setup: account list received -> select account
    {60, 6, 63},  // online setup: manual account details -> online account info
    {60, 10528, 61},  // online setup: Select bank -> select bank
    {64, 4, 76},  // budget details: edit the selected transaction -> edit from budget details
    {64, 14, 71},  // budget details: choose colour -> choose colour
    {64, 10594, 54},  // budget details: Font -> font (budget)
    {64, 10596, 52},  // budget details: Preferences (budget details) -> budget/report preferences
    {65, 10555, 66},  // online summary: Review -> review downloaded
    {66, 10540, 67},  // review downloaded: Change Match -> match transaction
    {66, 10542, 73},  // review downloaded: Edit -> edit downloaded transaction
    {68, 3, 2},  // unlock: home -> accounts summary
    {72, 2, 68},  // reminder: start with password -> unlock
    {72, 3, 2},  // reminder: home -> accounts summary
    {73, 7, 22},  // edit downloaded transaction: edit categories entry -> edit categories
    {73, 8, 16},  // edit downloaded transaction: edit classes entry -> edit classes
    {73, 9, 19},  // edit downloaded transaction: edit payees entry -> edit payees
    {73, 16, 47},  // edit downloaded transaction: split -> split transaction
    {73, 19, 75},  // edit downloaded transaction: memo -> memo
    {73, 10450, 46},  // edit downloaded transaction: Convert Currency -> convert currency
    {73, 10495, 47},  // edit downloaded transaction: (not sent) -> split transaction
    {74, 7, 22},  // edit from report details: edit categories entry -> edit categories
    {74, 8, 16},  // edit from report details: edit classes entry -> edit classes
    {74, 9, 19},  // edit from report details: edit payees entry -> edit payees
    {74, 16, 47},  // edit from report details: split -> split transaction
    {74, 19, 75},  // edit from report details: memo -> memo
    {74, 10450, 46},  // edit from report details: Convert Currency -> convert currency
    {74, 10495, 47},  // edit from report details: (not sent) -> split transaction
    {76, 7, 22},  // edit from budget details: edit categories entry -> edit categories
    {76, 8, 16},  // edit from budget details: edit classes entry -> edit classes
    {76, 9, 19},  // edit from budget details: edit payees entry -> edit payees
    {76, 16, 47},  // edit from budget details: split -> split transaction
    {76, 19, 75},  // edit from budget details: memo -> memo
    {76, 10450, 46},  // edit from budget details: Convert Currency -> convert currency
    {76, 10495, 47},  // edit from budget details: (not sent) -> split transaction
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
