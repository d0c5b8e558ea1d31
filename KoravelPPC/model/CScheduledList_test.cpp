/*
 * Checks the scheduled list from two sides: its file format and its date arithmetic. The file
 * tests build a record byte by byte, load it, save it again and compare the bytes, and also try
 * missing and cut files. The recurrence tests call the static date functions directly with fixed
 * dates, then walk whole series to show how posting and generating differ. Where "today" matters,
 * the system time is fixed first.
 */
#include "CScheduledList.h"

#include <gtest/gtest.h>

#include "DateUtils.h"
#include "platform/test_hooks.h"
#include "testing/KVTestSupport.h"

namespace {

// One scheduled item typed from the 2550-byte file record.
ByteVector GoldenScheduledFile() {
  ByteBuilder b;
  // The header holds a count of one item, the two header words, and the type name's length of 14
  // followed by the name.
  b.U16(1).U16(0xFFFF).U16(0).U16(14).Text("CScheduledItem");
  b.U32(0).U8(0x40);
  b.Bytes({1, 2, 3, 4, 5, 6, 7, 8}).U32(1000).I64(5000).U32(0);   // id, date, amount, check
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 1}).Zeros(8).Zeros(8);             // split, class, link
  b.Bytes({0, 0, 0, 0, 0, 0, 0x80, 0x02}).I64(0);                  // type, downloaded
  // Flags 0x40 carry status 1 in the top two bits, which the load test expects to read as
  // kCleared.
  b.U8(0x40).U8(255).U8(0).U8(0).Zeros(8).Zeros(8);                // flags .. look-up
  // The payee's 34 bytes include the pad byte behind it, so the memo starts at 84 + 34 = 118 and
  // the next field at 118 + 161 = 279, the offsets LoadRecord uses.
  b.Field("Rent", 34).Field("monthly rent", 161).Field("", 256).U8(0);
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 120}).Zeros(8).I64(3000).Zeros(8).Field("part one", 162);
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 131}).Zeros(8).I64(2000).Zeros(8).Field("", 162);
  // The eight unused lines still take their full 194 bytes each, as the record has a fixed size.
  for (int i = 2; i < 10; ++i) b.Zeros(194);
  b.Zeros(40);
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 5});     // account
  b.U32(0xABCDEF01).U8(5).U8(0).U16(12).U8(2).U8(3);
  // Nonzero values here prove that the reserved fields survive a load and a save.
  b.Bytes({1, 2, 3, 4, 5, 6, 7, 8}).U32(0x11111111).U32(0x22222222);  // reserved, kept
  b.U32(0);
  return b;
}

// Each test gets a device root of its own, so a file written by one test is not there for the
// next.
class ScheduledListTest : public ::testing::Test {
 protected:
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\ScheduledTransList.lst";
};

TEST_F(ScheduledListTest, GoldenFileLoadsAndSavesByteForByte) {
  const ByteVector golden = GoldenScheduledFile();
  // Adds up to 2581 bytes: count, header words, type name, 5 bytes of base item data, the record
  // and the closing dword. A wrong builder fails here and not in a confusing way later.
  ASSERT_EQ(golden.size(), 2u + 6 + 14 + 5 + 2550 + 4);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CScheduledList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  CScheduledItem* item = list.GetScheduledAt(0);
  ASSERT_NE(item, nullptr);
  // The qualified call reaches the payee; the override in CScheduledItem answers with an empty
  // name.
  EXPECT_STREQ(item->CTransaction::GetName(), "Rent");
  EXPECT_STREQ(item->GetName(), "");
  EXPECT_STREQ(item->GetMemo(), "monthly rent");
  EXPECT_EQ(item->GetAmount(), 5000);
  EXPECT_EQ(item->GetStatus(), CTransaction::kCleared);
  EXPECT_STREQ(item->GetSplitMemo(0), "part one");
  EXPECT_EQ(item->GetSplitAmount(1), 2000);
  EXPECT_EQ(item->GetAccount(), DefaultItemUid(5));
  EXPECT_EQ(item->GetNextDate(), 0xABCDEF01u);
  EXPECT_EQ(item->GetFrequency(), 5);
  EXPECT_EQ(item->GetRemainingCount(), 12);
  EXPECT_EQ(item->GetReminderType(), 2);
  EXPECT_EQ(item->GetReminderDays(), 3);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

TEST_F(ScheduledListTest, MissingFileGivesAnEmptyListAndTruncationFails) {
  CScheduledList empty;
  ASSERT_EQ(empty.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(empty.GetCount(true), 0);

  const ByteVector golden = GoldenScheduledFile();
  // The cuts fall in different places: inside the count, 3 bytes into the record (27 bytes come
  // before it), in the middle of the record, and one byte short of the closing dword.
  for (std::size_t size : {std::size_t{1}, std::size_t{30}, std::size_t{500}, golden.size() - 1}) {
    const ByteVector cut(golden.begin(), golden.begin() + size);
    ASSERT_TRUE(WriteDeviceFile(path, cut));
    CScheduledList list;
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 1);
    // After a failed load the save must be refused too, or a damaged file would be overwritten
    // with an incomplete list; the bytes are compared to prove it.
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
    EXPECT_EQ(ReadDeviceFile(path), cut);
  }
}

TEST_F(ScheduledListTest, NewItemAndCopies) {
  CScheduledItem item;
  EXPECT_FALSE(ItemUid::IsZero(item.GetId()));
  EXPECT_EQ(item.GetFlags(), CKVItem::kModified);
  item.SetStatus(CTransaction::kCleared);
  item.SetPayee("Gym");
  item.SetNextDate(77);
  item.SetRemainingCount(0x10005);
  EXPECT_EQ(item.GetRemainingCount(), 5);
  CSplitArray lines;
  // Longer than the file field on purpose: memory takes all 200 characters, while the 162-byte
  // field keeps 161 and a terminator, as the last check of this test shows.
  lines[0].memo = std::string(200, 'x');
  item.SetSplits(lines);

  CScheduledItem copy;
  copy.CopyFrom(item);
  EXPECT_EQ(copy.GetId(), item.GetId());
  EXPECT_EQ(copy.GetNextDate(), 77u);
  EXPECT_STREQ(copy.CTransaction::GetName(), "Gym");
  CScheduledItem schedule;
  schedule.CopySchedule(item);
  EXPECT_EQ(schedule.GetNextDate(), 77u);
  // CopySchedule leaves the id alone, whereas CopyFrom takes it over.
  EXPECT_NE(schedule.GetId(), item.GetId());

  CScheduledList list;
  list.Add(new CScheduledItem());
  list.GetScheduledAt(0)->CopyFrom(item);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  CScheduledList loaded;
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(std::string(loaded.GetScheduledAt(0)->GetSplitMemo(0)), std::string(161, 'x'));
}

// The minute is fixed at 30 and the hour is 9 unless given, so the date tests also notice a step
// that loses the time of day.
PalmDateTime Date(int year, int month, int day, int hour = 9) {
  return FieldsToPalmDateTime({0, 30, static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(day),
                               static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(year)});
}

TEST(RecurrenceTest, NextDateTable) {
  struct Case {
    std::uint8_t frequency;
    PalmDateTime date, anchor, expected;
  };
  // Each row gives frequency, date, anchor and expected date. Rows that differ only in the year
  // show the leap day, and rows whose anchor is not the date itself show the day coming back:
  // February 28 with anchor January 30 gives March 30. Frequencies 0 and 10 lie outside the
  // handled range and finish the series.
  const Case cases[] = {
      {5, Date(2025, 1, 31), Date(2025, 1, 31), Date(2025, 2, 28)},
      {5, Date(2024, 1, 31), Date(2024, 1, 31), Date(2024, 2, 29)},
      {5, Date(2025, 2, 28), Date(2025, 2, 28), Date(2025, 3, 31)},
      {5, Date(2025, 3, 31), Date(2025, 3, 31), Date(2025, 4, 30)},
      {5, Date(2025, 2, 28), Date(2025, 1, 30), Date(2025, 3, 30)},
      {7, Date(2024, 11, 30), Date(2024, 11, 30), Date(2025, 2, 28)},
      {7, Date(2023, 11, 30), Date(2023, 11, 30), Date(2024, 2, 29)},
      {9, Date(2024, 2, 29), Date(2024, 2, 29), Date(2025, 2, 28)},
      {8, Date(2025, 9, 15), Date(2025, 9, 15), Date(2026, 3, 15)},
      {4, Date(2025, 12, 20), Date(2025, 12, 20), Date(2025, 12, 20) + 28 * 86400},
      {1, Date(2025, 12, 30), Date(2025, 12, 30), Date(2026, 1, 6)},
      {2, Date(2025, 12, 30), Date(2025, 12, 30), Date(2026, 1, 13)},
      {3, Date(2025, 3, 1), Date(2025, 3, 1), Date(2025, 3, 16)},
      {3, Date(2025, 3, 16), Date(2025, 3, 1), Date(2025, 4, 1)},
      {3, Date(2025, 4, 15), Date(2025, 4, 15), Date(2025, 4, 30)},
      {3, Date(2025, 4, 30), Date(2025, 4, 15), Date(2025, 5, 15)},
      {3, Date(2025, 2, 14), Date(2025, 2, 14), Date(2025, 2, 28)},
      {3, Date(2024, 2, 14), Date(2024, 2, 14), Date(2024, 2, 29)},
      {3, Date(2025, 4, 20), Date(2025, 4, 20), Date(2025, 5, 5)},
      {3, Date(2025, 5, 5), Date(2025, 4, 20), Date(2025, 5, 20)},
      {3, Date(2025, 1, 16), Date(2025, 1, 16), Date(2025, 2, 1)},
      {3, Date(2025, 4, 16), Date(2025, 4, 16), Date(2025, 5, 1)},
      {3, Date(2025, 2, 16), Date(2025, 2, 16), Date(2025, 3, 3)},
      {3, Date(2025, 1, 31), Date(2025, 1, 31), Date(2025, 2, 15)},
      {3, Date(2025, 2, 28), Date(2025, 2, 28), Date(2025, 3, 15)},
      {3, Date(2025, 12, 20), Date(2025, 12, 5), Date(2026, 1, 5)},
      {0, Date(2025, 1, 1), Date(2025, 1, 1), CScheduledItem::kFinished},
      {10, Date(2025, 1, 1), Date(2025, 1, 1), CScheduledItem::kFinished},
  };
  for (const Case& c : cases) {
    // The fields serve the failure message, which would otherwise show bare second counts.
    PalmDateTimeFields from{}, to{};
    PalmDateTimeToFields(c.date, from);
    PalmDateTimeToFields(c.expected, to);
    EXPECT_EQ(CScheduledList::GetNextDate(c.date, c.frequency, c.anchor), c.expected)
        << int(c.frequency) << " from " << from.year << "-" << from.month << "-" << from.day << " expected "
        << to.year << "-" << to.month << "-" << to.day;
  }
  EXPECT_EQ(CScheduledList::AddMonths(Date(2025, 1, 30), 1), Date(2025, 2, 28));
  EXPECT_EQ(CScheduledList::AddMonths(Date(2025, 2, 28), 1), Date(2025, 3, 28)) << "no month-end rule";
}

TEST(RecurrenceTest, PostingMovesTheAnchorWhileGenerationKeepsIt) {
  // Each date is its own anchor here, as in Advance, so the days drift: February 16 plus 15 days
  // is March 3, and the series goes on from there.
  const PalmDateTime posted[] = {Date(2025, 1, 1),  Date(2025, 1, 16), Date(2025, 2, 1), Date(2025, 2, 16),
                                 Date(2025, 3, 3),  Date(2025, 3, 18), Date(2025, 4, 2)};
  for (int i = 0; i + 1 < 7; ++i)
    EXPECT_EQ(CScheduledList::GetNextDate(posted[i], 3, posted[i]), posted[i + 1]) << i;

  CScheduledItem item;
  item.SetNextDate(Date(2025, 1, 1));
  item.SetFrequency(3);
  item.SetRemainingCount(CScheduledItem::kNoLimit);
  // The same start with the anchor held at January 1 comes back to the first of the month: after
  // February 16 follows March 1, not March 3.
  const PalmDateTime generated[] = {Date(2025, 1, 1), Date(2025, 1, 16), Date(2025, 2, 1), Date(2025, 2, 16),
                                    Date(2025, 3, 1)};
  std::uint32_t running = 0;
  for (int n = 1; n <= 5; ++n) {
    // The due date is read before the call, because the call moves `running` on to the following
    // one.
    const std::uint32_t due = running == 0 ? item.GetNextDate() : running;
    ASSERT_EQ(CScheduledList::NextOccurrence(item, running, Date(2025, 3, 1), n), 1) << n;
    EXPECT_EQ(due, generated[n - 1]) << n;
  }
  // By now `running` is March 16, past the end of the window, so the date stops the series and not
  // the count.
  EXPECT_EQ(CScheduledList::NextOccurrence(item, running, Date(2025, 3, 1), 6), 0);

  item.SetRemainingCount(2);
  running = 0;
  // The number is checked against the count on its own, so number 2 passes with a count of 2 even
  // though `running` starts afresh.
  EXPECT_EQ(CScheduledList::NextOccurrence(item, running, Date(2026, 1, 1), 2), 1);
  EXPECT_EQ(CScheduledList::NextOccurrence(item, running, Date(2026, 1, 1), 3), 0) << "count exhausted";
}

TEST(RecurrenceTest, SeriesEndsAtTheLastRepresentableDate) {
  const PalmDateTime last = 0xFFFFFF00u;
  // The start lies a day and some minutes before the end of the 32-bit range, so every frequency
  // steps past it. Week steps are caught by the clamp in AddSeconds, month steps by the comparison
  // in Later.
  for (std::uint8_t frequency = 1; frequency <= 9; ++frequency)
    EXPECT_EQ(CScheduledList::GetNextDate(last - 86400, frequency, last - 86400), CScheduledItem::kFinished)
        << int(frequency);
  EXPECT_EQ(CScheduledList::GetNextDate(CScheduledItem::kFinished, 1, 0), CScheduledItem::kFinished);
}

TEST(RecurrenceTest, LookAheadDueTodayAndAnyDue) {
  platform::test::ScopedDeviceRoot root;
  platform::test::SetFixedSystemTime(SYSTEMTIME{2025, 3, 0, 10, 14, 0, 0, 0});
  // Date() sets minute 30, so half an hour is taken off to reach midnight.
  const PalmDateTime today = Date(2025, 3, 10, 0) - 30 * 60;
  EXPECT_EQ(CScheduledList::GetLookAheadEnd(0), today);
  EXPECT_EQ(CScheduledList::GetLookAheadEnd(3), today + 21 * 86400);
  // One month from March 10 is April 10, which is 31 days.
  EXPECT_EQ(CScheduledList::GetLookAheadEnd(4), today + 31 * 86400);
  CScheduledList list;
  auto* item = new CScheduledItem();
  item->SetFrequency(0);
  item->SetRemainingCount(1);
  // Due at 20:00 today, between the two ends being compared: the look-ahead window of code 0
  // closes at midnight this morning, while IsAnyDue looks to the end of the day.
  item->SetNextDate(today + 20 * 3600);
  list.Add(item);
  std::uint32_t running = 0;
  EXPECT_EQ(CScheduledList::NextOccurrence(*item, running, CScheduledList::GetLookAheadEnd(0), 1), 0)
      << "later today is not due by the start of today";
  EXPECT_EQ(list.IsAnyDue(), 1) << "but by its end";
  // Midnight tomorrow is the first moment that no longer counts as today.
  item->SetNextDate(today + 86400);
  EXPECT_EQ(list.IsAnyDue(), 0);
  // Gives up the fixed time so that later tests do not inherit it. The checks above are EXPECTs,
  // which do not leave the test early, so this line is reached even when one fails.
  platform::test::SetFixedSystemTime(std::nullopt);
}

}  // namespace
