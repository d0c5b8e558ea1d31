// KoravelPPC: the main program.
#include <csignal>
#include <pthread.h>
#include <thread>

#include "platform/fonts.h"
#include "platform/registry.h"
#include "platform/signal_log.h"
#include "platform/win32.h"
#include "shell/KVProgram.h"

namespace {

// SIGTERM and SIGINT end the program the way WM_CLOSE does, so the exit
// sequence runs. They are blocked before any thread starts, so that every
// thread inherits the block, and taken by a thread of their own.
sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

void BlockTerminationSignals() {
  const sigset_t signals = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// One that came before stays pending until this thread takes it.
void WatchTerminationSignals() {
  std::thread([signals = TerminationSignals()] {
    for (;;) {
      int received = 0;
      if (sigwait(&signals, &received) == 0) KVProgram::RequestClose();
    }
  }).detach();
}

}  // namespace

int main() {
  BlockTerminationSignals();
  platform::LogEndingSignals("KoravelPPC");
  // The settings are the start's first need, the fonts its first view's:
  // their threads start first.
  platform::PrepareRegistryInBackground();
  platform::PrepareFontsInBackground();
  WatchTerminationSignals();
  return KVProgram::KoravelMain(GetModuleHandleW(nullptr));
}
