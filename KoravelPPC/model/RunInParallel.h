// Runs work(0) to work(count - 1) on up to `threads` threads in all, the
// calling thread among them: each thread takes the next index not yet taken, so a
// slow thread holds up no more than the work it has. The calling thread
// first runs `callerFirst`, when given, then takes indices too (all of them
// when no thread can be started). Returns when all are done; an exception
// from any work is thrown again here, after all.
#pragma once

#include <cstddef>
#include <functional>

void RunInParallel(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work,
                   const std::function<void()>& callerFirst = {});
