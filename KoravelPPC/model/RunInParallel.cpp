/*
 * Shares out indices through one atomic counter that the helper threads and the calling thread
 * draw from until it reaches `count`. The first exception kept is the one thrown at the end, and
 * the remaining work still runs.
 */
#include "RunInParallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work,
                   const std::function<void()>& callerFirst) {
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto keep = [&](std::exception_ptr thrown) {
    const std::lock_guard<std::mutex> lock(failureLock);
    if (!failure) failure = thrown;
  };
  const auto takeWork = [&] {
    for (std::size_t index; (index = next++) < count;) {
      try {
        work(index);
      } catch (...) {
        keep(std::current_exception());
      }
    }
  };
  std::vector<std::thread> started;
  try {
    // The caller may be busy with `callerFirst`, so helpers are limited by `count` and not by
    // count - 1: 8 threads for 2 indices start 2 helpers.
    const std::size_t others = threads > 1 ? std::min(threads - 1, count) : 0;
    started.reserve(others);
    for (std::size_t i = 0; i < others; ++i) started.emplace_back(takeWork);
  } catch (const std::exception&) {
    // Fewer threads than asked for: the rest of the work runs here.
  }
  if (callerFirst) {
    try {
      callerFirst();
    } catch (...) {
      keep(std::current_exception());
    }
  }
  takeWork();
  // Joining comes before the rethrow, since destroying a joinable std::thread ends the program.
  for (std::thread& thread : started) thread.join();
  if (failure) std::rethrow_exception(failure);
}
