/*
 * Turns a date preset into a start and an end instant, and into a number of months for scaling
 * monthly amounts. The clock is read once, so both ends of a range come from the same moment. The
 * month, quarter and year presets work on calendar fields and then set the time to the first or
 * last second of the day; the two day-count presets subtract seconds instead.
 */
#include "ReportPeriod.h"

#include "Amounts.h"
#include "DateUtils.h"

namespace {

constexpr PalmDateTime kSecondsPerDay = 86400;

PalmDateTime StartOf(PalmDateTimeFields fields) {
  SetFieldsStartOfDay(fields);
  return FieldsToPalmDateTime(fields);
}

PalmDateTime EndOf(PalmDateTimeFields fields) {
  SetFieldsEndOfDay(fields);
  return FieldsToPalmDateTime(fields);
}

// Replaces the day before each conversion, so the incoming day need not exist in the month: 31
// March moved back to February gives 1 to 28 February.
void MonthRange(PalmDateTimeFields month, PalmDateTime& start, PalmDateTime& end) {
  month.day = 1;
  start = StartOf(month);
  month.day = static_cast<std::uint16_t>(GetDaysInMonth(month.month, month.year));
  end = EndOf(month);
}

void YearRange(PalmDateTimeFields year, PalmDateTime& start, PalmDateTime& end) {
  year.day = 1;
  year.month = 1;
  start = StartOf(year);
  year.day = 31;
  year.month = 12;
  end = EndOf(year);
}

// Today is included on top of `days`: 30 days before 15 March 2026 is 13 February, a range of 31
// calendar days.
void LastDays(PalmDateTime now, PalmDateTime days, PalmDateTime& start, PalmDateTime& end) {
  start = GetDayBoundary(now - days * kSecondsPerDay, kDayBoundaryStart);
  end = GetDayBoundary(now, kDayBoundaryEnd);
}

}  // namespace

void GetReportDateRange(int preset, PalmDateTime& start, PalmDateTime& end) {
  const PalmDateTime now = GetPalmDateTimeNow();
  PalmDateTimeFields today{};
  PalmDateTimeToFields(now, today);
  PalmDateTimeFields first = today;
  PalmDateTimeFields last = today;
  switch (preset) {
    case kPresetLast30Days:
      LastDays(now, 30, start, end);
      break;
    case kPresetLast90Days:
      LastDays(now, 90, start, end);
      break;
    case kPresetLastMonth:
      PreviousMonth(first);
      MonthRange(first, start, end);
      break;
    case kPresetLastQuarter:
      GetPreviousQuarterRange(first, last);
      start = StartOf(first);
      end = EndOf(last);
      break;
    case kPresetLastYear:
      // Starting from 29 February does no harm, since YearRange replaces both month and day.
      --first.year;
      YearRange(first, start, end);
      break;
    case kPresetThisMonth:
      MonthRange(first, start, end);
      break;
    case kPresetThisQuarter:
      GetQuarterRange(first, last);
      start = StartOf(first);
      end = EndOf(last);
      break;
    case kPresetThisYear:
      YearRange(first, start, end);
      break;
    default:
      break;
  }
}

std::int64_t ScaleAmountToPeriod(int preset, std::int64_t amount) {
  return MultiplyAmount(amount, MonthsInPeriod(preset));
}

int MonthsInPeriod(int preset) {
  switch (preset) {
    case kPresetLastQuarter:
    case kPresetThisQuarter:
      return 3;
    case kPresetLastYear:
    case kPresetThisYear:
      return 12;
    default:
      return 1;
  }
}
