#include "resources/ProgramMenus.h"

#include <iterator>

#include "resources/KoravelIds.h"

namespace koravel {

namespace {

constexpr platform::MenuResourceItem kSyncRefreshItems[] = {
    {0, MF_STRING, kSyncRefreshOkCommand, u"OK"},
};
constexpr platform::MenuResourceItem kUnlockItems[] = {
    {0, MF_STRING, kUnlockDoneCommand, u"Done"},
};

constexpr platform::MenuResource kMenus[] = {
    {kSyncRefreshMenuId, kSyncRefreshItems, std::size(kSyncRefreshItems)},
    {kUnlockMenuId, kUnlockItems, std::size(kUnlockItems)},
};

}  // namespace

const platform::MenuResource* ProgramMenus() { return kMenus; }
std::size_t ProgramMenuCount() { return std::size(kMenus); }

}  // namespace koravel
