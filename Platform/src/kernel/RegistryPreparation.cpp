/*
 * Runs one background preparation of a database per process and hands its result to the first Take
 * for the same file. Start claims the single slot by storing the file name; Take joins the thread
 * before it looks at the result.
 */
#include "RegistryPreparation.h"

#include <sqlite3.h>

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
  RegistryPreparation::Prepared prepared;
  std::thread making;

  // A std::thread destroyed while joinable ends the program, hence the join. A connection nobody
  // took is closed here.
  ~Preparation() {
    if (making.joinable()) making.join();
    if (prepared.connection != nullptr) sqlite3_close_v2(prepared.connection);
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
    preparation.making = std::thread([&preparation, file] {
      preparation.prepared.made = RegistryStore::MakeWhole(file);
      preparation.prepared.connection = RegistryStore::OpenPrepared(file);
    });
  } catch (const std::system_error&) {
    preparation.file.clear();  // the open makes it
  }
}

RegistryPreparation::Prepared RegistryPreparation::Take(const std::string& file) {
  Preparation& preparation = ThePreparation();
  std::lock_guard lock(preparation.mutex);
  // The thread fills `prepared` without the mutex; this join is what orders its writes before the
  // read below.
  if (preparation.making.joinable()) preparation.making.join();
  if (preparation.file != file) return {};
  return std::exchange(preparation.prepared, {});
}

}  // namespace platform::detail
