// Texts of the schedule screens.
#include <iterator>

#include "resources/ProgramResources.h"
#include "screens/planning/ScheduleViewsResources.h"

namespace {

constexpr platform::StringResource kStrings[] = {
    {kScheduledTitleId, u"Scheduled Transaction"},
    {kScheduledPayeeColumnId, u"Payee"},
    {kScheduledFrequencyColumnId, u"Frequency"},
    {kScheduledAmountColumnId, u"Amount"},
    {kFirstFrequencyNameId + 0, u"Once"},
    {kFirstFrequencyNameId + 1, u"Weekly"},
    {kFirstFrequencyNameId + 2, u"Every two weeks"},
    {kFirstFrequencyNameId + 3, u"Twice a month"},
    {kFirstFrequencyNameId + 4, u"Every four weeks"},
    {kFirstFrequencyNameId + 5, u"Monthly"},
    {kFirstFrequencyNameId + 6, u"Every two months"},
    {kFirstFrequencyNameId + 7, u"Quarterly"},
    {kFirstFrequencyNameId + 8, u"Twice a year"},
    {kFirstFrequencyNameId + 9, u"Annually"},
};

const koravel::ProgramResourceContribution kContribution(kStrings, std::size(kStrings), nullptr, 0);

}  // namespace
