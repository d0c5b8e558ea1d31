// The built program KoravelPPC in its own process on a fresh device root,
// driven from outside through the layer's remote control as a user would:
// taps, soft keys and typed text, with the window tree and the files of the
// data folder as what the user and the desktop side see.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVDataSetSave.h"
#include "model/CKVImportAccountList.h"
#include "model/CTransaction.h"
#include "model/DataFolderNames.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "shell/KVMessages.h"
#include "testing/KVTestFileAccess.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

constexpr int kAccountNameField = 1001;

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

class HomeEndToEndScreenTest : public HomeEndToEndTest, public ::testing::WithParamInterface<TestScreen> {};

TEST_P(HomeEndToEndScreenTest, FirstStartShowsTheFiveDefaultAccountsWithTheirZeroTotal) {
  const TestScreen& screen = GetParam();
  Koravel program(screen.screen);
  ASSERT_TRUE(program.WaitUntilUp());
  const std::string tree = program.Tree();
  EXPECT_TRUE(FindWindow(tree, "SysListView32 \"\"").has_value()) << tree;
  EXPECT_TRUE(FindWindow(tree, "STATIC \"$ 0 \"").has_value()) << "the total\n" << tree;
  EXPECT_EQ(FilesOf(kDefaultAccounts), AccountFiles());

  const std::optional<std::pair<int, int>> size = program.Screenshot(std::string("home-") + screen.screen);
  ASSERT_TRUE(size.has_value()) << "not a whole PNG";
  EXPECT_EQ(screen.width, size->first);
  EXPECT_EQ(screen.height, size->second);

  OpenEditAccounts(program);
  EXPECT_EQ(kDefaultAccounts, EditAccountNames(program, 5));
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeEndToEndScreenTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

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
    if (DataFolderNames::IsRetiredFileName(name.c_str())) retired.push_back(name);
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

// A data folder that cannot be written at Exit: the program says so and
// stays with its changes; Exit once the folder is back writes them.
TEST_F(HomeEndToEndTest, AnExitThatCannotSaveIsToldAndKeepsTheProgramWithItsChanges) {
  Koravel program;
  ASSERT_TRUE(program.WaitUntilUp());
  std::string folder = HostPath(kDataFolder);
  while (folder.back() == '/') folder.pop_back();
  const std::string checking = folder + "/Checking.kvd";
  const std::string loaded = ReadHostFile(checking);
  ASSERT_FALSE(loaded.empty());
  // A file where the data folder was: nothing can be written there.
  fs::rename(folder, folder + ".away");
  std::ofstream(folder) << "not a folder";

  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(4, 5));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
  program.Screenshot("exit-not-saved");
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
  EXPECT_TRUE(WaitUntil([&] {
    const std::string tree = program.Tree();
    return FindWindow(tree, "AccountsSummary ") && !FindWindow(tree, "Dialog ");
  })) << "the program stays: " << program.Tree();

  fs::remove(folder);
  fs::rename(folder + ".away", folder);
  std::ofstream(checking, std::ios::binary | std::ios::trunc) << ReadHostFile(folder + "/Savings.kvd");
  ASSERT_TRUE(program.Do("softkey right"));
  program.ChooseMenuItem(4, 5);
  EXPECT_EQ(0, program.WaitForExit());
  EXPECT_EQ(loaded, ReadHostFile(checking)) << "the data in memory were written";
}

// Settings that cannot be read may hide a password: the program says so
// and ends without opening the data, and nothing is written. A verifier of
// another size than 40 bytes, which no password can match, is such settings.
TEST_F(HomeEndToEndTest, UnreadableSettingsCloseTheProgramWithoutOpeningTheData) {
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld\\HandHeld - Generic",
                                           0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  const std::string verifier(40, 'V');
  const auto setVerifier = [&](DWORD size) {
    return RegSetValueExW(key, u"Password Crib", 0, REG_BINARY, reinterpret_cast<const BYTE*>(verifier.data()), size);
  };
  const std::string checking = HostPath(kDataFolder + "Checking.kvd");
  const std::string stored = ReadHostFile(checking);
  const auto closesWithoutTheData = [&](const char* shot) {
    Koravel program("480x640@192");
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\""));
    EXPECT_EQ(std::string::npos, program.Tree().find("AccountsSummary")) << program.Tree();
    program.Screenshot(shot);
    ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
    EXPECT_EQ(1, program.WaitForExit());
    EXPECT_EQ(stored, ReadHostFile(checking));
  };
  ASSERT_EQ(ERROR_SUCCESS, setVerifier(39));
  {
    SCOPED_TRACE("a verifier of 39 bytes");
    closesWithoutTheData("verifier-damaged");
  }

  ASSERT_EQ(ERROR_SUCCESS, setVerifier(40));
  RegCloseKey(key);
  {
    platform::test::ScopedDeviceRoot other;  // this process lets go of the database
    HKEY none = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &none);
  }
  const std::string registry = root_.path() + "/registry.db";
  std::string damaged = ReadHostFile(registry);
  ASSERT_GT(damaged.size(), 100u);
  damaged.replace(0, 100, std::string(100, 'Z'));
  std::ofstream(registry, std::ios::binary | std::ios::trunc) << damaged;
  {
    SCOPED_TRACE("a damaged database");
    closesWithoutTheData("settings-unreadable");
  }
  EXPECT_EQ(damaged, ReadHostFile(registry));
}

// A file of random bytes among the account files: the start names it, and
// the saving exit writes the other accounts and leaves it as it was.
TEST_F(HomeEndToEndTest, AnUnreadableAccountFileIsNamedAtStartAndTheRestIsSaved) {
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
  std::string noise(300, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
  const std::string broken = HostPath(kDataFolder + "Broken.kvd");
  std::ofstream(broken, std::ios::binary | std::ios::trunc) << noise;

  Koravel program;
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\""));
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
  EXPECT_TRUE(WaitUntil([&] { return !FindWindow(program.Tree(), "Dialog "); })) << program.Tree();

  const std::string checking = HostPath(kDataFolder + "Checking.kvd");
  const std::string loaded = ReadHostFile(checking);
  std::ofstream(checking, std::ios::binary | std::ios::trunc) << ReadHostFile(HostPath(kDataFolder + "Savings.kvd"));
  EXPECT_EQ(0, program.Stop());
  EXPECT_EQ(loaded, ReadHostFile(checking)) << "the readable accounts were written";
  EXPECT_EQ(noise, ReadHostFile(broken));
}

TEST_F(HomeEndToEndTest, AnAccountFileInTheImportFolderIsOfferedAtStartAndImported) {
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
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

// A save marker that cannot be read names no save to complete: the start
// keeps it aside and says so, every account is shown, and Exit saves.
TEST_F(HomeEndToEndTest, ASaveMarkerThatCannotBeReadIsKeptAsideAndTheAccountsShown) {
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
  const std::string marker = HostPath(kDataFolder + DataFolderNames::kSaveMarkerFile);
  const std::string aside = HostPath(kDataFolder + DataFolderNames::kSaveMarkerSetAsideFile);
  const std::function<void()> damages[] = {
      [&] { std::ofstream(marker, std::ios::binary) << "KVS1\x01\x00\x30\x00Checking"; },
      [&] { fs::create_symlink("../../../../elsewhere/DataSave.pending", marker); },
  };
  for (const auto& damage : damages) {
    damage();
    Koravel program;
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\""));  // the notice
    ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
    EXPECT_TRUE(WaitUntil([&] { return !FindWindow(program.Tree(), "Dialog "); })) << program.Tree();
    EXPECT_EQ(5u, ListRows(program.Tree()).size()) << program.Tree();
    ASSERT_TRUE(program.Do("softkey right"));
    program.ChooseMenuItem(4, 5);  // Exit
    EXPECT_EQ(0, program.WaitForExit()) << "the data were saved";
    EXPECT_FALSE(fs::exists(fs::symlink_status(marker)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
    fs::remove(aside);
  }
}

// A pending account's import killed just before or just after its save's
// commit: the next start imports it once, either offered again with the
// target as before, or in the target with the pending file gone.
TEST_F(HomeEndToEndTest, AnImportKilledAroundItsCommitIsImportedOnce) {
  const std::string pending = kImportFolder + "Desk.kvd";
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "committed" : "staged");
    {
      fs::create_directories(HostPath(kImportFolder));
      CKVAccountList other;
      CKVAccount desk(&other);
      desk.SetName("Desk");
      for (std::int64_t amount : {-1250, -399}) {
        auto* transaction = new CTransaction();
        transaction->SetAmount(amount);
        desk.InsertTransaction(transaction);
      }
      ASSERT_EQ(0, desk.Save(pending.c_str()));
    }
    {
      CKVModel model;
      ASSERT_NO_FATAL_FAILURE(OpenDefaultData(model));
      CKVAccountList& data = *model.GetAccountList();
      CKVImportAccountList& imports = *model.GetImportAccountList();
      ASSERT_EQ(0, data.GetAccount(1)->ImportTransactionsFrom(imports.GetAccount(0)));
      ASSERT_EQ(0, imports.MarkImported(0, data.GetSaveRemovals()));
      KVTestFileAccess access;
      CKVDataSetSave save(data.GetDataFolder());
      ASSERT_EQ(0, data.StageAll(save));
      if (committed) {
        ASSERT_TRUE(save.Mark());
      }
      access.CrashAfterSteps(access.StepsTaken());  // killed here
      model.SetReloadPending(1);
      model.CloseData();
    }
    Koravel program;
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_TRUE(program.WaitUntilIdle());
    EXPECT_EQ(!committed, FindWindow(program.Tree(), "BUTTON \"Yes\"").has_value()) << program.Tree();
    EXPECT_EQ(!committed, fs::exists(HostPath(pending)));
    EXPECT_EQ(0, program.Stop());
    CKVAccountList data;
    CKVAccount checking(&data);
    ASSERT_EQ(0, checking.Load((kDataFolder + "Checking.kvd").c_str()));
    EXPECT_EQ(committed ? 2 : 0, checking.GetTransactionCount(0));
    fs::remove_all(HostPath(kDataFolder));
  }
}

// Under AddressSanitizer: whether [from, to) lies in its shadow of the
// address space, terabytes mapped writable that never hold the program's data.
bool InSanitizerShadow(unsigned long long from, unsigned long long to) {
#if defined(__SANITIZE_ADDRESS__)
  std::size_t scale = 0, offset = 0;
  __asan_get_shadow_mapping(&scale, &offset);
  constexpr unsigned long long kAddressSpace = 1ULL << 47;
  return from >= offset && to <= offset + (kAddressSpace >> scale);
#else
  (void)from;
  (void)to;
  return false;
#endif
}

// The occurrences of `text` in the process's writable memory, read a piece
// at a time, each piece overlapping the last by the text's length less one.
int CountInMemory(pid_t pid, const std::string& text) {
  constexpr unsigned long long kPiece = 1 << 20;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::ifstream memory("/proc/" + std::to_string(pid) + "/mem", std::ios::binary);
  int count = 0;
  std::string bytes;
  for (std::string line; std::getline(maps, line);) {
    unsigned long long from = 0, to = 0;
    char permissions[5] = {};
    if (std::sscanf(line.c_str(), "%llx-%llx %4s", &from, &to, permissions) != 3 || permissions[1] != 'w' ||
        InSanitizerShadow(from, to))
      continue;
    for (unsigned long long at = from; at < to;) {
      const unsigned long long end = std::min(to, at + kPiece);
      bytes.assign(end - at, '\0');
      memory.clear();
      memory.seekg(static_cast<std::streamoff>(at));
      if (!memory.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) break;
      for (std::size_t found = bytes.find(text); found != std::string::npos; found = bytes.find(text, found + 1))
        ++count;
      if (end == to) break;
      at = end - (text.size() - 1);
    }
  }
  return count;
}

// After an unlock the saved online password, deciphered, is held once: in
// its account, no copy left beside it.
TEST_F(HomeEndToEndTest, AnUnlockLeavesOneCopyOfTheSavedOnlinePassword) {
  const std::string saved = "Zq7" + std::string("online") + "Pw";  // not whole in this program's text
  {
    CKVModel model;
    ASSERT_NO_FATAL_FAILURE(OpenDefaultData(model));
    model.GetAccountList()->GetAccount(1)->SetCustomerId("user42");
    model.GetAccountList()->GetAccount(1)->SetSavedPassword(saved.c_str());
    ASSERT_EQ(CKVModel::kPasswordChanged, model.ChangePassword("tiger42", nullptr));
    model.CloseData();
  }
  Koravel program;
  ASSERT_TRUE(program.WaitForWindow("SetPassword \""));
  ASSERT_TRUE(program.Do("text tiger42"));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_TRUE(program.WaitUntilIdle());
  program.Pause();
  const int copies = CountInMemory(program.Pid(), saved);
  program.Resume();
  EXPECT_EQ(1, copies);
  EXPECT_EQ(0, program.Stop());
}

}  // namespace
