// Texts and menus of the budget screens.
#include <iterator>

#include "resources/ProgramResources.h"
#include "screens/planning/ReportViewsResources.h"

namespace {

constexpr platform::StringResource kStrings[] = {
    {kBudgetTitleId, u"Budgets"},
};

constexpr platform::MenuResourceItem kBudgetMenu[] = {
    {0, MF_STRING, kBudgetDoneCommand, u"Done"},
    {0, MF_POPUP, 0, u"Options"},
    {1, MF_STRING, kBudgetDefineCommand, u"Define"},
    {1, MF_STRING, kBudgetFontCommand, u"Font"},
    {1, MF_STRING, kBudgetPreferenceCommand, u"Preference"},
    {1, MF_STRING, kBudgetRowColorCommand, u"Row Color"},
};

constexpr platform::MenuResource kMenus[] = {
    {kBudgetMenuId, kBudgetMenu, std::size(kBudgetMenu)},
};

const koravel::ProgramResourceContribution kContribution(kStrings, std::size(kStrings), kMenus,
                                                          std::size(kMenus));

}  // namespace
