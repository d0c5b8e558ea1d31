// Texts and soft-key menus of the settings screens: password, unlock,
// security options, about, the register preferences and the font view.
#include "resources/KoravelIds.h"
#include "screens/KVScreenTexts.h"

namespace {

// Built once during static initialisation from two lists: texts by id, then soft-key menus by menu
// id with their commands. The column boxes take nine consecutive ids, from kFirstColumnBoxTextId
// for Cleared to + 8 for Balance, so a column put in the middle shifts the ids of those after it,
// and none of the nine may serve another text. Adjacent literals join without a space of their
// own, hence the blank before the closing quote where a sentence is split. The unlock menu has
// Done alone; the other three also offer Cancel.
const KVScreenTexts kTexts(
    {
        {kFontTitleId, u"Font"},
        {kFontFaceLabelId, u"Font:"},
        {kFontSizeLabelId, u"Font Size:"},
        {kFontStyleLabelId, u"Font Style:"},
        {kFontBoldTextId, u"Bold"},
        {kFontItalicTextId, u"Italic"},
        {kFontStrikethroughTextId, u"Strikethrough"},
        {kFontUnderlinedTextId, u"Underlined"},
        {kSetPasswordTitleId, u"Set/Change Password"},
        {kUnlockViewTitleId, u"Unlock"},
        {kSecurityOptionsTitleId, u"Security Options"},
        {kOldPasswordLabelId, u"Old Password:"},
        {kNewPasswordLabelId, u"New Password:"},
        {kConfirmPasswordLabelId, u"Confirm Password:"},
        {kPasswordMismatchTextId, u"Your New password doesn't Match with Confirm Password."},
        {kPasswordChangeRefusedTextId,
         u"The password cannot be changed now: not all of your data is loaded. Start Koravel again "
         u"and try once more."},
        {kOldPasswordWrongTextId, u"Your Old password is incorrect."},
        {kPasswordWriteFailedTextId,
         u"The password could not be changed: your data files could not be written. The old "
         u"password stays."},
        {kPasswordRuleTextId,
         u"Passwords must be atleast two characters and have atleast two unique characters."},
        {kLockOnExitLabelId, u" Lock On Exit or Poweroff:"},
        {kAboutVersionTextId, u"Koravel Version 4.4"},
        {kAboutNoticeTextId, u"Copyright \u00A9 Quillon.\nAll rights reserved."},
        {kShowDecimalsTextId, u"Show Decimals"},
        {kShowYearTextId, u"Show Year"},
        {kShowFieldsLabelId, u"Show Fields:"},
        {kFirstColumnBoxTextId, u"Cleared"},
        {kFirstColumnBoxTextId + 1, u"Icon"},
        {kFirstColumnBoxTextId + 2, u"Date"},
        {kFirstColumnBoxTextId + 3, u"Type"},
        {kFirstColumnBoxTextId + 4, u"Payee"},
        {kFirstColumnBoxTextId + 5, u"Category"},
        {kFirstColumnBoxTextId + 6, u"Class"},
        {kFirstColumnBoxTextId + 7, u"Amount"},
        {kFirstColumnBoxTextId + 8, u"Balance"},
        {kRegisterPreferencesLabelId, u"Register Preferences:"},
        {kMemoBoxTextId, u"Memo"},
        {kNoColumnTextId, u"You must select atleast one column"},
        {kPreferencesCaptionId, u"Preferences"},
    },
    {
        {kPreferencesMenuId,
         {
             {0, MF_STRING, kPreferencesOkCommand, u"OK"},
             {0, MF_STRING, kPreferencesCancelCommand, u"Cancel"},
         }},
        {kSetPasswordMenuId,
         {
             {0, MF_STRING, kSetPasswordDoneCommand, u"Done"},
             {0, MF_STRING, kSetPasswordCancelCommand, u"Cancel"},
         }},
        {kUnlockViewMenuId,
         {
             {0, MF_STRING, kUnlockViewDoneCommand, u"Done"},
         }},
        {kSecurityOptionsMenuId,
         {
             {0, MF_STRING, kSecurityOptionsOkCommand, u"OK"},
             {0, MF_STRING, kSecurityOptionsCancelCommand, u"Cancel"},
         }},
    });

}  // namespace
