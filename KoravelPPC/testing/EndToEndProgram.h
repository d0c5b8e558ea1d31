// Drives the built program KoravelPPC in its own process on the test's
// device root through the layer's remote control, as a user would: taps,
// keys, soft keys and menus, with the window tree as what the user sees.
// For the end-to-end tests.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/CKVDataSetSave.h"
#include "model/CKVModel.h"
#include "model/DataFolderNames.h"
#include "platform/remote_control.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

inline const std::string kDataFolder = "\\My Documents\\Quillon\\Koravel\\";
inline const std::string kImportFolder = kDataFolder + "Import\\";
inline const std::vector<std::string> kDefaultAccounts = {"American Express", "Checking", "Master Card",
                                                   "Savings", "Visa"};

using platform::test::WaitUntil;

inline std::string HostPath(const std::string& devicePath) {
  std::string host;
  platform::DevicePathToHostPath(devicePath, host);
  return host;
}

inline std::string ReadHostFile(const std::string& path) {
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

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string Trimmed(const std::string& line) { return line.substr(std::min(line.find_first_not_of(' '), line.size())); }

// The rectangle at the end of a tree line.
inline std::optional<Box> BoxOf(const std::string& line) {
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
inline std::optional<Box> FindWindow(const std::string& tree, const std::string& prefix) {
  for (const std::string& raw : Lines(tree)) {
    const std::string line = Trimmed(raw);
    if (line.rfind(prefix, 0) == 0) return BoxOf(line);
  }
  return std::nullopt;
}

// The line of the child with the class and the control id.
inline std::optional<std::string> ControlLine(const std::string& tree, const std::string& className, int id) {
  const std::string idMark = "\" id=" + std::to_string(id) + " ";
  for (const std::string& raw : Lines(tree)) {
    const std::string line = Trimmed(raw);
    if (line.rfind(className + " \"", 0) == 0 && line.rfind(idMark) != std::string::npos) return line;
  }
  return std::nullopt;
}

inline std::optional<std::string> WindowText(const std::string& tree, const std::string& className, int id) {
  std::optional<std::string> line = ControlLine(tree, className, id);
  if (!line) return std::nullopt;
  const size_t start = className.size() + 2;
  return line->substr(start, line->rfind("\" id=" + std::to_string(id) + " ") - start);
}

// The tree lines of a list's rows, e.g. `row 1 "Grocer" "$ -12.50 " selected`.
inline std::vector<std::string> ListRows(const std::string& tree) {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(tree))
    if (Trimmed(line).rfind("row ", 0) == 0) rows.push_back(Trimmed(line));
  return rows;
}

// The middle of row `row` of the first list with a header, counted from the
// top of the list (rows as high as the header).
inline std::optional<Box> RowPoint(const std::string& tree, int row) {
  std::optional<Box> header = FindWindow(tree, "SysHeader32 ");
  if (!header) return std::nullopt;
  const int height = header->bottom - header->top;
  Box point;
  point.left = point.right = header->x();
  point.top = point.bottom = header->bottom + height * row + height / 2;
  return point;
}

// Width and height from the header of a whole PNG file (signature, IHDR
// first, IEND last); nullopt for anything else.
inline std::optional<std::pair<int, int>> PngSize(const std::string& png) {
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

// The two screens every view is tried on.
struct TestScreen {
  const char* screen;
  int width;
  int height;
};
inline constexpr TestScreen kTestScreens[] = {{"240x320@96", 240, 320}, {"480x640@192", 480, 640}};

// Names parameterised tests by their screen: "240x320", "480x640".
struct TestScreenName {
  template <typename ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
  }
};

// ------------------------------------------------------------ the program

// The data folder holds no save under way: no staged file and no marker
// (a save stages every file before its marker and removes the marker last).
inline bool NoSaveUnderWay() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(HostPath(kDataFolder), error)) {
    const std::string name = entry.path().filename().string();
    if (name == DataFolderNames::kSaveMarkerFile) return false;
    const std::string staged = DataFolderNames::kSaveStagedSuffix;
    if (name.size() > staged.size() && name.compare(name.size() - staged.size(), staged.size(), staged) == 0)
      return false;
  }
  return true;
}

// KoravelPPC (or another built program) of the build on the
// current device root, headless; ended and reaped with the object whatever
// the test did. `settings` are "NAME=value" environment entries for the
// program alone, e.g. a fixed "KORAVEL_NOW=2026-03-15 12:00:00".
class Koravel {
 public:
  explicit Koravel(const std::string& screen = "", std::vector<std::string> settings = {},
                   const std::string& name = "KoravelPPC") {
    const std::size_t at = screen.find('@');
    if (at != std::string::npos) scale_ = std::max(1, std::atoi(screen.c_str() + at + 1) / 96);
    std::string program = platform::test::BuiltProgram(name);
    if (!screen.empty()) settings.push_back("KORAVEL_SCREEN=" + screen);
    auto replaced = [&](const std::string& entry) {
      for (const std::string& setting : settings)
        if (entry.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0) return true;
      return false;
    };
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e)
      if (!replaced(*e)) variables.emplace_back(*e);
    variables.insert(variables.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    if (access(program.c_str(), X_OK) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Ended with the test program even when that one crashes or is killed,
      // so no program is left behind holding the test's output open.
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
      execve(program.c_str(), argv, envp.data());
      _exit(127);
    }
    if (pid_ < 0) pid_ = 0;
  }
  // A program another one started, found by its process id; ended like
  // one of ours, but reaped by its parent.
  struct Running {
    pid_t pid;
    int scale;
  };
  explicit Koravel(Running running) : pid_(running.pid), scale_(running.scale), child_(false) {}
  ~Koravel() { Stop(); }
  Koravel(const Koravel&) = delete;
  Koravel& operator=(const Koravel&) = delete;

  // The program answers and shows the accounts summary (perhaps below a
  // question), and has gone idle: what its start set going is done. The
  // first start's default accounts are committed on a thread of their own,
  // so their save is waited for in the data folder.
  bool WaitUntilUp() const {
    return pid_ != 0 && WaitUntil([this] { return Tree().find("AccountsSummary \"") != std::string::npos; }) &&
           WaitUntilIdle() && WaitUntil(NoSaveUnderWay);
  }
  // Its message queues stay empty a moment: what its start set going is done.
  bool WaitUntilIdle() const {
    return WaitUntil([this] { return Do("idle"); });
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
  pid_t Pid() const { return pid_; }
  // Saves the screen as <name>.png into $KORAVEL_TEST_SHOTS when set (to be
  // looked at), else into the device root; its width and height, nullopt
  // when the program sent no whole PNG.
  std::optional<std::pair<int, int>> Screenshot(const std::string& name) const {
    const char* shots = std::getenv("KORAVEL_TEST_SHOTS");
    const char* root = std::getenv("KORAVEL_DEVICE_ROOT");
    const std::string folder = shots != nullptr ? shots : root != nullptr ? root : ".";
    const std::string png = Command("screen");
    std::ofstream(folder + "/" + name + ".png", std::ios::binary) << png;
    return PngSize(png);
  }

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

  // Taps entry `entry` of the `entries` of the pop-up menu opened last,
  // with separators at the entries `separators` (items 20 and separators
  // 7 pixels high at 96 DPI).
  bool ChooseMenuEntry(int entry, int entries, const std::vector<int>& separators) const {
    const std::vector<std::string> lines = Lines(Tree());
    std::optional<Box> menu = lines.empty() ? std::nullopt : FindWindow(lines.front(), "PopupMenu ");
    if (!menu) return false;
    const int item = 20 * scale_, separator = 7 * scale_;
    const int seps = static_cast<int>(separators.size());
    const int border = (menu->bottom - menu->top - (entries - seps) * item - seps * separator) / 2;
    int y = menu->top + border;
    for (int i = 0; i < entry; ++i)
      y += std::find(separators.begin(), separators.end(), i) != separators.end() ? separator : item;
    return Tap(menu->left + 24, y + item / 2);
  }

  // Waits for the program to end by itself; its exit code, or -1 (killed
  // after the time-out).
  int WaitForExit() {
    if (pid_ == 0) return -1;
    if (!child_) {
      const bool ended = WaitUntil([&] { return kill(pid_, 0) != 0; });
      if (!ended) kill(pid_, SIGKILL);
      pid_ = 0;
      return ended ? 0 : -1;
    }
    const int code = platform::test::WaitForExit(pid_);
    pid_ = 0;
    return code;
  }
  // Ends the program through its saving exit (SIGTERM), paused or not.
  int Stop() {
    if (pid_ == 0) return -1;
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    return WaitForExit();
  }
  // Ends the program at once, for states its exit does not handle.
  void Kill() {
    if (pid_ == 0) return;
    kill(pid_, SIGKILL);
    if (child_) waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  // Stops and continues the process, as a program that does not answer.
  void Pause() const {
    if (pid_ != 0) kill(pid_, SIGSTOP);
  }
  void Resume() const {
    if (pid_ != 0) kill(pid_, SIGCONT);
  }

 private:
  pid_t pid_ = 0;
  int scale_ = 1;  // pixels per pixel at 96 DPI
  bool child_ = true;
};

// ------------------------------------------------------------ common steps

// A first start and a saving end: the default data in the data folder,
// with the settings a first start on `screen` (the default when empty) keeps.
inline void WriteDefaultData(const std::string& screen = "") {
  Koravel first(screen);
  ASSERT_TRUE(first.WaitUntilUp());
  ASSERT_EQ(0, first.Stop());
}

// Opens the settings and the data written on the current root, as a start does.
inline void OpenWrittenData(CKVModel& model) {
  ASSERT_EQ(0, model.OpenSettings());
  model.SetStarted();
  ASSERT_EQ(0, model.Init());
}

// The default data written, then opened in `model` as the program opens it,
// for a test to add to and save.
inline void OpenDefaultData(CKVModel& model, const std::string& screen = "") {
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData(screen));
  ASSERT_NO_FATAL_FAILURE(OpenWrittenData(model));
}

// Close from the register's menu, then the saving exit, the last of the
// home menu's five items; the program ends.
inline void CloseRegisterAndExit(Koravel& program) {
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(4, 5));
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(4, 5));
  ASSERT_EQ(0, program.WaitForExit());
}

// Done in the transaction editor: back in the register, whose one row
// holds `shown`; then the saving exit.
inline void DoneToOneRowAndExit(Koravel& program, const std::string& shown) {
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
  ASSERT_TRUE(WaitUntil([&] { return ListRows(program.Tree()).size() == 1; })) << program.Tree();
  EXPECT_NE(std::string::npos, ListRows(program.Tree()).at(0).find(shown)) << program.Tree();
  ASSERT_NO_FATAL_FAILURE(CloseRegisterAndExit(program));
}

// The account's row of the accounts summary: a tap on the first row's name
// (stored widths may leave the list's right part without columns), the
// down key to it, and Enter; the register is shown.
inline void OpenAccount(const Koravel& program, int row) {
  std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
  ASSERT_TRUE(header.has_value());
  ASSERT_TRUE(program.Tap(header->left + (header->right - header->left) / 4, header->bottom + 6));
  for (int i = 0; i < row; ++i) ASSERT_TRUE(program.Do("key down"));
  ASSERT_TRUE(program.Do("key enter"));
  ASSERT_TRUE(program.WaitForWindow("StatementsReport \"")) << program.Tree();
}

// The plus sign of the register's button bar of eight, below the footer:
// the transaction editor for a new transaction.
// Taps button `button` of the register's bar (0 the house ... 7 the globe)
// and waits for the window it opens.
inline void TapRegisterButton(const Koravel& program, int button, const std::string& opens) {
  constexpr int kRegisterButtons = 8;
  const std::string tree = program.Tree();
  std::optional<Box> view = FindWindow(tree, "StatementsReport ");
  std::optional<Box> footer = FindWindow(tree, "STATIC \"$");
  ASSERT_TRUE(view && footer) << tree;
  const int width = view->right - view->left;
  ASSERT_TRUE(program.Tap(view->left + width * (2 * button + 1) / (2 * kRegisterButtons),
                          (footer->bottom + view->bottom) / 2));
  ASSERT_TRUE(program.WaitForWindow(opens)) << program.Tree();
}

inline void TapPlus(const Koravel& program) { TapRegisterButton(program, 1, "EditTransactionsView \""); }

// Opens a drop-down by a tap and takes the entry `downs` below the chosen
// one (the first Down reaches the first entry when none is chosen yet).
inline void ChooseInCombo(const Koravel& program, int id, int downs) {
  std::optional<std::string> line = ControlLine(program.Tree(), "COMBOBOX", id);
  ASSERT_TRUE(line.has_value()) << program.Tree();
  std::optional<Box> box = BoxOf(*line);
  ASSERT_TRUE(box && program.Tap(box->x(), box->y()));
  ASSERT_TRUE(program.WaitForWindow("ComboLBox "));
  for (int i = 0; i < downs; ++i) ASSERT_TRUE(program.Do("key down"));
  ASSERT_TRUE(program.Do("key enter"));
}

// The split view's focused line in the line editor: the category entry
// reached with `downs` Down keys, the amount typed over the "0" shown, a
// picture named `shot` (none when empty), Done back to the split view.
inline void EditSplitLine(const Koravel& program, int downs, const std::string& amount,
                          const std::string& shot = "") {
  constexpr int kLineCategoryField = 1001;
  ASSERT_TRUE(program.Do("key enter"));
  ASSERT_TRUE(program.WaitForWindow("SplitTransactionEdit \"")) << program.Tree();
  ASSERT_NO_FATAL_FAILURE(ChooseInCombo(program, kLineCategoryField, downs));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(program.Do("key down"));  // class, memo, amount
  ASSERT_TRUE(program.Do("key backspace"));                         // the "0" shown
  ASSERT_TRUE(program.Do("text " + amount));
  if (!shot.empty()) {
    EXPECT_TRUE(program.Screenshot(shot).has_value());
  }
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("SplitTransaction \"")) << program.Tree();
}

// The tree lines of a list's rows, e.g. `row 1 "Uncleared" "" "Grocer" "$ -12.50 "`.
inline std::vector<std::string> ListRows(const Koravel& program) {
  return ListRows(program.Tree());
}

}  // namespace e2e
