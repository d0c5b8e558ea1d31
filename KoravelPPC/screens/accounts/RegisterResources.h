// Identifiers of the register and the find results: menus, texts,
// commands, button messages and pictures.
#pragma once

#include "platform/win32.h"

inline constexpr UINT kRegisterMenuId = 10034;
inline constexpr UINT kFindResultsMenuId = 10040;
inline constexpr UINT kRegisterButtonBarBitmapId = 10038;
inline constexpr UINT kFindResultsTitleId = 10681;

// Column headings, Date to Balance, and the filter names, All to Imported.
inline constexpr UINT kRegisterDateHeadingId = 10074;
inline constexpr UINT kRegisterFilterNameId = 10083;
inline constexpr UINT kRegisterBalanceTextId = 10050;
inline constexpr UINT kRegisterClearedTextId = 10052;

// Menu commands of the register.
inline constexpr UINT kRegisterAboutCommand = 10405;
inline constexpr UINT kRegisterCloseCommand = 10409;
inline constexpr UINT kRegisterNewCommand = 10410;
inline constexpr UINT kRegisterGotoTopCommand = 10411;
inline constexpr UINT kRegisterGotoBottomCommand = 10412;
inline constexpr UINT kRegisterAccountInfoCommand = 10413;
inline constexpr UINT kRegisterGoOnlineCommand = 10414;
inline constexpr UINT kRegisterReconcileCommand = 10415;
inline constexpr UINT kRegisterAdjustBalanceCommand = 10416;
inline constexpr UINT kRegisterPurgeCommand = 10417;
inline constexpr UINT kRegisterReportsCommand = 10418;
inline constexpr UINT kRegisterBudgetsCommand = 10419;
inline constexpr UINT kRegisterUpcomingCommand = 10420;
inline constexpr UINT kRegisterEditPayeesCommand = 10421;
inline constexpr UINT kRegisterEditScheduledCommand = 10426;
inline constexpr UINT kRegisterFontCommand = 10427;
inline constexpr UINT kRegisterPreferencesCommand = 10428;
inline constexpr UINT kRegisterRowColorCommand = 10429;
inline constexpr UINT kRegisterSetPasswordCommand = 10431;
inline constexpr UINT kRegisterSecurityCommand = 10432;
inline constexpr UINT kRegisterChangePasswordCommand = 10433;
inline constexpr UINT kFindResultsDoneCommand = 10434;
inline constexpr UINT kRegisterDetailsCommand = 10445;
inline constexpr UINT kRegisterFindCommand = 10446;
inline constexpr UINT kRegisterEditCommand = 10456;
// Sent by nothing; acts as Details.
inline constexpr UINT kRegisterDetailsAltCommand = 125;

// The row menu.
inline constexpr UINT kRowMenuEditCommand = 40000;
inline constexpr UINT kRowMenuPurgeCommand = 40001;
inline constexpr UINT kRowMenuDeleteCommand = 40002;
inline constexpr UINT kRowMenuEditTextId = 10670;
inline constexpr UINT kRowMenuPurgeTextId = 10671;
inline constexpr UINT kRowMenuDeleteTextId = 10672;

// The buttons of the bar, left to right: house, plus sign, pie chart,
// piggy bank, calendar, check mark, gear wheel, globe.
inline constexpr UINT kRegisterButtonIds[] = {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007};
inline constexpr int kRegisterButtonCount = 8;
inline constexpr UINT kRegisterCloseButton = 2000;
inline constexpr UINT kRegisterNewButton = 2001;
inline constexpr UINT kRegisterReportsButton = 2002;
inline constexpr UINT kRegisterBudgetsButton = 2003;
inline constexpr UINT kRegisterUpcomingButton = 2004;
inline constexpr UINT kRegisterReconcileButton = 2005;
inline constexpr UINT kRegisterPreferencesButton = 2006;
inline constexpr UINT kRegisterGoOnlineButton = 2007;

// Messages to the user.
inline constexpr UINT kReviewDownloadsTextId = 10673;
inline constexpr UINT kNotOnlineTextId = 10674;
inline constexpr UINT kReviewImportsTextId = 10774;
inline constexpr UINT kDeleteQuestionId = 10732;
inline constexpr UINT kPurgeQuestionId = 10733;
inline constexpr UINT kSplitCounterpartTextId = 10786;
inline constexpr UINT kNothingNewTextId = 10617;
inline constexpr UINT kOnlineSummaryCaptionId = 10612;
inline constexpr UINT kNeedPasswordTextId = 10655;

// Navigation events of the register beyond its command ids.
inline constexpr int kRegisterEditEvent = 4;
inline constexpr int kRegisterReviewEvent = 10555;
inline constexpr int kRegisterChartEvent = 20836;
