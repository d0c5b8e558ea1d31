// Texts and menus of the transaction editor and the memo view.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// Supplies the wording and menu rows of the transaction editor and the memo view, as two tables
// handed to one static object when the program starts. The first table pairs a text id with its
// string, the second a menu id with its rows. A row's leading number is its depth: 0 sits on the
// bar, 1 belongs to the popup row above it, so row order matters. Several editor modes share a
// menu, so changing the kTxnEditMenuId rows alters four of them. Purge and Delete must stay in
// step with the purgeDelete flag in kTransactionEditorModes. Scheduled items use their own convert
// command.
const KVScreenTexts kTexts(
    {
        {kTxnDetailsTitleId, u"Transactions Details."},
        {kTxnNewTitleId, u"New Transaction"},
        {kTxnEditTitleId, u"Edit Transaction"},
        {kTxnUpcomingTitleId, u"Edit Upcoming Transaction"},
        {kTxnNewScheduledTitleId, u"New Scheduled Transaction"},
        {kTxnEditScheduledTitleId, u"Edit Scheduled Transaction"},
        {kTxnReportTitleId, u"Edit Report Transaction"},
        {kTxnReviewTitleId, u"Edit Review Transaction"},
        {kTxnBudgetTitleId, u"Edit Budget Transaction"},
        {kTxnDateLabelId, u"Date:"},
        {kTxnTypeLabelId, u"Type:"},
        {kTxnPayeeLabelId, u"Payee:"},
        {kTxnCategoryLabelId, u"Category:"},
        {kTxnClassLabelId, u"Class:"},
        {kTxnAmountLabelId, u"Amount:"},
        {kTxnStateLabelId, u"State:"},
        {kTxnAccountNameLabelId, u"Account Name:"},
        {kTxnReconciledTextId, u"Reconciled"},
        {kTxnClearedTextId, u"Cleared"},
        {kTxnVoidTextId, u"Void"},
        {kTxnUnclearedTextId, u"Uncleared"},
        {kTxnEditPayeeEntryId, u"Edit Payee..."},
        {kTxnEditCategoryEntryId, u"Edit Category..."},
        {kTxnEditClassEntryId, u"Edit Class..."},
        {kTxnPurgeQuestionId,
         u"This action will purge the transaction from the account.If the transaction hasnt been marked as "
         u"clear it will clear the transaction before purging.Are you sure you want to do this?"},
        {kTxnDeleteQuestionId,
         u"This action will delete the transaction as if it never took place.Are you sure you want to do "
         u"this?"},
        {kTxnReconciledQuestionId,
         u"You have edited a transaction that has already been reconciled. If you proceed it may impact the "
         u"reconcilation balance. Do you want to record your changes?"},
        {kTxnNeedAccountTextId, u"You need to select Account for this scheduled Transaction."},
        {kMemoTitleId, u"Edit Memo"},
    },
    {
        {kTxnDetailsMenuId,
         {
             {0, MF_STRING, kTxnDoneCommand, u"Done"},
         }},
        {kTxnNewMenuId,
         {
             {0, MF_STRING, kTxnDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kTxnConvertCommand, u"Convert Currency"},
             {1, MF_STRING, kTxnCancelCommand, u"Cancel"},
         }},
        {kTxnEditMenuId,
         {
             {0, MF_STRING, kTxnDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kTxnPurgeCommand, u"Purge Transaction"},
             {1, MF_STRING, kTxnDeleteCommand, u"Delete Transaction"},
             {1, MF_STRING, kTxnConvertCommand, u"Convert Currency"},
             {1, MF_STRING, kTxnCancelCommand, u"Cancel"},
         }},
        {kTxnUpcomingMenuId,
         {
             {0, MF_STRING, kTxnRecordCommand, u"Record"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kTxnScheduledConvertCommand, u"Convert Currency"},
             {1, MF_STRING, kTxnRecordCancelCommand, u"Cancel"},
         }},
        {kTxnScheduledMenuId,
         {
             {0, MF_STRING, kTxnDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kTxnScheduledConvertCommand, u"Convert Currency"},
             {1, MF_STRING, kTxnCancelCommand, u"Cancel"},
         }},
    });

}  // namespace
