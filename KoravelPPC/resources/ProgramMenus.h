// The program's menus, the soft-key bars of its screens.
#pragma once

#include <cstddef>

#include "platform/user.h"

namespace koravel {

inline constexpr UINT kMenuSyncRefresh = 10669;
inline constexpr UINT kMenuUnlock = 10744;

const platform::MenuResource* ProgramMenus();
std::size_t ProgramMenuCount();

}  // namespace koravel
