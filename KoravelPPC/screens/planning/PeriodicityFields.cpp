/*
 * Turns a scheduled item into the texts and choices of an editor and back. Of fills the fields
 * from the item; StoreInto runs Check first and writes only when nothing is refused. WholeNumber
 * is the one parser behind both, so what Check accepts is what StoreInto can store.
 */
#include "screens/planning/PeriodicityFields.h"

#include <string>

#include "model/CKVModel.h"
#include "model/CScheduledItem.h"
#include "screens/KVText.h"
#include "screens/planning/ScheduleViewsResources.h"

namespace {

constexpr int kUnnamedFrequencyShownAs = 2;

}  // namespace

PeriodicityFields PeriodicityFields::Of(const CScheduledItem& item) {
  PeriodicityFields fields;
  fields.nextDate = item.GetNextDate();
  fields.frequency = item.GetFrequency() < kFrequencyCount ? item.GetFrequency() : kUnnamedFrequencyShownAs;
  const bool unlimited = item.GetRemainingCount() == CScheduledItem::kNoLimit;
  fields.repeat = unlimited ? kIndefinitely : kNumberOfTimes;
  // A count of 0 shows as "0", which is below kMinTimes, so Check refuses it until the user
  // changes the number or the repeat choice.
  fields.times = kv::Wide(std::to_string(unlimited ? 1 : item.GetRemainingCount()).c_str());
  const bool reminds = item.GetReminderType() == CKVModel::kRemind;
  fields.enter = reminds ? kRemindMe : kManually;
  if (reminds) fields.days = kv::Wide(std::to_string(item.GetReminderDays()).c_str());
  return fields;
}

std::optional<int> PeriodicityFields::WholeNumber(const std::u16string& text, int min, int max) {
  // Nine digits make at most 999,999,999, which fits an int, so the loop cannot overflow. Leading
  // zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

PeriodicityFields::Refusal PeriodicityFields::Check() const {
  // A number is checked only when its choice uses it, so leftovers in the other field do no harm.
  // With both wrong, the times are reported.
  if (repeat != kIndefinitely && !WholeNumber(times, kMinTimes, kMaxTimes)) return Refusal::kTimes;
  if (enter != kManually && !WholeNumber(days, 0, kMaxDays)) return Refusal::kDays;
  return Refusal::kNone;
}

PeriodicityFields::Refusal PeriodicityFields::StoreInto(CScheduledItem& item) const {
  const Refusal refusal = Check();
  if (refusal != Refusal::kNone) return refusal;
  item.SetNextDate(nextDate);
  // A frequency outside the named ones leaves the item's own in place.
  if (frequency >= 0 && frequency < kFrequencyCount) item.SetFrequency(static_cast<std::uint32_t>(frequency));
  // Check has parsed the same text with the same bounds, so the optional holds a value here; the
  // days below rely on this too.
  item.SetRemainingCount(repeat == kIndefinitely ? CScheduledItem::kNoLimit
                                                 : static_cast<std::uint32_t>(*WholeNumber(times, kMinTimes, kMaxTimes)));
  if (enter == kManually) {
    item.SetReminderType(0);
  } else {
    item.SetReminderDays(static_cast<std::uint32_t>(*WholeNumber(days, 0, kMaxDays)));
    item.SetReminderType(CKVModel::kRemind);
  }
  return Refusal::kNone;
}
