// Resource and command ids of the screens after a download: the online
// summary, the review of waiting transactions, the match view and the
// online password change.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"

// Online summary.
inline constexpr char16_t kOnlineSummaryClassName[] = u"OnlineSummary";
// An alias and not a number of its own: the screen's title and the caption resource share one
// text, so a new wording under that id changes both.
inline constexpr UINT kOnlineSummaryTitleId = kOnlineSummaryCaptionId;
inline constexpr UINT kDownloadCompletedTextId = 10713;
inline constexpr UINT kDownloadedCountTextId = 10714;
inline constexpr UINT kMatchCountTextId = 10715;
inline constexpr UINT kNewCountTextId = 10716;
// This id and the next lie outside the run 10713 to 10716, so the summary's texts cannot be
// reached by counting up from the first one.
inline constexpr UINT kRepeatedCountTextId = 10894;
inline constexpr UINT kBankNoteTextId = 10895;

// Review of waiting transactions.
inline constexpr char16_t kReviewTransactionClassName[] = u"ReviewTransaction";
inline constexpr UINT kReviewTitleId = 10609;
inline constexpr UINT kAcceptNewQuestionId = 10717;
inline constexpr UINT kAcceptMatchQuestionId = 10718;
inline constexpr UINT kNoMatchTextId = 10719;
// The text has two number placeholders, the position and then the total.
inline constexpr UINT kReviewPositionTextId = 10720;
inline constexpr UINT kReviewBankEntryLabelId = 10721;
inline constexpr UINT kReviewYourEntryLabelId = 10722;

// Match transaction.
inline constexpr char16_t kMatchTransactionClassName[] = u"MatchTransaction";
// The menu's rows are in ReviewStrings.cpp; a command id changed here changes there too, since the
// rows use these constants.
inline constexpr UINT kMatchMenuId = 10241;
inline constexpr UINT kMatchCommand = 10524;
inline constexpr UINT kNoMatchCommand = 10520;
inline constexpr UINT kMatchCancelCommand = 10522;
inline constexpr UINT kMatchTitleId = 10608;
inline constexpr UINT kMatchBankEntryLabelId = 10696;
inline constexpr UINT kMatchYourEntryLabelId = 10697;
inline constexpr UINT kMatchDateColumnId = 10698;
inline constexpr UINT kMatchTypeColumnId = 10699;
inline constexpr UINT kMatchPayeeColumnId = 10700;
inline constexpr UINT kMatchAmountColumnId = 10701;
// A child control id, a separate number space from the string and command ids above.
inline constexpr int kMatchListId = 1;

// Change online password: the password prompt's soft keys.
inline constexpr char16_t kChangeOnlinePasswordClassName[] = u"ChangeOnlinePassword";
// Reuses the whole prompt menu, so its rows must keep suiting both screens.
inline constexpr UINT kChangeOnlinePasswordMenuId = kPasswordPromptMenuId;
// The shared menu sends the prompt's own command ids, so this and the next constant must stay
// equal to them; a fresh number here would never arrive from that menu.
inline constexpr UINT kChangeOnlinePasswordDoneCommand = kPasswordDoneCommand;
inline constexpr UINT kChangeOnlinePasswordCancelCommand = kPasswordCancelCommand;
inline constexpr UINT kChangeOnlinePasswordTitleId = 10005;
inline constexpr UINT kNewOnlinePasswordIntroId = 10683;
inline constexpr UINT kCaseSensitiveNoteId = 10684;
inline constexpr UINT kOldOnlinePasswordLabelId = 10685;
inline constexpr UINT kNewOnlinePasswordLabelId = 10686;
inline constexpr UINT kConfirmOnlinePasswordLabelId = 10687;
inline constexpr UINT kOnlinePasswordMismatchTextId = 10688;
// Takes one number, the required length, whereas the next text takes two, the minimum and the
// maximum. The two are therefore not interchangeable in a formatting call.
inline constexpr UINT kOnlinePasswordExactLengthTextId = 10689;
inline constexpr UINT kOnlinePasswordLengthRangeTextId = 10690;
inline constexpr UINT kOnlinePasswordNoDigitsTextId = 10691;
inline constexpr UINT kOnlinePasswordDigitsOnlyTextId = 10692;
inline constexpr UINT kOnlinePasswordBothKindsTextId = 10693;
inline constexpr UINT kOnlinePasswordNoSpecialsTextId = 10694;
inline constexpr UINT kOnlinePasswordNoSpacesTextId = 10695;
inline constexpr UINT kOnlinePasswordChangedTextId = 10756;
inline constexpr UINT kOnlinePasswordNotKeptTextId = 10940;
// The three edit ids must differ from one another, because a control is looked up in its window by
// id.
inline constexpr int kOldOnlinePasswordEditId = 101;
inline constexpr int kNewOnlinePasswordEditId = 102;
inline constexpr int kConfirmOnlinePasswordEditId = 103;
// Longest online password the bank is sent.
inline constexpr int kOnlinePasswordMaxChars = 31;
