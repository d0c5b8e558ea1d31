#pragma once

#include "finlet/PalmDateTime.h"

namespace finlet {

// Reads an OFX date-time text: YYYYMMDD, optional HHMMSS, optional .XXX and
// an optional zone [h:NAME]; blanks anywhere are skipped.
class OfxDateTimeReader {
 public:
  explicit OfxDateTimeReader(const char* text) : cursor_(text) {}

  // False for a malformed text.
  bool Read();

  const PalmDateTimeFields& Fields() const { return fields_; }
  bool HasZone() const { return hasZone_; }
  int ZoneHours() const { return zoneHours_; }

 private:
  // Next character that is not a blank; NUL at the end.
  char Next();
  char Peek();
  bool ReadNumber(int digits, std::uint16_t& value);
  bool ReadTime();
  bool ReadFraction();
  bool ReadZone();
  bool AtEnd() { return Peek() == '\0'; }

  const char* cursor_;
  PalmDateTimeFields fields_{};
  bool hasZone_ = false;
  int zoneHours_ = 0;
};

}  // namespace finlet
