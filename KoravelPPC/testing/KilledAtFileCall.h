// Kills a started program at its Nth call that changes a file: the killer
// library (KillAtFileCall.c) is preloaded into the program and counts its
// calls once armed, in a counter file the test maps too. For the tests
// that kill a command of the built program at every moment of its writes.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing_programs.h"
#include "testing/KillAtFileCallLayout.h"

class FileCallKiller {
 public:
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

  FileCallKiller() {
    char folder[] = "/tmp/koravel-kill-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    const std::string path = CounterPath();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof(KillCounter)) == 0) {
      void* mapped = mmap(nullptr, sizeof(KillCounter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (mapped != MAP_FAILED) counter_ = static_cast<KillCounter*>(mapped);
    }
    close(fd);
  }
  ~FileCallKiller() {
    if (counter_ != nullptr) munmap(counter_, sizeof(KillCounter));
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  FileCallKiller(const FileCallKiller&) = delete;
  FileCallKiller& operator=(const FileCallKiller&) = delete;

  static std::string Library() {
    return platform::test::BuiltProgramFolder() + "/../lib/libkoravel_kill_at_file_call.so";
  }
  bool Ready() const { return counter_ != nullptr && std::filesystem::exists(Library()); }

  // The environment entries of a program to be killed (see e2e::Koravel).
  std::vector<std::string> ProgramSettings() const {
    std::string sanitizer = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS"); options != nullptr && options[0] != '\0')
      sanitizer += std::string(":") + options;
    return {"LD_PRELOAD=" + Library(), std::string(KORAVEL_KILL_COUNTER_VARIABLE) + "=" + CounterPath(),
            sanitizer};
  }

  // Counts from now on and kills at call `call` (counted from 1); kNever
  // counts alone.
  void KillAt(std::uint64_t call) {
    counter_->calls = 0;
    counter_->killed = 0;
    counter_->killAt = call;
  }
  void Disarm() { counter_->killAt = 0; }
  std::uint64_t Calls() const { return counter_->calls; }
  bool Killed() const { return counter_->killed != 0; }

 private:
  std::string CounterPath() const { return folder_ + "/counter"; }

  std::string folder_;
  KillCounter* counter_ = nullptr;
};
