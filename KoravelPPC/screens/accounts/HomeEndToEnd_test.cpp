// The built program KoravelPPC in its own process on a fresh device root,
// driven from outside through the layer's remote control as a user would:
// taps, soft keys and typed text, with the window tree and the files of the
// data folder as what the user and the desktop side see.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CTransaction.h"
#include "platform/remote_control.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "shell/KVMessages.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kDataFolder = "\\My Documents\\Quillon\\Koravel\\";
const std::string kImportFolder = kDataFolder + "Import\\";
const std::vector<std::string> kDefaultAccounts = {"American Express", "Checking", "Master Card",
                                                   "Savings", "Visa"};
constexpr int kAccountNameField = 1001;

// Polls until the condition holds (60 s); `between` runs after each try.
bool WaitUntil(const std::function<bool()>& condition, const std::function<void()>& between = {}) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    if (between) between();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

std::string HostPath(const std::string& devicePath) {
  std::string host;
  platform::DevicePathToHostPath(devicePath, host);
  return host;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// ------------------------------------------------------------- the tree

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int x() const { return (left + right) / 2; }
  int y() const { return (top + bottom) / 2; }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trimmed(const std::string& line) { return line.substr(std::min(line.find_first_not_of(' '), line.size())); }

// The rectangle at the end of a tree line.
std::optional<Box> BoxOf(const std::string& line) {
  const size_t id = line.rfind(" id=");
  const size_t open = id == std::string::npos ? id : line.find('(', id);
  Box box;
  if (open == std::string::npos ||
      std::sscanf(line.c_str() + open, "(%d,%d,%d,%d)", &box.left, &box.top, &box.right, &box.bottom) != 4)
    return std::nullopt;
  return box;
}

// The rectangle of the first window whose line starts with the prefix
// (class, then the quoted text), e.g. `BUTTON "Yes"`.
std::optional<Box> FindWindow(const std::string& tree, const std::string& prefix) {
  for (const std::string& raw : Lines(tree)) {
    const std::string line = Trimmed(raw);
    if (line.rfind(prefix, 0) == 0) return BoxOf(line);
  }
  return std::nullopt;
}

// The line of the child with the class and the control id.
std::optional<std::string> ControlLine(const std::string& tree, const std::string& className, int id) {
  const std::string idMark = "\" id=" + std::to_string(id) + " ";
  for (const std::string& raw : Lines(tree)) {
    const std::string line = Trimmed(raw);
    if (line.rfind(className + " \"", 0) == 0 && line.rfind(idMark) != std::string::npos) return line;
  }
  return std::nullopt;
}

std::optional<std::string> WindowText(const std::string& tree, const std::string& className, int id) {
  std::optional<std::string> line = ControlLine(tree, className, id);
  if (!line) return std::nullopt;
  const size_t start = className.size() + 2;
  return line->substr(start, line->rfind("\" id=" + std::to_string(id) + " ") - start);
}

// Width and height from the header of a whole PNG file (signature, IHDR
// first, IEND last); nullopt for anything else.
std::optional<std::pair<int, int>> PngSize(const std::string& png) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  static const std::string kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  if (png.size() < 8 + 25 + 12 || png.compare(0, 8, kSignature) != 0 || png.compare(12, 4, "IHDR") != 0 ||
      png.compare(png.size() - 12, 12, kEnd) != 0)
    return std::nullopt;
  auto word = [&](size_t at) {
    int value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
    return value;
  };
  return std::make_pair(word(16), word(20));
}

// ------------------------------------------------------------ the program

// KoravelPPC from $KORAVEL_BIN_DIR on the current device root, headless;
// ended and reaped with the object whatever the test did.
class Koravel {
 public:
  explicit Koravel(const std::string& screen = "") {
    const char* bin = std::getenv("KORAVEL_BIN_DIR");
    std::string program = std::string(bin ? bin : ".") + "/KoravelPPC";
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e)
      if (screen.empty() || std::string(*e).rfind("KORAVEL_SCREEN=", 0) != 0) variables.emplace_back(*e);
    if (!screen.empty()) variables.push_back("KORAVEL_SCREEN=" + screen);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    if (access(program.c_str(), X_OK) != 0 ||
        posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
      pid_ = 0;
  }
  ~Koravel() { Stop(); }
  Koravel(const Koravel&) = delete;
  Koravel& operator=(const Koravel&) = delete;

  // The program answers and shows the accounts summary (perhaps below a
  // question).
  bool WaitUntilUp() const {
    return pid_ != 0 && WaitUntil([this] { return Tree().find("AccountsSummary \"") != std::string::npos; });
  }
  bool WaitForWindow(const std::string& prefix) const {
    return WaitUntil([&] { return FindWindow(Tree(), prefix).has_value(); });
  }

  bool Do(const std::string& command) const {
    platform::remote::Answer answer;
    return pid_ != 0 && platform::remote::SendCommand(static_cast<DWORD>(pid_), command, answer) && answer.ok;
  }
  std::string Command(const std::string& command) const {
    platform::remote::Answer answer;
    if (pid_ == 0 || !platform::remote::SendCommand(static_cast<DWORD>(pid_), command, answer) || !answer.ok)
      return "";
    return answer.body;
  }
  std::string Tree() const { return Command("tree"); }

  bool Tap(int x, int y) const { return Do("tap " + std::to_string(x) + " " + std::to_string(y)); }
  // Taps the middle of the first window whose tree line starts with the prefix.
  bool TapWindow(const std::string& prefix) const {
    std::optional<Box> box = FindWindow(Tree(), prefix);
    return box && Tap(box->x(), box->y());
  }
  // Taps item `index` of the `count` items of the pop-up menu opened last.
  bool ChooseMenuItem(int index, int count) const {
    const std::vector<std::string> lines = Lines(Tree());
    std::optional<Box> menu = lines.empty() ? std::nullopt : FindWindow(lines.front(), "PopupMenu ");
    if (!menu) return false;
    const int height = menu->bottom - menu->top;
    return Tap(menu->left + 24, menu->top + height * (2 * index + 1) / (2 * count));
  }

  // Waits for the program to end by itself; its exit code, or -1 (killed
  // after the time-out).
  int WaitForExit() {
    if (pid_ == 0) return -1;
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = 0;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Ends the program through its saving exit (SIGTERM).
  int Stop() {
    if (pid_ == 0) return -1;
    kill(pid_, SIGTERM);
    return WaitForExit();
  }

 private:
  pid_t pid_ = 0;
};

// A top-level window of the test process that counts one broadcast message.
class BroadcastListener {
 public:
  explicit BroadcastListener(const char16_t* messageName) {
    g_message = RegisterWindowMessageW(messageName);
    g_count = 0;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Proc;
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, kClass, u"listener", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~BroadcastListener() {
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClassW(kClass, nullptr);
  }
  bool valid() const { return window_ != nullptr && g_message != 0; }
  int count() const { return g_count; }
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

 private:
  static constexpr char16_t kClass[] = u"HomeEndToEndListener";
  static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_message && g_message != 0) ++g_count;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static inline UINT g_message = 0;
  static inline int g_count = 0;
  HWND window_ = nullptr;
};

// ---------------------------------------------------------------- the tests

class HomeEndToEndTest : public ::testing::Test {
 protected:
  // The account files of the data folder (names with the extension), sorted.
  static std::vector<std::string> AccountFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(HostPath(kDataFolder), error))
      if (entry.is_regular_file() && entry.path().extension() == ".kvd")
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> FilesOf(const std::vector<std::string>& accounts) {
    std::vector<std::string> names;
    for (const std::string& account : accounts) names.push_back(account + ".kvd");
    std::sort(names.begin(), names.end());
    return names;
  }

  // Home menu, Accounts, Edit Accounts.
  static void OpenEditAccounts(const Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(1, 5));
    ASSERT_TRUE(program.ChooseMenuItem(0, 7));
    ASSERT_TRUE(program.WaitForWindow("EditAccounts \""));
  }
  // Selects a row of the edit accounts list: a tap on the first, then the
  // down key.
  static void SelectEditRow(const Koravel& program, int row) {
    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    ASSERT_TRUE(program.Tap(header->x(), header->bottom + 6));
    for (int i = 0; i < row; ++i) ASSERT_TRUE(program.Do("key down"));
  }
  // Opens the account form of the row (Menu, Edit); the name it shows.
  static std::string EditRow(const Koravel& program, int row) {
    SelectEditRow(program, row);
    if (!program.Do("softkey right") || !program.ChooseMenuItem(1, 3) || !program.WaitForWindow("AccountsInfo \""))
      return "<no form>";
    return WindowText(program.Tree(), "EDIT", kAccountNameField).value_or("<no name field>");
  }
  // Options, Cancel on the account form.
  static void CancelForm(const Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(2, 3));
    ASSERT_TRUE(program.WaitForWindow("EditAccounts \""));
  }
  static std::vector<std::string> EditAccountNames(const Koravel& program, int count) {
    std::vector<std::string> names;
    for (int row = 0; row < count && !::testing::Test::HasFatalFailure(); ++row) {
      names.push_back(EditRow(program, row));
      CancelForm(program);
    }
    return names;
  }
  // Replaces the text of the account form's name field.
  static void TypeName(const Koravel& program, const std::string& name) {
    std::optional<std::string> line = ControlLine(program.Tree(), "EDIT", kAccountNameField);
    std::optional<Box> field = line ? BoxOf(*line) : std::nullopt;
    ASSERT_TRUE(field.has_value());
    ASSERT_TRUE(program.Tap(field->x(), field->y()));
    ASSERT_TRUE(program.Do("key end"));
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(program.Do("key backspace"));
    ASSERT_TRUE(program.Do("text " + name));
    ASSERT_EQ(name, WindowText(program.Tree(), "EDIT", kAccountNameField).value_or(""));
  }

  platform::test::ScopedDeviceRoot root_;
};

struct ScreenCase {
  const char* screen;
  int width;
  int height;
};

class HomeEndToEndScreenTest : public HomeEndToEndTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HomeEndToEndScreenTest, FirstStartShowsTheFiveDefaultAccountsWithTheirZeroTotal) {
  const ScreenCase& screen = GetParam();
  Koravel program(screen.screen);
  ASSERT_TRUE(program.WaitUntilUp());
  const std::string tree = program.Tree();
  EXPECT_TRUE(FindWindow(tree, "SysListView32 \"\"").has_value()) << tree;
  EXPECT_TRUE(FindWindow(tree, "STATIC \"$ 0 \"").has_value()) << "the total\n" << tree;
  EXPECT_EQ(FilesOf(kDefaultAccounts), AccountFiles());

  const std::string png = program.Command("screen");
  const std::string path = root_.path() + "/home-" + screen.screen + ".png";
  std::ofstream(path, std::ios::binary) << png;
  const std::optional<std::pair<int, int>> size = PngSize(ReadHostFile(path));
  ASSERT_TRUE(size.has_value()) << "not a whole PNG: " << png.size() << " bytes";
  EXPECT_EQ(screen.width, size->first);
  EXPECT_EQ(screen.height, size->second);

  OpenEditAccounts(program);
  EXPECT_EQ(kDefaultAccounts, EditAccountNames(program, 5));
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeEndToEndScreenTest,
                         ::testing::Values(ScreenCase{"240x320@96", 240, 320},
                                           ScreenCase{"480x640@192", 480, 640}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(HomeEndToEndTest, NewAccountRenameAndDeleteChangeItsFileAtOnce) {
  Koravel program;
  ASSERT_TRUE(program.WaitUntilUp());
  OpenEditAccounts(program);

  // Menu, New: the empty form; Done adds the account and writes its file.
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(0, 3));
  ASSERT_TRUE(program.WaitForWindow("AccountsInfo \""));
  ASSERT_NO_FATAL_FAILURE(TypeName(program, "Groceries"));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("EditAccounts \""));
  std::vector<std::string> accounts = kDefaultAccounts;
  accounts.push_back("Groceries");
  EXPECT_EQ(FilesOf(accounts), AccountFiles());

  // The list is in name order: the new account is the third row.
  ASSERT_EQ("Groceries", EditRow(program, 2));
  ASSERT_NO_FATAL_FAILURE(TypeName(program, "Food"));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("EditAccounts \""));
  accounts.back() = "Food";
  EXPECT_EQ(FilesOf(accounts), AccountFiles());
  const std::string foodFile = ReadHostFile(HostPath(kDataFolder + "Food.kvd"));
  EXPECT_FALSE(foodFile.empty());

  // Menu, Delete, Yes: the file takes a retired name and stays.
  ASSERT_EQ("Food", EditRow(program, 2));
  CancelForm(program);
  ASSERT_NO_FATAL_FAILURE(SelectEditRow(program, 2));
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(2, 3));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\""));
  ASSERT_TRUE(program.TapWindow("BUTTON \"Yes\""));
  ASSERT_TRUE(WaitUntil([] { return AccountFiles().size() == 6 && !fs::exists(HostPath(kDataFolder + "Food.kvd")); }));
  std::vector<std::string> retired;
  for (const std::string& name : AccountFiles())
    if (CKVAccountList::IsRetiredFileName(name.c_str())) retired.push_back(name);
  ASSERT_EQ(1u, retired.size());
  EXPECT_EQ(foodFile.size(), ReadHostFile(HostPath(kDataFolder + retired.front())).size());
  EXPECT_EQ(kDefaultAccounts, EditAccountNames(program, 5));
  EXPECT_EQ(0, program.Stop());
}

TEST_F(HomeEndToEndTest, ExitFromTheMenuWritesTheDataAndPostsTheReminderStart) {
  BroadcastListener listener(kStartReminderName);
  ASSERT_TRUE(listener.valid());
  Koravel program;
  ASSERT_TRUE(program.WaitUntilUp());
  const std::string checking = HostPath(kDataFolder + "Checking.kvd");
  const std::string loaded = ReadHostFile(checking);
  ASSERT_FALSE(loaded.empty());
  std::ofstream(checking, std::ios::binary | std::ios::trunc) << ReadHostFile(HostPath(kDataFolder + "Savings.kvd"));
  ASSERT_NE(loaded, ReadHostFile(checking));

  // Menu, Exit: the last item. The program may end before it answers.
  ASSERT_TRUE(program.Do("softkey right"));
  program.ChooseMenuItem(4, 5);
  EXPECT_EQ(0, program.WaitForExit());
  EXPECT_EQ(loaded, ReadHostFile(checking)) << "the data in memory were written";
  EXPECT_TRUE(WaitUntil([&] { return listener.count() > 0; }, &BroadcastListener::Pump));
  EXPECT_EQ(1, listener.count());
}

TEST_F(HomeEndToEndTest, AnAccountFileInTheImportFolderIsOfferedAtStartAndImported) {
  {
    Koravel first;  // writes the default data
    ASSERT_TRUE(first.WaitUntilUp());
    ASSERT_EQ(0, first.Stop());
  }
  // The desktop side leaves an account with two transactions.
  fs::create_directories(HostPath(kImportFolder));
  {
    CKVAccountList other;
    CKVAccount pending(&other);
    pending.SetName("Desk");
    std::uint32_t date = 3'900'000'000u;
    for (std::int64_t amount : {-1250, -399}) {
      auto* transaction = new CTransaction();
      transaction->SetDate(date += 86400);
      transaction->SetAmount(amount);
      transaction->SetPayee("Shop");
      pending.InsertTransaction(transaction);
    }
    ASSERT_EQ(0, pending.Save((kImportFolder + "Desk.kvd").c_str()));
  }

  Koravel program;
  ASSERT_TRUE(program.WaitUntilUp());
  // The question about pending items: Yes opens the import view with the
  // file's account to import into the first account.
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\""));
  ASSERT_TRUE(program.TapWindow("BUTTON \"Yes\""));
  ASSERT_TRUE(program.WaitForWindow("ImportAccounts \""));
  ASSERT_TRUE(program.Do("softkey left"));  // Now
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\""));
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
  // Nothing is left to import: back to the accounts summary.
  EXPECT_TRUE(WaitUntil([&] {
    const std::string tree = program.Tree();
    return FindWindow(tree, "AccountsSummary ") && !FindWindow(tree, "ImportAccounts ") && !FindWindow(tree, "Dialog ");
  })) << program.Tree();

  // The target's file holds the transactions before the pending file goes.
  EXPECT_FALSE(fs::exists(HostPath(kImportFolder + "Desk.kvd")));
  CKVAccountList data;
  CKVAccount target(&data);
  ASSERT_EQ(0, target.Load((kDataFolder + "American Express.kvd").c_str()));
  std::vector<std::int64_t> amounts;
  for (int i = 0; i < target.GetTransactionCount(0); ++i) {
    const CTransaction* transaction = target.GetTransaction(0, i);
    EXPECT_EQ(CTransaction::kWaiting, transaction->GetOrigin());
    amounts.push_back(transaction->GetAmount());
  }
  std::sort(amounts.begin(), amounts.end());
  EXPECT_EQ((std::vector<std::int64_t>{-1250, -399}), amounts);
  EXPECT_EQ(0, program.Stop());
}

}  // namespace
