// The built library as the desktop host sees it: loaded by device path and
// called in block mode, in-process and through the host's stand-in command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/test_hooks.h"
#include "platform/testing_rapihost.h"
#include "platform/win32.h"
#include "RapiInvoke.h"
#include "StandInProgram.h"

namespace {

constexpr const char16_t* kLibrary = u"\\Windows\\KoravelSyncDV.dll";

class RapiExportsTest : public ::testing::Test {
 protected:
  // LoadLibraryW finds the built library through $KORAVEL_BIN_DIR.
  static void SetUpTestSuite() {
    // The final 0 keeps a folder that the environment already sets.
    setenv("KORAVEL_BIN_DIR", platform::test::BuiltProgramFolder().c_str(), 0);
  }
  void SetUp() override {
    module_ = LoadLibraryW(kLibrary);
    ASSERT_NE(module_, nullptr) << "build KoravelSyncDV";
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when there is no module to free.
    if (module_) FreeLibrary(module_);
  }

  // Calls the export; its answer byte, or -1 when it gave none.
  int Call(const char* name) {
    auto function = reinterpret_cast<RapiExtensionFunction>(GetProcAddressA(module_, name));
    if (function == nullptr) return -1;
    DWORD size = 0;
    BYTE* output = nullptr;
    // Not freed here: the export takes this block over and releases it with LocalFree before it
    // answers.
    BYTE* input = static_cast<BYTE*>(LocalAlloc(LPTR, 4));
    if (function(4, input, &size, &output, nullptr) != S_OK || size != 1 || output == nullptr)
      return -1;
    const int answer = *output;
    LocalFree(output);
    return answer;
  }

  platform::test::ScopedDeviceRoot root_;
  HMODULE module_ = nullptr;
};

TEST_F(RapiExportsTest, AnswersWithoutTheMainProgram) {
  EXPECT_EQ(Call("DevCeKoravelRunning"), 0);
  // With no program running there is nothing to save, so the start answers 1 at once, while the
  // end answers 0 because nobody was told.
  EXPECT_EQ(Call("RapiSyncStarted"), 1);
  EXPECT_EQ(Call("RapiSyncEnded"), 0);
}

TEST_F(RapiExportsTest, ASyncAgainstARunningMainProgram) {
  StandInProgram standIn(root_.path(), "answer");
  ASSERT_TRUE(standIn.started());
  EXPECT_EQ(Call("DevCeKoravelRunning"), 1);
  EXPECT_EQ(Call("RapiSyncStarted"), 1);
  EXPECT_TRUE(standIn.DataFileWritten());
  EXPECT_EQ(Call("RapiSyncEnded"), 1);
  // The end message is posted without waiting for its handling, so the log line may appear only
  // after the call has returned.
  EXPECT_TRUE(standIn.WaitForLog("reload"));
}

TEST_F(RapiExportsTest, RefusesToDeliverWithoutAPlaceForTheAnswer) {
  auto function =
      reinterpret_cast<RapiExtensionFunction>(GetProcAddressA(module_, "DevCeKoravelRunning"));
  ASSERT_NE(function, nullptr);
  BYTE* output = nullptr;
  EXPECT_EQ(function(0, nullptr, nullptr, &output, nullptr), E_INVALIDARG);
  DWORD size = 5;
  // A size pointer alone is not enough: the export checks both pointers before it writes to
  // either.
  EXPECT_EQ(function(0, nullptr, &size, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(RapiExportsTest, TheHostCommandRunsASync) {
  EXPECT_EQ(platform::test::RunSyncHookExport("DevCeKoravelRunning"), "0\n");
  StandInProgram standIn(root_.path(), "answer");
  ASSERT_TRUE(standIn.started());
  EXPECT_EQ(platform::test::RunSyncHookExport("DevCeKoravelRunning"), "1\n");
  EXPECT_EQ(platform::test::RunSyncHookExport("RapiSyncStarted"), "1\n");
  EXPECT_TRUE(standIn.DataFileWritten());
  EXPECT_EQ(platform::test::RunSyncHookExport("RapiSyncEnded"), "1\n");
  EXPECT_TRUE(standIn.WaitForLog("reload"));
}

}  // namespace
