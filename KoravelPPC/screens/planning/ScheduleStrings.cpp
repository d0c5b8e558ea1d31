// Texts of the schedule screens.
#include "screens/KVScreenTexts.h"
#include "screens/planning/ScheduleViewsResources.h"

namespace {

// Holds two tables: texts by id, then menus by id. A menu entry starts with its depth, 0 for the
// bar and 1 for the popup, so the depth 1 entries must follow their MF_POPUP entry. The nine
// Through texts sit at consecutive ids, 10198 for "Due" to 10206 for "1 Year", and their order
// gives the choice. The text with %d needs exactly one integer when it is formatted. The limits
// 65534 and 255 are spelled out in the refusal texts, so a change of the accepted ranges must
// change them here too.
const KVScreenTexts kTexts(
    {
        {kScheduledTitleId, u"Scheduled Transaction"},
        {kScheduledPayeeColumnId, u"Payee"},
        {kScheduledFrequencyColumnId, u"Frequency"},
        {kScheduledAmountColumnId, u"Amount"},
        {kUpcomingTitleId, u"Upcoming Transactions"},
        {kUpcomingDateColumnId, u"Date"},
        {kUpcomingTransactionColumnId, u"Transaction"},
        {kUpcomingAmountColumnId, u"Amount"},
        {kThroughLabelId, u"Through"},
        {kFirstThroughTextId + 0, u"Due"},
        {kFirstThroughTextId + 1, u"1 Week"},
        {kFirstThroughTextId + 2, u"2 Weeks"},
        {kFirstThroughTextId + 3, u"3 Weeks"},
        {kFirstThroughTextId + 4, u"1 Month"},
        {kFirstThroughTextId + 5, u"2 Months"},
        {kFirstThroughTextId + 6, u"3 Months"},
        {kFirstThroughTextId + 7, u"6 Months"},
        {kFirstThroughTextId + 8, u"1 Year"},
        {kOutOfOrderTextId,
         u"You cannot edit a scheduled transaction that is out of order.You may only edit the first transaction in "
         u"the series"},
        {kNotRecordedTextId, u"The transaction could not be recorded: its account no longer exists."},
        {kSomeNotRecordedTextId,
         u"%d of the transactions could not be recorded: their account no longer exists. They are still listed."},
        {kPeriodicityTitleId, u"Periodicity"},
        {kNextDateLabelId, u"Next Date :"},
        {kFrequencyLabelId, u"Frequency :"},
        {kRepeatLabelId, u"Repeat :"},
        {kEnterLabelId, u"Enter :"},
        {kIndefinitelyTextId, u"Indefinitely"},
        {kNumberOfTimesTextId, u"# of times"},
        {kManuallyTextId, u"Manually"},
        {10365, u"Automatically"},
        {kRemindMeTextId, u"Remind me"},
        {kDaysInAdvanceLabelId, u"Days in advance"},
        {kTimesRefusedTextId, u"Enter the number of times as a whole number from 1 to 65534."},
        {kDaysRefusedTextId, u"Enter the days in advance as a whole number from 0 to 255."},
        {kReminderTitleId, u"Reminder"},
        {kReminderTextId, u"There are several upcoming transactions are due in Koravel."},
    },
    {
        {kUpcomingMenuId,
         {
             {0, MF_STRING, kUpcomingDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kUpcomingRecordAllCommand, u"Record All"},
             {1, MF_STRING, kUpcomingRecordCommand, u"Record"},
             {1, MF_STRING, kUpcomingEditCommand, u"Edit"},
             {1, MF_STRING, kUpcomingSkipCommand, u"Skip"},
             {1, MF_STRING, kUpcomingCancelCommand, u"Cancel"},
         }},
        {kReminderMenuId,
         {
             {0, MF_STRING, kReminderDoneCommand, u"Done"},
             {0, MF_POPUP, 0, u"Menu"},
             {1, MF_STRING, kReminderSnoozeCommand, u"Snooze"},
             {1, MF_STRING, kReminderGotoCommand, u"Goto"},
         }},
    });

}  // namespace
