// Texts and menus of the report screens and the budget and report preferences.
#include <iterator>

#include "resources/ProgramResources.h"
#include "screens/planning/ReportViewsResources.h"

namespace {

// The ids run upwards, and the same text may stand under several of them: "Amount" has 10046,
// 10080 and 10323. A changed wording has to be made at each id that should show it.
constexpr platform::StringResource kStrings[] = {
    {10002, u"Total:"},
    {10046, u"Amount"},
    {10074, u"Date"},
    {10075, u"Type"},
    {10076, u"Payee"},
    {10077, u"Category"},
    {10078, u"Class"},
    {10080, u"Amount"},
    {10289, u"Reports"},
    {10290, u"Account:"},
    {10291, u"By:"},
    {10292, u"Period:"},
    {10293, u"Start Date:"},
    {10294, u"End Date:"},
    {10295, u"Show Empty Items"},
    {10296, u"Define Report"},
    {10297, u"All"},
    {10298, u"Payee"},
    {10299, u"Class"},
    {10300, u"Category"},
    {10301, u"Last 30 Days"},
    {10302, u"Last 90 Days"},
    {10303, u"Last Month"},
    {10304, u"Last Quarter"},
    {10305, u"Last Year"},
    {10306, u"This Month"},
    {10307, u"This Quarter"},
    {10308, u"This Year"},
    {10309, u"Custom"},
    {10311, u"Budget"},
    {10312, u"Actual"},
    {10313, u"Difference"},
    {10321, u"Name"},
    {10323, u"Amount"},
    {10324, u"Percent"},
    {10330, u"Report Preferences"},
    {10331, u"Budget Preferences"},
    {10332, u"Pie Chart Labels :"},
    {10333, u"Show Columns :"},
    {10650, u"Report Details"},
    {10770, u"Incomes"},
    {10771, u"Expenses"},
};

// The first number of an item is its depth; both are at 0, so this menu has no popup.
constexpr platform::MenuResourceItem kDoneCancelMenu[] = {
    {0, MF_STRING, kFormDoneCommand, u"Done"},
    {0, MF_STRING, kFormCancelCommand, u"Cancel"},
};

// Items at depth 1 belong to the popup before them, so their place after "Options" matters. The
// popup itself carries no command, only 0.
constexpr platform::MenuResourceItem kReportMenu[] = {
    {0, MF_STRING, kReportDoneCommand, u"Done"},
    {0, MF_POPUP, 0, u"Options"},
    {1, MF_STRING, kReportDefineCommand, u"Define"},
    {1, MF_STRING, kReportChartsCommand, u"Charts"},
    {1, MF_STRING, kReportPreferencesCommand, u"Preferences"},
    {1, MF_STRING, kReportFontCommand, u"Font"},
    {1, MF_STRING, kReportRowColorCommand, u"Row Color"},
};

// "List View" stands where the report menu has "Charts". The choice of incomes or expenses is
// added, and font and row colour are left out.
constexpr platform::MenuResourceItem kChartMenu[] = {
    {0, MF_STRING, kChartDoneCommand, u"Done"},
    {0, MF_POPUP, 0, u"Options"},
    {1, MF_STRING, kChartDefineCommand, u"Define"},
    {1, MF_STRING, kChartListViewCommand, u"List View"},
    {1, MF_STRING, kChartPreferencesCommand, u"Preferences"},
    {1, MF_STRING, kChartIncomesCommand, u"Incomes"},
    {1, MF_STRING, kChartExpensesCommand, u"Expenses"},
};

// Only the look of the list can be changed here, so there is no "Define" or "Preferences".
constexpr platform::MenuResourceItem kDetailsMenu[] = {
    {0, MF_STRING, kDetailsDoneCommand, u"Done"},
    {0, MF_POPUP, 0, u"Options"},
    {1, MF_STRING, kDetailsFontCommand, u"Font"},
    {1, MF_STRING, kDetailsRowColorCommand, u"Row Color"},
};

// Each count is taken from its array, so a new item needs no change here, but a new menu needs its
// own row.
constexpr platform::MenuResource kMenus[] = {
    {kDoneCancelMenuId, kDoneCancelMenu, std::size(kDoneCancelMenu)},
    {kReportMenuId, kReportMenu, std::size(kReportMenu)},
    {kChartMenuId, kChartMenu, std::size(kChartMenu)},
    {kDetailsMenuId, kDetailsMenu, std::size(kDetailsMenu)},
};

// Nothing in this file refers to this object again: its construction hands over both tables with
// their sizes. The arrays have static storage like the object, so they stay valid as long as it
// does.
const koravel::ProgramResourceContribution kContribution(kStrings, std::size(kStrings), kMenus,
                                                          std::size(kMenus));

}  // namespace
