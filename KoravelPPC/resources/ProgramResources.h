// Registers every compiled-in resource of the program with the platform
// layer: the string tables, the pictures and the menus. Call once at
// start-up before anything is loaded.
#pragma once

namespace koravel {

void RegisterProgramResources();

}  // namespace koravel
