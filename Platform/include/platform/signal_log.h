// A line in the program's log when a signal ends it.
#pragma once

namespace platform {

// From now on a signal that ends the program (a fault, an abort, a hang-up)
// first writes "<program>: ended by signal N (NAME)" to standard error, the
// program's log, and removes the program's control socket; the program then
// ends as the signal would have it. The termination signals a program takes
// itself are not touched.
void LogEndingSignals(const char* program);

}  // namespace platform
