#include "resources/ProgramMenus.h"

#include <iterator>

namespace koravel {

namespace {

constexpr platform::MenuResourceItem kSyncRefreshItems[] = {
    {0, MF_STRING, 10671, u"OK"},
};
constexpr platform::MenuResourceItem kUnlockItems[] = {
    {0, MF_STRING, 10744, u"Done"},
};

constexpr platform::MenuResource kMenus[] = {
    {kMenuSyncRefresh, kSyncRefreshItems, std::size(kSyncRefreshItems)},
    {kMenuUnlock, kUnlockItems, std::size(kUnlockItems)},
};

}  // namespace

const platform::MenuResource* ProgramMenus() { return kMenus; }
std::size_t ProgramMenuCount() { return std::size(kMenus); }

}  // namespace koravel
