// What the periodicity editor shows of a scheduled item and stores back:
// the frequency, repeat indefinitely or a number of times, enter manually
// or remind some days ahead. Counts and days are whole numbers within what
// the item holds; anything else is refused and nothing is stored.
#pragma once

#include <optional>
#include <string>

#include "finlet/PalmDateTime.h"

class CScheduledItem;

struct PeriodicityFields {
  static constexpr int kIndefinitely = 0;
  static constexpr int kNumberOfTimes = 1;
  static constexpr int kManually = 0;
  static constexpr int kRemindMe = 1;
  // 65535 stands for no limit, and a series with none left is finished.
  static constexpr int kMinTimes = 1;
  static constexpr int kMaxTimes = 65534;
  static constexpr int kMaxDays = 255;

  enum class Refusal { kNone, kTimes, kDays };

  PalmDateTime nextDate = 0;
  int frequency = 0;
  int repeat = kIndefinitely;
  std::u16string times;
  int enter = kManually;
  std::u16string days;

  // The fields as the item has them: a frequency without a name shows as
  // "Every two weeks", an unlimited count as 1, no reminder as empty days.
  static PeriodicityFields Of(const CScheduledItem& item);
  // Digits only, within the bounds; nullopt for anything else.
  static std::optional<int> WholeNumber(const std::u16string& text, int min, int max);
  // Why the fields cannot be stored; kNone when they can.
  Refusal Check() const;
  // Stores the fields into the item after Check; the refusal, with nothing
  // stored, otherwise. The days are kept when the item is entered manually.
  Refusal StoreInto(CScheduledItem& item) const;
};
