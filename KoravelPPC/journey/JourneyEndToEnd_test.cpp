// One person's month with their money, through the built program as it
// ships: started on a fresh device root, driven from outside through the
// remote control as a person would, the data folder read back through the
// model after the steps that save, and a picture of every step
// (KORAVEL_TEST_SHOTS keeps them).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "finlet/CFinlet.h"
#include "model/Amounts.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "model/CKVPayeeList.h"
#include "model/CKVPreferences.h"
#include "model/CKVRegistry.h"
#include "model/CScheduledList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/remote_control.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"
#include "platform/testing_rapihost.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndEditorTrips.h"
#include "testing/EndToEndOnlineSetup.h"
#include "testing/EndToEndProgram.h"
#include "testing/KVOnlineTestSupport.h"
#include "testing/OnlineRegisterTestSupport.h"

namespace {

using namespace e2e;

// Runs eleven steps in a fixed order on one device root, each building on data that earlier ones
// saved: the two market purchases become the groceries total, and the desktop's deposit is later
// the row above a new purchase. The steps read the program's window tree as text, find controls
// and rows in it, send taps and keys, and wait for the next view by its window class. Because the
// program saves on exit, a step usually leaves it before opening the data folder in the test's own
// process, then starts it again for the next step.
constexpr const char* kPassword = "otter19";

// Control ids of the forms the journey fills.
constexpr int kNameField = 1001;
// TypeInto looks ids up among the EDIT lines and ChooseEntry among the COMBOBOX lines, and ids
// repeat between forms, so an id means something only while its own form is shown.
constexpr int kOpeningBalanceField = 1006;
constexpr int kCurrencyCombo = 1007;
constexpr int kParentCombo = 1002;
constexpr int kLockDelayCombo = 1;
constexpr int kTransferFrom = 2;
constexpr int kTransferAmount = 3;
constexpr int kTransferTo = 4;

// The transaction editor's fields, and its types in their list's order.
constexpr int kTxnAccount = 1201;
constexpr int kTxnPayee = 1204;
constexpr int kTxnType = 1206;
constexpr int kTxnCheckNumber = 1207;
constexpr int kTxnAmount = 1208;
constexpr int kTxnCategory = 1209;
// The values are positions in the type list, which ChooseEntry uses as the number of steps down
// from the first entry.
enum TransactionType { kCheck = 0, kWithdrawal = 1, kDeposit = 2 };

// The home menu: About, Accounts, Settings, List, Exit.
constexpr int kHomeMenuItems = 5;
// Menu positions count from 0 and always go with the menu's item count, here kHomeMenuItems.
constexpr int kHomeSettings = 2;
constexpr int kHomeList = 3;
constexpr int kHomeExit = 4;
constexpr int kHomeAccounts = 1;
// Accounts: Edit Accounts, Transfer, Go Online, | Reports, Budgets, Upcoming.
constexpr int kAccountsEntries = 7;
constexpr int kTransferEntry = 1;
// The register's Options: its Account entries, with two separators.
constexpr int kRegisterAccountMenu = 1;
constexpr int kRegisterOptionsItems = 5;
constexpr int kRegisterClose = 4;
constexpr int kRegisterAccountEntries = 15;
// Counts the separator at position 5, so 8 is the eighth entry that can be chosen.
constexpr int kReconcileEntry = 8;
constexpr int kGoOnlineEntry = 7;
// The register's Settings: Font, Preferences, Row Color, | Set Password,
// Security Options, | Change Online Password.
constexpr int kRegisterSettingsMenu = 3;
constexpr int kRegisterSettingsEntries = 8;
// Separators stand at 3 and 6, so the last of the six commands has position 7 of eight.
constexpr int kChangeOnlinePasswordEntry = 7;
// The review's Menu: Accept All, Change Match, Edit, Next, Prev, Close.
constexpr int kReviewMenuItems = 6;
constexpr int kReviewEditItem = 2;
// Settings: Register Preferences, Set Password, Security Options.
constexpr int kSettingsItems = 3;
constexpr int kSetPasswordItem = 1;
constexpr int kSecurityOptionsItem = 2;
// List: the five editors, then the scheduled transactions.
constexpr int kListItems = 6;
// These are positions in the List menu. They also number the editors only, so the scheduled
// transactions have a constant of their own.
enum Editor { kPayees = 0, kCategories = 1, kClasses = 2, kCurrencies = 3 };
constexpr int kScheduledItem = 5;
// This and the next two are positions in the Accounts submenu, after its separator at 3.
constexpr int kReportsEntry = 4;
constexpr int kBudgetsEntry = 5;
constexpr int kUpcomingEntry = 6;
// The periodicity: its reminder choice and days, the frequency kept.
constexpr int kEnterCombo = 1204;
constexpr int kReminderDaysField = 1205;
// The values the model returns for the saved bill, unlike the neighbouring constants, which
// address controls on the screen.
constexpr std::uint8_t kMonthly = 5;
constexpr std::uint8_t kRemindMe = 2;
// PalmDateTime counts seconds, so a number of days is a multiple of this: three days are 259200.
constexpr PalmDateTime kDay = 86400;
// Budget and report definitions: By, then the period.
constexpr int kBudgetBy = 1200;
constexpr int kBudgetPeriod = 1201;
constexpr int kBudgetAmountField = 202;
constexpr int kReportAccount = 1100;
constexpr int kReportBy = 1101;
constexpr int kReportPeriod = 1102;
// Steps down in the definition forms' lists. The same period has a different position in each
// form, so the two constants cannot stand in for each other.
enum { kByCategory = 1, kBudgetThisMonth = 3, kReportThisMonth = 5 };

// The local FI-directory and OFX servers stand in for the bank.
class Journey : public OnlineTest, public ::testing::WithParamInterface<TestScreen> {
 protected:
  void SetUp() override {
    // Registered in the test's own process, which runs the model as well as the program it drives.
    koravel::RegisterStringTable();
    UseWorkingServers();  // in the journey's device root
    // The directory has to list the bank before the online step opens its bank picker and waits
    // for "Test Bank".
    kv_test::ListTheTestBank(fidb, kBankUid);
    UseTestKeyLibrary();
  }
  // The variable belongs to the whole test process, so it is cleared here and programs started by
  // a later test do not inherit it.
  void TearDown() override { unsetenv("LD_LIBRARY_PATH"); }

  // ------------------------------------------------------- the program

  void Start() {
    // The earlier program object is destroyed before the next one is made, so the two do not
    // overlap.
    program_.reset();
    program_.emplace(GetParam().screen);
  }
  // Valid only while a program is held, that is from Start to the end of ExitFromHome; in between
  // exits and starts the optional is empty and must not be read.
  const Koravel& Program() const { return *program_; }
  // Started again after a saving exit: the unlock screen when a password is
  // set, then the accounts summary.
  void Restart() {
    Start();
    if (passwordSet_) {
      // A failed ASSERT returns only from the function it stands in. The wrapper makes the caller
      // stop as well, which is why nearly every helper call here has one.
      ASSERT_NO_FATAL_FAILURE(Unlock(kPassword));
    }
    ASSERT_TRUE(Program().WaitUntilUp()) << Program().Tree();
  }
  // Sends the password and does not look at the outcome, so the same helper serves for a wrong
  // password. The caller waits for what should follow.
  void Unlock(const std::string& password) {
    // The unlock screen has the same window class as the form that sets a password, so the class
    // alone does not tell them apart.
    ASSERT_TRUE(Program().WaitForWindow("SetPassword \"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(0, password));
    ASSERT_TRUE(Program().Do("softkey left"));
  }
  // Has to be called with the home screen reachable by waiting; from another view the wait fails.
  // Afterwards no program is held until Start.
  void ExitFromHome() {
    ASSERT_TRUE(Program().WaitUntilUp());
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kHomeExit, kHomeMenuItems));
    // Waiting for the end of the process with exit code 0 is what makes it right to read the data
    // folder next: the files are complete by then.
    ASSERT_EQ(0, program_->WaitForExit());
    program_.reset();
  }
  void Shot(const std::string& step) { Shot(step, Program()); }
  void Shot(const std::string& step, const Koravel& program) {
    const std::string screen = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    // Step and screen size make the name, for example "journey-02-home-240x320" on a screen of
    // that size, so runs on different screens keep separate pictures.
    const std::optional<std::pair<int, int>> size = program.Screenshot("journey-" + step + "-" + screen);
    ASSERT_TRUE(size.has_value()) << step;
    // A picture of the wrong size is reported but does not end the journey, while a missing one
    // does.
    EXPECT_EQ(std::make_pair(GetParam().width, GetParam().height), *size) << step;
  }

  // ------------------------------------------------------ what it does

  void HomeMenu(int item, int subItem, int subItems) {
    // Picks an entry of a submenu in two choices. Both menus are counted without separators, so
    // the Accounts submenu, which has one, goes through OpenFromAccounts.
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(item, kHomeMenuItems));
    ASSERT_TRUE(Program().ChooseMenuItem(subItem, subItems));
  }
  // Takes the position and the count of the current view's own menu; the count has to match the
  // menu that this view shows.
  void ViewMenu(int item, int items) {
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(item, items));
  }
  void WaitFor(const std::string& windowClass) {
    // The blank and quote after the class keep a longer class name from matching: "Reconcile
    // Setup" does not satisfy a wait for "Reconcile".
    ASSERT_TRUE(Program().WaitForWindow(windowClass + " \"")) << Program().Tree();
  }
  // The edits of the current view, top to bottom.
  std::vector<Box> Edits() const {
    std::vector<Box> boxes;
    for (const std::string& raw : Lines(Program().Tree())) {
      const std::string line = Trimmed(raw);
      // A match at position 0 means that the trimmed line begins with the text, so an edit is not
      // confused with a line that only mentions one.
      if (line.rfind("EDIT \"", 0) == 0)
        if (std::optional<Box> box = BoxOf(line)) boxes.push_back(*box);
    }
    // Ordered by position on the screen, because callers address fields as first, second and third
    // from the top, whatever their order in the tree.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
    return boxes;
  }
  // The tap gives the field the focus that the following keys need, and End puts the caret behind
  // the old text so that the backspaces reach all of it.
  void Replace(const Box& field, const std::string& text) {
    ASSERT_TRUE(Program().Tap(field.x(), field.y()));
    ASSERT_TRUE(Program().Do("key end"));
    // Clears up to 20 characters; the surplus does nothing, as with "1000.00", where seven of them
    // count. Fields with longer content would keep their beginning.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(Program().Do("key backspace"));
    if (!text.empty()) {
      ASSERT_TRUE(Program().Do("text " + text));
    }
  }
  // For forms addressed by the position of their fields. The tree is read at the moment of the
  // call, so the right form has to be open already.
  void TypeIntoEdit(std::size_t index, const std::string& text) {
    const std::vector<Box> edits = Edits();
    ASSERT_LT(index, edits.size()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Replace(edits[index], text));
  }
  // Finds the field by its control id, which does not depend on the layout. A missing control
  // fails with the whole tree in the message.
  void TypeInto(int controlId, const std::string& text) {
    std::optional<std::string> line = ControlLine(Program().Tree(), "EDIT", controlId);
    std::optional<Box> field = line ? BoxOf(*line) : std::nullopt;
    ASSERT_TRUE(field.has_value()) << controlId << "\n" << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Replace(*field, text));
  }
  // Opens the drop-down list and takes its entry `steps` below the first,
  // whichever is chosen now.
  void ChooseEntry(int controlId, int steps) {
    std::optional<std::string> line = ControlLine(Program().Tree(), "COMBOBOX", controlId);
    std::optional<Box> box = line ? BoxOf(*line) : std::nullopt;
    ASSERT_TRUE(box && Program().Tap(box->x(), box->y())) << Program().Tree();
    // Twelve steps up reach the first entry from anywhere in a list of up to 13 entries, so the
    // count down starts from a known place. In a longer list a choice far down would not get back
    // to the top.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Program().Do("key up"));
    for (int i = 0; i < steps; ++i) ASSERT_TRUE(Program().Do("key down"));
    ASSERT_TRUE(Program().Do("key enter"));
  }
  std::vector<std::string> Rows() const { return ListRows(Program().Tree()); }
  // Holds instead of tapping; in the lists where this is used, that opens the row's own form.
  void HoldRow(int row) {
    std::optional<Box> point = RowPoint(Program().Tree(), row);
    ASSERT_TRUE(point.has_value()) << Program().Tree();
    ASSERT_TRUE(Program().Do("hold " + std::to_string(point->x()) + " " + std::to_string(point->y())));
  }
  // A new transaction from the register's plus button: payee, type, check
  // number (unless empty), amount and category (none when negative), then
  // Done.
  void NewTransaction(const std::string& payee, int type, const std::string& number, const std::string& amount,
                      int category) {
    // Counted before the form opens, since Rows reads whichever view is shown. The count plus one
    // is the later sign that the transaction was saved.
    const std::size_t rows = Rows().size();
    ASSERT_NO_FATAL_FAILURE(TapPlus(Program()));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, payee));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kTxnType, type));
    if (!number.empty()) {
      ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnCheckNumber, number));
    }
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnAmount, amount));
    if (category >= 0) {
      // Two entries stand before the categories in this list, the second being the split choice,
      // so category position 0 is entry 2.
      ASSERT_NO_FATAL_FAILURE(ChooseInCombo(Program(), kTxnCategory, category + 2));
    }
    ASSERT_NO_FATAL_FAILURE(SaveTransaction(rows + 1));
  }
  // Done in the transaction editor: the register with `rows` rows.
  void SaveTransaction(std::size_t rows) {
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("StatementsReport"));
    // Polls for the expected count, so the list may fill after its window has appeared. A
    // transaction that was refused shows up here as a timeout.
    ASSERT_TRUE(WaitUntil([&] { return Rows().size() == rows; })) << Program().Tree();
  }
  // Home, Menu, Accounts, and its entry that opens the view.
  void OpenFromAccounts(int entry, const std::string& windowClass) {
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kHomeAccounts, kHomeMenuItems));
    // The last argument gives the position of the separator, which the entry's own position and
    // the count of seven include.
    ASSERT_TRUE(Program().ChooseMenuEntry(entry, kAccountsEntries, {3}));
    ASSERT_NO_FATAL_FAILURE(WaitFor(windowClass));
  }
  // The budget list's row of the category gets its monthly amount: each
  // row's name is tapped until Budget Amount names the category; that row
  // into `found` when given.
  void SetBudget(const std::string& category, const std::string& amount, int* found = nullptr) {
    // The layout is designed at a width of 240, so pixel offsets are multiplied: a width of 480
    // gives 2 and the tap below lands 80 pixels in.
    const int scale = GetParam().width / 240;
    for (std::size_t row = 0; row < Rows().size(); ++row) {
      // The tree is read again in each round, because the budget view has been left and reopened
      // since the last one.
      std::optional<Box> header = FindWindow(Program().Tree(), "SysHeader32 ");
      std::optional<Box> point = RowPoint(Program().Tree(), static_cast<int>(row));
      ASSERT_TRUE(header && point);
      ASSERT_TRUE(Program().Tap(header->left + 40 * scale, point->y()));
      if (!FindWindow(Program().Tree(), "Budget Amount \"")) continue;  // "<Unassigned>"
      // The label carries the category's name, so the form itself says whether this row is the
      // wanted one and the row order need not be known.
      const bool wanted =
          FindWindow(Program().Tree(), "STATIC \"Enter Monthly Budget Amount for " + category + "\"").has_value();
      if (wanted) {
        ASSERT_NO_FATAL_FAILURE(TypeInto(kBudgetAmountField, amount));
      }
      // Rows that are not wanted are left by Cancel, so looking for the category changes no other
      // budget.
      ASSERT_TRUE(Program().Do(wanted ? "softkey left" : "softkey right"));  // Done or Cancel
      ASSERT_NO_FATAL_FAILURE(WaitFor("BudgetView"));
      // Written for each form that is closed, so it holds the wanted row only because the search
      // ends there. After a failed search it holds the last row tried.
      if (found != nullptr) *found = static_cast<int>(row);
      if (wanted) return;
    }
    // Reached only when no row's form named the category.
    FAIL() << "no budget row for " << category << "\n" << Program().Tree();
  }
  // Opens the report table's rows' details one by one until one shows the
  // total; false when none does (back on the table).
  bool OpenDetailsWithTotal(const std::string& total) {
    // Returns a bool, and the ASSERT macros need a void function, so each failing step returns
    // false and the caller asserts on the result.
    for (std::size_t row = 0; row < Rows().size(); ++row) {
      std::optional<Box> point = RowPoint(Program().Tree(), static_cast<int>(row));
      if (!point || !Program().Tap(point->x(), point->y()) || !Program().Do("key enter")) return false;
      if (!Program().WaitForWindow("ReportsDetailView \"")) return false;
      // The two blanks before the quote belong to the label. On a match the details stay open,
      // which the caller relies on for its next steps.
      if (FindWindow(Program().Tree(), "STATIC \"Total: " + total + "  \"")) return true;
      if (!Program().Do("softkey left") || !Program().WaitForWindow("ReportView \"")) return false;
    }
    return false;
  }
  // Options, Close: home; then Exit, which saves.
  void CloseRegisterAndExit() {
    // Closing the register leads to the home screen, where ExitFromHome starts; it waits for that
    // screen itself.
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kRegisterClose, kRegisterOptionsItems));
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());
  }
  // The register's row of the payee, or -1.
  int RegisterRow(const std::string& payee) const {
    // Compares the payee with its quotes, so it has to fill a whole cell: "Corner" does not find
    // "Corner Market". With several such rows the topmost is returned.
    const std::vector<std::string> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find("\"" + payee + "\"") != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  // What the home screen shows: its rows and the total under them.
  std::string HomeFigures() const {
    // Joins the row lines and the labels into one text, so two states of the home screen can be
    // compared with a single equality.
    std::string figures;
    for (const std::string& raw : Lines(Program().Tree())) {
      const std::string line = Trimmed(raw);
      if (line.rfind("row ", 0) == 0 || line.rfind("STATIC \"", 0) == 0) figures += line + "\n";
    }
    return figures;
  }
  // New in a list editor: the name typed, Done.
  void AddInEditor(const std::string& windowClass, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 3));
    ASSERT_NO_FATAL_FAILURE(WaitFor("CommonAddEdit"));
    // Typed without a tap, so it depends on the name field having the focus when the form opens.
    ASSERT_TRUE(Program().Do("text " + name));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor(windowClass));
  }
  void DoneToHome() {
    // For forms whose left softkey is Done and leads back to the accounts summary.
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_TRUE(Program().WaitUntilUp()) << Program().Tree();
  }
  // The back key, and the view it lands on.
  void BackTo(const std::string& windowClass) {
    ASSERT_TRUE(Program().Do("key back"));
    ASSERT_NO_FATAL_FAILURE(WaitFor(windowClass));
  }

  // The data folder as the model reads it.
  struct Data {
    // The account pointers handed out below come from this list, so the steps keep the Data object
    // for as long as they use them.
    CKVAccountList list;
    // The position among all accounts is also what the steps use to pick an account on the screen,
    // some lists needing one added for a leading entry. Returns -1 when no name is equal.
    int IndexOf(const char* name) {
      for (int i = 0; i < list.GetCount(false); ++i)
        if (std::string(list.GetAccount(i)->GetName()) == name) return i;
      return -1;
    }
    // Null when no account has the name; IndexOf's -1 never reaches the list.
    CKVAccount* Account(const char* name) {
      const int index = IndexOf(name);
      return index < 0 ? nullptr : list.GetAccount(index);
    }
  };
  std::unique_ptr<Data> ReadData() {
    auto data = std::make_unique<Data>();
    if (passwordSet_) {
      // The online credentials in the account files are enciphered under it.
      CKVModel& model = CKVModel::GetInstance();
      // The settings have to be open before the password can be checked against them, and the
      // check comes before the cipher is fetched below.
      EXPECT_EQ(0, model.OpenSettings());
      EXPECT_EQ(0, model.VerifyPassword(kPassword));
    }
    // Set before Open, so the cipher is in place while the files are read.
    data->list.SetCipher(CKVModel::GetInstance().GetCipher());
    // A function that returns a value cannot use ASSERT, so a failed open is recorded and the list
    // is returned as it is.
    EXPECT_EQ(0, data->list.Open(kDataFolder.c_str()));
    return data;
  }
  // Amounts are whole hundredths: the check typed as 100.00 in Savings comes back from the model
  // as -10000.
  static std::int64_t Amount(const char* text) { return ParseAmount(text, '.', ','); }
  // A local time as KORAVEL_NOW takes it.
  static std::string LocalTimeText(PalmDateTime time) {
    SYSTEMTIME local{};
    PalmDateTimeToSystemTime(time, local);
    char text[64] = {};
    // Pads each part with zeros, giving texts such as "2024-02-10 09:05:00".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.wYear, local.wMonth, local.wDay,
                  local.wHour, local.wMinute, local.wSecond);
    return text;
  }

  // ------------------------------------------------------- the steps

  // First start; a password set; at the next start the unlock screen lets
  // nobody in without it.
  void PasswordSetAndAskedForAtTheNextStart() {
    Start();
    ASSERT_TRUE(Program().WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(Shot("01-first-start"));
    // Pressing back at home must leave the accounts summary where it is.
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));
    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeSettings, kSetPasswordItem, kSettingsItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("SetPassword"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(0, kPassword));
    // The form takes the password twice, the second edit being the repetition.
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(1, kPassword));
    ASSERT_NO_FATAL_FAILURE(Shot("01-set-password"));
    ASSERT_TRUE(Program().Do("softkey left"));
    // From here on Restart unlocks and ReadData verifies the password. Set earlier, it would make
    // both expect a password that does not exist yet.
    passwordSet_ = true;
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    // Uses Start and not Restart, because Restart would send the right password before the wrong
    // one could be tried.
    Start();
    ASSERT_NO_FATAL_FAILURE(Unlock("wrong1"));
    ASSERT_TRUE(Program().WaitForWindow("BUTTON \"OK\"")) << "a wrong password is refused";
    ASSERT_NO_FATAL_FAILURE(Shot("01-wrong-password"));
    // The notice has to be closed before the unlock screen can take the second attempt.
    ASSERT_TRUE(Program().TapWindow("BUTTON \"OK\""));
    ASSERT_NO_FATAL_FAILURE(Unlock(kPassword));
    ASSERT_TRUE(Program().WaitUntilUp()) << Program().Tree();
  }

  // A new account in the home currency with its opening balance, the euro's
  // rate, and a second account kept in euros.
  void AccountsOpenedInTwoCurrencies() {
    ASSERT_TRUE(Program().Do("softkey left"));  // New
    ASSERT_NO_FATAL_FAILURE(WaitFor("AccountsInfo"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kNameField, "Household"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kOpeningBalanceField, "1000.00"));
    ASSERT_NO_FATAL_FAILURE(Shot("02-new-account"));
    ASSERT_NO_FATAL_FAILURE(DoneToHome());

    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeList, kCurrencies, kListItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditCurrencies"));
    ASSERT_NO_FATAL_FAILURE(HoldRow(2));  // the euro
    ASSERT_NO_FATAL_FAILURE(WaitFor("CommonAddEdit"));
    // Leaves the form once without Done and opens it again, so the rate is entered on a form that
    // has already been cancelled.
    ASSERT_NO_FATAL_FAILURE(BackTo("EditCurrencies"));
    ASSERT_NO_FATAL_FAILURE(HoldRow(2));
    ASSERT_NO_FATAL_FAILURE(WaitFor("CommonAddEdit"));
    // The first edit is the name and the second the rate, so the name stays untouched.
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(1, "0.9"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditCurrencies"));
    ASSERT_NO_FATAL_FAILURE(Shot("02-currencies"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));

    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("AccountsInfo"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kNameField, "Euro Savings"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kOpeningBalanceField, "250.00"));
    // The currency list has the euro at the same position, 2, as the currency editor's rows.
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kCurrencyCombo, 2));
    ASSERT_NO_FATAL_FAILURE(Shot("02-euro-account"));
    ASSERT_NO_FATAL_FAILURE(DoneToHome());
    EXPECT_EQ(7u, Rows().size()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("02-home"));
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    std::unique_ptr<Data> data = ReadData();
    CKVAccount* household = data->Account("Household");
    CKVAccount* euros = data->Account("Euro Savings");
    ASSERT_TRUE(household != nullptr && euros != nullptr);
    EXPECT_EQ(Amount("1000.00"), household->GetOpeningBalance());
    EXPECT_EQ(Amount("250.00"), euros->GetOpeningBalance());
    // Only says that the two currencies differ; the conversion is tested when money is moved
    // between the accounts.
    EXPECT_NE(household->GetCurrencyId(), euros->GetCurrencyId());
    ASSERT_NO_FATAL_FAILURE(Restart());
  }

  // Checking's register: a salary paid in, a check by its number, the
  // market twice (the second time filled from the memorised payee), a split
  // over two categories with a transfer line to Savings; the salary
  // cleared by its status box, the check purged.
  void RegisterEntriesWithAMemorisedPayeeASplitAndAPurge() {
    int checking = -1, savingsLine = -1, salary = -1, groceries = -1, dining = -1, gifts = -1;
    {
      // Reads the files that the last exit saved. Positions, not pointers, are carried out of the
      // block, because the model's copy ends with it.
      std::unique_ptr<Data> data = ReadData();
      checking = data->IndexOf("Checking");
      CKVCategoryList* categories = nullptr;
      data->list.GetCategoryList(&categories);
      int position = 0;
      for (const CKVItem* item : *categories) {
        const std::string name = item->GetName();
        int* wanted = name == "Salary" ? &salary : name == "Groceries" ? &groceries : name == "Dining" ? &dining
                                                 : name == "Gifts"      ? &gifts
                                                                        : nullptr;
        // Positions count every category, sub-categories included, but a name is accepted only at
        // the top level, so a sub-category of the same name cannot take its place.
        if (wanted != nullptr && static_cast<const CKVCategoryItem*>(item)->IsTopLevel()) *wanted = position;
        ++position;
      }
      // A split line offers the categories, then every other account.
      int line = position;
      for (const CKVItem* item : data->list) {
        if (std::string(item->GetName()) == "Savings") savingsLine = line;
        if (std::string(item->GetName()) != "Checking") ++line;
      }
      ASSERT_TRUE(checking >= 0 && savingsLine >= 0 && salary >= 0 && groceries >= 0 && dining >= 0 && gifts >= 0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), checking));
    // The order of these entries matters later: the first market purchase is what the payee
    // memorises for the second.
    ASSERT_NO_FATAL_FAILURE(NewTransaction("Employer", kDeposit, "", "2500.00", salary));
    ASSERT_NO_FATAL_FAILURE(NewTransaction("Landlord", kCheck, "101", "800.00", -1));
    ASSERT_NO_FATAL_FAILURE(NewTransaction("Corner Market", kWithdrawal, "", "42.50", groceries));
    ASSERT_NO_FATAL_FAILURE(TapPlus(Program()));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, "Left Unsaved"));
    // Back from a new transaction drops it, so the register still has the three saved rows.
    ASSERT_NO_FATAL_FAILURE(BackTo("StatementsReport"));
    EXPECT_EQ(3u, Rows().size()) << Program().Tree();

    // The market again: leaving the payee box fills in what it memorised.
    ASSERT_NO_FATAL_FAILURE(TapPlus(Program()));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, "Corner Market"));
    // Moves the focus off the payee box, which triggers the filling; the wait then looks for the
    // amount of the first purchase.
    ASSERT_TRUE(Program().Do("key down"));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(Program().Tree(), "EDIT", kTxnAmount) == "42.50"; }))
        << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("03-memorised-payee"));
    ASSERT_NO_FATAL_FAILURE(SaveTransaction(4));

    // 60.00 at the hardware store: 30.00 dining, 20.00 gifts, 10.00 to Savings.
    ASSERT_NO_FATAL_FAILURE(TapPlus(Program()));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, "Hardware Store"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kTxnType, kWithdrawal));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnAmount, "60.00"));
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(Program(), kTxnCategory, 1));  // -SPLIT-
    ASSERT_TRUE(Program().WaitForWindow("SplitTransaction \"")) << Program().Tree();
    // Split lines have one entry before the categories, not two as in the editor's list, hence the
    // 1 added here and the 2 in NewTransaction.
    ASSERT_NO_FATAL_FAILURE(EditSplitLine(Program(), dining + 1, "30.00"));
    // Moves to the next split line before it is edited.
    ASSERT_TRUE(Program().Do("key down"));
    ASSERT_NO_FATAL_FAILURE(EditSplitLine(Program(), gifts + 1, "20.00"));
    ASSERT_TRUE(Program().Do("key down"));
    ASSERT_NO_FATAL_FAILURE(EditSplitLine(Program(), savingsLine + 1, "10.00"));
    // Square brackets mark a line that goes to an account, which shows that the position computed
    // for Savings was right.
    EXPECT_NE(std::string::npos, Program().Tree().find("\"[Savings]\"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("03-split"));
    ASSERT_NO_FATAL_FAILURE(BackTo("EditTransactionsView"));  // the split kept, as by Done
    ASSERT_NO_FATAL_FAILURE(SaveTransaction(5));
    // 2500.00 - 800.00 - 42.50 - 42.50 - 60.00 = 1555.00, from an opening balance of zero.
    EXPECT_TRUE(FindWindow(Program().Tree(), "STATIC \"$ 1555.00 \"").has_value()) << Program().Tree();

    // The salary's status box clears it; held, the check offers Purge.
    const int salaryRow = RegisterRow("Employer");
    std::optional<Box> header = FindWindow(Program().Tree(), "SysHeader32 ");
    std::optional<Box> salaryPoint = RowPoint(Program().Tree(), salaryRow);
    ASSERT_TRUE(header && salaryPoint && salaryRow >= 0) << Program().Tree();
    // A third of the header's height in from the left falls on the status box at each screen
    // scale, because the header grows with the screen.
    ASSERT_TRUE(Program().Tap(header->left + (header->bottom - header->top) / 3, salaryPoint->y()));
    EXPECT_EQ(0u, Rows().at(salaryRow).find("row " + std::to_string(salaryRow) + " \"Cleared\"")) << Program().Tree();
    std::optional<Box> checkPoint = RowPoint(Program().Tree(), RegisterRow("Landlord"));
    ASSERT_TRUE(checkPoint.has_value());
    // Held near the right edge, well away from the status box, which would react to the touch
    // itself.
    ASSERT_TRUE(Program().Do("hold " + std::to_string(header->right - 10) + " " + std::to_string(checkPoint->y()) +
                             " 800"));
    ASSERT_TRUE(Program().WaitForWindow("PopupMenu ")) << Program().Tree();
    ASSERT_TRUE(Program().ChooseMenuItem(2, 3));  // Delete, Edit, Purge
    ASSERT_TRUE(Program().WaitForWindow("BUTTON \"Yes\"")) << Program().Tree();
    ASSERT_TRUE(Program().TapWindow("BUTTON \"Yes\""));
    // The purge takes one row from five. The balance label checked below must not move with it.
    ASSERT_TRUE(WaitUntil([&] { return Rows().size() == 4; })) << Program().Tree();
    EXPECT_EQ(-1, RegisterRow("Landlord"));
    EXPECT_TRUE(FindWindow(Program().Tree(), "STATIC \"$ 1555.00 \"").has_value()) << "a purge keeps the balance";
    ASSERT_NO_FATAL_FAILURE(Shot("03-register"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    std::unique_ptr<Data> data = ReadData();
    CKVAccount* account = data->Account("Checking");
    ASSERT_NE(nullptr, account);
    // The purge moves the check's amount into the opening balance, 0 - 800.00, so that the current
    // balance still comes to -800.00 + 2500.00 - 85.00 - 60.00 = 1555.00.
    EXPECT_EQ(Amount("-800.00"), account->GetOpeningBalance()) << "the purged check";
    EXPECT_EQ(Amount("1555.00"), account->GetCurrentBalance());
    CKVCategoryList* categories = nullptr;
    data->list.GetCategoryList(&categories);
    std::vector<std::string> entries;
    for (const CTransaction* t : account->GetRegister().Live()) {
      entries.push_back(t->GetName());
      if (entries.back() == "Employer") {
        EXPECT_EQ(CTransaction::kCleared, t->GetStatus());
        EXPECT_EQ(Amount("2500.00"), t->GetSignedAmount());
        EXPECT_EQ(categories->FindByName("Salary")->GetUid(), t->GetCategoryId());
      }
      if (entries.back() == "Corner Market") {
        EXPECT_EQ(Amount("-42.50"), t->GetSignedAmount());
        EXPECT_EQ(categories->FindByName("Groceries")->GetUid(), t->GetCategoryId());
      }
      if (entries.back() == "Hardware Store") {
        ASSERT_TRUE(t->IsSplit());
        EXPECT_EQ(Amount("30.00"), t->GetSplitAmount(0));
        EXPECT_EQ(Amount("20.00"), t->GetSplitAmount(1));
        // A transfer line keeps the other account's id where the other lines keep a category id.
        EXPECT_EQ(data->Account("Savings")->GetId(), t->GetSplitCategoryId(2));
      }
    }
    // Sorted because the test is about which transactions are there, not about their order in the
    // register.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ((std::vector<std::string>{"Corner Market", "Corner Market", "Employer", "Hardware Store"}), entries);
    ASSERT_EQ(1, data->Account("Savings")->GetTransactionCount(0)) << "the transfer line's other side";
    EXPECT_EQ(Amount("10.00"), data->Account("Savings")->GetTransaction(0, 0)->GetSignedAmount());
    bool purged = false;
    // The purged check has left the live transactions but has to be found among the deleted ones,
    // with its number.
    for (const CTransaction* t : account->GetDeletedTransactions().All())
      purged = purged || (std::string(t->GetName()) == "Landlord" && t->GetCheckNumber() == 101);
    EXPECT_TRUE(purged) << "the account file keeps the purged check";
    ASSERT_NO_FATAL_FAILURE(Restart());
  }

  // A payee, a class, and a new category with a sub-category under it and
  // an icon picked for it.
  void ListsGrowByACategoryAClassAndAPayee() {
    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeList, kPayees, kListItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditPayees"));
    ASSERT_NO_FATAL_FAILURE(AddInEditor("EditPayees", "Corner Grocer"));
    ASSERT_NO_FATAL_FAILURE(Shot("04-payees"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));

    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeList, kClasses, kListItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditClasses"));
    ASSERT_NO_FATAL_FAILURE(AddInEditor("EditClasses", "Allotment"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));

    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeList, kCategories, kListItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditCategories"));
    ASSERT_NO_FATAL_FAILURE(AddInEditor("EditCategories", "Pets"));
    ASSERT_NO_FATAL_FAILURE(DoneToHome());
    // The new category's place in the parent list is worked out from the saved files, so the
    // program has to save first.
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    // The parent list offers None, then the top-level categories in order.
    int petsChoice = 0;
    {
      std::unique_ptr<Data> data = ReadData();
      CKVCategoryList* categories = nullptr;
      data->list.GetCategoryList(&categories);
      for (int i = 0, topLevel = 0; i < categories->GetCount(false); ++i) {
        const auto* item = static_cast<const CKVCategoryItem*>(categories->GetAt(i));
        if (!item->IsTopLevel()) continue;
        // Raised before the comparison because None takes entry 0: the first top-level category is
        // 1, and Pets as the ninth would be 9.
        ++topLevel;
        if (std::string(item->GetName()) == "Pets") petsChoice = topLevel;
      }
      ASSERT_GT(petsChoice, 0);
    }
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeList, kCategories, kListItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditCategories"));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 3));
    ASSERT_NO_FATAL_FAILURE(WaitFor("CommonAddEdit"));
    // Goes to the name field, which has the focus on opening; the parent is chosen only afterwards
    // because that moves the focus.
    ASSERT_TRUE(Program().Do("text Vet"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kParentCombo, petsChoice));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 2));  // Icon
    ASSERT_NO_FATAL_FAILURE(WaitFor("ChooseIconView"));
    ASSERT_TRUE(Program().Do("key down"));
    // Back after moving the selection must not take the icon. The picker is opened again and the
    // same move is confirmed this time.
    ASSERT_NO_FATAL_FAILURE(BackTo("CommonAddEdit"));  // nothing chosen
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 2));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ChooseIconView"));
    ASSERT_TRUE(Program().Do("key down"));
    ASSERT_NO_FATAL_FAILURE(Shot("04-icon"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("CommonAddEdit"));
    ASSERT_NO_FATAL_FAILURE(Shot("04-category-form"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditCategories"));
    ASSERT_NO_FATAL_FAILURE(Shot("04-categories"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    std::unique_ptr<Data> data = ReadData();
    CKVPayeeList* payees = nullptr;
    data->list.GetPayeeList(&payees);
    EXPECT_NE(nullptr, payees->FindByName("Corner Grocer"));
    CKVCategoryList* categories = nullptr;
    data->list.GetCategoryList(&categories);
    ItemUid vet{};
    // Parent and sub-category are given in one text, joined by a colon; the uid it yields is then
    // looked up in the list.
    categories->FindOrAddByText(&vet, "Pets:Vet", false);
    const CKVCategoryItem* item = categories->FindByUid(vet);
    ASSERT_NE(nullptr, item) << "Vet under Pets";
    // One step down from the first icon gives index 1.
    EXPECT_EQ(1, item->GetIcon());
    ASSERT_NO_FATAL_FAILURE(Restart());
  }

  // 100.00 from Household into the euro account at its rate, then
  // Household reconciled against a statement 5.00 short, with the
  // adjustment transaction.
  void MoneyMovedAndReconciled() {
    int household = -1, euros = -1;
    {
      std::unique_ptr<Data> data = ReadData();
      household = data->IndexOf("Household");
      euros = data->IndexOf("Euro Savings");
      ASSERT_TRUE(household >= 0 && euros >= 0);
    }
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kHomeAccounts, kHomeMenuItems));
    ASSERT_TRUE(Program().ChooseMenuEntry(kTransferEntry, kAccountsEntries, {3}));
    ASSERT_NO_FATAL_FAILURE(WaitFor("Transfer Funds"));
    // Both account lists of this form take the account's own position, with no leading entry to
    // add.
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kTransferFrom, household));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTransferAmount, "100.00"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kTransferTo, euros));
    ASSERT_NO_FATAL_FAILURE(Shot("03-transfer"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_TRUE(Program().WaitUntilUp()) << Program().Tree();

    // The statement closes at the second the setup opens, and lists what is
    // dated strictly before: a person takes longer than a second to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), household));
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kRegisterAccountMenu, kRegisterOptionsItems));
    // Searches from the second character on, so a match at the very start of the tree does not
    // count. The menu has to be there before an entry is chosen in it.
    ASSERT_TRUE(WaitUntil([&] { return Program().Tree().find("PopupMenu ", 1) != std::string::npos; }));
    ASSERT_TRUE(Program().ChooseMenuEntry(kReconcileEntry, kRegisterAccountEntries, {5, 11}));
    ASSERT_NO_FATAL_FAILURE(WaitFor("Reconcile Setup"));
    // The form proposes the opening balance of 1000.00 and, after the transfer of 100.00, an
    // ending balance of 900.00.
    EXPECT_TRUE(FindWindow(Program().Tree(), "EDIT \"1000.00\"").has_value()) << Program().Tree();
    EXPECT_TRUE(FindWindow(Program().Tree(), "EDIT \"900.00\"").has_value()) << Program().Tree();
    // The second edit is the ending balance: 895.00 against 900.00 leaves the difference of 5.00
    // that the adjustment has to cover.
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(1, "895.00"));
    ASSERT_NO_FATAL_FAILURE(Shot("07-reconcile-setup"));
    ASSERT_TRUE(Program().Do("softkey left"));  // Continue
    ASSERT_NO_FATAL_FAILURE(WaitFor("Reconcile"));
    ASSERT_EQ(1u, Rows().size()) << Program().Tree();
    std::optional<Box> header = FindWindow(Program().Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    // Half a header's height below the header is inside the first row, and 5 pixels from the left
    // is its check mark. With a header from 100 to 120 the tap is at 130.
    ASSERT_TRUE(Program().Tap(header->left + 5, header->bottom + (header->bottom - header->top) / 2));
    ASSERT_NO_FATAL_FAILURE(Shot("07-reconcile"));
    ASSERT_TRUE(Program().Do("softkey left"));  // Done
    // Asked because the marked transactions come to 900.00 and the statement says 895.00.
    ASSERT_TRUE(Program().WaitForWindow("BUTTON \"Yes\"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("07-adjustment-question"));
    ASSERT_TRUE(Program().TapWindow("BUTTON \"Yes\""));
    ASSERT_TRUE(WaitUntil([&] {
      // Closes a notice if one appears while waiting, so the loop ends at the register with or
      // without it.
      if (FindWindow(Program().Tree(), "BUTTON \"OK\"")) Program().TapWindow("BUTTON \"OK\"");
      return FindWindow(Program().Tree(), "StatementsReport \"").has_value();
    })) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("07-register"));
    ASSERT_NO_FATAL_FAILURE(CloseRegisterAndExit());

    std::unique_ptr<Data> data = ReadData();
    CKVAccount* from = data->Account("Household");
    CKVAccount* into = data->Account("Euro Savings");
    ASSERT_TRUE(from != nullptr && into != nullptr);
    ASSERT_EQ(1, into->GetTransactionCount(0));
    const CTransaction* in = into->GetTransaction(0, 0);
    // The link of the incoming side has to lead to the outgoing transaction in the other account.
    const CTransaction* out = from->FindTransaction(in->GetTransferLink());
    ASSERT_NE(nullptr, out) << "the two sides are linked";
    EXPECT_EQ(Amount("-100.00"), out->GetSignedAmount());
    EXPECT_GT(in->GetSignedAmount(), 0);
    // The check is that the amount is positive and not simply copied; the exact converted figure
    // is not tested.
    EXPECT_NE(Amount("100.00"), in->GetSignedAmount()) << "converted into euros";
    EXPECT_EQ(CTransaction::kReconciled, out->GetStatus());
    bool adjusted = false;
    for (const CTransaction* t : from->GetRegister().Live())
      if (std::string(t->GetName()) == "Reconcile Adjustment") {
        adjusted = true;
        EXPECT_EQ(Amount("-5.00"), t->GetSignedAmount());
        EXPECT_EQ(CTransaction::kReconciled, t->GetStatus());
      }
    EXPECT_TRUE(adjusted);
    EXPECT_EQ(Amount("895.00"), from->GetLastStatementBalance());
    // 1000.00 - 100.00 - 5.00 = 895.00, so the adjusted account agrees with the statement.
    EXPECT_EQ(Amount("895.00"), from->GetCurrentBalance());
    ASSERT_NO_FATAL_FAILURE(Restart());
  }

  // A monthly bill scheduled with a reminder three days ahead, found among
  // the upcoming transactions and recorded; at its next reminder time the
  // reminder program shows its notice, and its Goto opens Koravel again.
  void ABillScheduledRecordedAndRemindedOf() {
    int checking = -1;
    {
      std::unique_ptr<Data> data = ReadData();
      checking = data->IndexOf("Checking");
      ASSERT_GE(checking, 0);
    }
    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeList, kScheduledItem, kListItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ScheduledTransactions"));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 3));  // New
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditTransactionsView"));
    ASSERT_TRUE(Program().Do("key enter"));  // the schedule line: monthly from today
    ASSERT_NO_FATAL_FAILURE(WaitFor("ChangeRepeat"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kEnterCombo, 1));  // Remind me
    // The days field belongs to the reminder choice, so the choice is made first.
    ASSERT_NO_FATAL_FAILURE(TypeInto(kReminderDaysField, "3"));
    ASSERT_NO_FATAL_FAILURE(Shot("05-periodicity"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditTransactionsView"));
    // One entry stands before the accounts in this list, so the account's position is raised by
    // one.
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(Program(), kTxnAccount, checking + 1));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, "Water Board"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kTxnType, kWithdrawal));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnAmount, "35.00"));
    ASSERT_NO_FATAL_FAILURE(Shot("05-scheduled-transaction"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ScheduledTransactions"));
    ASSERT_EQ(1u, Rows().size()) << Program().Tree();
    EXPECT_EQ(0u, Rows()[0].find("row 0 \"Water Board\" \"Monthly\" \"35.00\"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));

    ASSERT_NO_FATAL_FAILURE(OpenFromAccounts(kUpcomingEntry, "UpcomingTransactions"));
    ASSERT_EQ(1u, Rows().size()) << Program().Tree();
    EXPECT_NE(std::string::npos, Rows()[0].find("\"Water Board\" \"35.00\"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("05-upcoming"));
    std::optional<Box> row = RowPoint(Program().Tree(), 0);
    // The tap selects the row that the Record command then works on.
    ASSERT_TRUE(row && Program().Tap(row->x(), row->y()));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(1, 5));  // Record All, Record, Edit, Skip, Cancel
    // Recording moves the bill a month on, which takes it out of the upcoming list.
    ASSERT_TRUE(WaitUntil([&] { return Rows().empty(); })) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(DoneToHome());
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    PalmDateTime remindAt = 0;
    {
      std::unique_ptr<Data> data = ReadData();
      const CTransaction* paid = nullptr;
      // Keeps the last live transaction of that name; there is one, as the bill has been recorded
      // once so far.
      for (const CTransaction* t : data->Account("Checking")->GetRegister().Live())
        if (std::string(t->GetName()) == "Water Board") paid = t;
      ASSERT_NE(nullptr, paid) << "recorded into Checking";
      EXPECT_EQ(Amount("-35.00"), paid->GetSignedAmount());
      CScheduledList* scheduled = nullptr;
      data->list.GetScheduledList(&scheduled);
      ASSERT_EQ(1, scheduled->GetCount());
      const CScheduledItem* bill = scheduled->GetScheduledAt(0);
      EXPECT_EQ(kMonthly, bill->GetFrequency());
      EXPECT_EQ(kRemindMe, bill->GetReminderType());
      EXPECT_EQ(3, bill->GetReminderDays());
      // Both dates are taken back to the start of their day, so the time at which the bill was
      // recorded does not enter the comparison.
      const PalmDateTime paidDay = GetDayBoundary(paid->GetDate(), kDayBoundaryStart);
      const PalmDateTime nextDay = GetDayBoundary(bill->GetNextDate(), kDayBoundaryStart);
      // A month is between 28 and 31 days long, so the range holds whatever day the test runs on.
      EXPECT_TRUE(nextDay >= paidDay + 28 * kDay && nextDay <= paidDay + 31 * kDay) << "a month on";
      // Three days before the next date, taken from the exact time and not the start of the day,
      // because the registry value below has to equal it to the second.
      remindAt = bill->GetNextDate() - 3 * kDay;
      const std::u16string reminderKey = std::u16string(settings::kRootKeyPath) + u"\\" + settings::kReminderKeyName;
      EXPECT_EQ(remindAt, CKVRegistry::ReadDWord(HKEY_CURRENT_USER, reminderKey, settings::kNearestDateTime, 0));
      EXPECT_EQ(1u, CKVRegistry::ReadDWord(HKEY_CURRENT_USER, reminderKey, settings::kReminderStatus, 0));
    }

    // The reminder program with its clock at the reminder time; its Goto
    // starts Koravel from where it is installed.
    ASSERT_TRUE(platform::test::LinkProgram(root_.path(), "Program Files/Quillon/Koravel", "KoravelPPC", "KoravelPPC"));
    // The value and the link above have to name the same folder, or the Goto would look for the
    // program in another place.
    ASSERT_TRUE(CKVRegistry::WriteString(HKEY_CURRENT_USER, settings::kRootKeyPath, u"KoravelInstallDir",
                                         u"\\Program Files\\Quillon\\Koravel"));
    // A clock one minute past the reminder time puts the notice due. No main program is held at
    // this point, so what appears later was started by the Goto.
    Koravel reminder(GetParam().screen, {"KORAVEL_NOW=" + LocalTimeText(remindAt + 60)}, "KoravelReminder");
    // A different window class from the main program's views, with the program's name as its
    // title.
    ASSERT_TRUE(reminder.WaitForWindow("UpcomingTransactionReminder \"KoravelReminder\"")) << reminder.Tree();
    EXPECT_TRUE(FindWindow(reminder.Tree(), "STATIC \"There are several upcoming transactions due in Koravel application.\""))
        << reminder.Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("05-reminder", reminder));
    ASSERT_TRUE(reminder.Do("softkey right"));
    ASSERT_TRUE(reminder.Do("key down"));
    ASSERT_TRUE(reminder.Do("key down"));  // Goto
    ASSERT_TRUE(reminder.Do("key enter"));
    pid_t started = 0;
    ASSERT_TRUE(WaitUntil([&] {
      // Signal 0 sends nothing and only tells whether the process exists, so an entry left by a
      // program that has ended is passed over. The reminder itself is excluded because it is
      // listening too.
      for (DWORD pid : platform::remote::ListeningPrograms())
        if (static_cast<pid_t>(pid) != reminder.Pid() && kill(static_cast<pid_t>(pid), 0) == 0)
          started = static_cast<pid_t>(pid);
      return started != 0;
    }));
    // Attaches to the process that the Goto started instead of launching another, so Program() and
    // ExitFromHome work on it as usual.
    program_.emplace(Koravel::Running{started, GetParam().width / 240});
    ASSERT_NO_FATAL_FAILURE(Unlock(kPassword));
    ASSERT_TRUE(Program().WaitUntilUp()) << Program().Tree();
    // Three days before it is due the bill is among the upcoming ones.
    ASSERT_NO_FATAL_FAILURE(OpenFromAccounts(kUpcomingEntry, "UpcomingTransactions"));
    ASSERT_EQ(1u, Rows().size()) << Program().Tree();
    EXPECT_NE(std::string::npos, Rows()[0].find("\"Water Board\" \"35.00\"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("05-goto"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());
    // Start passes no KORAVEL_NOW, so the following steps are not on the reminder's clock.
    ASSERT_NO_FATAL_FAILURE(Restart());
  }

  // Monthly budgets for groceries and dining over this month by category;
  // the month's spending by category as a table and a pie chart; the
  // groceries' transactions, where a held line opens one for a change.
  void BudgetedAndReportedByCategory() {
    ASSERT_NO_FATAL_FAILURE(OpenFromAccounts(kBudgetsEntry, "BudgetView"));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 4));  // Define, Font, Preference, Row Color
    ASSERT_NO_FATAL_FAILURE(WaitFor("Define Budget"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kBudgetBy, kByCategory));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kBudgetPeriod, kBudgetThisMonth));
    ASSERT_NO_FATAL_FAILURE(Shot("06-define-budget"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("BudgetView"));
    int groceries = -1;
    // The row is kept because the tap for the details below needs it.
    ASSERT_NO_FATAL_FAILURE(SetBudget("Groceries", "150.00", &groceries));
    ASSERT_NO_FATAL_FAILURE(SetBudget("Dining", "50.00"));
    // The two budgets add up to 150.00 + 50.00, shown as spending and so negative.
    EXPECT_TRUE(FindWindow(Program().Tree(), "STATIC \"-200.00 \"").has_value()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("06-budgets"));
    // Right of the Budget column the groceries' details, where a held line
    // opens its transaction.
    std::optional<Box> header = FindWindow(Program().Tree(), "SysHeader32 ");
    std::optional<Box> row = RowPoint(Program().Tree(), groceries);
    // Taps the last column, near the right edge. The name column on the left would open Budget
    // Amount instead.
    ASSERT_TRUE(header && row && Program().Tap(header->right - 10, row->y()));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ReportsDetailView"));
    EXPECT_TRUE(FindWindow(Program().Tree(), "STATIC \"Total: -85.00  \"").has_value()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(HoldRow(0));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditTransactionsView"));
    EXPECT_EQ("42.50", WindowText(Program().Tree(), "EDIT", kTxnAmount).value_or("")) << Program().Tree();
    // The transaction is left unchanged here; the report below still expects 42.50 in it.
    ASSERT_NO_FATAL_FAILURE(BackTo("ReportsDetailView"));
    ASSERT_NO_FATAL_FAILURE(BackTo("BudgetView"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));

    ASSERT_NO_FATAL_FAILURE(OpenFromAccounts(kReportsEntry, "ReportView"));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 5));  // Define, Charts, Preferences, Font, Row Color
    ASSERT_NO_FATAL_FAILURE(WaitFor("DefineReportView"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kReportAccount, 0));  // All
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kReportBy, kByCategory));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kReportPeriod, kReportThisMonth));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ReportView"));
    ASSERT_FALSE(Rows().empty()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("06-report"));

    // The market's two visits, 42.50 each; the first held and made 40.00.
    ASSERT_TRUE(OpenDetailsWithTotal("-85.00")) << Program().Tree();
    ASSERT_EQ(2u, Rows().size()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("06-details"));
    ASSERT_NO_FATAL_FAILURE(HoldRow(0));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditTransactionsView"));
    EXPECT_EQ("42.50", WindowText(Program().Tree(), "EDIT", kTxnAmount).value_or("")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnAmount, "40.00"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ReportsDetailView"));
    // The details are recomputed after the change: -40.00 - 42.50 = -82.50.
    EXPECT_TRUE(FindWindow(Program().Tree(), "STATIC \"Total: -82.50  \"").has_value()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(BackTo("ReportView"));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(1, 5));  // Charts
    ASSERT_NO_FATAL_FAILURE(WaitFor("ReportChartView"));
    ASSERT_NO_FATAL_FAILURE(Shot("06-pie-chart"));
    ASSERT_NO_FATAL_FAILURE(BackTo("ReportView"));
    ASSERT_NO_FATAL_FAILURE(BackTo("AccountsSummary"));
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    std::unique_ptr<Data> data = ReadData();
    CKVCategoryList* categories = nullptr;
    data->list.GetCategoryList(&categories);
    // Budgets for spending are stored as negative amounts although they were typed as 150.00 and
    // 50.00.
    EXPECT_EQ(Amount("-150.00"), categories->GetBudget(categories->FindByName("Groceries")->GetUid()));
    EXPECT_EQ(Amount("-50.00"), categories->GetBudget(categories->FindByName("Dining")->GetUid()));
    std::vector<std::int64_t> market;
    for (const CTransaction* t : data->Account("Checking")->GetRegister().Live())
      if (std::string(t->GetName()) == "Corner Market") market.push_back(t->GetSignedAmount());
    // Sorting puts the larger expense first, since -42.50 is less than -40.00, and makes the check
    // independent of which of the two visits was changed.
    std::sort(market.begin(), market.end());
    EXPECT_EQ((std::vector<std::int64_t>{Amount("-42.50"), Amount("-40.00")}), market);
    CKVPreferences settings;
    // Loads the settings afresh from what the program saved, apart from the model used for the
    // accounts.
    ASSERT_EQ(0, settings.SetupProfile(nullptr, 0));
    EXPECT_EQ(1, settings.GetLastReportType()) << "the chart was shown last";
    ASSERT_NO_FATAL_FAILURE(Restart());
  }

  // A check entered in Savings; the account set up online against the test
  // bank; Go Online in the register: the bank's check matches the entry,
  // its payroll and a purchase (its payee put in from the review) are new;
  // all accepted; then a new online password.
  void DownloadsReviewedMatchedAndAccepted() {
    int savings = -1, before = 0;
    {
      std::unique_ptr<Data> data = ReadData();
      savings = data->IndexOf("Savings");
      ASSERT_GE(savings, 0);
      // Savings already holds the split's transfer of 10.00, so the final check works from this
      // count and not from zero.
      before = data->Account("Savings")->GetTransactionCount(0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), savings));
    ASSERT_NO_FATAL_FAILURE(NewTransaction("Water Board", kCheck, "1001", "100.00", -1));
    // The exit has to come before the bank's statement is prepared, because the entry's date is
    // read from the saved files.
    ASSERT_NO_FATAL_FAILURE(CloseRegisterAndExit());
    ASSERT_NO_FATAL_FAILURE(BankStatementOnTheDayOf("Water Board"));

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(SetUpOnline(savings));
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), savings));
    ASSERT_NO_FATAL_FAILURE(RegisterAccountMenu(kGoOnlineEntry));
    ASSERT_NO_FATAL_FAILURE(WaitFor("OnlineSummary"));
    // The labels are matched by their beginning, without a closing quote. Three downloaded are one
    // match and two new ones.
    for (const char* line : {"Downloaded : 3", "Match : 1", "New : 2"})
      EXPECT_TRUE(FindWindow(Program().Tree(), std::string("STATIC \"") + line).has_value()) << line;
    ASSERT_NO_FATAL_FAILURE(Shot("08-online-summary"));

    ASSERT_TRUE(Program().Do("softkey left"));  // Review
    // The payroll, the purchase, then the check with its match.
    ASSERT_NO_FATAL_FAILURE(WaitForReview(" 1 of 3 "));
    ASSERT_NO_FATAL_FAILURE(Shot("08-review-new"));
    ASSERT_TRUE(Program().Do("softkey left"));  // Accept
    // An accepted transaction leaves the list, so the position stays at 1 and the total falls: 1
    // of 3, 1 of 2, 1 of 1.
    ASSERT_NO_FATAL_FAILURE(WaitForReview(" 1 of 2 "));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(kReviewEditItem, kReviewMenuItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditTransactionsView"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, "Greengrocer"));
    ASSERT_NO_FATAL_FAILURE(Shot("08-edit-download"));
    ASSERT_TRUE(Program().Do("softkey left"));
    // Editing alone accepts nothing, so the same place is shown again and has to be accepted
    // afterwards.
    ASSERT_NO_FATAL_FAILURE(WaitForReview(" 1 of 2 "));
    // The review line gives the date and amount their room first; the payee shows its start.
    EXPECT_NE(std::string::npos, Program().Tree().find("   Gr")) << Program().Tree();
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitForReview(" 1 of 1 "));
    EXPECT_TRUE(FindWindow(Program().Tree(), "STATIC \"Do you want to accept the Match Transaction?\"").has_value())
        << Program().Tree();
    EXPECT_NE(std::string::npos, Program().Tree().find("1001   Wa")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("08-review-match"));
    // Accepting the last one ends the list and leads straight back to the register.
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("StatementsReport"));
    ASSERT_NO_FATAL_FAILURE(Shot("08-register"));

    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kRegisterSettingsMenu, kRegisterOptionsItems));
    ASSERT_TRUE(WaitUntil([&] { return Program().Tree().find("PopupMenu ", 1) != std::string::npos; }));
    ASSERT_TRUE(Program().ChooseMenuEntry(kChangeOnlinePasswordEntry, kRegisterSettingsEntries, {3, 6}));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ChangeOnlinePassword"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(0, "pa55word"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(1, "n3wpass"));
    // The form wants the present password, the new one and its repetition, from top to bottom.
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(2, "n3wpass"));
    ASSERT_NO_FATAL_FAILURE(Shot("08-change-password"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_TRUE(Program().WaitForWindow("Dialog \"")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("08-password-changed"));
    ASSERT_TRUE(Program().TapWindow("BUTTON \"OK\""));
    ASSERT_NO_FATAL_FAILURE(WaitFor("StatementsReport"));
    ASSERT_NO_FATAL_FAILURE(CloseRegisterAndExit());

    std::unique_ptr<Data> data = ReadData();
    CKVAccount* account = data->Account("Savings");
    ASSERT_NE(nullptr, account);
    EXPECT_TRUE(account->IsOnline());
    EXPECT_STREQ("user", account->GetCustomerId());
    // The saved password is the new one, so a successful change is also kept in the account.
    EXPECT_STREQ("n3wpass", account->GetSavedPassword());
    EXPECT_EQ(0, account->GetTransactionCount(5)) << "nothing waits for review";
    // The typed check counts in this sum as well: three more than before are the check and the two
    // new ones. An unmatched check would have made four.
    EXPECT_EQ(before + 3, account->GetTransactionCount(0)) << "the check merged into the entry";
    std::vector<std::string> downloaded;
    for (const CTransaction* t : account->GetRegister().Live()) {
      // Transactions without a bank id were not downloaded, such as the transfer from the split,
      // and are left out.
      if (t->GetFitId()[0] == '\0') continue;
      downloaded.push_back(std::string(t->GetFitId()) + " " + t->GetName() + " " + std::to_string(t->GetSignedAmount()));
      EXPECT_EQ(CTransaction::kCleared, t->GetStatus()) << t->GetFitId();
    }
    std::sort(downloaded.begin(), downloaded.end());
    // T2 carries the payee typed by hand, which shows that the bank's check was joined to the
    // entry. T1 has the name given during the download.
    EXPECT_EQ((std::vector<std::string>{"T1 Greengrocer -4250", "T2 Water Board -10000", "T3 Payroll 150000"}),
              downloaded);
    ASSERT_NO_FATAL_FAILURE(Restart());
  }
  // Opens the register's Account submenu and picks an entry, with separators at 5 and 11 among its
  // fifteen positions.
  void RegisterAccountMenu(int entry) {
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kRegisterAccountMenu, kRegisterOptionsItems));
    ASSERT_TRUE(WaitUntil([&] { return Program().Tree().find("PopupMenu ", 1) != std::string::npos; }));
    ASSERT_TRUE(Program().ChooseMenuEntry(entry, kRegisterAccountEntries, {5, 11}));
  }
  void WaitForReview(const std::string& position) {
    // The position text includes its outer blanks, as in " 1 of 3 ".
    ASSERT_TRUE(Program().WaitForWindow("STATIC \"" + position + "\"")) << position << "\n" << Program().Tree();
  }
  // The test bank's statement for Savings, every transaction dated the day
  // of the entry with the payee.
  void BankStatementOnTheDayOf(const char* payee) {
    std::unique_ptr<Data> data = ReadData();
    const CTransaction* entry = nullptr;
    for (const CTransaction* t : data->Account("Savings")->GetRegister().Live())
      if (std::string(t->GetName()) == payee) entry = t;
    ASSERT_NE(nullptr, entry);
    char day[32] = {};
    // Puts the entry's own date in the bank's notation, so that the check's date agrees with the
    // entry it should match.
    CFinlet::PalmDateTimeToOfxDateTime(entry->GetDate(), day);
    std::string statement = finlet::test::OfxTestServer::Exchange("statement.ofx");
    for (const char* posted : {"20240210", "20240211", "20240212", "20240215"})
      for (std::size_t at = statement.find(posted); at != std::string::npos; at = statement.find(posted))
        statement.replace(at, 8, std::string(day, 8));
    ofx.SetBody(Kind::kStatement, statement);
  }
  // Its bank from the directory, customer ID, password and the bank's
  // checking account.
  void SetUpOnline(int account) {
    ASSERT_NO_FATAL_FAILURE(OpenOnlineSetup(Program(), account));
    ASSERT_NO_FATAL_FAILURE(TapControl(Program(), "BUTTON", kOnlineAccessCheck));
    // The bank field is there only after online access is switched on.
    ASSERT_TRUE(WaitUntil([&] { return ControlBox(Program(), "LISTBOX", kOnlineBankField).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(TapControl(Program(), "LISTBOX", kOnlineBankField));
    ASSERT_NO_FATAL_FAILURE(WaitFor("SelectBank"));
    // The window can open before the bank list has arrived from the directory, so the row itself
    // is awaited.
    ASSERT_TRUE(WaitUntil([&] { return Program().Tree().find("row 0 \"Test Bank\"") != std::string::npos; }))
        << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(TapListRow(Program(), 0));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("OnlineSetup"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kOnlineCustomerIdField, "user"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kOnlinePasswordField, "pa55word"));
    ASSERT_NO_FATAL_FAILURE(TapControl(Program(), "LISTBOX", kOnlineAccountField));
    ASSERT_NO_FATAL_FAILURE(WaitFor("SelectAccount"));
    // Waits for the second account although the first is taken, so the list is complete before the
    // tap.
    ASSERT_TRUE(WaitUntil([&] { return Program().Tree().find("row 1 \"Credit\"") != std::string::npos; }))
        << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(TapListRow(Program(), 0));
    ASSERT_NO_FATAL_FAILURE(Shot("08-select-account"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("OnlineSetup"));
    ASSERT_NO_FATAL_FAILURE(Shot("08-online-setup"));
    ASSERT_TRUE(Program().Do("softkey left"));  // Done
    ASSERT_NO_FATAL_FAILURE(WaitFor("AccountsInfo"));
    ASSERT_TRUE(Program().Do("softkey left"));  // the form's Done
    // Finishing the account's form leads to the account list, which has a Done of its own.
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditAccounts"));
    ASSERT_NO_FATAL_FAILURE(DoneToHome());
  }

  // A desktop sync while a second new transaction is half typed: the first
  // one is saved before the sync, the desktop adds a deposit to Visa, and
  // after the sync the program reloads the files and shows the home screen
  // with it; the half-typed form is gone with its view.
  void DesktopSyncWhileAFormIsOpen() {
    int household = -1;
    std::int64_t visaBefore = 0;
    {
      std::unique_ptr<Data> data = ReadData();
      household = data->IndexOf("Household");
      ASSERT_TRUE(household >= 0 && data->Account("Visa") != nullptr);
      // Taken before the desktop's change, because Visa's balance at this point is not fixed by
      // the journey.
      visaBefore = data->Account("Visa")->GetCurrentBalance();
    }
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), household));
    ASSERT_NO_FATAL_FAILURE(NewTransaction("Bus Pass", kWithdrawal, "", "12.00", -1));
    ASSERT_NO_FATAL_FAILURE(TapPlus(Program()));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, "Half Typed"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnAmount, "7.00"));
    ASSERT_NO_FATAL_FAILURE(Shot("09-form-open"));

    // The reply is text with a line end; 1 says that the running program was found.
    EXPECT_EQ("1\n", platform::test::RunSyncHookExport("DevCeKoravelRunning"));
    // Has to have succeeded before the files are read below, since the program saves what it holds
    // in answer to this call.
    ASSERT_EQ("1\n", platform::test::RunSyncHookExport("RapiSyncStarted"));
    EXPECT_TRUE(FindWindow(Program().Tree(), "EditTransactionsView \"").has_value()) << Program().Tree();
    {
      std::unique_ptr<Data> data = ReadData();
      EXPECT_EQ(std::vector<std::string>{"Bus Pass"}, NamesIn(*data->Account("Household"), {"Bus Pass", "Half Typed"}))
          << "saved before the sync, without the form's typing";
      // The desktop's side of the sync.
      auto* deposit = new CTransaction();
      // Takes the date of an existing transaction, so it needs no clock of its own.
      deposit->SetDate(data->Account("Household")->GetTransaction(0, 0)->GetDate());
      deposit->SetTypeId(kDepositTypeUid);
      deposit->SetAmount(Amount("30.00"));
      deposit->SetPayee("From the desktop");
      CKVAccount* visa = data->Account("Visa");
      ASSERT_EQ(0, visa->AddTransaction(deposit));
      // Written before the sync is declared over, because that is when the program reads the files
      // again.
      ASSERT_EQ(0, visa->Save());
    }
    ASSERT_EQ("1\n", platform::test::RunSyncHookExport("RapiSyncEnded"));
    ASSERT_TRUE(Program().WaitUntilUp()) << Program().Tree();
    EXPECT_FALSE(FindWindow(Program().Tree(), "EditTransactionsView \"").has_value()) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(Shot("09-after-sync"));
    // The exit saves once more, and the checks below show that this does not put back the state
    // from before the sync.
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    std::unique_ptr<Data> data = ReadData();
    EXPECT_EQ(visaBefore + Amount("30.00"), data->Account("Visa")->GetCurrentBalance());
    EXPECT_EQ(std::vector<std::string>{"Bus Pass"}, NamesIn(*data->Account("Household"), {"Bus Pass", "Half Typed"}));
    ASSERT_NO_FATAL_FAILURE(Restart());
  }
  // Which of the names the account's live transactions carry.
  static std::vector<std::string> NamesIn(CKVAccount& account, const std::vector<std::string>& names) {
    // Keeps the register's order and repeats a name for each transaction that has it, so the
    // comparison with one name also rules out duplicates.
    std::vector<std::string> found;
    for (const CTransaction* t : account.GetRegister().Live())
      if (std::find(names.begin(), names.end(), t->GetName()) != names.end()) found.push_back(t->GetName());
    return found;
  }

  // Lock now puts the unlock dialog over the program; a longer lock delay
  // is kept; after the last exit every figure is as it was.
  void LockedUnlockedAndTheSameAfterARestart() {
    // Taken before anything in this step is touched, and compared after the restart at its end.
    const std::string before = HomeFigures();
    ASSERT_NO_FATAL_FAILURE(Shot("10-home"));
    const int scale = GetParam().width / 240;
    // The padlock is addressed by its place in the 240-wide layout, multiplied for larger screens.
    ASSERT_TRUE(Program().Tap(186 * scale, 280 * scale));  // the padlock
    ASSERT_NO_FATAL_FAILURE(WaitFor("Dialog"));
    ASSERT_NO_FATAL_FAILURE(Shot("10-locked"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(0, kPassword));
    ASSERT_TRUE(Program().Do("softkey left"));
    // Waits for the dialog to go, since the home screen lies under it and is in the tree all
    // along.
    ASSERT_TRUE(WaitUntil([&] { return !FindWindow(Program().Tree(), "Dialog \"").has_value(); })) << Program().Tree();
    ASSERT_TRUE(Program().WaitUntilUp());

    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeSettings, kSecurityOptionsItem, kSettingsItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("SecurityOptions"));
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(kLockDelayCombo, 2));
    ASSERT_NO_FATAL_FAILURE(Shot("10-security-options"));
    ASSERT_NO_FATAL_FAILURE(DoneToHome());
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    CKVPreferences settings;
    ASSERT_EQ(0, settings.SetupProfile(nullptr, 0));
    // Checks that a password is still on record after the security options were saved.
    EXPECT_EQ(CKVPreferences::PasswordCribState::kSet, settings.GetPasswordCribState());
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(before, HomeFigures());
    // Ends with no program held, so the next step begins with its own Restart.
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());
  }

  // A register row and a scheduled transaction other than the first, each
  // through every view the editor opens: the editor comes back to that
  // item every time, and only it takes the memo typed on the way.
  void EditsKeptThroughEveryViewTheEditorOpens() {
    ASSERT_NO_FATAL_FAILURE(Restart());
    int visa = -1, checking = -1;
    {
      std::unique_ptr<Data> data = ReadData();
      visa = data->IndexOf("Visa");
      checking = data->IndexOf("Checking");
      ASSERT_TRUE(visa >= 0 && checking >= 0);
    }
    // Made after the restart; the program is not replaced until the trips have been used for the
    // last time.
    const EditorTrips trips(Program());
    // Below the deposit from the desktop, a purchase of today.
    ASSERT_NO_FATAL_FAILURE(OpenAccount(Program(), visa));
    ASSERT_NO_FATAL_FAILURE(NewTransaction("Library", kWithdrawal, "", "5.00", -1));
    // Row 0 is the desktop's deposit, so the purchase is a row other than the first.
    ASSERT_EQ(1, RegisterRow("Library")) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(OpenRow(1));
    ASSERT_NO_FATAL_FAILURE(trips.KeepThroughEveryTrip("Library", false, "kept", "StatementsReport"));
    ASSERT_NO_FATAL_FAILURE(Shot("11-register-row-kept"));
    ASSERT_TRUE(Program().Do("softkey right"));
    ASSERT_TRUE(Program().ChooseMenuItem(kRegisterClose, kRegisterOptionsItems));
    ASSERT_TRUE(Program().WaitUntilUp());

    // A second bill beside the water board's, then the second row.
    ASSERT_NO_FATAL_FAILURE(HomeMenu(kHomeList, kScheduledItem, kListItems));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ScheduledTransactions"));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(0, 3));  // New
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditTransactionsView"));
    // The schedule line is left alone this time, so the second bill keeps the repetition that the
    // form proposes.
    ASSERT_NO_FATAL_FAILURE(ChooseInCombo(Program(), kTxnAccount, checking + 1));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnPayee, "Phone Company"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kTxnAmount, "20.00"));
    ASSERT_TRUE(Program().Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(WaitFor("ScheduledTransactions"));
    ASSERT_EQ(2u, Rows().size()) << Program().Tree();
    std::optional<Box> second = RowPoint(Program().Tree(), 1);
    ASSERT_TRUE(second && Program().Tap(second->x(), second->y()));
    ASSERT_NO_FATAL_FAILURE(ViewMenu(1, 3));  // Edit
    // The payee is read from the opened form, so the test does not need to know which of the two
    // bills the list puts second.
    const std::string bill = trips.OpenedPayee();
    ASSERT_NE("", bill) << Program().Tree();
    ASSERT_NO_FATAL_FAILURE(trips.KeepThroughEveryTrip(bill, true, "kept", "ScheduledTransactions"));
    ASSERT_NO_FATAL_FAILURE(Shot("11-scheduled-kept"));
    ASSERT_NO_FATAL_FAILURE(DoneToHome());
    ASSERT_NO_FATAL_FAILURE(ExitFromHome());

    std::unique_ptr<Data> data = ReadData();
    std::vector<std::string> kept;
    for (const CTransaction* t : data->Account("Visa")->GetRegister().Live())
      if (std::string(t->GetMemo()).find("kept") != std::string::npos) kept.push_back(t->GetName());
    CScheduledList* scheduled = nullptr;
    data->list.GetScheduledList(&scheduled);
    for (CKVItem* item : *scheduled) {
      const auto* series = static_cast<const CScheduledItem*>(item);
      if (std::string(series->GetMemo()).find("kept") != std::string::npos)
        kept.push_back(series->CTransaction::GetName());
    }
    // Exactly two names, the purchase and the opened bill, mean that no other item took the memo.
    EXPECT_EQ((std::vector<std::string>{"Library", bill}), kept);
  }
  // A tap opens a row that was selected already; Enter the one it selected.
  void OpenRow(int row) {
    // Looks at the tree after the tap to learn which of the two cases it was, and presses Enter
    // only if the editor is not open yet.
    std::optional<Box> point = RowPoint(Program().Tree(), row);
    ASSERT_TRUE(point && Program().Tap(point->x(), point->y())) << Program().Tree();
    if (!FindWindow(Program().Tree(), "EditTransactionsView \"")) {
      ASSERT_TRUE(Program().Do("key enter"));
    }
    ASSERT_NO_FATAL_FAILURE(WaitFor("EditTransactionsView"));
  }

  // Declared before the program, so it is destroyed after it and the program's files last as long
  // as the program does.
  platform::test::ScopedDeviceRoot root_;
  std::optional<Koravel> program_;
  // Shared by Restart and ReadData, so both change together once the password has been set.
  bool passwordSet_ = false;
};

// The order is part of the test, because later steps expect the accounts, rows and totals of
// earlier ones. A fatal failure in a step ends the run, as the following ones would start from the
// wrong state.
TEST_P(Journey, AMonthOfMoneyThroughTheScreens) {
  ASSERT_NO_FATAL_FAILURE(PasswordSetAndAskedForAtTheNextStart());
  ASSERT_NO_FATAL_FAILURE(AccountsOpenedInTwoCurrencies());
  ASSERT_NO_FATAL_FAILURE(RegisterEntriesWithAMemorisedPayeeASplitAndAPurge());
  ASSERT_NO_FATAL_FAILURE(ListsGrowByACategoryAClassAndAPayee());
  ASSERT_NO_FATAL_FAILURE(MoneyMovedAndReconciled());
  ASSERT_NO_FATAL_FAILURE(ABillScheduledRecordedAndRemindedOf());
  ASSERT_NO_FATAL_FAILURE(BudgetedAndReportedByCategory());
  ASSERT_NO_FATAL_FAILURE(DownloadsReviewedMatchedAndAccepted());
  ASSERT_NO_FATAL_FAILURE(DesktopSyncWhileAFormIsOpen());
  ASSERT_NO_FATAL_FAILURE(LockedUnlockedAndTheSameAfterARestart());
  ASSERT_NO_FATAL_FAILURE(EditsKeptThroughEveryViewTheEditorOpens());
}

// Runs the whole journey once for each test screen, each time with a new fixture and so with a
// device root of its own.
INSTANTIATE_TEST_SUITE_P(Screens, Journey, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
