// Texts and soft-key menus of the account info, edit accounts and import
// accounts views.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// Supplies the wording and soft-key menus that the account views look up by id. Nothing here
// refers to the object by name, so its construction at program start is what puts the tables to
// use. In a menu row the first number is the depth: a row of depth 1 belongs to the popup row
// above it, so the order matters. In the first menu, Done and Menu sit on the bar and New, Edit
// and Delete open under Menu. Popup rows carry command 0. The message about online access quotes
// the "-Disabled-" text, so the two must change together.
const KVScreenTexts kTexts(
    {
        {kEditAccountsTitleId, u"Edit Accounts"},
        {kEditAccountsColumnId, u"Accounts"},
        {kAccountInfoTitleId, u"Account Info"},
        {kAccountNameLabelId, u"Name:"},
        {kOnlineLabelId, u"Online:"},
        {kTypeLabelId, u"Type:"},
        {kBankLabelId, u"Bank:"},
        {kAccountNumberLabelId, u"Account #:"},
        {kOpeningBalanceLabelId, u"Beg. Bal.:"},
        {kCurrencyLabelId, u"Currency:"},
        {kIconLabelId, u"Icon:"},
        {kInTotalTextId, u"Include in Account View Total."},
        {kOnlineDisabledTextId, u"-Disabled-"},
        {kOnlineEnabledTextId, u"-Enabled-"},
        {kNoAccountsTextId, u"There are no accounts in list"},
        {kWrongIndexTextId, u"Wrong Account Index Selected!"},
        {kEnterAccountNameTextId, u"Enter a valid Account Name"},
        {kAccountExistsTextId,
         u"An account with that name already exists. Please choose another account name."},
        {kNegativeBalanceQuestionId,
         u"The beginning balance for Credit, Liability and Line of Credit accounts is usually a "
         u"negative amount. Are you sure that's the right beginning balance?"},
        {kImportAccountsTitleId, u"Import Accounts"},
        {kImportExistingNameTextId, u"That Account Name alreaday exists,Enter Again!"},
        {kImportedTextId, u"Account Imported Successfully"},
        {kImportEnterNameTextId, u"Please enter the account name"},
        {kInvalidNameCharactersTextId,
         u"The account name cannot contain following characters \\/:*?\"<>|"},
        {kRenameFailedTextId, u"The account could not be renamed. It keeps its old name."},
        {kOnlineWithoutInstitutionTextId,
         u"Online access needs the account's financial institution, and this account has none. "
         u"Set Online to -Disabled- to keep the account."},
        {kImportFileKeptTextId,
         u"The import file could not be deleted. Delete it from the import folder, or its "
         u"transactions will be imported again."},
        {kImportTargetNotSavedTextId,
         u"The account could not be saved. The import file is kept until your data are saved."},
        {kImportDoesNotFitTextId,
         u"The import does not fit in the account: its file has no room for that many more transactions. "
         u"Nothing was imported; the import file is kept."},
    },
    {
        {kEditAccountsMenuId,
         {
             {0, MF_STRING, kEditAccountsDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kEditAccountsNewCommand, u"New"},
             {1, MF_STRING, kEditAccountsEditCommand, u"Edit"},
             {1, MF_STRING, kEditAccountsDeleteCommand, u"Delete"},
         }},
        {kAccountInfoMenuId,
         {
             {0, MF_STRING, kAccountInfoDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Options"},
             {1, MF_STRING, kAccountInfoOnlineCommand, u"Online"},
             {1, MF_STRING, kAccountInfoIconsCommand, u"Icons"},
             {1, MF_STRING, kAccountInfoCancelCommand, u"Cancel"},
         }},
        {kImportAccountsMenuId,
         {
             {0, MF_STRING, kImportNowCommand, u"Now"},
             {0, MF_STRING, kImportLaterCommand, u"Later"},
         }},
    });

}  // namespace
