/*
 * Exercises the host against a small echo library at two levels: directly through Invoke, and
 * through the command line program, whose printed bytes and exit codes are compared. Between them
 * the tests cover a successful call, an export that fails, a missing export and a missing library.
 */
#include "RapiHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"
#include "platform/testing_rapihost.h"

namespace {

constexpr const char16_t* kEcho = u"\\Windows\\RapiHostEcho.dll";

class RapiHostTest : public ::testing::Test {
 protected:
  // LoadLibraryW finds the built libraries through $KORAVEL_BIN_DIR.
  static void SetUpTestSuite() {
    // The final 0 keeps a folder already set in the environment.
    setenv("KORAVEL_BIN_DIR", platform::test::BuiltProgramFolder().c_str(), 0);
  }
  platform::test::ScopedDeviceRoot root_;
};

TEST_F(RapiHostTest, HandsTheInputOverAndReturnsTheOutputBlock) {
  const RapiInvokeResult result = RapiHost::Invoke(kEcho, "Echo", {7, 8, 9});
  ASSERT_EQ(result.status, RapiInvokeResult::Status::Called)
      << "error " << result.error;
  EXPECT_EQ(result.result, S_OK);
  // The closing 3 is the input's length, which Echo appends.
  EXPECT_EQ(result.output, (std::vector<BYTE>{7, 8, 9, 3}));
  // Without input the export gets a null block of size 0.
  EXPECT_EQ(RapiHost::Invoke(kEcho, "Echo", {}).output, std::vector<BYTE>{0});
}

TEST_F(RapiHostTest, ReportsWhatWentWrong) {
  const RapiInvokeResult refused = RapiHost::Invoke(kEcho, "Refuse", {1});
  // The status only says that the export was reached; its refusal shows in the result.
  EXPECT_EQ(refused.status, RapiInvokeResult::Status::Called);
  EXPECT_EQ(refused.result, E_FAIL);
  EXPECT_TRUE(refused.output.empty());
  EXPECT_EQ(RapiHost::Invoke(kEcho, "Missing", {}).status,
            RapiInvokeResult::Status::ExportNotFound);
  EXPECT_EQ(RapiHost::Invoke(u"\\Windows\\NoSuchLibrary.dll", "Echo", {}).status,
            RapiInvokeResult::Status::LibraryNotLoaded);
}

TEST_F(RapiHostTest, TheCommandPrintsTheOutputBytes) {
  // The letters h and i are bytes 104 and 105, and 2 is the length added by Echo.
  EXPECT_EQ(platform::test::RunRapiHost("'\\Windows\\RapiHostEcho.dll' Echo hi"),
            (std::pair<std::string, int>{"104 105 2\n", 0}));
  EXPECT_EQ(platform::test::RunRapiHost("'\\Windows\\RapiHostEcho.dll' Refuse").second, 3);
  EXPECT_EQ(platform::test::RunRapiHost("'\\Windows\\RapiHostEcho.dll' Missing").second, 2);
  // No arguments at all is a usage error, told apart from the 2 of a missing export.
  EXPECT_EQ(platform::test::RunRapiHost("").second, 1);
}

}  // namespace
