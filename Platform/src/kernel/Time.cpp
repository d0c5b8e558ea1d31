// System and local time, FILETIME conversions, the tick count, and the test
// hooks that fix them.
#include <atomic>
#include <cstring>
#include <ctime>

#include "Calendar.h"
#include "EnvironmentClock.h"
#include "LocalZone.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

using namespace platform::detail;

namespace {

// Valid system ticks are not negative and a DWORD tick count widens to a value of 0 or more, so -1
// cannot be mistaken for a fixed time.
constexpr std::int64_t kNotFixed = -1;
std::atomic<std::int64_t> fixedSystemTicks{kNotFixed};
std::atomic<std::int64_t> fixedTickCount{kNotFixed};

// Rounds down where plain division rounds towards zero: -5 / 10 gives 0 with a remainder, the
// signs differ, and the result is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Moves the host's Unix time to the FILETIME epoch and counts in units of 100 ns.
std::int64_t HostTicks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<std::int64_t>(now.tv_sec) + kUnixEpochSeconds) * kTicksPerSecond +
         now.tv_nsec / 100;
}

std::int64_t NowTicks() {
  // Loaded once, so a hook that releases the clock in between cannot make this return kNotFixed.
  std::int64_t fixed = fixedSystemTicks.load();
  if (fixed != kNotFixed) return fixed;
  // A test's $KORAVEL_NOW sets where the clock starts, once a run.
  static const std::int64_t offset = EnvironmentClock::OffsetFromEnvironment(HostTicks());
  return HostTicks() + offset;
}

std::int64_t UnixSeconds(std::int64_t ticks) { return FloorDiv(ticks, kTicksPerSecond) - kUnixEpochSeconds; }

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Shifts ticks by an offset in seconds; false when leaving the FILETIME range.
bool Shift(std::int64_t ticks, std::int64_t offsetSeconds, std::int64_t& result) {
  // The upper bound is tested by subtraction, so the sum cannot overflow. At the lower end, 0
  // ticks with an offset of -18000 seconds would fall below 0 and is refused.
  std::int64_t delta = offsetSeconds * kTicksPerSecond;
  if ((delta > 0 && ticks > kMaxFileTime - delta) || ticks + delta < 0) return false;
  result = ticks + delta;
  return true;
}

}  // namespace

void GetSystemTime(LPSYSTEMTIME time) {
  if (time) *time = SystemTimeFromTicks(NowTicks());
}

void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  // local starts as UTC, so a shift that would leave the range gives the unshifted time.
  std::int64_t utc = NowTicks(), local = utc;
  Shift(utc, LocalZone::Instance().OffsetAt(UnixSeconds(utc)), local);
  *time = SystemTimeFromTicks(local);
}

BOOL SetLocalTime(const SYSTEMTIME* time) {
  if (!time || !IsValidSystemTime(*time)) return Fail(ERROR_INVALID_PARAMETER);
  // The device clock is the host's, which a program may not set.
  return Fail(ERROR_ACCESS_DENIED);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (!systemTime || !fileTime || !IsValidSystemTime(*systemTime)) return Fail(ERROR_INVALID_PARAMETER);
  *fileTime = FromTicks(TicksFromSystemTime(*systemTime));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime) return Fail(ERROR_INVALID_PARAMETER);
  std::int64_t ticks = ToTicks(*fileTime);
  // A FILETIME with its top bit set reads as negative and has no calendar date here.
  if (ticks < 0) return Fail(ERROR_INVALID_PARAMETER);
  *systemTime = SystemTimeFromTicks(ticks);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (!fileTime || !localFileTime) return Fail(ERROR_INVALID_PARAMETER);
  std::int64_t utc = ToTicks(*fileTime), local;
  if (utc < 0) return Fail(ERROR_INVALID_PARAMETER);
  if (!Shift(utc, LocalZone::Instance().OffsetAt(UnixSeconds(utc)), local))
    return Fail(ERROR_INVALID_PARAMETER);
  *localFileTime = FromTicks(local);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (!localFileTime || !fileTime) return Fail(ERROR_INVALID_PARAMETER);
  std::int64_t local = ToTicks(*localFileTime), utc;
  if (local < 0) return Fail(ERROR_INVALID_PARAMETER);
  std::int64_t localSeconds = UnixSeconds(local);
  // ToUtc works in whole seconds, so only the offset is taken from it and the ticks are shifted,
  // which keeps the fraction. For 12:00 in New York in July, ToUtc gives 16:00, the offset is
  // -14400 and the shift adds 4 hours.
  std::int64_t offset = localSeconds - LocalZone::Instance().ToUtc(localSeconds);
  if (!Shift(local, -offset, utc)) return Fail(ERROR_INVALID_PARAMETER);
  *fileTime = FromTicks(utc);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  // Compared unsigned, so that a value with its top bit set ranks after the others and not before
  // them.
  auto ua = static_cast<std::uint64_t>(ToTicks(*a)), ub = static_cast<std::uint64_t>(ToTicks(*b));
  return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

DWORD GetTickCount() {
  std::int64_t fixed = fixedTickCount.load();
  if (fixed != kNotFixed) return static_cast<DWORD>(fixed);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                      static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
  // The cut to 32 bits makes the count wrap to 0 after about 49.7 days; unsigned differences stay
  // right across one wrap.
  return static_cast<DWORD>(milliseconds);
}

namespace platform::test {

// No value, or an invalid date, sets the clock running again.
void SetFixedSystemTime(std::optional<SYSTEMTIME> utc) {
  if (utc && IsValidSystemTime(*utc))
    fixedSystemTicks = TicksFromSystemTime(*utc);
  else
    fixedSystemTicks = kNotFixed;
}

void SetFixedTickCount(std::optional<DWORD> ticks) {
  // Widening keeps 0xFFFFFFFF as 4294967295, distinct from kNotFixed.
  fixedTickCount = ticks ? static_cast<std::int64_t>(*ticks) : kNotFixed;
}

void SetTimeZone(const std::string& tz) { LocalZone::Instance().Set(tz); }

}  // namespace platform::test
