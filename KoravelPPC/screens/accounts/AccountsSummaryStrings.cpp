// Texts and the menu of the accounts summary and its home actions.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// Supplies the texts and the menu of the home view by id; nothing here uses the object by name, so
// constructing it at program start is what counts. Some texts are formats whose placeholders must
// keep their number, type and order: 10616 takes the transactions and then the banks, while 10794,
// for a single transaction, takes the banks and a plural ending, so 3 and "s" give "from 3 banks".
// Menu rows start with their depth and belong to the nearest shallower popup above, as Transfer
// does to Accounts under Menu. Menu labels are written out again, apart from the texts with the
// same wording.
const KVScreenTexts kTexts(
    {
        {10043, u"Accounts Summary"},
        {10045, u"Accounts"},
        {10046, u"Amount"},
        {10050, u"Balance:"},
        {10052, u"Cleared:"},
        {10370, u"About"},
        {10374, u"Exit"},
        {10375, u"Edit Accounts"},
        {10376, u"Transfer"},
        {10377, u"Go Online"},
        {10378, u"Reports"},
        {10379, u"Budgets"},
        {10380, u"Upcoming Transactions"},
        {10381, u"Font"},
        {10382, u"Set Password"},
        {10383, u"Security Options"},
        {10384, u"Edit Payees"},
        {10385, u"Edit Categories"},
        {10386, u"Edit Classes"},
        {10387, u"Edit Currencies"},
        {10388, u"Edit Transaction Types"},
        {10389, u"Edit Scheduled Transactions"},
        {10394, u"New"},
        {10612, u"Online Summary"},
        {10616,
         u"%d transactions were downloaded from %d banks.\n\nSelect an online banking account to "
         u"review the downloaded transactions"},
        {10617, u"No new transactions were available at this time"},
        {10655, u"You need to set password first."},
        {10766,
         u"There are one or more Scheduled Transactions due.Would you like to view them now ?"},
        {10768, u"You have pending Items to import.Would you like to view them now ?"},
        {10769,
         u"These files could not be read:\n%s\n\nWhat could not be read is not shown, and the files "
         u"are left as they are."},
        {10779, u"None of your accounts are setup for online access."},
        {10830,
         u"The note of a save that was cut short could not be read. Your data are shown as the last "
         u"whole save left them; the note is kept as DataSave.damaged in the data folder."},
        {10794,
         u"1 transaction was downloaded from %d bank%s.\n\nSelect an online banking account to "
         u"review the downloaded transactions"},
    },
    {
        {kAccountsSummaryMenuId,
         {
             {0, MF_STRING, kHomeNewCommand, u"New"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kHomeAboutCommand, u"About"},
             {1, MF_POPUP, 0, u"Accounts"},
             {2, MF_STRING, kHomeEditAccountsCommand, u"Edit Accounts"},
             {2, MF_STRING, kHomeTransferCommand, u"Transfer"},
             {2, MF_STRING, kHomeGoOnlineCommand, u"Go Online"},
             {2, MF_SEPARATOR, 0, nullptr},
             {2, MF_STRING, kHomeReportsCommand, u"Reports"},
             {2, MF_STRING, kHomeBudgetsCommand, u"Budgets"},
             {2, MF_STRING, kHomeUpcomingCommand, u"Upcoming Transactions"},
             {1, MF_POPUP, 0, u"Settings"},
             {2, MF_STRING, kHomeFontCommand, u"Font"},
             {2, MF_STRING, kHomeSetPasswordCommand, u"Set Password"},
             {2, MF_STRING, kHomeSecurityOptionsCommand, u"Security Options"},
             {1, MF_POPUP, 0, u"List"},
             {2, MF_STRING, kHomeEditPayeesCommand, u"Edit Payees"},
             {2, MF_STRING, kHomeEditCategoriesCommand, u"Edit Categories"},
             {2, MF_STRING, kHomeEditClassesCommand, u"Edit Classes"},
             {2, MF_STRING, kHomeEditCurrenciesCommand, u"Edit Currencies"},
             {2, MF_STRING, kHomeEditTransactionTypesCommand, u"Edit Transaction Types"},
             {2, MF_STRING, kHomeEditScheduledCommand, u"Edit Scheduled Transactions"},
             {1, MF_STRING, kHomeExitCommand, u"Exit"},
         }},
    });

}  // namespace
