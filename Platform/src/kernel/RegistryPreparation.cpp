#include "RegistryPreparation.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "RegistryStore.h"

namespace platform::detail {
namespace {

struct Preparation {
  std::mutex mutex;
  std::string file;
  bool made = false;
  std::thread making;

  ~Preparation() {
    if (making.joinable()) making.join();
  }
};

Preparation& ThePreparation() {
  static Preparation preparation;
  return preparation;
}

}  // namespace

void RegistryPreparation::Start(const std::string& file) {
  Preparation& preparation = ThePreparation();
  std::lock_guard lock(preparation.mutex);
  if (!preparation.file.empty()) return;
  preparation.file = file;
  try {
    preparation.making = std::thread([&preparation, file] { preparation.made = RegistryStore::MakeWhole(file); });
  } catch (const std::system_error&) {
    preparation.file.clear();  // the open makes it
  }
}

bool RegistryPreparation::TakeMade(const std::string& file) {
  Preparation& preparation = ThePreparation();
  std::lock_guard lock(preparation.mutex);
  if (preparation.making.joinable()) preparation.making.join();
  if (preparation.file != file) return false;
  return std::exchange(preparation.made, false);
}

}  // namespace platform::detail
