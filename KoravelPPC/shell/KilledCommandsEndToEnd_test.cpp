// The built program killed (SIGKILL) at its file calls while a command
// that writes runs, one kill a round: the next start finds the data of the
// moment before the command or of the moment after it, whole, and nothing
// imported twice. A command's writes are counted once without a kill; the
// rounds then kill at calls spread over them, and a command that ends
// without Exit is killed once after its end too: what it wrote is then the
// after. $KORAVEL_KILL_SWEEP=N runs N rounds a command (0: one at every
// call); without it each command gets a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/CClassList.h"
#include "model/CCurrencyList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryItem.h"
#include "model/CKVCategoryList.h"
#include "model/CKVModel.h"
#include "model/CKVPayeeList.h"
#include "model/CKVPreferences.h"
#include "model/CKVTxnList.h"
#include "model/CScheduledItem.h"
#include "model/CScheduledList.h"
#include "model/CTransaction.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "resources/KoravelStringTable.h"
#include "shell/KVMessages.h"
#include "testing/EndToEndProgram.h"
#include "testing/KVTransferTestData.h"
#include "testing/KilledAtFileCall.h"
#include "testing/RegistryDump.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

constexpr int kDefaultRounds = 4;
const std::string kNow = "KORAVEL_NOW=2026-03-15 12:00:00";
const std::string kPendingFile = "Desk.kvd";
constexpr const char* kPassword = "tiger42";

// The calls of the `calls` a command makes that a round kills at: spread
// over them, $KORAVEL_KILL_SWEEP of them (0: every one); or those listed in
// $KORAVEL_KILL_CALLS ("22,23"), to look at a round again.
std::vector<std::uint64_t> KillCalls(std::uint64_t calls) {
  std::vector<std::uint64_t> kills;
  if (const char* listed = std::getenv("KORAVEL_KILL_CALLS"); listed != nullptr) {
    for (const char* at = listed; *at != '\0';) {
      char* end = nullptr;
      kills.push_back(std::strtoull(at, &end, 10));
      at = *end == ',' ? end + 1 : end + std::strlen(end);
    }
    return kills;
  }
  const char* sweep = std::getenv("KORAVEL_KILL_SWEEP");
  const int wanted = sweep != nullptr ? std::max(0, std::atoi(sweep)) : kDefaultRounds;
  const std::uint64_t rounds = wanted == 0 ? calls : std::min<std::uint64_t>(calls, wanted);
  for (std::uint64_t round = 0; round < rounds; ++round) kills.push_back(1 + round * calls / rounds);
  return kills;
}

// The program driven through a command, each step giving up at once once
// the killer has ended it.
class Driver {
 public:
  Driver(const Koravel& program, const FileCallKiller& killer) : program_(program), killer_(killer) {}

  bool Do(const std::string& command) const { return !killer_.Killed() && program_.Do(command); }
  bool WaitFor(const std::string& prefix) const {
    return WaitUntil([&] { return killer_.Killed() || FindWindow(program_.Tree(), prefix).has_value(); }) &&
           !killer_.Killed();
  }
  bool Tap(const std::string& prefix) const { return WaitFor(prefix) && !killer_.Killed() && program_.TapWindow(prefix); }
  bool Answer(const std::string& button) const { return Tap("BUTTON \"" + button + "\""); }
  bool Menu(int item, int count) const {
    return Do("softkey right") && WaitFor("PopupMenu ") && program_.ChooseMenuItem(item, count);
  }
  bool SubMenu(int item, int count) const { return !killer_.Killed() && program_.ChooseMenuItem(item, count); }
  bool Home() const {
    return WaitUntil([&] {
             if (killer_.Killed()) return true;
             const std::string tree = program_.Tree();
             return FindWindow(tree, "AccountsSummary ") && !FindWindow(tree, "Dialog ") &&
                    !FindWindow(tree, "ImportAccounts ");
           }) &&
           !killer_.Killed();
  }
  // Menu, Exit; the program may end before it answers.
  bool Exit() const {
    if (!Do("softkey right") || !WaitFor("PopupMenu ")) return false;
    program_.ChooseMenuItem(4, 5);
    return true;
  }
  // Picks the `downs`th entry below the first of the drop-down on `line`.
  bool ChooseInCombo(const std::string& line, int downs) const {
    std::optional<Box> box = BoxOf(line);
    if (!box || !Do("tap " + std::to_string(box->x()) + " " + std::to_string(box->y())) || !WaitFor("ComboLBox "))
      return false;
    for (int i = 0; i < downs; ++i)
      if (!Do("key down")) return false;
    return Do("key enter");
  }
  std::string Tree() const { return program_.Tree(); }

 private:
  const Koravel& program_;
  const FileCallKiller& killer_;
};

// One command that writes: the data it starts from, written before the
// first start, and the steps from the accounts summary through its end.
// `exits`: its last step is Exit; else the program is ended by a kill
// once the command is done, and what it wrote must already be the after.
struct Command {
  const char* name;
  std::function<void()> setup;
  std::function<bool(const Driver&)> drive;
  bool exits = false;
  // The clock starts at a fixed day (for what is due).
  bool fixedDay = false;
};

// Named in test listings by its name.
void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }

// ------------------------------------------------------------ the data

// The pending file with a transaction of each amount, a day apart.
void WritePendingOf(const char* payee, std::initializer_list<std::int64_t> amounts) {
  fs::create_directories(HostPath(kImportFolder));
  CKVAccountList other;
  CKVAccount desk(&other);
  desk.SetName("Desk");
  std::uint32_t date = 3'900'000'000u;
  for (std::int64_t amount : amounts) {
    auto* transaction = new CTransaction();
    transaction->SetDate(date += 86400);
    transaction->SetAmount(amount);
    transaction->SetPayee(payee);
    desk.InsertTransaction(transaction);
  }
  ASSERT_EQ(0, desk.Save((kImportFolder + kPendingFile).c_str()));
}

void WritePending() { WritePendingOf("Shop", {-1250, -399, 2500}); }

// The default data with transfers between Checking and Savings and a saved
// online password in Checking.
void WriteTransfers() {
  CKVModel model;
  ASSERT_NO_FATAL_FAILURE(OpenDefaultData(model, ""));
  CKVAccountList& data = *model.GetAccountList();
  CKVAccount* checking = data.GetAccount(1);
  CKVAccount* savings = data.GetAccount(3);
  ASSERT_STREQ(checking->GetName(), "Checking");
  ASSERT_STREQ(savings->GetName(), "Savings");
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(checking->AddTransaction(NewTransfer(i * 100 + 1, savings->GetId())), 0);
  checking->SetCustomerId("user42");
  checking->SetSavedPassword("Zq7onlinePw");
  ASSERT_EQ(0, model.SaveData());
  model.CloseData();
}

// Scheduled payments due at the start: weekly three weeks old by check,
// and one yesterday.
void WriteScheduled() {
  ASSERT_NO_FATAL_FAILURE(WriteTransfers());
  CKVModel model;
  ASSERT_NO_FATAL_FAILURE(OpenWrittenData(model));
  CKVAccount* checking = model.GetAccountList()->GetAccount(1);
  CScheduledList* scheduled = nullptr;
  model.GetAccountList()->GetScheduledList(&scheduled);
  SYSTEMTIME midnight{};
  midnight.wYear = 2026, midnight.wMonth = 3, midnight.wDay = 15;
  const std::uint32_t today = SystemTimeToPalmDateTime(midnight);
  const auto add = [&](const char* payee, const ItemUid& type, std::uint32_t frequency, int daysAgo) {
    auto* item = new CScheduledItem();
    item->SetPayee(payee);
    item->SetTypeId(type);
    item->SetFrequency(frequency);
    item->SetNextDate(today - static_cast<std::uint32_t>(daysAgo) * 86400u);
    item->SetRemainingCount(CScheduledItem::kNoLimit);
    item->SetAmount(50000);
    item->SetAccountId(checking->GetId());
    scheduled->Add(item);
  };
  add("Rent", kCheckTypeUid, 1, 21);
  add("Gift", kWithdrawalTypeUid, 0, 1);
  ASSERT_TRUE(model.GetSettings()->SetUpcomingThroughMode(0));  // "Due"
  ASSERT_EQ(0, model.SaveData());
  model.CloseData();
}

// Two downloaded transactions waiting in Checking for review.
void WriteDownloads() {
  ASSERT_NO_FATAL_FAILURE(WriteTransfers());
  CKVModel model;
  ASSERT_NO_FATAL_FAILURE(OpenWrittenData(model));
  CKVAccount* checking = model.GetAccountList()->GetAccount(1);
  for (const char* fitId : {"F-1", "F-2"}) {
    auto* download = new CTransaction();
    download->SetDate(3'900'000'000u);
    download->SetAmount(1999);
    download->SetPayee("Refund");
    download->SetOrigin(CTransaction::kWaiting);
    download->SetFitId(fitId);
    ASSERT_EQ(0, checking->AddTransaction(download));
  }
  // Its settings made as it was opened before.
  ASSERT_EQ(0, model.GetSettings()->OpenAccountKey("Checking"));
  ASSERT_EQ(0, model.SaveData());
  model.CloseData();
}

// A budget for Food, the budgets listed by category.
void WriteBudget() {
  ASSERT_NO_FATAL_FAILURE(WriteTransfers());
  CKVModel model;
  ASSERT_NO_FATAL_FAILURE(OpenWrittenData(model));
  CKVCategoryList* categories = nullptr;
  model.GetAccountList()->GetCategoryList(&categories);
  ItemUid food{};
  categories->FindOrAddByText(&food, "Food", true);
  categories->SetBudget(food, -10000);
  ViewSettingRecord setting = ViewSettingRecord::BudgetDefaults(RGB(200, 220, 240));
  setting.by = 1;
  setting.flags[2] = 1;
  ASSERT_TRUE(model.GetSettings()->SetBudgetSetting(setting));
  ASSERT_EQ(0, model.SaveData());
  model.CloseData();
}

// The data with transfers under a password set as a person sets it.
void WritePasswordSet();

// ----------------------------------------------------------- the commands

// The edits of the view, top to bottom.
std::vector<Box> Edits(const std::string& tree) {
  std::vector<Box> edits;
  for (const std::string& raw : Lines(tree))
    if (Trimmed(raw).rfind("EDIT \"", 0) == 0)
      if (std::optional<Box> box = BoxOf(Trimmed(raw))) edits.push_back(*box);
  std::sort(edits.begin(), edits.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
  return edits;
}

bool TypeInto(const Driver& d, const Box& edit, const std::string& text) {
  if (!d.Do("tap " + std::to_string(edit.x()) + " " + std::to_string(edit.y())) || !d.Do("key end")) return false;
  for (int i = 0; i < 30; ++i)
    if (!d.Do("key backspace")) return false;
  return text.empty() || d.Do("text " + text);
}

// Menu, Accounts, Edit Accounts, with row `row` selected.
bool EditAccountsRow(const Driver& d, int row) {
  if (!d.Menu(1, 5) || !d.SubMenu(0, 7) || !d.WaitFor("EditAccounts \"")) return false;
  std::optional<Box> header = FindWindow(d.Tree(), "SysHeader32 ");
  if (!header || !d.Do("tap " + std::to_string(header->x()) + " " + std::to_string(header->bottom + 6))) return false;
  for (int i = 0; i < row; ++i)
    if (!d.Do("key down")) return false;
  return true;
}

// Renames the account of row `row` on its form; back home.
bool RenameRow(const Driver& d, int row, const std::string& name) {
  if (!EditAccountsRow(d, row) || !d.Menu(1, 3) || !d.WaitFor("AccountsInfo \"")) return false;
  const std::optional<std::string> field = ControlLine(d.Tree(), "EDIT", 1001);
  const std::optional<Box> box = field ? BoxOf(*field) : std::nullopt;
  return box && TypeInto(d, *box, name) && d.Do("softkey left") && d.WaitFor("EditAccounts \"") &&
         d.Do("softkey left") && d.Home();
}

// Menu, Settings, Set Password: the texts typed into its edits, Done.
bool SetPassword(const Driver& d, const std::vector<std::string>& texts) {
  if (!d.Menu(2, 5) || !d.SubMenu(1, 3) || !d.WaitFor("SetPassword \"")) return false;
  const std::vector<Box> edits = Edits(d.Tree());
  if (edits.size() != texts.size()) return false;
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (!TypeInto(d, edits[i], texts[i])) return false;
  return d.Do("softkey left") && d.Home();
}

// The start of a desktop sync, as the hook library asks for it: the
// broadcast, then the event the program sets once it has saved.
bool SyncStarted(const Driver& d) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, kSyncEventName);
  if (event == nullptr) return false;
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(u"KV_SYNC_START"), 0, 0);
  bool saved = false;
  for (int i = 0; i < 600 && !saved && d.Do("idle"); ++i) saved = WaitForSingleObject(event, 100) == WAIT_OBJECT_0;
  CloseHandle(event);
  return saved;
}

// The register of the account of row `row` of the accounts summary.
bool OpenAccount(const Driver& d, int row) {
  std::optional<Box> header = FindWindow(d.Tree(), "SysHeader32 ");
  if (!header || !d.Do("tap " + std::to_string(header->left + (header->right - header->left) / 4) + " " +
                       std::to_string(header->bottom + 6)))
    return false;
  for (int i = 0; i < row; ++i)
    if (!d.Do("key down")) return false;
  return d.Do("key enter") && d.WaitFor("StatementsReport \"");
}

// The middle of column `column` of row `row` of the list with a header.
std::optional<Box> Cell(const std::string& tree, int row, int column) {
  const std::optional<Box> header = FindWindow(tree, "SysHeader32 ");
  if (!header) return std::nullopt;
  int left = header->left;
  int width = 0;
  for (int i = 0; i <= column; ++i)
    for (const std::string& raw : Lines(tree))
      if (Trimmed(raw).rfind("column " + std::to_string(i) + " \"", 0) == 0) {
        left += width;
        width = std::stoi(Trimmed(raw).substr(Trimmed(raw).rfind(" width=") + 7));
      }
  const int height = header->bottom - header->top;
  const int y = header->bottom + height * row + height / 2;
  return Box{left + width / 2, y, left + width / 2, y};
}

bool AddPayee(const Driver& d) {
  return d.Menu(3, 5) && d.SubMenu(0, 6) && d.WaitFor("EditPayees \"") && d.Menu(0, 3) &&
         d.WaitFor("CommonAddEdit \"") && d.Do("text Grocer") && d.Do("softkey left") && d.WaitFor("EditPayees \"") &&
         d.Do("softkey left") && d.Home();
}

bool ImportNow(const Driver& d) { return d.Answer("Yes") && d.WaitFor("ImportAccounts \""); }

const Command kCommands[] = {
    {"ImportIntoAnAccount",
     [] {
       ASSERT_NO_FATAL_FAILURE(WriteTransfers());
       ASSERT_NO_FATAL_FAILURE(WritePending());
     },
     [](const Driver& d) { return ImportNow(d) && d.Do("softkey left") && d.Answer("OK") && d.Home(); }},
    {"ImportIntoANewAccount",
     [] {
       ASSERT_NO_FATAL_FAILURE(WriteTransfers());
       ASSERT_NO_FATAL_FAILURE(WritePending());
     },
     [](const Driver& d) {
       if (!ImportNow(d)) return false;
       // The into list: the five accounts, then <NewAccount>.
       std::vector<std::string> combos;
       for (const std::string& raw : Lines(d.Tree()))
         if (Trimmed(raw).rfind("COMBOBOX ", 0) == 0) combos.push_back(Trimmed(raw));
       return combos.size() == 2 && d.ChooseInCombo(combos[1], 5) && d.WaitFor("EDIT \"\"") &&
              d.Tap("EDIT \"\"") && d.Do("text Desktop") && d.Do("softkey left") && d.Answer("OK") && d.Home();
     }},
    {"DeleteAnAccount", [] { ASSERT_NO_FATAL_FAILURE(WriteTransfers()); },
     // Savings, the fourth row: Delete, Yes.
     [](const Driver& d) {
       return EditAccountsRow(d, 3) && d.Menu(2, 3) && d.Answer("Yes") && d.Do("softkey left") && d.Home();
     }},
    {"RenameAnAccount", [] { ASSERT_NO_FATAL_FAILURE(WriteTransfers()); },
     [](const Driver& d) { return RenameRow(d, 3, "Reserve"); }},
    {"RenameAnAccountsLetterCase", [] { ASSERT_NO_FATAL_FAILURE(WriteTransfers()); },
     [](const Driver& d) { return RenameRow(d, 3, "SAVINGS"); }},
    {"PayeeAddedThenExit", [] { ASSERT_NO_FATAL_FAILURE(WriteTransfers()); },
     [](const Driver& d) { return AddPayee(d) && d.Exit(); }, true},
    {"PayeeAddedThenSyncStarted", [] { ASSERT_NO_FATAL_FAILURE(WriteTransfers()); },
     [](const Driver& d) { return AddPayee(d) && SyncStarted(d); }},
    {"ScheduledRecordedAndSkippedThenExit", [] { ASSERT_NO_FATAL_FAILURE(WriteScheduled()); },
     [](const Driver& d) {
       // Not now at the start; Menu, Accounts, Upcoming Transactions: Record
       // the first, Skip the next.
       if (!d.Answer("No") || !d.Home() || !d.Menu(1, 5) || !d.SubMenu(6, 7) || !d.WaitFor("UpcomingTransactions \""))
         return false;
       for (int item : {1, 3}) {
         std::optional<Box> row = RowPoint(d.Tree(), 0);
         if (!row || !d.Do("tap " + std::to_string(row->x()) + " " + std::to_string(row->y())) || !d.Menu(item, 5))
           return false;
       }
       return d.Do("softkey left") && d.Home() && d.Exit();
     },
     true, true},
    {"NewAccount", [] { ASSERT_NO_FATAL_FAILURE(WriteTransfers()); },
     [](const Driver& d) {
       if (!EditAccountsRow(d, 0) || !d.Menu(0, 3) || !d.WaitFor("AccountsInfo \"")) return false;
       const std::optional<std::string> field = ControlLine(d.Tree(), "EDIT", 1001);
       const std::optional<Box> box = field ? BoxOf(*field) : std::nullopt;
       return box && TypeInto(d, *box, "Groceries") && d.Do("softkey left") && d.WaitFor("EditAccounts \"") &&
              d.Do("softkey left") && d.Home();
     }},
    {"DownloadsAcceptedThenExit", [] { ASSERT_NO_FATAL_FAILURE(WriteDownloads()); },
     [](const Driver& d) {
       // Checking's register asks to review them: Yes, Menu, Accept All;
       // Options, Close; Exit.
       return OpenAccount(d, 1) && d.Answer("Yes") && d.WaitFor("ReviewTransaction \"") && d.Menu(0, 6) &&
              d.WaitFor("StatementsReport \"") && d.Menu(4, 5) && d.Home() && d.Exit();
     },
     true},
    {"SecurityOptionsChosen", WritePasswordSet,
     [](const Driver& d) {
       if (!d.Menu(2, 5) || !d.SubMenu(2, 3) || !d.WaitFor("SecurityOptions \"")) return false;
       const std::optional<Box> combo = FindWindow(d.Tree(), "COMBOBOX ");
       return combo && d.ChooseInCombo("COMBOBOX \"\" id=0 (" + std::to_string(combo->left) + "," +
                                           std::to_string(combo->top) + "," + std::to_string(combo->right) + "," +
                                           std::to_string(combo->bottom) + ")",
                                       3) &&
              d.Do("softkey left") && d.Home();
     }},
    {"BudgetChangedThenExit", [] { ASSERT_NO_FATAL_FAILURE(WriteBudget()); },
     [](const Driver& d) {
       // Menu, Accounts, Budgets; Food's amount; Done twice; Exit.
       if (!d.Menu(1, 5) || !d.SubMenu(5, 7) || !d.WaitFor("BudgetView \"")) return false;
       const std::optional<Box> food = Cell(d.Tree(), 0, 1);
       if (!food || !d.Do("tap " + std::to_string(food->x()) + " " + std::to_string(food->y())) ||
           !d.WaitFor("Budget Amount \""))
         return false;
       const std::vector<Box> edits = Edits(d.Tree());
       return !edits.empty() && TypeInto(d, edits.front(), "250.00") && d.Do("softkey left") &&
              d.WaitFor("BudgetView \"") && d.Do("softkey left") && d.Home() && d.Exit();
     },
     true},
    {"PasswordSet", [] { ASSERT_NO_FATAL_FAILURE(WriteTransfers()); },
     [](const Driver& d) { return SetPassword(d, {kPassword, kPassword}); }},
    {"PasswordRemoved", WritePasswordSet,
     [](const Driver& d) { return SetPassword(d, {kPassword, "", ""}); }},
};

void WritePasswordSet() {
  ASSERT_NO_FATAL_FAILURE(WriteTransfers());
  Koravel program;
  FileCallKiller none;
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_TRUE(SetPassword(Driver(program, none), {kPassword, kPassword}));
  ASSERT_EQ(0, program.Stop());
}

// ------------------------------------------------------------ the states

using Lines = std::vector<std::string>;

// The names of a folder's files, and their bytes too when `withBytes`.
Lines FolderFiles(const std::string& devicePath, bool withBytes) {
  Lines files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(HostPath(devicePath), error))
    if (entry.is_regular_file())
      files.push_back(entry.path().filename().string() +
                      (withBytes ? " " + ReadHostFile(entry.path().string()) : std::string()));
  std::sort(files.begin(), files.end());
  return files;
}

// A transaction as a line, its ids left out: a transfer names the account
// that holds its other side. Its date is given to the minute: one recorded
// now carries the seconds its program had run (its clock starts at kNow),
// which differ between the round and the command run unkilled.
std::string TransactionLine(const CKVAccountList& data, const CTransaction& t) {
  std::string category;
  data.GetCategoryText(t.GetCategoryId(), category, nullptr);
  std::string other = "-";
  if (!ItemUid::IsZero(t.GetTransferLink())) {
    const CKVAccount* holder = data.FindAccountByTransactionUid(t.GetTransferLink());
    other = holder != nullptr ? holder->GetName() : "<no other side>";
  }
  return std::to_string(t.GetDate() / 60) + " " + std::to_string(t.GetSignedAmount()) + " \"" + t.GetName() + "\" \"" +
         t.GetMemo() + "\" " + category + " status " + std::to_string(t.GetStatus()) + " origin " +
         std::to_string(t.GetOrigin()) + " check " + std::to_string(t.GetCheckNumber()) + " transfer " + other;
}

void AddAccount(const CKVAccountList& data, const CKVAccount& account, Lines& lines) {
  const std::string name = account.GetName();
  lines.push_back("account " + name + " type " + std::to_string(account.GetType()) + " balances " +
                  std::to_string(account.GetOpeningBalance()) + " " + std::to_string(account.GetCurrentBalance()) +
                  " " + std::to_string(account.GetClearedBalance()) + " check " +
                  std::to_string(account.GetLastCheckNumber()) + " customer " + account.GetCustomerId() +
                  " password " + account.GetSavedPassword());
  Lines transactions;
  const CKVTxnList& held = account.GetRegister();
  for (int i = 0; held.GetAt(i) != nullptr; ++i)
    transactions.push_back(name + ": " + TransactionLine(data, *static_cast<const CTransaction*>(held.GetAt(i))));
  std::sort(transactions.begin(), transactions.end());
  lines.insert(lines.end(), transactions.begin(), transactions.end());
}

void AddList(const char* name, const CKVItemList* list, Lines& lines) {
  for (int i = 0; list != nullptr && list->GetAt(i) != nullptr; ++i)
    lines.push_back(std::string(name) + ": " + list->GetAt(i)->GetName());
}

// The data as the program reads them, unlocked with the password when one
// is set.
Lines DataLines() {
  Lines lines;
  CKVModel model;
  EXPECT_EQ(0, model.OpenSettings());
  lines.push_back(model.GetPasswordState() == CKVModel::kPasswordSet ? "password set" : "no password");
  if (model.GetPasswordState() == CKVModel::kPasswordSet) {
    EXPECT_EQ(0, model.VerifyPassword(kPassword));
  }
  model.SetStarted();
  EXPECT_EQ(0, model.Init());
  CKVAccountList* data = model.GetAccountList();
  if (data == nullptr) return lines;
  for (const std::string& file : data->GetUnreadableFiles()) lines.push_back("unreadable " + file);
  for (int i = 0; const CKVAccount* account = data->GetAccount(i); ++i) AddAccount(*data, *account, lines);
  CKVPayeeList* payees = nullptr;
  CKVCategoryList* categories = nullptr;
  CClassList* classes = nullptr;
  CCurrencyList* currencies = nullptr;
  CScheduledList* scheduled = nullptr;
  data->GetPayeeList(&payees);
  data->GetCategoryList(&categories);
  data->GetClassList(&classes);
  data->GetCurrencyList(&currencies);
  data->GetScheduledList(&scheduled);
  AddList("payee", payees, lines);
  for (int i = 0; categories != nullptr && categories->GetAt(i) != nullptr; ++i) {
    const auto* category = static_cast<const CKVCategoryItem*>(categories->GetAt(i));
    lines.push_back(std::string("category: ") + category->GetName() + " budget " +
                    std::to_string(category->GetBudget()));
  }
  AddList("class", classes, lines);
  AddList("currency", currencies, lines);
  for (int i = 0; scheduled != nullptr && scheduled->GetScheduledAt(i) != nullptr; ++i) {
    const CScheduledItem* item = scheduled->GetScheduledAt(i);
    lines.push_back(std::string("scheduled: ") + item->CTransaction::GetName() + " next " +
                    std::to_string(item->GetNextDate()) + " left " + std::to_string(item->GetRemainingCount()));
  }
  model.SetReloadPending(1);
  model.CloseData();
  return lines;
}

// What a start finds: the data folder's files by name, the data read from
// them, the import folder's files whole, and the settings but for the
// reminder's state, the lock's deadline (a time), the verifier's bytes
// and the lists' column widths (a list writes them alone as it closes).
struct State {
  Lines files;
  Lines data;
  Lines imports;
  Lines settings;
  bool operator==(const State&) const = default;
};

Lines Missing(const Lines& from, const Lines& in) {
  Lines missing;
  for (const std::string& line : from)
    if (std::find(in.begin(), in.end(), line) == in.end()) missing.push_back(line.substr(0, 160));
  return missing;
}

std::string Difference(const State& found, const State& wanted) {
  std::string text;
  const auto add = [&](const char* what, const Lines& a, const Lines& b) {
    for (const std::string& line : Missing(a, b)) text += std::string("\n    ") + what + line;
  };
  add("+ ", found.files, wanted.files);
  add("- ", wanted.files, found.files);
  add("+ ", found.data, wanted.data);
  add("- ", wanted.data, found.data);
  if (found.imports != wanted.imports) text += "\n    the import folder";
  add("+ ", found.settings, wanted.settings);
  add("- ", wanted.settings, found.settings);
  return text;
}

class KilledCommandsEndToEndTest : public ::testing::TestWithParam<Command> {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    ASSERT_TRUE(killer_.Ready()) << FileCallKiller::Library();
    ASSERT_NO_FATAL_FAILURE(GetParam().setup());
    LetGoOfSettings();
    saved_ = root_.path() + ".start";
    fs::remove_all(saved_);
    CopyRoot(root_.path(), saved_);
  }
  void TearDown() override { fs::remove_all(saved_); }

  static void CopyRoot(const std::string& from, const std::string& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
      if (entry.path().filename() != "run")
        fs::copy(entry.path(), fs::path(to) / entry.path().filename(), fs::copy_options::recursive);
  }
  // The device root back as the command found it.
  void Restore() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(root_.path()))
      if (entry.path().filename() != "run") fs::remove_all(entry.path());
    CopyRoot(saved_, root_.path());
  }
  // This process closes the settings database, so that the programs own it.
  static void LetGoOfSettings() {
    platform::test::ScopedDeviceRoot other;
    HKEY none = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &none);
  }

  // A start after the command: it completes or drops what the command left,
  // unlocks with the password when one is set, and ends saving; then the
  // files and settings as the start after that finds them.
  static std::vector<std::string> Clock() {
    return GetParam().fixedDay ? std::vector<std::string>{kNow} : std::vector<std::string>{};
  }

  // The accounts summary of a program just started, after the password
  // when one is set; false when it did not come.
  static bool Unlocked(const Koravel& program) {
    const bool shown = WaitUntil([&] {
      const std::string tree = program.Tree();
      return FindWindow(tree, "AccountsSummary \"") || FindWindow(tree, "SetPassword \"");
    });
    // The start asks for the password once it has gone idle.
    if (!shown || !program.WaitUntilIdle()) return false;
    if (FindWindow(program.Tree(), "SetPassword \"") &&
        (!program.Do(std::string("text ") + kPassword) || !program.Do("softkey left")))
      return false;
    return program.WaitUntilUp();
  }

  static State StateAfterRestart() {
    {
      Koravel program("", Clock());
      const bool home = Unlocked(program);
      EXPECT_TRUE(home) << program.Tree();
      if (!home) program.Screenshot("killed-command-restart");
      EXPECT_EQ(std::string::npos, program.Tree().find("could not be read")) << program.Tree();
      EXPECT_EQ(0, program.Stop());
    }
    State state{FolderFiles(kDataFolder, false), {}, FolderFiles(kImportFolder, true), {}};
    for (const std::string& line : registry_dump::Dump(HKEY_CURRENT_USER, u"Software"))
      if (line.find("Reminder Status") == std::string::npos && line.find("Password Crib") == std::string::npos &&
          line.find("LockSecurityTime Crib") == std::string::npos && line.find("ColumnWidth |") == std::string::npos)
        state.settings.push_back(line);
    state.data = DataLines();
    LetGoOfSettings();
    return state;
  }

  // The command run with its calls counted and nothing killed; how many
  // calls it made.
  std::uint64_t RunUnkilled(bool killedAtTheEnd) {
    Restore();
    Koravel program("", Settings());
    EXPECT_TRUE(Unlocked(program));
    killer_.KillAt(FileCallKiller::kNever);
    EXPECT_TRUE(GetParam().drive(Driver(program, killer_))) << program.Tree();
    if (GetParam().exits) {
      EXPECT_EQ(0, program.WaitForExit());
    } else if (killedAtTheEnd) {
      program.Kill();
    } else {
      EXPECT_EQ(0, program.Stop());
    }
    const std::uint64_t calls = killer_.Calls();
    killer_.Disarm();
    return calls;
  }

  // One round: the command killed at call `call`, or after its end when
  // its calls run out first.
  void KillRound(std::uint64_t call) {
    Restore();
    Koravel program("", Settings());
    ASSERT_TRUE(Unlocked(program));
    killer_.KillAt(call);
    GetParam().drive(Driver(program, killer_));
    if (!killer_.Killed() && !GetParam().exits) program.Kill();
    program.WaitForExit();
    killer_.Disarm();
  }

  std::vector<std::string> Settings() const {
    std::vector<std::string> settings = killer_.ProgramSettings();
    for (const std::string& setting : Clock()) settings.push_back(setting);
    return settings;
  }

  platform::test::ScopedDeviceRoot root_;
  FileCallKiller killer_;
  std::string saved_;
};

TEST_P(KilledCommandsEndToEndTest, AKillAtAnyFileCallLeavesTheDataOfBeforeOrOfAfter) {
  Restore();
  const State before = StateAfterRestart();
  const std::uint64_t calls = RunUnkilled(false);
  const State after = StateAfterRestart();
  ASSERT_GT(calls, 0u);
  ASSERT_NE(before, after) << "the command changed nothing";
  if (!GetParam().exits) {
    // A kill once the command is done finds all it wrote.
    RunUnkilled(true);
    const State killedAfter = StateAfterRestart();
    EXPECT_EQ(after, killedAfter) << "killed after the command:" << Difference(killedAfter, after);
  }
  const std::vector<std::uint64_t> kills = KillCalls(calls);
  int atBefore = 0, atAfter = 0;
  for (const std::uint64_t call : kills) {
    if (HasFatalFailure()) break;
    SCOPED_TRACE("killed at call " + std::to_string(call) + " of " + std::to_string(calls));
    ASSERT_NO_FATAL_FAILURE(KillRound(call));
    const State found = StateAfterRestart();
    if (found == before) {
      ++atBefore;
    } else if (found == after) {
      ++atAfter;
    } else {
      ADD_FAILURE() << "neither before nor after\nagainst before:" << Difference(found, before)
                    << "\nagainst after:" << Difference(found, after);
    }
  }
  RecordProperty("calls", static_cast<int>(calls));
  RecordProperty("rounds", static_cast<int>(kills.size()));
  RecordProperty("before", atBefore);
  RecordProperty("after", atAfter);
  std::printf("%s: %llu calls, %llu rounds: %d before, %d after\n", GetParam().name,
              static_cast<unsigned long long>(calls), static_cast<unsigned long long>(kills.size()), atBefore, atAfter);
}

INSTANTIATE_TEST_SUITE_P(Commands, KilledCommandsEndToEndTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

class KilledImportThenSyncedEndToEndTest : public KilledCommandsEndToEndTest {};

// A kill at any file call of an import, then a sync that brings a new
// pending file before the next start: the start keeps the new file whole,
// to be offered, and the data are those of before or of after the import.
TEST_P(KilledImportThenSyncedEndToEndTest, ANewPendingFileSyncedAfterAKillIsKept) {
  Restore();
  const State before = StateAfterRestart();
  const std::uint64_t calls = RunUnkilled(false);
  const State after = StateAfterRestart();
  ASSERT_GT(calls, 0u);
  for (const std::uint64_t call : KillCalls(calls)) {
    if (HasFatalFailure()) break;
    SCOPED_TRACE("killed at call " + std::to_string(call) + " of " + std::to_string(calls));
    ASSERT_NO_FATAL_FAILURE(KillRound(call));
    // A new pending file of the same name, as a desktop sync brings it
    // while the program is not running.
    ASSERT_NO_FATAL_FAILURE(WritePendingOf("Synced", {777}));
    const Lines synced = FolderFiles(kImportFolder, true);
    const State found = StateAfterRestart();
    EXPECT_EQ(found.imports, synced) << "the synced pending file is gone or changed";
    EXPECT_TRUE(found.data == before.data || found.data == after.data)
        << "against before:" << Difference(found, before) << "\nagainst after:" << Difference(found, after);
  }
}

INSTANTIATE_TEST_SUITE_P(Imports, KilledImportThenSyncedEndToEndTest, ::testing::Values(kCommands[0], kCommands[1]),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

}  // namespace
