// The schedule screens of the built program on a fresh device root, its
// clock set to 15 March 2026 noon: the scheduled transactions list with
// Delete, the upcoming transactions due with Record, Skip and Record All,
// and the reminder at the start once a reminder has fallen due; what the
// files keep of it after the saving exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "model/CScheduledList.h"
#include "model/DateUtils.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

constexpr std::uint32_t kDay = 86400;
constexpr int kCheckingIndex = 1;
constexpr int kHomeMenuItems = 5;  // About, Accounts, Settings, List, Exit
constexpr int kUpcomingMenuItems = 5;  // Record All, Record, Edit, Skip, Cancel
// Handed to each program start so that the program's day agrees with the fixed date SetUp computes
// today_ from.
const std::string kNow = "KORAVEL_NOW=2026-03-15 12:00:00";

// Saves three overdue series into the data before a program starts, and holds the helpers that
// drive its screens. today_ is midnight of the test day and the base of the dates built with Ago;
// lastCheck_ is the check number the posted Rent checks must follow on from.
class SchedulesEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  void SetUp() override {
    SYSTEMTIME midnight{};
    midnight.wYear = 2026, midnight.wMonth = 3, midnight.wDay = 15;
    today_ = SystemTimeToPalmDateTime(midnight);
    CKVModel model;
    ASSERT_NO_FATAL_FAILURE(OpenDefaultData(model));
    CKVAccount* checking = model.GetAccountList()->GetAccount(kCheckingIndex);
    ASSERT_NE(nullptr, checking);
    // Read before anything is posted, so the numbers found after the exit can be compared as
    // lastCheck_ + 1 and onwards.
    lastCheck_ = checking->GetLastCheckNumber();
    CScheduledList* scheduled = nullptr;
    model.GetAccountList()->GetScheduledList(&scheduled);
    // Weekly three weeks old by check, weekly with two left, once yesterday.
    scheduled->Add(Item(*checking, "Rent", kCheckTypeUid, 1, Ago(21), CScheduledItem::kNoLimit, 50000));
    // The count of 2 limits Gym to the dates 14 and 7 days ago; without a limit it would also fall
    // due today, as Rent does.
    scheduled->Add(Item(*checking, "Gym", kWithdrawalTypeUid, 1, Ago(14), 2, 2500));
    scheduled->Add(Item(*checking, "Gift", kWithdrawalTypeUid, 0, Ago(1), CScheduledItem::kNoLimit, 1000));
    // With mode 0 the list ends at today, which the expected row counts rely on; a week more would
    // add the Rent of 22 March.
    ASSERT_TRUE(model.GetSettings()->SetUpcomingThroughMode(0));  // "Due"
    ASSERT_EQ(0, model.SaveData());
  }
  static CScheduledItem* Item(const CKVAccount& account, const char* payee, const ItemUid& type, int frequency,
                              std::uint32_t next, std::uint16_t count, std::int64_t amount) {
    auto* item = new CScheduledItem();
    item->SetPayee(payee);
    item->SetTypeId(type);
    item->SetFrequency(static_cast<std::uint32_t>(frequency));
    item->SetNextDate(next);
    item->SetRemainingCount(count);
    item->SetAmount(amount);
    item->SetAccountId(account.GetId());
    return item;
  }
  // The arithmetic is unsigned and wraps, so a negative count gives a later day: Ago(-7) is today_
  // plus 604800 seconds.
  std::uint32_t Ago(int days) const { return today_ - static_cast<std::uint32_t>(days) * kDay; }
  // Uses the same formatting call as UpcomingRows::Build, so the expected text follows whatever
  // short date format is in force. Each UTF-16 unit is narrowed to one char, which is enough for
  // ASCII dates.
  static std::string DateText(std::uint32_t date) {
    WCHAR text[64] = {};
    FormatPalmDateW(text, 64, date, DATE_SHORTDATE);
    return std::string(text, text + std::char_traits<char16_t>::length(text));
  }
  std::string Row(int row, int daysAgo, const std::string& payee, const std::string& amount) const {
    return "row " + std::to_string(row) + " \"" + DateText(Ago(daysAgo)) + "\" \"" + payee + "\" \"" + amount + "\"";
  }
  // An EXPECT, so a failed screenshot is reported but the test goes on. The width in the name
  // keeps screens of different widths apart.
  static void Screenshot(const Koravel& program, const std::string& name) {
    EXPECT_TRUE(program.Screenshot(name + "-" + std::to_string(GetParam().width)).has_value()) << name;
  }
  // A failed ASSERT returns only from the helper itself, so the tests wrap these calls in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  static void TapRow(const Koravel& program, int row) {
    std::optional<Box> point = RowPoint(program.Tree(), row);
    ASSERT_TRUE(point.has_value()) << program.Tree();
    ASSERT_TRUE(program.Tap(point->x(), point->y()));
  }
  static void UpcomingMenu(const Koravel& program, int item) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(item, kUpcomingMenuItems));
  }
  static void Answer(const Koravel& program, const std::string& button) {
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"" + button + "\"")) << program.Tree();
    ASSERT_TRUE(program.TapWindow("BUTTON \"" + button + "\""));
  }

  // A member, so each test has its own root, and it outlives the test body, which still opens the
  // saved files after the program has ended.
  platform::test::ScopedDeviceRoot root_;
  std::uint32_t today_ = 0;
  std::uint32_t lastCheck_ = 0;
};

// Follows the three series through the screens and then reads the saved data back in the test's
// own process. Each step depends on the rows the step before it left, so the row numbers hold only
// in this order.
TEST_P(SchedulesEndToEndTest, DeleteOneScheduleThenRecordSkipAndRecordAllWhatIsDue) {
  Koravel program(GetParam().screen, {kNow});
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(Answer(program, "No"));  // scheduled transactions are due: not now

  // Menu, List, Edit Scheduled Transactions; Gift deleted.
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(3, kHomeMenuItems));
  ASSERT_TRUE(program.ChooseMenuItem(5, 6));
  ASSERT_TRUE(program.WaitForWindow("ScheduledTransactions \"")) << program.Tree();
  // The rows keep the order in which SetUp added the items: Rent 0, Gym 1, Gift 2.
  ASSERT_NO_FATAL_FAILURE(TapRow(program, 2));
  Screenshot(program, "scheduled");
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(2, 3));
  ASSERT_NO_FATAL_FAILURE(Answer(program, "Yes"));
  EXPECT_EQ((std::vector<std::string>{"row 0 \"Rent\" \"Weekly\" \"500.00\"",
                                      "row 1 \"Gym\" \"Weekly\" \"25.00\" selected"}),
            ListRows(program.Tree()));
  ASSERT_TRUE(program.Do("softkey left"));  // Done
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));

  // Menu, Accounts, Upcoming Transactions: what is due by today.
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(1, kHomeMenuItems));
  ASSERT_TRUE(program.ChooseMenuItem(6, 7));
  ASSERT_TRUE(program.WaitForWindow("UpcomingTransactions \"")) << program.Tree();
  // Weekly steps up to today give Rent four dates (21, 14, 7 and 0 days ago) and Gym its two, six
  // rows in all. Gift would have stood at one day ago had it not been deleted.
  EXPECT_EQ((std::vector<std::string>{Row(0, 21, "Rent", "500.00"), Row(1, 14, "Gym", "25.00"),
                                      Row(2, 14, "Rent", "500.00"), Row(3, 7, "Gym", "25.00"),
                                      Row(4, 7, "Rent", "500.00"), Row(5, 0, "Rent", "500.00")}),
            ListRows(program.Tree()));
  Screenshot(program, "upcoming");

  ASSERT_NO_FATAL_FAILURE(TapRow(program, 0));
  ASSERT_NO_FATAL_FAILURE(UpcomingMenu(program, 1));  // Record
  // With the oldest Rent gone, each row moves up by one and the selection stays on row 0, now the
  // first Gym.
  EXPECT_EQ(Row(0, 14, "Gym", "25.00") + " selected", ListRows(program.Tree()).at(0));
  ASSERT_NO_FATAL_FAILURE(TapRow(program, 2));  // Gym a week ago, after its first
  ASSERT_NO_FATAL_FAILURE(UpcomingMenu(program, 1));
  // Row 2 is Gym's second date while its first is still pending, so the program answers with a
  // message and posts nothing.
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
  Screenshot(program, "upcoming-out-of-order");
  ASSERT_NO_FATAL_FAILURE(Answer(program, "OK"));
  ASSERT_NO_FATAL_FAILURE(TapRow(program, 0));
  ASSERT_NO_FATAL_FAILURE(UpcomingMenu(program, 3));  // Skip
  // Five rows were left after the one Record, the refused one took none away, and skipping Gym's
  // first date leaves four.
  EXPECT_EQ(4u, ListRows(program.Tree()).size()) << program.Tree();
  ASSERT_NO_FATAL_FAILURE(UpcomingMenu(program, 0));  // Record All
  EXPECT_TRUE(ListRows(program.Tree()).empty()) << program.Tree();
  ASSERT_TRUE(program.Do("softkey left"));  // Done
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(4, kHomeMenuItems));  // Exit
  // The files are opened below only once the program has ended, as its exit saves them.
  ASSERT_EQ(0, program.WaitForExit());

  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  const CKVAccount* checking = data.GetAccount(kCheckingIndex);
  ASSERT_NE(nullptr, checking);
  std::vector<std::tuple<std::uint32_t, std::string, std::uint32_t>> posted;
  // The loop ends at the first index without a transaction. Dates are cut to the start of their
  // day to match Ago, and types without a check number count as 0, as Gym's withdrawal does.
  for (int i = 0; const CTransaction* t = checking->GetTransaction(0, i); ++i)
    posted.emplace_back(GetDayBoundary(t->GetDate(), kDayBoundaryStart), t->GetName(),
                        t->HasNumberedType() ? t->GetCheckNumber() : 0);
  // Sorted by date, then name, so the comparison does not depend on the order in which the account
  // returns its transactions.
  std::sort(posted.begin(), posted.end());
  using Posted = std::tuple<std::uint32_t, std::string, std::uint32_t>;
  // The skipped Gym of 14 days ago is missing, and the four Rent checks are numbered without a gap
  // in due order, though the first was recorded alone and the others by Record All.
  EXPECT_EQ((std::vector<Posted>{{Ago(21), "Rent", lastCheck_ + 1}, {Ago(14), "Rent", lastCheck_ + 2},
                                 {Ago(7), "Gym", 0}, {Ago(7), "Rent", lastCheck_ + 3},
                                 {Ago(0), "Rent", lastCheck_ + 4}}),
            posted);
  CScheduledList* scheduled = nullptr;
  data.GetScheduledList(&scheduled);
  // One Gym date was skipped and one recorded, which uses up its count of 2.
  ASSERT_EQ(1, scheduled->GetCount());  // Gift deleted, Gym finished
  EXPECT_STREQ("Rent", scheduled->GetScheduledAt(0)->CTransaction::GetName());
  // Rent was last posted for today, so its weekly step leads to 22 March.
  EXPECT_EQ(Ago(-7), scheduled->GetScheduledAt(0)->GetNextDate());
}

TEST_P(SchedulesEndToEndTest, AReminderDueAtTheStartIsShownAndGotoLeadsToTheUpcomingTransactions) {
  {
    // The inner scope ends this model before the program starts on the same root.
    CKVModel model;
    model.SetReminderStatus(1);  // as the home screen's Exit leaves it
    // 9 * 3600 seconds past midnight is 9:00, three hours before the program's noon, so the
    // reminder has already fallen due.
    model.SetNearestReminderTime(Ago(0) + 9 * 3600);
  }
  Koravel program(GetParam().screen, {kNow});
  ASSERT_TRUE(program.WaitForWindow("UpcomingTransactionReminder \"")) << program.Tree();
  EXPECT_TRUE(FindWindow(program.Tree(), "STATIC \"There are several upcoming transactions are due in Koravel.\""))
      << program.Tree();
  Screenshot(program, "reminder");
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(1, 2));  // Goto
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(Answer(program, "Yes"));  // view the transactions due
  ASSERT_TRUE(program.WaitForWindow("UpcomingTransactions \"")) << program.Tree();
  // Nothing is deleted in this test, so Gift's single date joins Rent's four and Gym's two.
  EXPECT_EQ(7u, ListRows(program.Tree()).size()) << program.Tree();
  // SetUp's data had the status set to 1 above; once the data are loaded after Goto it must read
  // 0.
  EXPECT_EQ(0u, CKVRegistry::ReadDWord(HKEY_CURRENT_USER,
                                       std::u16string(settings::kRootKeyPath) + u"\\" + settings::kReminderKeyName,
                                       settings::kReminderStatus, 99));
}

// Runs both tests once for each entry of kTestScreens, which the fixture reads through GetParam.
INSTANTIATE_TEST_SUITE_P(Screens, SchedulesEndToEndTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
