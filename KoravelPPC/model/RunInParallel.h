// Runs work(0) to work(count - 1) at the same time: the first on the
// calling thread, each other one on a thread of its own (on the calling
// thread after the others when no thread can be started). Returns when
// all are done; an exception from one is thrown again here, after all.
#pragma once

#include <cstddef>
#include <functional>

void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work);
