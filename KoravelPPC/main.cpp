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
// sequence runs. The signals are taken by a thread of their own.
void WatchTerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int received = 0;
      if (sigwait(&signals, &received) == 0) KVProgram::RequestClose();
    }
  }).detach();
}

}  // namespace

int main() {
  WatchTerminationSignals();
  platform::LogEndingSignals("KoravelPPC");
  // The settings are the start's first need, the fonts its first view's.
  platform::PrepareRegistryInBackground();
  platform::PrepareFontsInBackground();
  return KVProgram::KoravelMain(GetModuleHandleW(nullptr));
}
