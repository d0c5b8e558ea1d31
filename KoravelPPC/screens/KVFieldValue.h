// The values of a form's amount edits and date pickers: an amount shown as
// the model writes it (no grouping, no currency sign, '.' before the
// hundredths) and read back after the UI helper's check, which tells the
// user what is wrong; a picker's date as a PalmDateTime.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class KVFieldValue {
 public:
  // The amount with two decimals.
  static void ShowAmount(HWND edit, std::int64_t amount);
  // The typed amount; false after the helper's message "Enter a valid
  // amount." for an empty or malformed text, with the focus on the edit.
  static bool ReadAmount(HWND edit, int maxChars, std::int64_t& amount);
  // The picker's date and time of day; a day outside what the files hold
  // gives the nearest end, as a bound of a search wants.
  static std::uint32_t PickerDate(HWND picker);
  // The picker's date and time of day to be stored; false after telling
  // that the day lies outside what the files hold, with the focus on the
  // picker.
  static bool ReadPickerDate(HWND picker, std::uint32_t& date);
  static void SetPickerDate(HWND picker, std::uint32_t date);
  // Closes the picker's month calendar when it is open, before its date is
  // read.
  static void ClosePickerCalendar(HWND picker);
};
