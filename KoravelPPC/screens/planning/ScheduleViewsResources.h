// Resource and command ids of the schedule screens: the scheduled
// transactions list, the upcoming transactions, periodicity and the
// reminder.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"

// Scheduled transactions: the list editors' menu (Done, New, Edit, Delete).
inline constexpr UINT kScheduledMenuId = kListEditorMenuId;
// The four commands are aliases of the list editors' own, because the menu is shared; giving one a
// number of its own would cut it off from its menu entry.
inline constexpr UINT kScheduledDoneCommand = kListDoneCommand;
inline constexpr UINT kScheduledNewCommand = kListNewCommand;
inline constexpr UINT kScheduledEditCommand = kListEditCommand;
inline constexpr UINT kScheduledDeleteCommand = kListDeleteCommand;
inline constexpr UINT kScheduledTitleId = 10746;
inline constexpr UINT kScheduledPayeeColumnId = 10344;
inline constexpr UINT kScheduledFrequencyColumnId = 10345;
inline constexpr UINT kScheduledAmountColumnId = 10346;
inline constexpr int kScheduledListId = 10549;

// Upcoming transactions.
inline constexpr UINT kUpcomingMenuId = 10513;
inline constexpr UINT kUpcomingDoneCommand = 10515;
inline constexpr UINT kUpcomingRecordAllCommand = 10517;
inline constexpr UINT kUpcomingRecordCommand = 10519;
inline constexpr UINT kUpcomingEditCommand = 10521;
inline constexpr UINT kUpcomingSkipCommand = 10523;
inline constexpr UINT kUpcomingCancelCommand = 10525;
inline constexpr UINT kUpcomingTitleId = 10747;
inline constexpr UINT kUpcomingDateColumnId = 10367;
inline constexpr UINT kUpcomingTransactionColumnId = 10368;
inline constexpr UINT kUpcomingAmountColumnId = 10369;
inline constexpr UINT kThroughLabelId = 10197;
// The nine ids must stay consecutive, since the text table adds the choice to this one: choice 4,
// "1 Month", is 10202.
inline constexpr UINT kFirstThroughTextId = 10198;  // "Due", then one a choice to 10206
inline constexpr UINT kOutOfOrderTextId = 10645;
inline constexpr UINT kNotRecordedTextId = 10880;
// Its text contains a %d for the number of transactions left, unlike the plain text of
// kNotRecordedTextId.
inline constexpr UINT kSomeNotRecordedTextId = 10883;
// Equal to kScheduledListId; a control id needs to be unique only among the children of one
// window.
inline constexpr int kUpcomingListId = 10549;
inline constexpr int kThroughComboId = 10550;

// Periodicity.
inline constexpr UINT kPeriodicityTitleId = 10753;
inline constexpr UINT kNextDateLabelId = 10348;
inline constexpr UINT kFrequencyLabelId = 10349;
inline constexpr UINT kRepeatLabelId = 10350;
inline constexpr UINT kEnterLabelId = 10351;
inline constexpr UINT kIndefinitelyTextId = 10362;
inline constexpr UINT kNumberOfTimesTextId = 10363;
inline constexpr UINT kManuallyTextId = 10364;
// The number before this one, 10365, is taken: ScheduleStrings.cpp gives it the text
// "Automatically".
inline constexpr UINT kRemindMeTextId = 10366;
inline constexpr UINT kDaysInAdvanceLabelId = 10628;
inline constexpr UINT kTimesRefusedTextId = 10881;
inline constexpr UINT kDaysRefusedTextId = 10882;

// The in-program reminder.
inline constexpr UINT kReminderMenuId = 10678;
// The same number as kFormDoneCommand in ReportViewsResources.h, so a window that handled both
// could not tell them apart.
inline constexpr UINT kReminderDoneCommand = 10398;
inline constexpr UINT kReminderSnoozeCommand = 10679;
// The reminder's ids run from 10675 to 10679 without a gap, though not in the order listed, so a
// new one needs a number outside that range.
inline constexpr UINT kReminderGotoCommand = 10675;
inline constexpr UINT kReminderTitleId = 10676;
inline constexpr UINT kReminderTextId = 10677;
