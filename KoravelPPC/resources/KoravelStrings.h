// Registers the program's string table with the platform layer; the program
// calls it once at start-up, before any text is loaded.
#pragma once

namespace koravel {

void RegisterProgramStrings();

}  // namespace koravel
