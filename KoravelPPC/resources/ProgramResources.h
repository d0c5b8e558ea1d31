// Registers every compiled-in resource of the program with the platform
// layer: the string tables, the pictures and the menus. Call once at
// start-up before anything is loaded.
#pragma once

#include <cstddef>

#include "platform/kernel.h"
#include "platform/user.h"

namespace koravel {

void RegisterProgramResources();

// A screen group adds its own texts and menus at load time with a
// namespace-scope object of this type; RegisterProgramResources merges them.
struct ProgramResourceContribution {
  ProgramResourceContribution(const platform::StringResource* strings, std::size_t stringCount,
                              const platform::MenuResource* menus = nullptr,
                              std::size_t menuCount = 0);
};

}  // namespace koravel
