/*
 * Defines the soft-key menus as constant item arrays and gathers them in one table of menu id,
 * items and item count. An item's first field is its level: 0 for the bar itself, 1 for New, Edit
 * and Delete, which follow the Menu popup they belong to, so their order matters. CombinedMenus in
 * ProgramResources.cpp copies this table and adds the screen groups' menus after it.
 */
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

// Menus of several screen groups: the list editors' and the forms' Done
// and Cancel.
constexpr platform::MenuResourceItem kListEditorItems[] = {
    {0, MF_STRING, kListDoneCommand, u"Done"},
    {0, MF_POPUP, 0, u"Menu"},
    {1, MF_STRING, kListNewCommand, u"New"},
    {1, MF_STRING, kListEditCommand, u"Edit"},
    {1, MF_STRING, kListDeleteCommand, u"Delete"},
};
constexpr platform::MenuResourceItem kAddEditItems[] = {
    {0, MF_STRING, kAddEditDoneCommand, u"Done"},
    {0, MF_STRING, kAddEditCancelCommand, u"Cancel"},
};

// A menu defined above is reachable only once it has a row here; std::size keeps each item count
// in step with its array.
constexpr platform::MenuResource kMenus[] = {
    {kSyncRefreshMenuId, kSyncRefreshItems, std::size(kSyncRefreshItems)},
    {kUnlockMenuId, kUnlockItems, std::size(kUnlockItems)},
    {kListEditorMenuId, kListEditorItems, std::size(kListEditorItems)},
    {kAddEditMenuId, kAddEditItems, std::size(kAddEditItems)},
};

}  // namespace

// The table has static storage, so the pointer stays valid for the whole run; read no more than
// ProgramMenuCount entries from it.
const platform::MenuResource* ProgramMenus() { return kMenus; }
std::size_t ProgramMenuCount() { return std::size(kMenus); }

}  // namespace koravel
