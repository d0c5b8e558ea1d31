// Texts and soft-key menus of the list editors, the common add/edit form
// and the icon and colour pickers.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// Nothing here refers to this object by name; its constructor does the work during static
// initialization. The first list pairs text ids with wording, the second menu ids with rows. A
// row's leading number is its depth: 0 is a soft key, 1 an item of the popup above it, so items
// must follow their Menu row. Order matters too: the end-to-end tests choose by position, taking
// Set as Base as item 3 of 4 and Icon as item 0 of 2. Categories and transaction types share one
// duplicate wording but keep separate ids, so either can change alone.
const KVScreenTexts kTexts(
    {
        {kEditPayeesTitleId, u"Edit Payees"},
        {kPayeesColumnId, u"Payees"},
        {kEditTransactionTypesTitleId, u"Edit Transaction Type"},
        {kTransactionColumnId, u"Transaction"},
        {kTypeColumnId, u"Type"},
        {kEditClassesTitleId, u"Edit Classes"},
        {kClassesColumnId, u"Classes"},
        {kEditCurrenciesTitleId, u"Edit Currencies"},
        {kCurrencyColumnId, u"Currency"},
        {kConversionColumnId, u"Conversion"},
        {kBaseTextId, u"Base"},
        {kCategoriesColumnId, u"Categories"},
        {kEditCategoriesTitleId, u"Edit Categories"},
        {kDepositTextId, u"Deposit"},
        {kWithdrawalTextId, u"Withdrawal"},
        {kNoClassesTextId, u"There are no classes in list"},
        {kWrongClassIndexTextId, u"Wrong Class Index Selected!"},
        {kNoPayeesTextId, u"There are no payees in list"},
        {kWrongPayeeIndexTextId, u"Wrong Payee Index Selected!"},
        {kNoTransactionTypesTextId, u"There are no transaction type in list"},
        {kWrongTransactionTypeIndexTextId, u"Wrong Transaction Type index selected!"},
        {kBuiltInTypeTextId, u"Cannot Edit Builtin types!"},
        {kDeleteBaseCurrencyTextId,
         u"You can not delete base currency.\nSet another currency as base and try again."},
        {kDeleteParentCategoryTextId,
         u"You can not delete a category that has sub category.Delete the sub category and then try "
         u"again."},
        {kSetBaseQuestionId, u"Are you sure you want to make the selected currency your base currency?"},
        {kCurrencyInUseTextId,
         u"You can not delete a currency that an account is held in.\nGive the account another "
         u"currency and try again."},

        {kTransactionTypeTitleId, u"Transaction Type"},
        {kEditClassTitleId, u"Edit Class"},
        {kEditPayeeTitleId, u"Edit Payee"},
        {kEditCategoryTitleId, u"Edit Category"},
        {kEditCurrencyTitleId, u"Edit Currency"},
        {kTypeNameLabelId, u"Type Name:"},
        {kClassNameLabelId, u"Class Name:"},
        {kPayeeNameLabelId, u"Payee Name:"},
        {kCategoryNameLabelId, u"Category Name:"},
        {kSymbolLabelId, u"Symbol:"},
        {kSubCategoryOfLabelId, u"Sub Category of:"},
        {kConversionLabelId, u"Conversion:"},
        {kTypeKindLabelId, u"Type:"},
        {kCategoryIconLabelId, u"Icon:"},
        {kFindTitleId, u"Find"},
        {kInvalidNameTextId, u"Invalid Name!"},
        {kPayeeExistsTextId, u"A Payee with this name already exists. Please choose another Payee name."},
        {kClassExistsTextId, u"A Class with this name exists. Please choose another Class name."},
        {kCurrencyExistsTextId,
         u"A Currency with this symbol already exists. Please choose another currency symbol."},
        {kCategoryExistsTextId, u"An Item with this name already exists."},
        {kTransactionTypeExistsTextId, u"An Item with this name already exists."},
        {kBaseRateTextId, u"The conversion rate of the base currency must be 1.0."},
        {kOwnParentTextId, u"A category can not be a sub category of itself."},
        {kParentDemotedTextId,
         u"A category that has sub categories can not become a sub category. Move its sub categories "
         u"first."},
        {kCategoryColonTextId, u"A category name can not contain ':'."},
        {kRateAboveZeroTextId, u"The conversion rate must be above 0."},
        {kNoFreeCurrencyIdTextId, u"No more currencies can be added."},
        {kItemGoneTextId, u"The item is no longer on the list. Nothing was saved."},

        {kChooseIconTitleId, u"Choose Icon"},
        {kChooseColorTitleId, u"Choose Color"},
    },
    {
        {kCurrencyEditorMenuId,
         {
             {0, MF_STRING, kCurrencyDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kCurrencyNewCommand, u"New"},
             {1, MF_STRING, kCurrencyEditCommand, u"Edit"},
             {1, MF_STRING, kCurrencyDeleteCommand, u"Delete"},
             {1, MF_STRING, kCurrencySetBaseCommand, u"Set as Base"},
         }},
        {kCategoryAddEditMenuId,
         {
             {0, MF_STRING, kAddEditDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kAddEditIconCommand, u"Icon"},
             {1, MF_STRING, kAddEditCancelCommand, u"Cancel"},
         }},
    });

}  // namespace
