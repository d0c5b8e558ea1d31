// Texts and menus of the register and the find results.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// The first list maps string ids to texts. Those with %d, 10673 and 10774, take one integer, so a
// reworded text must keep it. In the second list each menu is flat and the leading number is an
// entry's depth: a popup owns the deeper entries after it until the depth falls back. Options at 0
// thus holds About, Account, List, Settings and Close at 1, while New Transaction at 2 belongs to
// Account. Moving a line can therefore change its parent. Popups and separators carry command 0,
// and separators have no text.
const KVScreenTexts kTexts(
    {
        {10074, u"Date"},
        {10075, u"Type"},
        {10076, u"Payee"},
        {10077, u"Category"},
        {10078, u"Class"},
        {10079, u"Memo"},
        {10080, u"Amount"},
        {10081, u"Balance"},
        {10083, u"All"},
        {10084, u"Reconciled"},
        {10085, u"Unreconciled"},
        {10086, u"Cleared"},
        {10087, u"Uncleared"},
        {10088, u"Downloaded"},
        {10089, u"Imported"},
        {10434, u"Done"},
        {10670, u"Edit"},
        {10672, u"Delete"},
        {10673,
         u"There are %d unaccepted txns for this account.  Would you like to review them now?"},
        {10674, u"This account is not setup for online access."},
        {10681, u"Find Results"},
        {10732,
         u"This action will delete the transaction as if it never took place. Are you sure you want "
         u"to do this?"},
        {10733,
         u"This action will purge the transaction from the account. If the transaction hasn't been "
         u"marked as cleared, it will clear the transaction before purging. Are you sure you want to "
         u"do this?"},
        {10774,
         u"There are %d imported transactions for this account.  Would you like to review them now?"},
        {10786,
         u"This transaction was created as a transfer from a split transaction. In order to change "
         u"or delete it, you must go to the source transaction."},
    },
    {
        {kRegisterMenuId,
         {
             {0, MF_STRING, kRegisterDetailsCommand, u"Details"},
             {0, MF_POPUP, 0, u"Options"},
             {1, MF_STRING, kRegisterAboutCommand, u"About"},
             {1, MF_POPUP, 0, u"Account"},
             {2, MF_STRING, kRegisterNewCommand, u"New Transaction"},
             {2, MF_STRING, kRegisterEditCommand, u"Edit Transaction"},
             {2, MF_STRING, kRegisterFindCommand, u"Find Transactions"},
             {2, MF_STRING, kRegisterGotoTopCommand, u"Goto Top"},
             {2, MF_STRING, kRegisterGotoBottomCommand, u"Goto Bottom"},
             {2, MF_SEPARATOR, 0, nullptr},
             {2, MF_STRING, kRegisterAccountInfoCommand, u"Account  Info"},
             {2, MF_STRING, kRegisterGoOnlineCommand, u"Go online"},
             {2, MF_STRING, kRegisterReconcileCommand, u"Reconcile"},
             {2, MF_STRING, kRegisterAdjustBalanceCommand, u"Adjust Ending Balance"},
             {2, MF_STRING, kRegisterPurgeCommand, u"Purge Transactions"},
             {2, MF_SEPARATOR, 0, nullptr},
             {2, MF_STRING, kRegisterReportsCommand, u"Reports"},
             {2, MF_STRING, kRegisterBudgetsCommand, u"Budgets"},
             {2, MF_STRING, kRegisterUpcomingCommand, u"Upcoming Transactions"},
             {1, MF_POPUP, 0, u"List"},
             {2, MF_STRING, kRegisterEditPayeesCommand, u"Edit Payees"},
             {2, MF_STRING, kRegisterEditCategoriesCommand, u"Edit Categories"},
             {2, MF_STRING, kRegisterEditClassesCommand, u"Edit Classes"},
             {2, MF_STRING, kRegisterEditCurrenciesCommand, u"Edit Currencies"},
             {2, MF_STRING, kRegisterEditTransactionTypesCommand, u"Edit Transaction Types"},
             {2, MF_STRING, kRegisterEditScheduledCommand, u"Edit Scheduled Transactions"},
             {1, MF_POPUP, 0, u"Settings"},
             {2, MF_STRING, kRegisterFontCommand, u"Font"},
             {2, MF_STRING, kRegisterPreferencesCommand, u"Preferences"},
             {2, MF_STRING, kRegisterRowColorCommand, u"Row Color"},
             {2, MF_SEPARATOR, 0, nullptr},
             {2, MF_STRING, kRegisterSetPasswordCommand, u"Set Password"},
             {2, MF_STRING, kRegisterSecurityCommand, u"Security Options"},
             {2, MF_SEPARATOR, 0, nullptr},
             {2, MF_STRING, kRegisterChangePasswordCommand, u"Change Online Password"},
             {1, MF_STRING, kRegisterCloseCommand, u"Close"},
         }},
        {kFindResultsMenuId,
         {
             {0, MF_STRING, kFindResultsDoneCommand, u"Done"},
         }},
    });

}  // namespace
