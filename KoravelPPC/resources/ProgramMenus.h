// The program's menus, the soft-key bars of its screens.
#pragma once

#include <cstddef>

#include "platform/user.h"

namespace koravel {

const platform::MenuResource* ProgramMenus();
std::size_t ProgramMenuCount();

}  // namespace koravel
