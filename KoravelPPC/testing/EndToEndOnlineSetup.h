// Steps of the end-to-end tests that set an account up online in the built
// program against the local FI-directory and OFX servers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/testing_programs.h"
#include "testing/EndToEndProgram.h"

namespace e2e {

// The program's library path: the client library built to trust the test
// servers' directory key first.
inline void UseTestKeyLibrary() {
  setenv("LD_LIBRARY_PATH", (platform::test::BuiltProgramFolder() + "/../lib/fidb-test-key").c_str(), 1);
}

inline std::optional<Box> ControlBox(const Koravel& program, const std::string& className, int id) {
  std::optional<std::string> line = ControlLine(program.Tree(), className, id);
  return line ? BoxOf(*line) : std::nullopt;
}

inline void TapControl(const Koravel& program, const std::string& className, int id) {
  std::optional<Box> box = ControlBox(program, className, id);
  ASSERT_TRUE(box.has_value()) << className << " " << id << "\n" << program.Tree();
  ASSERT_TRUE(program.Tap(box->x(), box->y()));
}

// A tap on row `row` of the list with a header.
inline void TapListRow(const Koravel& program, int row) {
  std::optional<Box> point = RowPoint(program.Tree(), row);
  ASSERT_TRUE(point.has_value()) << program.Tree();
  ASSERT_TRUE(program.Tap(point->x(), point->y()));
}

// The online setup's controls.
inline constexpr int kOnlineAccessCheck = 101;
inline constexpr int kOnlineBankField = 102;
inline constexpr int kOnlineCustomerIdField = 103;
inline constexpr int kOnlinePasswordField = 104;
inline constexpr int kOnlineAccountField = 105;

// From the home screen: Edit Accounts, the account's row (a tap on the
// first, Down keys to it), Edit, Options, Online.
inline void OpenOnlineSetup(const Koravel& program, int accountRow) {
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(1, 5));
  ASSERT_TRUE(program.ChooseMenuItem(0, 7));
  ASSERT_TRUE(program.WaitForWindow("EditAccounts \""));
  ASSERT_NO_FATAL_FAILURE(TapListRow(program, 0));
  for (int i = 0; i < accountRow; ++i) ASSERT_TRUE(program.Do("key down"));
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(1, 3));
  ASSERT_TRUE(program.WaitForWindow("AccountsInfo \""));
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(0, 3));
  ASSERT_TRUE(program.WaitForWindow("OnlineSetup \"")) << program.Tree();
}

}  // namespace e2e
