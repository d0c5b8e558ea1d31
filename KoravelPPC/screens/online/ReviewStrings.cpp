// Texts and soft-key menus of the screens after a download and of the
// online password change.
#include "screens/KVScreenTexts.h"
#include "screens/online/ReviewViewsResources.h"

namespace {

// Supplies the wording and menus for the download summary, the review, the match view and the
// online password change, as one constant object built during static initialisation. Counts and
// limits are filled in by position: the length range text takes the lower bound and then the upper
// one, and the review position reads " 2 of 5 " for 2 and 5, blanks included. Menu rows at depth 1
// belong to the popup row before them, so their order matters. The password change has no menu
// here because its menu id equals kPasswordPromptMenuId, whose Done and Cancel rows are given in
// OnlineStrings.cpp.
const KVScreenTexts kTexts(
    {
        // Online summary.
        {kDownloadCompletedTextId, u"Transaction Download Completed :"},
        {kDownloadedCountTextId, u"Downloaded : %d"},
        {kMatchCountTextId, u"Match : %d"},
        {kNewCountTextId, u"New : %d"},
        {kRepeatedCountTextId, u"Sent twice, skipped : %d"},
        {kBankNoteTextId, u"The bank says : %s"},
        // Review.
        {kReviewTitleId, u"Review Transaction"},
        {kAcceptNewQuestionId, u"Do you want to accept the new Transaction?"},
        {kAcceptMatchQuestionId, u"Do you want to accept the Match Transaction?"},
        {kNoMatchTextId, u"(No Match)"},
        {kReviewPositionTextId, u" %d of %d "},
        {kReviewBankEntryLabelId, u"Bank Entry :"},
        {kReviewYourEntryLabelId, u"Your Entry :"},
        // Match.
        {kMatchTitleId, u"Match Transaction"},
        {kMatchBankEntryLabelId, u"Bank Entry :"},
        {kMatchYourEntryLabelId, u"Your Entry :"},
        {kMatchDateColumnId, u"Date"},
        {kMatchTypeColumnId, u"Type"},
        {kMatchPayeeColumnId, u"Payee"},
        {kMatchAmountColumnId, u"Amount"},
        // Change online password.
        {kChangeOnlinePasswordTitleId, u"Change Online Password"},
        {kNewOnlinePasswordIntroId, u"Please enter a new online password for this account."},
        {kCaseSensitiveNoteId, u"Note : Password is case sensitive."},
        {kOldOnlinePasswordLabelId, u"Old Password :"},
        {kNewOnlinePasswordLabelId, u"New Password :"},
        {kConfirmOnlinePasswordLabelId, u"Confirm Password :"},
        {kOnlinePasswordMismatchTextId, u"Your new password doesn't match the confirm password."},
        {kOnlinePasswordExactLengthTextId, u"Your new password must be exactly %d characters in length."},
        {kOnlinePasswordLengthRangeTextId,
         u"Your new password must be between %d and %d characters in length."},
        {kOnlinePasswordNoDigitsTextId, u"Your new password cannot contain numeric (eg \"\"123\"\") characters."},
        {kOnlinePasswordDigitsOnlyTextId,
         u"Your new password cannot contain non-numeric (eg \"\"Abc\"\") characters."},
        {kOnlinePasswordBothKindsTextId,
         u"Your new password must contain both numeric and non-numeric (eg \"\"Abc123\"\") characters."},
        {kOnlinePasswordNoSpecialsTextId,
         u"Your new password cannot contain special (eg \"\"!@#\"\") characters."},
        {kOnlinePasswordNoSpacesTextId, u"Your new password cannot contain spaces."},
        {kOnlinePasswordChangedTextId, u"Your password has been changed successfully"},
        {kOnlinePasswordNotKeptTextId,
         u"The new password could not be saved with the account: your data are being reloaded after a "
         u"synchronization. Enter the new password in the account's online setup."},
    },
    {
        {kOnlineSummaryMenuId,
         {
             {0, MF_STRING, kSummaryReviewCommand, u"Review"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kSummaryAcceptAllCommand, u"Accept All"},
             {1, MF_STRING, kSummaryReviewLaterCommand, u"Review Later"},
         }},
        {kReviewMenuId,
         {
             {0, MF_STRING, kReviewAcceptCommand, u"Accept"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kReviewAcceptAllCommand, u"Accept All"},
             {1, MF_STRING, kReviewChangeMatchCommand, u"Change Match"},
             {1, MF_STRING, kReviewEditCommand, u"Edit"},
             {1, MF_STRING, kReviewNextCommand, u"Next"},
             {1, MF_STRING, kReviewPrevCommand, u"Prev"},
             {1, MF_STRING, kReviewCloseCommand, u"Close"},
         }},
        {kMatchMenuId,
         {
             {0, MF_STRING, kMatchCommand, u"Match"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kNoMatchCommand, u"No Match"},
             {1, MF_STRING, kMatchCancelCommand, u"Cancel"},
         }},
    });

}  // namespace
