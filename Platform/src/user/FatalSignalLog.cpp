/*
 * Install puts one handler on the ending signals that still have their default action. When one
 * arrives, the handler writes a line, removes the registered file and restores the default action
 * so that the process still ends by that signal. RemoveOnSignal hands it the path through atomics,
 * because a handler cannot take a lock.
 */
#include "user/FatalSignalLog.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/signal_log.h"

namespace platform::user {
namespace {

struct SignalName {
  int signal;
  const char* name;
};

// The signals whose default action ends the process.
constexpr SignalName kEndingSignals[] = {
    {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},   {SIGTRAP, "SIGTRAP"},
    {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},   {SIGSEGV, "SIGSEGV"}, {SIGUSR1, "SIGUSR1"},
    {SIGUSR2, "SIGUSR2"}, {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"}, {SIGXCPU, "SIGXCPU"},
    {SIGXFSZ, "SIGXFSZ"}, {SIGSYS, "SIGSYS"},
};

char gProgram[64] = "program";
std::atomic<const char*> gRemoved{nullptr};
// A forked child inherits the handler and the path but has another process id, so its end leaves
// the parent's file in place.
std::atomic<pid_t> gRemoverPid{0};
// Every path ever given stays allocated: a handler may be reading the old one.
std::mutex gPathsMutex;
std::vector<std::unique_ptr<char[]>> gPaths;

// The handler runs here, so that a stack overflow can still be reported.
alignas(16) char gAlternateStack[64 * 1024];

const char* NameOf(int signal) {
  for (const SignalName& known : kEndingSignals)
    if (known.signal == signal) return known.name;
  return "?";
}

bool IsFault(int signal) { return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE; }

// Cuts off text that does not fit and keeps one byte free: length stops at 127, and the newline of
// FormatLine then fills the 128th.
void Append(char* out, int& length, const char* text) {
  while (*text != 0 && length < FatalSignalLog::kLineSize - 1) out[length++] = *text++;
}

void OnEndingSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  char line[FatalSignalLog::kLineSize];
  const int length = FatalSignalLog::FormatLine(gProgram, signal, line);
  ssize_t ignored = write(STDERR_FILENO, line, static_cast<size_t>(length));
  (void)ignored;
  const char* removed = gRemoved.load();
  if (removed != nullptr && gRemoverPid.load() == getpid()) unlink(removed);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  // The default must be back before the handler raises or returns, or the same signal would come
  // here again.
  sigaction(signal, &fallback, nullptr);
  errno = savedErrno;
  // A fault returns to its instruction, which faults again and ends the
  // process; a signal sent is sent again, to be taken once this returns.
  if (!IsFault(signal) || info == nullptr || info->si_code <= 0) raise(signal);
}

bool Blocked(int signal) {
  // With a null set, pthread_sigmask changes nothing and only reports the calling thread's mask.
  sigset_t blocked;
  sigemptyset(&blocked);
  return pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 && sigismember(&blocked, signal) == 1;
}

}  // namespace

// Builds the number by hand, as printf functions are not async-signal-safe. The digits come out
// lowest first and are then turned round: 15 gives "5", "1" and then "15". The loop runs at least
// once, so 0 still prints a digit, and a negative number counts as 0.
int FatalSignalLog::FormatLine(const char* program, int signal, char* out) {
  char digits[12];
  int count = 0;
  unsigned value = signal < 0 ? 0u : static_cast<unsigned>(signal);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && count < 11);
  char number[12];
  for (int i = 0; i < count; ++i) number[i] = digits[count - 1 - i];
  number[count] = 0;
  int length = 0;
  Append(out, length, program);
  Append(out, length, ": ended by signal ");
  Append(out, length, number);
  Append(out, length, " (");
  Append(out, length, NameOf(signal));
  Append(out, length, ")");
  out[length++] = '\n';
  return length;
}

void FatalSignalLog::Install(const char* program) {
  // Copies at most 63 characters; the last byte of the array is never written and stays the
  // terminating zero.
  std::strncpy(gProgram, program != nullptr ? program : "program", sizeof gProgram - 1);
  stack_t stack{};
  // An alternate stack belongs to the calling thread, and one that is already set is kept.
  if (sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE) != 0) {  // a sanitizer may have its own
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
  }
  for (const SignalName& known : kEndingSignals) {
    struct sigaction current {};
    if (Blocked(known.signal) || sigaction(known.signal, nullptr, &current) != 0) continue;
    // An ignored signal is skipped too, as SIG_IGN is not the default. A second Install finds its
    // own handlers here and only changes the program name.
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_sigaction = OnEndingSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);  // one line, however many signals come at once
    sigaction(known.signal, &action, nullptr);
  }
}

void FatalSignalLog::RemoveOnSignal(const std::string& path) {
  std::lock_guard lock(gPathsMutex);
  if (path.empty()) {
    gRemoved.store(nullptr);
    return;
  }
  auto copy = std::make_unique<char[]>(path.size() + 1);
  std::memcpy(copy.get(), path.c_str(), path.size() + 1);
  // The process id is stored before the path, so a handler that sees the new path also sees whose
  // it is.
  gRemoverPid.store(getpid());
  gRemoved.store(copy.get());
  // Moving the pointer into the list does not move the characters, so the address already
  // published stays valid.
  gPaths.push_back(std::move(copy));
}

}  // namespace platform::user

namespace platform {

void LogEndingSignals(const char* program) { user::FatalSignalLog::Install(program); }

}  // namespace platform
