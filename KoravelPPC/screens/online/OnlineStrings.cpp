// Texts and soft-key menus of the online-banking screens.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// Supplies the wording and soft-key menus of the online-banking screens as one constant object,
// built during static initialisation from two tables: texts by string id, and menus by menu id.
// The placeholders in a text are a contract with the code that formats it: 10624 takes a number
// and then a string, while 10618 takes a string and 10619 nothing. A menu row starts with its
// depth: rows at 1 belong to the MF_POPUP row before them, so in the online setup menu "Select
// bank" to "Cancel" open under "Menu", and moving a row changes its parent. The popup row itself
// carries command 0.
const KVScreenTexts kTexts(
    {
        // Progress window.
        {kOnlineProgressTitleStringId, u"Online Progress"},
        {kDownloadingStringId, u"Downloading..."},
        // Password prompt.
        {kEnterPasswordMessageStringId, u"Please enter your password."},
        {kOnlinePasswordTitleStringId, u"Online Password"},
        {kEnterPasswordLabelStringId, u"Please enter your password."},
        // Error messages of failed requests.
        {kOfxErrorCaptionStringId, u"OFX Error"},
        {10618, u"The Data could not be parsed. (%s)"},
        {10619, u"The Data could not be parsed."},
        {10620, u"The account type and/or the account # for this account is invalid."},
        {10621, u"The Customer ID or Password for this account is invalid."},
        {10622, u"You need to have an internet connection to use this command."},
        {10623, u"The connection timed out."},
        {10624, u"Error %d %s"},
        {10625, u"An unexpected error ocurred (%d)."},
        {10626, u"There's not enough memory to complete the operation."},
        {10796,
         u"Your Internet connection is not configured properly.  Please verify your settings in "
         u"Connections."},
        {kAnswerTooLargeTextId, u"The bank's answer is too large to be read. Nothing was stored."},
        {kOtherAccountStatementTextId,
         u"The bank sent the statement of another account (%s). Nothing was stored."},
        {kOtherCurrencyStatementTextId,
         u"The statement is in %s, but this account is kept in %s. Nothing was stored."},
        {kStorageFullTextId,
         u"The device's storage is full. Nothing was stored; make room on the device, then try again."},
        // The register editor's text of a full account comes first.
        {kStatementAccountFullTextId,
         u"The statement does not fit in the account: its file has no room for that many more "
         u"transactions. Nothing was stored."},
        {kServerNotVerifiedTextId, u"The bank's server could not be verified. Nothing was sent."},
        {kServerFailedTextId, u"The bank's server failed to answer (error %d). Nothing was stored."},
        {kConnectionClosedTextId,
         u"The connection was closed before the bank's whole answer came. Nothing was stored."},
        // Online setup.
        {kOnlineSetupTitleId, u"Online Setup"},
        {kEnableAccessTextId, u"Enable account access"},
        {kBankRowLabelId, u"Bank :"},
        {kCustomerIdRowLabelId, u"Customer ID :"},
        {kPasswordRowLabelId, u"Password :"},
        {kWillPromptTextId, u"--Will Prompt--"},
        {kAccountRowLabelId, u"Account :"},
        {kSelectItemPlaceholderId, u"--Select--"},
        {kSelectBankTextId, u"Please select bank."},
        {kEnterCustomerIdTextId, u"Please enter customer ID."},
        {kAssignAccountTextId, u"Please assign your account."},
        // Select Bank and Select Account.
        {kSelectBankTitleId, u"Select Bank"},
        {kBankNameColumnId, u"Bank Name"},
        {kSelectAccountTitleId, u"Select Account"},
        {kAccountTypeColumnId, u"Account Type"},
        {kAccountNumberColumnId, u"Account Number"},
        {kAccountInUseTextId, u"That account is already in use."},
        // Edit Account.
        {kEditOnlineAccountTitleId, u"Edit Account"},
        {kOnlineTypeLabelId, u"Type :"},
        {kOnlineAccountNumberLabelId, u"Account #"},
        {kRoutingNumberLabelId, u"Routing #"},
        {kEmptyAccountNumberTextId, u"Account Number field cannot be empty."},
        {kRoutingNumberLengthTextId, u"Routing Number field should be 9 numeric character in length."},
    },
    {
        {kProgressMenuId,
         {
             {0, MF_STRING, kProgressCancelCommand, u"Cancel"},
         }},
        {kPasswordPromptMenuId,
         {
             {0, MF_STRING, kPasswordDoneCommand, u"Done"},
             {0, MF_STRING, kPasswordCancelCommand, u"Cancel"},
         }},
        {kOnlineSetupMenuId,
         {
             {0, MF_STRING, kOnlineSetupDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kOnlineSetupSelectBankCommand, u"Select bank"},
             {1, MF_STRING, kOnlineSetupSetPasswordCommand, u"Set Password"},
             {1, MF_STRING, kOnlineSetupSelectAccountCommand, u"Select Account"},
             {1, MF_STRING, kOnlineSetupCancelCommand, u"Cancel"},
         }},
        {kChooseMenuId,
         {
             {0, MF_STRING, kChooseDoneCommand, u"Done"},
             {0, MF_STRING, kChooseCancelCommand, u"Cancel"},
         }},
    });

}  // namespace
