// The start's settings and other programs that share them, with the built
// KoravelPPC in its own process: while the program waits for the user, the
// registry is free for the reminder program's writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CTransaction.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

constexpr char16_t kReminderKey[] = u"Software\\Quillon\\Koravel HandHeld\\Today_PlugIn";

// An account file in the import folder: the home view asks about it.
void LeavePendingImport() {
  fs::create_directories(HostPath(kImportFolder));
  CKVAccountList other;
  CKVAccount pending(&other);
  pending.SetName("Desk");
  auto* transaction = new CTransaction();
  transaction->SetDate(3'900'086'400u);
  transaction->SetAmount(-1250);
  transaction->SetPayee("Shop");
  pending.InsertTransaction(transaction);
  ASSERT_EQ(0, pending.Save((kImportFolder + "Desk.kvd").c_str()));
}

// What the reminder program's Done writes, from this process. The key is
// opened by a write, which waits for a commit under way.
LONG WriteReminderStatus(DWORD status) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kReminderKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueExW(key, u"Reminder Status", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&status),
                          sizeof status);
  RegCloseKey(key);
  return result;
}

// Done in the reminder program while the home view's question is up, on a
// first start and on a later one.
TEST(StartSettingsEndToEnd, AnotherProgramWritesTheSettingsWhileTheStartAsks) {
  for (const bool firstStart : {true, false}) {
    SCOPED_TRACE(firstStart ? "first start" : "later start");
    platform::test::ScopedDeviceRoot root;
    if (!firstStart) {
      ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
    }
    ASSERT_NO_FATAL_FAILURE(LeavePendingImport());
    Koravel program;
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"No\"")) << program.Tree();
    EXPECT_EQ(ERROR_SUCCESS, WriteReminderStatus(0));
    ASSERT_TRUE(program.TapWindow("BUTTON \"No\""));
    ASSERT_TRUE(program.WaitUntilIdle());
    EXPECT_EQ(0, program.Stop());
  }
}

}  // namespace
