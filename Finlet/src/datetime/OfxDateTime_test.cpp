/*
 * Runs OFX date-time texts through CFinlet's conversions and compares the results with
 * PalmDateTime values built from calendar fields. The device time zone is shared state that
 * affects the results: the fixture sets UTC before each test, and tests that need another zone set
 * it themselves before converting. Expected values are device local time, since At does no zone
 * shift. A result of 0 stands for a refused text, and also for the first second of 1904.
 */
#include <gtest/gtest.h>

#include <string>

#include "Finlet.h"
#include "datetime/StorableDateTime.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

// Goes through FieldsToPalmDateTime, so fields outside the calendar give 0, and times beyond the
// 32-bit range give its nearest end.
PalmDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  PalmDateTimeFields fields{};
  fields.year = static_cast<std::uint16_t>(year);
  fields.month = static_cast<std::uint16_t>(month);
  fields.day = static_cast<std::uint16_t>(day);
  fields.hour = static_cast<std::uint16_t>(hour);
  fields.minute = static_cast<std::uint16_t>(minute);
  fields.second = static_cast<std::uint16_t>(second);
  return FieldsToPalmDateTime(fields);
}

// TearDown sets an empty zone name so that no test's zone stays in force for the tests after it.
class OfxDateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::test::SetTimeZone("UTC"); }
  void TearDown() override { platform::test::SetTimeZone(""); }
};

struct TextCase {
  const char* text;
  PalmDateTime expected;
};

TEST_F(OfxDateTimeTest, ReadsTheTextForms) {
  // A stated zone is taken off the time: 12:34:56 with [5.75:NPT] loses 5 h 45 min and gives
  // 06:49:56. The refused texts include an hour without minutes, a fraction without seconds, a
  // zone without digits, and 2040-02-07, which lies past the last second 32 bits hold, 2040-02-06
  // 06:28:15.
  const TextCase cases[] = {
      {"20240315", At(2024, 3, 15)},
      {"20240315123456", At(2024, 3, 15, 12, 34, 56)},
      {"20240315123456.789", At(2024, 3, 15, 12, 34, 56)},
      {"20240315123456.123456", At(2024, 3, 15, 12, 34, 56)},
      {"20240315123456.5", At(2024, 3, 15, 12, 34, 56)},
      {"202403151234", At(2024, 3, 15, 12, 34, 0)},
      {"202403151234[-5:EST]", At(2024, 3, 15, 17, 34, 0)},
      {"2024 03 15", At(2024, 3, 15)},
      {"20240315[0:GMT]", At(2024, 3, 15)},
      {"20240315[-5:EST]", At(2024, 3, 15)},
      {"20240315123456[0:GMT]", At(2024, 3, 15, 12, 34, 56)},
      {"20240315123456.000[-5:EST]", At(2024, 3, 15, 17, 34, 56)},
      {"20240315123456[-10]", At(2024, 3, 15, 22, 34, 56)},
      {"20240315123456[+1:CET]", At(2024, 3, 15, 11, 34, 56)},
      {"20240315123456[1:CET]", At(2024, 3, 15, 11, 34, 56)},
      {"20240315123456[12:NZST]", At(2024, 3, 15, 0, 34, 56)},
      {"20240315123456[5.5:IST]", At(2024, 3, 15, 7, 4, 56)},
      {"20240315123456[-3.5:NST]", At(2024, 3, 15, 16, 4, 56)},
      {"20240315123456[5.75:NPT]", At(2024, 3, 15, 6, 49, 56)},
      {"20240101003000[5.5:IST]", At(2023, 12, 31, 19, 0, 0)},
      {"202403", 0},
      {"2024031512", 0},
      {"20240315123", 0},
      {"2024-03-15", 0},
      {"20240315123456.", 0},
      {"202403151234.5", 0},
      {"20240315123456[", 0},
      {"20240315123456[x]", 0},
      {"20240315123456[-", 0},
      {"20240315123456[5", 0},
      {"20240315123456[5.:IST]", 0},
      {"20241315", 0},
      {"20240230", 0},
      {"20240315T1234", 0},
      {"20400207", 0},
      {"19031231235959", 0},
      {"", 0},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(CFinlet::OfxDateTimeToPalmDateTime(c.text), c.expected) << c.text;
  }
  EXPECT_EQ(CFinlet::OfxDateTimeToPalmDateTime(nullptr), 0u);
}

// A time without a zone is GMT; a date alone keeps its calendar day.
TEST_F(OfxDateTimeTest, TimesBecomeDeviceLocalTimeAndDatesKeepTheirDay) {
  // Five hours behind GMT, four from the second Sunday in March to the first Sunday in November.
  // So 01:30 GMT on 16 March becomes 21:30 on the 15th, and 06:00 GMT on 3 November, the moment
  // summer time ends, becomes 01:00.
  platform::test::SetTimeZone("EST5EDT,M3.2.0,M11.1.0");
  const TextCase cases[] = {
      {"20240316013000[0:GMT]", At(2024, 3, 15, 21, 30, 0)},
      {"20240316013000", At(2024, 3, 15, 21, 30, 0)},
      {"20240110233000[-5:EST]", At(2024, 1, 10, 23, 30, 0)},
      {"20240110233000", At(2024, 1, 10, 18, 30, 0)},
      {"20240701120000[5.5:IST]", At(2024, 7, 1, 2, 30, 0)},
      {"20240701120000[-3.5:NST]", At(2024, 7, 1, 11, 30, 0)},
      {"20241103060000", At(2024, 11, 3, 1, 0, 0)},
      {"20240315", At(2024, 3, 15)},
      {"20240315[0:GMT]", At(2024, 3, 15)},
      {"20240315[12:NZST]", At(2024, 3, 15)},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(CFinlet::OfxDateTimeToPalmDateTime(c.text), c.expected) << c.text;
  }
}

// A device half an hour off the hour, as in India.
TEST_F(OfxDateTimeTest, ADeviceZoneWithMinutesTakesThemToo) {
  // A POSIX zone text counts westward, so -5:30 means 5 h 30 min ahead of GMT. 00:00:01 at [-3] is
  // 03:00:01 GMT and 08:30:01 here.
  platform::test::SetTimeZone("IST-5:30");
  const TextCase cases[] = {
      {"20240316013000", At(2024, 3, 16, 7, 0, 0)},
      {"20181005000001[-3:GMT]", At(2018, 10, 5, 8, 30, 1)},
      {"20240315", At(2024, 3, 15)},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(CFinlet::OfxDateTimeToPalmDateTime(c.text), c.expected) << c.text;
  }
}

// A time of exactly 00:00:00 is the bank's way of writing a date: in any zone
// of the device and any zone written, it stays on the day written. Any other
// time is an instant.
TEST_F(OfxDateTimeTest, MidnightKeepsTheDayWrittenInEveryDeviceZone) {
  struct ZoneCase {
    const char* text;
    PalmDateTime newYork;
    PalmDateTime utc;
    PalmDateTime kolkata;
  };
  const PalmDateTime day = At(2026, 3, 15);
  // A thousandth of a second is enough to make midnight an instant: New York then shows 20:00 on
  // the day before, with the fraction itself dropped. 23:30 at [-5:EST] is 04:30 GMT on the 16th,
  // so 00:30 in New York, on summer time, and 10:00 in Kolkata.
  const ZoneCase cases[] = {
      {"20260315000000", day, day, day},
      {"20260315000000[0:GMT]", day, day, day},
      {"20260315000000.000", day, day, day},
      {"202603150000", day, day, day},
      {"20260315000000[-5:EST]", day, day, day},
      {"20260315000000.000[-3:BRT]", day, day, day},
      {"20260315000000[5.5:IST]", day, day, day},
      {"20260315000000[+12:NZST]", day, day, day},
      {"20260315", day, day, day},
      {"20260315000000.001", At(2026, 3, 14, 20, 0, 0), day, At(2026, 3, 15, 5, 30, 0)},
      {"20260315000001", At(2026, 3, 14, 20, 0, 1), At(2026, 3, 15, 0, 0, 1), At(2026, 3, 15, 5, 30, 1)},
      {"20260315120000", At(2026, 3, 15, 8, 0, 0), At(2026, 3, 15, 12, 0, 0), At(2026, 3, 15, 17, 30, 0)},
      {"20260315233000[-5:EST]", At(2026, 3, 16, 0, 30, 0), At(2026, 3, 16, 4, 30, 0),
       At(2026, 3, 16, 10, 0, 0)},
      {"20260110000000", At(2026, 1, 10), At(2026, 1, 10), At(2026, 1, 10)},
  };
  const struct {
    const char* zone;
    PalmDateTime ZoneCase::*expected;
  } zones[] = {{"America/New_York", &ZoneCase::newYork},
               {"UTC", &ZoneCase::utc},
               {"Asia/Kolkata", &ZoneCase::kolkata}};
  for (const auto& zone : zones) {
    platform::test::SetTimeZone(zone.zone);
    for (const ZoneCase& c : cases) {
      EXPECT_EQ(CFinlet::OfxDateTimeToPalmDateTime(c.text), c.*zone.expected) << zone.zone << " " << c.text;
    }
  }
}

// The quick check of a transaction's date says what the conversion says,
// at the ends of the range in the zones furthest apart too.
TEST_F(OfxDateTimeTest, AStorableDateIsOneTheConversionGivesADayFor) {
  // Texts near both ends of the range fall within the two-day margin where the quick check hands
  // over to the full conversion. 20400206062815 is the last second 32 bits hold and 20400206062816
  // one too many. 19040101 counts as not storable, because its value is 0, the same as a refusal.
  const char* const texts[] = {
      "20240315", "20240315123456.000[-5:EST]", "20240315000000[+12:NZST]", "19040101", "19040101000000",
      "19040101000001", "19040101120000[+14:LINT]", "19040101120000[-12]", "19040102", "19040103010000[+99]",
      "19031231235959", "19031231120000[-12]", "20400206", "20400206062815", "20400206062816",
      "20400206000000", "20400205200000[-12]", "20400206100000[+14]", "20400207", "20400204120000[-99]",
      "2024031512", "20240230", "", "20240315123456[x]"};
  for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12", "America/New_York"}) {
    platform::test::SetTimeZone(zone);
    for (const char* text : texts) {
      EXPECT_EQ(finlet::IsStorableDateTime(text), CFinlet::OfxDateTimeToPalmDateTime(text) != 0) << zone << " " << text;
    }
  }
}

TEST_F(OfxDateTimeTest, WritesUtcAsFourteenDigits) {
  char text[15];
  CFinlet::PalmDateTimeToOfxDateTime(At(2024, 3, 15, 12, 34, 56), text);
  EXPECT_STREQ(text, "20240315123456");
  // 0 is written as the first second of 1904, not refused.
  CFinlet::PalmDateTimeToOfxDateTime(0, text);
  EXPECT_STREQ(text, "19040101000000");

  // July is summer time here, two hours ahead, so 10:00 local is written as 08:00.
  platform::test::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  CFinlet::PalmDateTimeToOfxDateTime(At(2024, 7, 1, 10, 0, 0), text);
  EXPECT_STREQ(text, "20240701080000");
}

TEST_F(OfxDateTimeTest, FieldsAndFileTimesRoundTrip) {
  EXPECT_EQ(At(1970, 1, 1), kUnixEpochOffset);
  EXPECT_EQ(At(1904, 1, 1), 0u);
  // 86399 is the last second of the first day, and 0xFFFFFFFF the last value of the range; each
  // must survive both ways through fields and through FILETIME.
  for (PalmDateTime t : {0u, 1u, 86399u, kUnixEpochOffset, 3900000000u, 0xFFFFFFFFu}) {
    PalmDateTimeFields fields{};
    PalmDateTimeToFields(t, fields);
    EXPECT_EQ(FieldsToPalmDateTime(fields), t);
    FILETIME fileTime{};
    PalmDateTimeToFileTime(t, fileTime);
    EXPECT_EQ(FileTimeToPalmDateTime(fileTime), t);
  }
  // Past the last second 32 bits hold, the last one; before 1904, the first.
  EXPECT_EQ(At(2040, 2, 6, 6, 28, 16), 0xFFFFFFFFu);
  EXPECT_EQ(At(2041, 6, 15), 0xFFFFFFFFu);
  EXPECT_EQ(At(9999, 12, 31, 23, 59, 59), 0xFFFFFFFFu);
  EXPECT_EQ(At(1601, 1, 1), 0u);
  PalmDateTimeFields leap{};
  PalmDateTimeToFields(At(2024, 2, 29, 23, 59, 59), leap);
  EXPECT_EQ(leap.year, 2024);
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29);
  EXPECT_EQ(leap.second, 59);
}

TEST_F(OfxDateTimeTest, NowFollowsTheLocalClock) {
  SYSTEMTIME utc{};
  utc.wYear = 2024;
  utc.wMonth = 6;
  utc.wDay = 1;
  utc.wHour = 12;
  // The fixed clock is in UTC; on 1 June the zone adds two hours, giving 14:00.
  platform::test::SetFixedSystemTime(utc);
  platform::test::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(GetPalmDateTimeNow(), At(2024, 6, 1, 14, 0, 0));
  // TearDown resets only the zone, so the clock has to be released here or later tests would see
  // this date.
  platform::test::SetFixedSystemTime(std::nullopt);
}

}  // namespace
