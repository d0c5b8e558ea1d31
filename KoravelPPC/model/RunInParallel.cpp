#include "RunInParallel.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work) {
  std::vector<std::exception_ptr> failures(count);
  const auto run = [&](std::size_t index) {
    try {
      work(index);
    } catch (...) {
      failures[index] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::size_t started = 1;
  try {
    threads.reserve(count > 0 ? count - 1 : 0);
    for (; started < count; ++started) threads.emplace_back(run, started);
  } catch (const std::exception&) {
    // Fewer threads than asked for: the rest run here.
  }
  if (count > 0) run(0);
  for (std::size_t index = started; index < count; ++index) run(index);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
