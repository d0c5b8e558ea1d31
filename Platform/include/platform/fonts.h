// Loading the fonts ahead of their first use.
#pragma once

namespace platform {

// Loads the font configuration and the default faces on a thread of its
// own, beside the rest of the program's start; the first font made waits
// for it. The thread takes the caller's signal mask.
void PrepareFontsInBackground();

}  // namespace platform
