// The report screens of the built program on a fresh device root with a
// small data set: payees, categories with a sub-category, splits, an
// account in another currency and a void transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "model/Amounts.h"
#include "model/CCurrencyItem.h"
#include "model/CCurrencyList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVReportList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "model/ReportDataRecord.h"
#include "model/ReportDefinitionStore.h"
#include "model/ViewSettingRecord.h"
#include "screens/planning/ReportPieChart.h"
#include "testing/EndToEndProgram.h"
#include "testing/KVTestTransactions.h"

namespace {

using namespace e2e;

// Links the account to the added currency: OtherCurrency gives this id to both.
constexpr std::uint8_t kOtherCurrency = 9;

// Noon lies well inside a report period, whose stored ends are hour 0 of the first day and hour 23
// of the last.
SYSTEMTIME Day(WORD year, WORD month, WORD day) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = 12;
  return time;
}

class Fixture {
 public:
  explicit Fixture(CKVModel& model) : data_(*model.GetAccountList()) {}

  // The list hands the uid back through the pointer. A colon in the text, as in "Auto:Fuel", names
  // a sub-category.
  ItemUid Category(const char* text) {
    CKVCategoryList* categories = nullptr;
    data_.GetCategoryList(&categories);
    ItemUid uid{};
    categories->FindOrAddByText(&uid, text, true);
    return uid;
  }
  CKVAccount& Account(const char* name) {
    // The first null account marks the end of the list. An unknown name throws, so callers can use
    // the returned reference without a check.
    for (int i = 0; data_.GetAccount(i) != nullptr; ++i)
      if (std::string(data_.GetAccount(i)->GetName()) == name) return *data_.GetAccount(i);
    throw std::runtime_error(name);
  }
  // On the day of March 2026.
  CTransaction* Add(CKVAccount& account, int day, std::int64_t amount, const char* payee, const ItemUid& category) {
    return AddTestTransaction(account, SystemTimeToPalmDateTime(Day(2026, 3, static_cast<WORD>(day))), amount, payee,
                              category);
  }
  // Adds one transaction whose amount is the sum of its lines, then attaches the lines as splits.
  // Callers write each line with its real sign, negative for money spent, and must keep the lines
  // within the size of CSplitArray.
  void Split(CKVAccount& account, int day, const char* payee,
             std::initializer_list<std::pair<ItemUid, std::int64_t>> lines) {
    std::int64_t amount = 0;
    for (const auto& line : lines) amount += line.second;
    CTransaction* t = Add(account, day, amount, payee, kSplitItemUid);
    CSplitArray splits;
    int i = 0;
    for (const auto& line : lines) {
      splits[i].category = line.first;
      // Split amounts are relative to the sign of the transaction. Market's -5000 and -3000 sum to
      // -8000 and are stored as 5000 and 3000; Employer's 200000 and -50000 sum to 150000 and keep
      // their signs.
      splits[i++].amount = amount < 0 ? -line.second : line.second;
    }
    t->SetSplits(splits);
  }
  // The rate multiplies into home money: at 2.0 an amount of -2000 counts as -4000 in the expected
  // totals.
  void OtherCurrency(CKVAccount& account, double rate) {
    CCurrencyList* currencies = nullptr;
    data_.GetCurrencyList(&currencies);
    auto* currency = new CCurrencyItem();
    currency->SetId(kOtherCurrency);
    currency->SetName("EU");
    currency->SetRate(rate);
    currencies->Add(currency);
    account.SetCurrencyId(kOtherCurrency);
  }

 private:
  // Only a reference, so the model must outlive the fixture.
  CKVAccountList& data_;
};

class ReportsEndToEndTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test starts from the same saved data. The expected figures are
  // computed here by the model classes, and the tests then compare them with what the running
  // program shows.
  void SetUp() override {
    CKVModel model;
    // A fatal failure inside a helper only leaves the helper; this wrapper makes it end SetUp too.
    ASSERT_NO_FATAL_FAILURE(OpenDefaultData(model));
    Fixture fixture(model);
    const ItemUid food = fixture.Category("Food");
    const ItemUid fuel = fixture.Category("Auto:Fuel");
    const ItemUid repairs = fixture.Category("Auto:Repairs");
    const ItemUid salary = fixture.Category("Salary");
    const ItemUid tax = fixture.Category("Tax");
    CKVAccount& checking = fixture.Account("Checking");
    fixture.Add(checking, 2, -4000, "Grocer", food);
    fixture.Add(checking, 5, -6000, "Shell", fuel);
    fixture.Split(checking, 10, "Employer", {{salary, 200000}, {tax, -50000}});
    // Void, so its 2500 must not show up in any total; a report that counted it would give 125500
    // instead of 128000.
    fixture.Add(checking, 12, -2500, "Grocer", food)->SetStatus(CTransaction::kVoid);
    fixture.Split(checking, 15, "Market", {{food, -5000}, {repairs, -3000}});
    CKVAccount& visa = fixture.Account("Visa");
    fixture.OtherCurrency(visa, 2.0);
    fixture.Add(visa, 8, -2000, "Grocer", food);  // 40.00 at home

    ReportDefinition march{};
    march.datePreset = 8;
    // With -1 the report takes in both accounts: the expected 128000 includes the Visa transaction
    // as well as those in Checking.
    march.accountIndex = -1;
    ReportDefinitionStore::SetDays(march, Day(2026, 3, 1), Day(2026, 3, 31));
    ReportDefinitionStore::SaveReportDefinition(model, march);
    // Sign 0 lets incomes and expenses through, which is why the total mixes salary and spending.
    // The next call keeps the expenses alone, as the chart shows them.
    payeeTotal_ = Compute(model, march, 0, 0);
    expenses_ = Compute(model, march, 2, 1);
    // Has to come last: the program reads its data from the device root, not from this model.
    ASSERT_EQ(0, model.SaveData());
  }

  // The report as the program computes it: total and rows.
  struct Computed {
    std::int64_t total = 0;
    // Kept in the order of the report, so that an index here can stand for the wedge of the same
    // index.
    std::vector<ReportPieChart::Row> rows;
  };
  static Computed Compute(CKVModel& model, const ReportDefinition& definition, std::uint8_t sign,
                          std::uint8_t group) {
    CKVReportList report(model.GetAccountList());
    report.SetFilterOptions(group, sign);
    // A copy, so the sign filter set for one computation does not leak into the caller's
    // definition, which SetUp uses twice.
    ReportDefinition signed_ = definition;
    signed_.signFilter = sign;
    report.SetDefinition(signed_);
    // Options and definition must both be set by now, since the total and the rows are read right
    // after this call.
    report.Compute();
    Computed computed{report.GetTotal(), {}};
    for (int i = 0; i < report.GetCount(false); ++i)
      computed.rows.push_back({u"", report.GetRow(i)->GetTotal()});
    return computed;
  }

  void Screenshot(const Koravel& program, const std::string& name) {
    // A missing picture is reported but does not stop the test, because the checks that follow do
    // not depend on it.
    EXPECT_TRUE(program.Screenshot(name + "-" + GetParamSize()).has_value()) << name;
  }
  // Empty for tests without a screen parameter, so their picture names end in the bare dash, as in
  // "table-by-category-".
  virtual std::string GetParamSize() const { return ""; }
  // Builds the label exactly as the screen shows it, including the two trailing spaces, because
  // the tests compare whole strings.
  static std::string TotalText(std::int64_t amount) {
    // The extra zeroed byte keeps the text terminated even when all kAmountTextSize characters are
    // used.
    char text[kAmountTextSize + 1] = {};
    FormatAmount(amount, text, kAmountPlain, '.');
    return std::string("Total: ") + text + "  ";
  }
  static std::string TotalLabel(const std::string& tree) {
    for (const std::string& raw : Lines(tree)) {
      const std::string line = Trimmed(raw);
      // The prefix STATIC, a space and the opening quote take 8 characters, so the text starts at
      // 8 and runs up to the closing quote before id=. Spaces inside the quotes survive, as
      // Trimmed works on the line outside them.
      if (line.rfind("STATIC \"Total:", 0) == 0) return line.substr(8, line.find("\" id=") - 8);
    }
    // A marker instead of an empty string makes a failed comparison say what was missing.
    return "<no total>";
  }
  // Half a radius out on the middle of the wedge of the expenses' chart
  // the program shows.
  POINT WedgeMiddle(const Koravel& program, int wedge) const {
    // Lays out a second chart with the expected rows in the rectangle of the real window, so the
    // point found can be used directly for a tap or a drag.
    std::optional<Box> view = FindWindow(program.Tree(), "ReportChartView ");
    ReportPieChart chart;
    chart.SetRows(expenses_.rows);
    EXPECT_TRUE(view.has_value() && wedge < chart.WedgeCount()) << program.Tree();
    // The ASSERT macros need a function returning void, so the failure is recorded by the EXPECT
    // above and a harmless point is returned.
    if (!view || wedge >= chart.WedgeCount()) return POINT{0, 0};
    chart.Layout(RECT{view->left, view->top, view->right, view->bottom});
    // The wedge's middle is in degrees; half a degree is added before the change to radians. With
    // a mid of 89 and a radius of 100 the angle is 89.5 degrees, and the point lies 0 right of and
    // 49 above the centre.
    const double angle = (chart.Wedges()[wedge].mid + 0.5) * std::numbers::pi / 180;
    return POINT{chart.Centre().x + static_cast<int>(chart.Radius() / 2 * std::cos(angle)),
                 chart.Centre().y - static_cast<int>(chart.Radius() / 2 * std::sin(angle))};
  }
  // Home, Menu, Accounts, Reports.
  static void OpenReports(const Koravel& program) {
    // A failed ASSERT here returns to the test, which goes on; its wait for the report window then
    // stops it.
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(1, 5));
    ASSERT_TRUE(program.ChooseMenuItem(4, 7));
  }
  // Items count from 0 within a menu of the given number of entries: of the five in the report
  // menu, 0 is Define, 1 Charts and 2 Preferences.
  static void Options(const Koravel& program, int item, int count) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(item, count));
  }

  // As a member it exists before SetUp and lasts until the test body is done, so the models and
  // the programs of a test all work on the same root.
  platform::test::ScopedDeviceRoot root_;
  Computed payeeTotal_;
  Computed expenses_;
};

class ReportsScreenTest : public ReportsEndToEndTest, public ::testing::WithParamInterface<TestScreen> {
 protected:
  // Puts the screen into the picture names, so that runs on different screens do not overwrite
  // each other's.
  std::string GetParamSize() const override { return GetParam().screen; }
};

TEST_P(ReportsScreenTest, TableChartAndDetailsOfTheDataSet) {
  // Checks the expected figure itself first, so a wrong computation in the model is not mistaken
  // for a fault of the screen.
  ASSERT_EQ(payeeTotal_.total, 128000);  // 2000 - 500 - 40 - 60 - 80 - 40 (void left out)
  Koravel program(GetParam().screen);
  ASSERT_TRUE(program.WaitUntilUp());
  OpenReports(program);
  ASSERT_TRUE(program.WaitForWindow("ReportView \""));
  EXPECT_EQ(TotalText(128000), TotalLabel(program.Tree()));
  Screenshot(program, "table");
  std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
  ASSERT_TRUE(header.has_value());
  // Ten pixels in from the right edge falls on the last column, whatever the width of the screen.
  ASSERT_TRUE(program.Tap(header->right - 10, header->y()));  // Amount, ascending
  Screenshot(program, "table-by-amount");

  Options(program, 1, 5);  // Charts
  ASSERT_TRUE(program.WaitForWindow("ReportChartView \""));
  Screenshot(program, "chart");
  // A tap on the first wedge opens its details.
  const POINT first = WedgeMiddle(program, 0);
  ASSERT_TRUE(program.Tap(first.x, first.y));
  ASSERT_TRUE(program.WaitForWindow("ReportsDetailView \"")) << program.Tree();
  EXPECT_EQ(TotalText(expenses_.rows[0].amount), TotalLabel(program.Tree()));
  Screenshot(program, "details");

  ASSERT_TRUE(program.Do("softkey left"));  // Done: back to the chart
  ASSERT_TRUE(program.WaitForWindow("ReportChartView \""));
  ASSERT_TRUE(program.Do("softkey left"));  // Done: home
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
  // The program has to end before the settings are opened below, as the test looks at what a
  // finished visit leaves behind.
  EXPECT_EQ(0, program.Stop());

  CKVModel after;
  ASSERT_EQ(0, after.OpenSettings());
  std::int32_t widths[3] = {};
  EXPECT_TRUE(after.GetSettings()->GetColumnWidths(settings::kReportsPayeeColumnWidth, widths, 3));
  // No icon column in a payee report, and widths no one changed are kept
  // as none: the next visit fits its own.
  EXPECT_EQ((std::vector<std::int32_t>{0, 0, 0}), std::vector<std::int32_t>(widths, widths + 3));
  EXPECT_EQ(1u, after.GetSettings()->GetLastReportType());
}


// The class of the window with the focus, from the tree.
std::string FocusedClass(const std::string& tree) {
  // The class is the first word of a window's line, so the text up to the first space is returned
  // for the line marked as focused.
  for (const std::string& raw : Lines(tree)) {
    const std::string line = Trimmed(raw);
    if (line.find(" focused") != std::string::npos) return line.substr(0, line.find(' '));
  }
  return "<none>";
}

// The back key leaves each report screen whatever control has the focus:
// the chart goes back to the table it came from, not past it. A stroke
// that begins on one wedge and is lifted on another opens the first.
TEST_F(ReportsEndToEndTest, BackKeyFromEveryScreenAndAStrokeAcrossWedges) {
  Koravel program("240x320@96");
  ASSERT_TRUE(program.WaitUntilUp());
  OpenReports(program);
  ASSERT_TRUE(program.WaitForWindow("ReportView \""));
  // The list holds the focus, so the back key below reaches the screen through a child control.
  EXPECT_EQ("SysListView32", FocusedClass(program.Tree()));
  ASSERT_TRUE(program.Do("key back"));
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \"")) << program.Tree();

  OpenReports(program);
  ASSERT_TRUE(program.WaitForWindow("ReportView \""));
  Options(program, 1, 5);  // Charts
  ASSERT_TRUE(program.WaitForWindow("ReportChartView \""));
  ASSERT_TRUE(program.Do("key back"));
  ASSERT_TRUE(program.WaitForWindow("ReportView \"")) << "the table the chart came from\n" << program.Tree();

  Options(program, 1, 5);
  ASSERT_TRUE(program.WaitForWindow("ReportChartView \""));
  const POINT first = WedgeMiddle(program, 0);
  // Both points are taken before the stroke, while the chart is still on view. The data must give
  // at least two expense wedges.
  const POINT second = WedgeMiddle(program, 1);
  ASSERT_TRUE(program.Do("drag " + std::to_string(first.x) + " " + std::to_string(first.y) + " " +
                         std::to_string(second.x) + " " + std::to_string(second.y)));
  ASSERT_TRUE(program.WaitForWindow("ReportsDetailView \"")) << program.Tree();
  EXPECT_EQ(TotalText(expenses_.rows[0].amount), TotalLabel(program.Tree())) << "the wedge pressed";
  EXPECT_EQ("SysListView32", FocusedClass(program.Tree()));
  // From here each press goes back one step: details to chart, chart to table, table to home.
  ASSERT_TRUE(program.Do("key back"));
  ASSERT_TRUE(program.WaitForWindow("ReportChartView \"")) << program.Tree();
  ASSERT_TRUE(program.Do("key back"));
  ASSERT_TRUE(program.WaitForWindow("ReportView \"")) << program.Tree();
  ASSERT_TRUE(program.Do("key back"));
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \"")) << program.Tree();
  EXPECT_EQ(0, program.Stop());
}

// The stored settings records, read the way the program reads them.
struct Stored {
  // Sized in advance because Write fills a bare pointer and cannot grow the vector.
  std::vector<std::uint8_t> reportData = std::vector<std::uint8_t>(ReportDataRecord::kSize);
  std::vector<std::uint8_t> reportSetting = std::vector<std::uint8_t>(ViewSettingRecord::kSize);
  ReportDataRecord data;
};
// Opens a model of its own on each call, so it sees what is stored at that moment, even while the
// program runs. If the settings do not open, the buffers stay zero.
Stored ReadStored() {
  CKVModel model;
  Stored stored;
  if (model.OpenSettings() != 0) return stored;
  model.GetSettings()->GetReportData(stored.data);
  // Written back to bytes so that tests can compare the whole record, not just the fields they
  // name.
  stored.data.Write(stored.reportData.data());
  ViewSettingRecord setting;
  model.GetSettings()->GetReportSetting(setting);
  setting.Write(stored.reportSetting.data());
  return stored;
}

TEST_P(ReportsScreenTest, DefineAndPreferencesChangeOnlyTheirFields) {
  const Stored before = ReadStored();
  Koravel program(GetParam().screen);
  ASSERT_TRUE(program.WaitUntilUp());
  OpenReports(program);
  ASSERT_TRUE(program.WaitForWindow("ReportView \""));

  Options(program, 0, 5);  // Define
  ASSERT_TRUE(program.WaitForWindow("DefineReportView \""));
  Screenshot(program, "define");
  ASSERT_TRUE(program.TapWindow("BUTTON \"Show Empty Items\""));
  ASSERT_TRUE(program.Do("softkey right"));  // Cancel
  ASSERT_TRUE(program.WaitForWindow("ReportView \""));
  EXPECT_EQ(before.reportData, ReadStored().reportData) << "Cancel writes nothing";

  Options(program, 0, 5);
  ASSERT_TRUE(program.WaitForWindow("DefineReportView \""));
  // Cancel dropped the first tick, so the box starts clear again and this tap sets it.
  ASSERT_TRUE(program.TapWindow("BUTTON \"Show Empty Items\""));
  ASSERT_TRUE(program.Do("softkey left"));  // Done
  ASSERT_TRUE(program.WaitForWindow("ReportView \""));
  const Stored defined = ReadStored();
  EXPECT_EQ(1, defined.data.showEmpty);
  EXPECT_EQ(-1, defined.data.accountIndex);
  EXPECT_EQ(8, defined.data.periodPreset);
  // The period stays March, widened to whole days: from hour 0 on the 1st to hour 23 on the 31st.
  EXPECT_EQ(0, defined.data.start.wHour);
  EXPECT_EQ(1, defined.data.start.wDay);
  EXPECT_EQ(23, defined.data.end.wHour);
  EXPECT_EQ(31, defined.data.end.wDay);
  // Define may only touch the first 48 bytes; everything after them must be unchanged.
  EXPECT_TRUE(std::equal(before.reportData.begin() + 48, before.reportData.end(), defined.reportData.begin() + 48));

  Options(program, 2, 5);  // Preferences
  ASSERT_TRUE(program.WaitForWindow("Report Preferences \""));
  Screenshot(program, "preferences");
  ASSERT_TRUE(program.TapWindow("BUTTON \"Name\""));
  ASSERT_TRUE(program.Do("softkey left"));  // Done
  ASSERT_TRUE(program.WaitForWindow("ReportView \""));
  // The expected record is the old one with a single byte changed, so a preference that altered
  // any other byte fails the comparison.
  std::vector<std::uint8_t> expected = before.reportSetting;
  EXPECT_EQ(0, expected[9]);  // a new profile shows no names
  expected[9] = 1;
  EXPECT_EQ(expected, ReadStored().reportSetting);
  EXPECT_EQ(0, program.Stop());
}

TEST_F(ReportsEndToEndTest, CategoryReportTakesStoredWidthsAndKeepsThemAcrossARestart) {
  {
    // The block closes this model before the program starts on the same settings.
    CKVModel model;
    ASSERT_EQ(0, model.OpenSettings());
    // SetUp saved a definition, so there is one to copy; type 1 turns it into the category report.
    ReportDefinition byCategory = *ReportDefinitionStore::GetReportDefinition(model);
    byCategory.type = 1;
    ReportDefinitionStore::SaveReportDefinition(model, byCategory);
    const std::int32_t stored[3] = {0, 150, 60};
    ASSERT_TRUE(model.GetSettings()->SetColumnWidths(settings::kReportsPayeeColumnWidth, stored, 3));
  }
  // The first run takes the widths stored above, the second those the first run left, so a drift
  // on saving would show.
  for (int run = 0; run < 2; ++run) {
    Koravel program;
    ASSERT_TRUE(program.WaitUntilUp());
    OpenReports(program);
    ASSERT_TRUE(program.WaitForWindow("ReportView \""));
    if (run == 0) Screenshot(program, "table-by-category");
    ASSERT_TRUE(program.Do("softkey left"));  // Done
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
    ASSERT_EQ(0, program.Stop());
    CKVModel after;
    ASSERT_EQ(0, after.OpenSettings());
    std::int32_t widths[3] = {};
    ASSERT_TRUE(after.GetSettings()->GetColumnWidths(settings::kReportsPayeeColumnWidth, widths, 3));
    // The icon column has its own width and no preference; name and amount
    // keep the stored ones.
    EXPECT_EQ((std::vector<std::int32_t>{0, 150, 60}), std::vector<std::int32_t>(widths, widths + 3)) << run;
  }
}

// Widths a payee report kept fill the list; as a category report the
// columns with the icon column still fit it, so the amounts stay in view.
TEST_F(ReportsEndToEndTest, CategoryReportAfterAPayeeReportFitsTheList) {
  {
    CKVModel model;
    ASSERT_EQ(0, model.OpenSettings());
    // The columns add up to 472 pixels, more than the list has room for.
    const std::int32_t stored[3] = {0, 300, 172};  // kept on a wider list
    ASSERT_TRUE(model.GetSettings()->SetColumnWidths(settings::kReportsPayeeColumnWidth, stored, 3));
  }
  // The first run shows the payee report with two columns. The definition is then switched to
  // categories, and the second run has to fit three.
  for (int run = 0; run < 2; ++run) {
    Koravel program;
    ASSERT_TRUE(program.WaitUntilUp());
    OpenReports(program);
    ASSERT_TRUE(program.WaitForWindow("ReportView \""));
    // One snapshot serves both the list's box and its columns, so the two sizes belong to the same
    // moment.
    const std::string tree = program.Tree();
    const std::optional<Box> list = FindWindow(tree, "SysListView32 ");
    ASSERT_TRUE(list.has_value());
    int total = 0;
    int columns = 0;
    for (const std::string& line : Lines(tree)) {
      const std::string trimmed = Trimmed(line);
      const size_t width = trimmed.rfind(" width=");
      if (trimmed.rfind("column ", 0) == 0 && width != std::string::npos) {
        // Skips the 7 characters of " width=" and reads the number: a line ending in " width=60"
        // adds 60.
        total += std::stoi(trimmed.substr(width + 7));
        ++columns;
      }
    }
    EXPECT_EQ(run == 0 ? 2 : 3, columns) << tree;
    // Two pixels of the outer box are not counted as room: a list 240 wide may hold columns of 238
    // at most.
    EXPECT_LE(total, list->right - list->left - 2) << tree;
    ASSERT_TRUE(program.Do("softkey left"));  // Done
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
    ASSERT_EQ(0, program.Stop());
    if (run == 1) break;
    // Changed only after the program has stopped, so the next run starts from this definition.
    CKVModel model;
    ASSERT_EQ(0, model.OpenSettings());
    ReportDefinition byCategory = *ReportDefinitionStore::GetReportDefinition(model);
    byCategory.type = 1;
    ReportDefinitionStore::SaveReportDefinition(model, byCategory);
  }
}

// Runs each TEST_P once per test screen; the TEST_F tests are not multiplied.
INSTANTIATE_TEST_SUITE_P(Screens, ReportsScreenTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
