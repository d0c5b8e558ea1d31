/*
 * Checks that registry writes cross process boundaries: they are seen by other processes, survive
 * writers running at once and vanish when their process dies inside a batch. The tests start a
 * child program with a command word, the key path and its arguments, and judge it by its exit
 * code. Where the child wrote, the values are then read back here through the registry API. Parent
 * and children meet only in the device root, which the child learns from the environment.
 */
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"

extern char** environ;

namespace {

constexpr const char* kKey = "Software\\Vendor\\Sample HandHeld\\Today_PlugIn";

std::string ChildProgram() { return platform::test::BuiltProgram("kernel_Registry_child"); }

// Starts the child program with `arguments`; the child inherits the device
// root through the environment.
pid_t Start(const std::vector<std::string>& arguments) {
  std::string program = ChildProgram();
  // argv holds bare pointers into `program` and `copies`, so both must stay alive and unchanged
  // until posix_spawn returns. The copies are there because argv needs writable strings and
  // `arguments` is const.
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copies(arguments);
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns its error number directly, so any nonzero result means that no child was
  // started.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int RunChild(const std::vector<std::string>& arguments) { return platform::test::WaitForExit(Start(arguments)); }

// Gives 0 when the value can't be read, which a stored 0 gives too; only `result` tells the two
// apart.
DWORD ReadDword(HKEY key, const std::u16string& name, LONG& result) {
  DWORD value = 0, bytes = sizeof value;
  result = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes);
  return value;
}

class RegistryCrossProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(ChildProgram())) << ChildProgram();
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, platform::Utf8ToUtf16(kKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override { RegCloseKey(key_); }

  // As a member it is built before SetUp runs and destroyed after TearDown, so the key is created
  // and closed while this root is in force.
  platform::test::ScopedDeviceRoot root_;
  HKEY key_ = nullptr;
};

TEST_F(RegistryCrossProcessTest, AValueWrittenByAnotherProcessIsReadHere) {
  // 3600000000 is above 2147483647, the largest signed 32-bit number, so a signed conversion on
  // the way would show. The lookup below differs in case from the name written.
  ASSERT_EQ(RunChild({"set", kKey, "Nearest Date Time", "3600000000"}), 0);
  LONG result = 0;
  EXPECT_EQ(ReadDword(key_, u"nearest date time", result), 3600000000u);
  EXPECT_EQ(result, ERROR_SUCCESS);

  // key_ stays open across both writes, so a reading kept from the first would give 3600000000
  // here instead of 42.
  ASSERT_EQ(RunChild({"set", kKey, "Nearest Date Time", "42"}), 0);
  EXPECT_EQ(ReadDword(key_, u"Nearest Date Time", result), 42u);
}

TEST_F(RegistryCrossProcessTest, AValueWrittenHereIsReadByAnotherProcess) {
  DWORD status = 1;
  ASSERT_EQ(RegSetValueExW(key_, u"Reminder Status", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&status), 4),
            ERROR_SUCCESS);
  // The child is given the path and the name in other cases than those used here, so it succeeds
  // only if both are matched without regard to case.
  EXPECT_EQ(RunChild({"expect", "software\\vendor\\sample handheld\\today_plugin", "REMINDER STATUS", "1"}), 0);
}

TEST_F(RegistryCrossProcessTest, WritersInSeveralProcessesAtOnceLoseNothing) {
  constexpr int kCount = 150;
  // Both children are started before the loop below and awaited only after it, so that three
  // writers can overlap. Their prefixes keep the names apart: 3 x 150 = 450 values must be there
  // at the end.
  pid_t first = Start({"burst", kKey, "a", std::to_string(kCount)});
  pid_t second = Start({"burst", kKey, "b", std::to_string(kCount)});
  for (DWORD i = 0; i < kCount; ++i) {
    std::u16string name = u"c" + platform::Utf8ToUtf16(std::to_string(i));
    ASSERT_EQ(RegSetValueExW(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4), ERROR_SUCCESS);
  }
  EXPECT_EQ(platform::test::WaitForExit(first), 0);
  EXPECT_EQ(platform::test::WaitForExit(second), 0);
  for (const char16_t* prefix : {u"a", u"b", u"c"}) {
    for (DWORD i = 0; i < kCount; ++i) {
      LONG result = 0;
      std::u16string name = prefix + platform::Utf8ToUtf16(std::to_string(i));
      EXPECT_EQ(ReadDword(key_, name, result), i);
      // For i = 0 a lost value would also read as 0 and pass the line above; the result catches
      // it.
      ASSERT_EQ(result, ERROR_SUCCESS) << platform::Utf16ToUtf8(name);
    }
  }
}

// Processes that start on a device root without a registry at once make
// one database between them, which holds what each wrote.
TEST(RegistryCreationCrossProcess, ProcessesThatCreateTheDatabaseAtOnceShareIt) {
  platform::test::ScopedDeviceRoot root;
  constexpr int kCount = 20;
  const std::vector<std::string> prefixes{"a", "b", "c", "d"};
  std::vector<pid_t> children;
  // No registry call is made here before the children have ended, so creating the database is left
  // to them. All four are started before the first wait, and 4 x 20 = 80 values are expected.
  for (const std::string& prefix : prefixes) children.push_back(Start({"burst", kKey, prefix, std::to_string(kCount)}));
  for (pid_t child : children) EXPECT_EQ(platform::test::WaitForExit(child), 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, platform::Utf8ToUtf16(kKey).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const std::string& prefix : prefixes) {
    for (DWORD i = 0; i < kCount; ++i) {
      LONG result = 0;
      const std::u16string name = platform::Utf8ToUtf16(prefix + std::to_string(i));
      EXPECT_EQ(ReadDword(key, name, result), i);
      ASSERT_EQ(result, ERROR_SUCCESS) << platform::Utf16ToUtf8(name);
    }
  }
  RegCloseKey(key);
}

// The process ends while the commit may still run: the end waits for it.
TEST_F(RegistryCrossProcessTest, ABatchEndedInTheBackgroundIsCommittedByTheTimeItsProcessHasEnded) {
  constexpr DWORD kCount = 30;
  ASSERT_EQ(RunChild({"background", kKey, "settle", std::to_string(kCount)}), 0);
  for (DWORD i = 0; i < kCount; ++i) {
    LONG result = 0;
    EXPECT_EQ(ReadDword(key_, u"settle" + platform::Utf8ToUtf16(std::to_string(i)), result), i);
    ASSERT_EQ(result, ERROR_SUCCESS) << i;
  }
}

TEST_F(RegistryCrossProcessTest, AProcessThatDiesInABatchLeavesNoneOfItsWrites) {
  ASSERT_EQ(RunChild({"cut", kKey, "default", "12"}), 0);
  for (DWORD i = 0; i < 12; ++i) {
    LONG result = 0;
    ReadDword(key_, u"default" + platform::Utf8ToUtf16(std::to_string(i)), result);
    // The fixture created the key before the child ran, so the key is still found and only the
    // values are missing.
    EXPECT_EQ(result, ERROR_FILE_NOT_FOUND) << i;
  }
  // Its lock went with it.
  ASSERT_EQ(RunChild({"set", kKey, "After", "7"}), 0);
  LONG result = 0;
  EXPECT_EQ(ReadDword(key_, u"After", result), 7u);
}

}  // namespace
