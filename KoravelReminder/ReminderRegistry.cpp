/*
 * Reads and writes the registry values through which the main program and the reminder share the
 * next due time, and finds the main program's path. Check gathers the values for one due decision
 * and records the time of the check; the write methods change one value each. Absent or malformed
 * data falls back to 0 or to the default path, so callers get no error to handle. PalmNow supplies
 * the clock that the due times are compared with.
 */
#include "ReminderRegistry.h"

#include "platform/win32.h"

namespace {

constexpr const char16_t* kReminderKey = u"Software\\Quillon\\Koravel HandHeld\\Today_PlugIn";
constexpr const char16_t* kRootKey = u"Software\\Quillon\\Koravel HandHeld\\";
constexpr const char16_t* kDefaultMainProgram = u"\\Program Files\\Quillon\\Koravel\\KoravelPPC.exe";
constexpr size_t kMaxPath = 259;

// A value that is missing, of another type or of another size reads as 0, which the due check
// takes as no reminder.
DWORD ReadDWord(HKEY key, const char16_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return 0;
  return value;
}

void WriteDWord(HKEY key, const char16_t* name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Opens the key but does not create it: without the key nothing is written and the caller is not
// told.
void WriteOne(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kReminderKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return;
  WriteDWord(key, name, value);
  RegCloseKey(key);
}

std::u16string ReadInstallFolder() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRootKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  WCHAR folder[MAX_PATH + 1] = {};
  // In bytes, and one character short of the zeroed buffer, so a string stored without its
  // terminator still ends. A longer value fails the query and yields an empty folder.
  DWORD size = MAX_PATH * sizeof(WCHAR);
  DWORD type = 0;
  const LONG result = RegQueryValueExW(key, u"KoravelInstallDir", nullptr, &type,
                                       reinterpret_cast<BYTE*>(folder), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return {};
  return folder;
}

}  // namespace

ReminderValues ReminderRegistry::Check(DWORD now) {
  ReminderValues values;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kReminderKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return values;
  // Written first, so the CurrentTime read back below is this check's time when the write
  // succeeded.
  WriteDWord(key, u"CurrentTime", now);
  values.nearestDateTime = ReadDWord(key, u"Nearest Date Time");
  values.snoozedTime = ReadDWord(key, u"Snoozed Time");
  values.reminderStatus = ReadDWord(key, u"Reminder Status");
  values.currentTime = ReadDWord(key, u"CurrentTime");
  RegCloseKey(key);
  return values;
}

void ReminderRegistry::WriteReminderStatus(DWORD status) { WriteOne(u"Reminder Status", status); }

void ReminderRegistry::WriteSnoozedTime(DWORD time) { WriteOne(u"Snoozed Time", time); }

std::u16string ReminderRegistry::MainProgramPath() {
  std::u16string folder = ReadInstallFolder();
  if (folder.empty()) return kDefaultMainProgram;
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  // With trailing separators gone, "\Program Files\Test Install\" gives "\Program Files\Test
  // Install\KoravelPPC.exe" with a single backslash between. The name adds 15 characters, so a
  // folder of up to 244 stays within kMaxPath.
  const std::u16string path = folder + u"\\KoravelPPC.exe";
  return path.size() <= kMaxPath ? path : kDefaultMainProgram;
}

// Whole seconds of local time since the start of 1904. Due times must be counted from the same
// start and in local time to be comparable.
DWORD PalmNow() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  FILETIME now{};
  SystemTimeToFileTime(&local, &now);
  // The third field is the day of the week, which the conversion ignores, and the fourth is the
  // day: 1 January 1904.
  const SYSTEMTIME epoch{1904, 1, 5, 1, 0, 0, 0, 0};
  FILETIME start{};
  SystemTimeToFileTime(&epoch, &start);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // FILETIME counts units of 100 ns, 10,000,000 to a second; the division drops the part of a
  // second.
  return static_cast<DWORD>((ticks(now) - ticks(start)) / 10000000ull);
}
