/*
 * Moves amounts and dates between a form's controls and the model's values. Both reading methods
 * check before they convert, and on a refusal return false with the caller's variable untouched.
 * The two ways of reading a date share PickerTime.
 */
#include "screens/KVFieldValue.h"

#include <string>

#include "model/Amounts.h"
#include "model/DateUtils.h"
#include "resources/KoravelIds.h"
#include "screens/KVAmountText.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"

void KVFieldValue::ShowAmount(HWND edit, std::int64_t amount) {
  SetWindowTextW(edit, KVAmountText::Format(amount).c_str());
}

bool KVFieldValue::ReadAmount(HWND edit, int maxChars, std::int64_t& amount) {
  const std::u16string text = kv::WindowText(edit, maxChars);
  if (!KVAmountText::Require(edit, text)) return false;
  amount = ParseAmount(kv::Narrow(text).c_str(), '.', ',');
  return true;
}

namespace {

SYSTEMTIME PickerTime(HWND picker) {
  SYSTEMTIME time{};
  // The current time stays as the answer if the picker fills nothing in.
  GetLocalTime(&time);
  SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  return time;
}

}  // namespace

std::uint32_t KVFieldValue::PickerDate(HWND picker) { return SystemTimeToPalmDateTime(PickerTime(picker)); }

bool KVFieldValue::ReadPickerDate(HWND picker, std::uint32_t& date) {
  const SYSTEMTIME time = PickerTime(picker);
  // Checked on the picker's own time, because the conversion would turn a day out of range into
  // the nearest end and hide it.
  if (!IsDayInPalmDateRange(time)) {
    KVUserMessage::Refuse(GetParent(picker), kDateOutsideRangeStringId);
    SetFocus(picker);
    return false;
  }
  date = SystemTimeToPalmDateTime(time);
  return true;
}

void KVFieldValue::SetPickerDate(HWND picker, std::uint32_t date) {
  SYSTEMTIME time{};
  PalmDateTimeToSystemTime(date, time);
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

void KVFieldValue::ClosePickerCalendar(HWND picker) {
  if (picker == nullptr) return;
  // The picker has a calendar window only while it is dropped down; null means there is nothing to
  // close.
  HWND calendar = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
  if (calendar != nullptr) DestroyWindow(calendar);
}
