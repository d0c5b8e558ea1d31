/*
 * Checks the two directions apart: what the fields show for a given item, and what an item holds
 * after the fields are stored. Set gives each item a known schedule, and both tests run through a
 * table of cases with a new item for each, so no case depends on another.
 */
#include "screens/planning/PeriodicityFields.h"

#include <gtest/gtest.h>

#include "model/CScheduledItem.h"

namespace {

using Refusal = PeriodicityFields::Refusal;

struct Schedule {
  std::uint8_t frequency;
  std::uint16_t count;
  std::uint8_t reminderType, days;
};

void Set(CScheduledItem& item, const Schedule& schedule) {
  // This date and the one stored later are above 2,147,483,647, so a signed 32-bit value on the
  // way would change them.
  item.SetNextDate(3'900'000'000u);
  item.SetFrequency(schedule.frequency);
  item.SetRemainingCount(schedule.count);
  item.SetReminderType(schedule.reminderType);
  item.SetReminderDays(schedule.days);
}

TEST(PeriodicityFields, ShowTheItemsScheduleWithUnnamedValuesAsTheirDefaults) {
  struct Case {
    Schedule schedule;
    int frequency, repeat;
    std::u16string times;
    int enter;
    std::u16string days;
  };
  // In the last case frequency 12 has no name and shows as 2, and reminder type 1 is not the one
  // that reminds, so the days stay empty although the item holds 3.
  const Case cases[] = {
      {{5, CScheduledItem::kNoLimit, 0, 3}, 5, 0, u"1", 0, u""},  // a new item's defaults
      {{1, 12, 2, 3}, 1, 1, u"12", 1, u"3"},
      {{12, 0, 1, 3}, 2, 1, u"0", 0, u""},  // unnamed frequency and reminder type
  };
  for (const Case& c : cases) {
    CScheduledItem item;
    Set(item, c.schedule);
    const PeriodicityFields fields = PeriodicityFields::Of(item);
    EXPECT_EQ(3'900'000'000u, fields.nextDate);
    EXPECT_EQ(c.frequency, fields.frequency);
    EXPECT_EQ(c.repeat, fields.repeat);
    EXPECT_EQ(c.times, fields.times);
    EXPECT_EQ(c.enter, fields.enter);
    EXPECT_EQ(c.days, fields.days);
  }
}

TEST(PeriodicityFields, StoreWholeNumbersInRangeAndRefuseTheRestStoringNothing) {
  struct Case {
    int repeat;
    std::u16string times;
    int enter;
    std::u16string days;
    Refusal refusal;
    std::uint16_t count = 0;  // stored when not refused
    std::uint8_t type = 0, storedDays = 0;
  };
  // In the accepted cases a stored 9 for the days is the item's own value from before, kept
  // because the entry is manual. The refused ones cover both sides of the bounds, such as 0 and
  // 65535 for the times and 300 for the days, and texts that are not plain digits.
  const Case cases[] = {
      {1, u"12", 0, u"", Refusal::kNone, 12, 0, 9},
      {1, u"1", 1, u"0", Refusal::kNone, 1, 2, 0},
      {1, u"65534", 1, u"255", Refusal::kNone, 65534, 2, 255},
      {0, u"junk", 0, u"junk", Refusal::kNone, CScheduledItem::kNoLimit, 0, 9},  // disabled fields are ignored
      {1, u"2.9", 0, u"", Refusal::kTimes},
      {1, u"", 0, u"", Refusal::kTimes},
      {1, u"0", 0, u"", Refusal::kTimes},
      {1, u"-1", 0, u"", Refusal::kTimes},
      {1, u"65535", 0, u"", Refusal::kTimes},
      {1, u"70000", 0, u"", Refusal::kTimes},
      {1, u" 12", 0, u"", Refusal::kTimes},
      {0, u"", 1, u"300", Refusal::kDays},
      {0, u"", 1, u"", Refusal::kDays},
      {0, u"", 1, u"1e2", Refusal::kDays},
  };
  for (const Case& c : cases) {
    CScheduledItem item;
    // The starting values differ from those being stored, 7 against the counts and frequency 1
    // against 9, so a setter that did not run shows up.
    Set(item, {1, 7, 0, 9});
    PeriodicityFields fields;
    fields.nextDate = 3'800'000'000u;
    fields.frequency = 9;
    fields.repeat = c.repeat;
    fields.times = c.times;
    fields.enter = c.enter;
    fields.days = c.days;
    const std::string label(c.times.begin(), c.times.end());
    ASSERT_EQ(c.refusal, fields.StoreInto(item)) << label;
    // Date and count are the values a refusal must leave alone; the columns for stored values mean
    // nothing in these cases, hence the continue.
    if (c.refusal != Refusal::kNone) {
      EXPECT_EQ(3'900'000'000u, item.GetNextDate()) << label;
      EXPECT_EQ(7, item.GetRemainingCount()) << label;
      continue;
    }
    EXPECT_EQ(3'800'000'000u, item.GetNextDate());
    EXPECT_EQ(9, item.GetFrequency());
    EXPECT_EQ(c.count, item.GetRemainingCount()) << label;
    EXPECT_EQ(c.type, item.GetReminderType()) << label;
    EXPECT_EQ(c.storedDays, item.GetReminderDays()) << label;
  }
}

}  // namespace
