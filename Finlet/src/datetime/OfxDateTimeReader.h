#pragma once

#include "finlet/PalmDateTime.h"

namespace finlet {

// Reads an OFX date-time text: YYYYMMDD, optional HHMM with optional SS, a
// fraction of a second of any length after the seconds, and an optional
// zone [h:NAME] whose hours may carry a decimal fraction ([5.5:IST]); blanks
// anywhere are skipped.
class OfxDateTimeReader {
 public:
  explicit OfxDateTimeReader(const char* text) : cursor_(text) {}

  // False for a malformed text.
  bool Read();

  const PalmDateTimeFields& Fields() const { return fields_; }
  // False for a date alone.
  bool HasTime() const { return hasTime_; }
  // True for a time of exactly 00:00:00, fraction included.
  bool IsStartOfDay() const {
    return fields_.hour == 0 && fields_.minute == 0 && fields_.second == 0 && !hasFraction_;
  }
  // East of UTC; 0 without a zone.
  int ZoneOffsetSeconds() const { return zoneSeconds_; }

 private:
  // Next character that is not a blank; NUL at the end.
  char Next();
  char Peek();
  bool ReadNumber(int digits, std::uint16_t& value);
  bool ReadTime();
  bool ReadFraction();
  bool ReadZone();
  // Digits after a decimal point, as that fraction of `unit` (rounded).
  bool ReadDecimalFraction(int unit, int& value);
  bool AtEnd() { return Peek() == '\0'; }
  // The end of the text or a zone.
  bool ReadEndOrZone();

  const char* cursor_;
  PalmDateTimeFields fields_{};
  bool hasTime_ = false;
  // A fraction of a second other than zero.
  bool hasFraction_ = false;
  int zoneSeconds_ = 0;
};

}  // namespace finlet
