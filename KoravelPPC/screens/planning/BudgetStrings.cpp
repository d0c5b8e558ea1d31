// Texts and menus of the budget screens.
#include "screens/KVScreenTexts.h"
#include "screens/planning/ReportViewsResources.h"

namespace {

// Supplies the wording and the soft-key menu of the budget screens, as one constant object built
// during static initialisation. Payee, Category and Class take three consecutive ids, so their
// order is part of the numbering. The amount caption ends in a blank because CBudgetAmountView
// appends the row's name, as in "Enter Monthly Budget Amount for Food". The end-to-end test picks
// the Options rows by position, so reordering them breaks it.
const KVScreenTexts kTexts(
    {
        {kBudgetTitleId, u"Budgets"},
        {kBudgetFromLabelId, u"From :"},
        {kBudgetByPayeeTextId, u"Payee"},
        {kBudgetByPayeeTextId + 1, u"Category"},
        {kBudgetByPayeeTextId + 2, u"Class"},
        {kBudgetAmountTitleId, u"Budget Amount"},
        {kBudgetAmountCaptionId, u"Enter Monthly Budget Amount for "},
        {kBudgetDepositTextId, u"Deposit"},
        {kBudgetWithdrawalTextId, u"Withdrawal"},
        {kBudgetAmountLabelId, u"Budget Amount :"},
        {kDefineBudgetTitleId, u"Define Budget"},
        {kBudgetByLabelId, u"By :"},
        {kBudgetShowEmptyTextId, u"Show empty items"},
        {kBudgetDetailsTitleId, u"Budget Details"},
    },
    {
        {kBudgetMenuId,
         {
             {0, MF_STRING, kBudgetDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Options"},
             {1, MF_STRING, kBudgetDefineCommand, u"Define"},
             {1, MF_STRING, kBudgetFontCommand, u"Font"},
             {1, MF_STRING, kBudgetPreferenceCommand, u"Preference"},
             {1, MF_STRING, kBudgetRowColorCommand, u"Row Color"},
         }},
    });

}  // namespace
