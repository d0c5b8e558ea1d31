// The application password on the built program: set from the home menu,
// asked for by the unlock screen at the next start before any data is
// read, and removed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "model/CKVPreferences.h"
#include "platform/test_hooks.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// Seven characters, so the twelve backspaces of TypeInto clear it whole. The wrong entries of the
// test differ from it only in the last character.
constexpr const char* kPassword = "tiger42";

class SecurityEndToEndTest : public ::testing::TestWithParam<TestScreen> {
 protected:
  // The password edits of the current view, top to bottom.
  static std::vector<Box> PasswordEdits(const Koravel& program) {
    std::vector<Box> boxes;
    for (const std::string& raw : Lines(program.Tree())) {
      // Trimmed first, because the prefix test looks at position 0 and would miss an indented
      // line.
      const std::string line = Trimmed(raw);
      if (line.rfind("EDIT \"", 0) == 0)
        if (std::optional<Box> box = BoxOf(line)) boxes.push_back(*box);
    }
    // TypeInto's index counts from the top of the screen, so the boxes are put in that order
    // whatever order the tree lists them in.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
    return boxes;
  }
  // Replaces the text of the password edit `index` of the view.
  static void TypeInto(const Koravel& program, std::size_t index, const std::string& text) {
    const std::vector<Box> edits = PasswordEdits(program);
    ASSERT_LT(index, edits.size());
    ASSERT_TRUE(program.Tap(edits[index].x(), edits[index].y()));
    // The caret goes to the end first, since backspace removes only what stands before it. Twelve
    // presses cover the longest text typed here, seven characters; on an empty edit they have
    // nothing to remove.
    ASSERT_TRUE(program.Do("key end"));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(program.Do("key backspace"));
    if (!text.empty()) {
      ASSERT_TRUE(program.Do("text " + text));
    }
  }
  // Done refused: a message box over the view, closed with OK; the view stays.
  static bool DoneRefused(const Koravel& program) {
    if (!program.Do("softkey left") || !program.WaitForWindow("BUTTON \"OK\"")) return false;
    // Looked up while the box is still open: this is what shows that the refusal did not close the
    // view beneath it.
    const bool over = FindWindow(program.Tree(), "SetPassword \"").has_value();
    // The tap comes before `over` in the condition, so the box is closed even when the view was
    // gone. Waiting until the button has left the tree keeps the next input from meeting the old
    // box.
    return program.TapWindow("BUTTON \"OK\"") && over &&
           WaitUntil([&] { return !FindWindow(program.Tree(), "BUTTON \"OK\"").has_value(); });
  }
  static void OpenSetPassword(const Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(2, 5));  // Settings
    ASSERT_TRUE(program.ChooseMenuItem(1, 3));  // Set Password
    ASSERT_TRUE(program.WaitForWindow("SetPassword \""));
  }
  static void Exit(Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    // The result of the choice is not looked at; the exit code 0 decides.
    program.ChooseMenuItem(4, 5);
    ASSERT_EQ(0, program.WaitForExit());
  }
  void SaveScreen(const Koravel& program, const std::string& name) {
    const std::optional<std::pair<int, int>> size = program.Screenshot(name);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(GetParam().width, size->first);
    EXPECT_EQ(GetParam().height, size->second);
  }
  static int ListRows(const Koravel& program) {
    int rows = 0;
    // Each comparison counts as 0 or 1, so the sum is the number of lines that start with "row ".
    for (const std::string& line : Lines(program.Tree())) rows += Trimmed(line).rfind("row ", 0) == 0;
    return rows;
  }
  static bool NoChangeLeftOver() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(HostPath(kDataFolder), error)) {
      const std::string name = entry.path().filename().string();
      // Either name means that a password change was begun and not tidied up: a file with ".new"
      // anywhere in its name, or the pending marker itself.
      if (name.find(".new") != std::string::npos || name == "PasswordChange.pending") return false;
    }
    return true;
  }
  static CKVPreferences::PasswordCribState StoredPassword() {
    // Read through a settings object of the test's own, not from the program's screen. A profile
    // that cannot be set up counts as damaged, so it meets neither the kSet nor the kNone
    // expectation.
    CKVPreferences settings;
    if (settings.SetupProfile(nullptr, 0) != 0) return CKVPreferences::PasswordCribState::kDamaged;
    return settings.GetPasswordCribState();
  }

  // A member of the fixture, so it exists before the test body starts and outlives each Koravel
  // object made there.
  platform::test::ScopedDeviceRoot root_;
};

TEST_P(SecurityEndToEndTest, APasswordSetIsAskedForAtTheNextStartBeforeTheDataIsRead) {
  const std::string checking = HostPath(kDataFolder + "Checking.kvd");
  {
    // The block limits this first program's life: it has exited before the account file is moved
    // away below.
    Koravel program(GetParam().screen);
    ASSERT_TRUE(program.WaitUntilUp());
    OpenSetPassword(program);
    EXPECT_EQ(2u, PasswordEdits(program).size()) << "no old password without one set";
    // With two edits, index 0 is the new password and 1 its confirmation. Once a password is set a
    // third edit comes on top, and index 0 is then the old password.
    ASSERT_NO_FATAL_FAILURE(TypeInto(program, 0, kPassword));
    ASSERT_NO_FATAL_FAILURE(TypeInto(program, 1, "tiger43"));
    EXPECT_TRUE(DoneRefused(program)) << "a mismatch";
    ASSERT_NO_FATAL_FAILURE(TypeInto(program, 0, "aa"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(program, 1, "aa"));
    EXPECT_TRUE(DoneRefused(program)) << "one character repeated";
    ASSERT_NO_FATAL_FAILURE(TypeInto(program, 0, kPassword));
    ASSERT_NO_FATAL_FAILURE(TypeInto(program, 1, kPassword));
    EXPECT_EQ(std::string::npos, program.Tree().find(kPassword));
    // Taken after the refused attempts and right before the accepted Done, so a changed time can
    // only come from that Done or what follows it.
    const fs::file_time_type before = fs::last_write_time(checking);
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitUntilUp());
    EXPECT_EQ(CKVPreferences::PasswordCribState::kSet, StoredPassword());
    EXPECT_NE(before, fs::last_write_time(checking)) << "the account files are written at once";
    EXPECT_TRUE(NoChangeLeftOver());
    ASSERT_NO_FATAL_FAILURE(Exit(program));
  }

  // The next start: the unlock screen, no data read until the password.
  const fs::file_time_type saved = fs::last_write_time(checking);
  // With the file away, a program that read its data at the start would miss this account. It is
  // put back before the password is typed, so the full list of five rows further down shows that
  // reading came after the unlocking.
  fs::rename(checking, checking + ".away");
  Koravel program(GetParam().screen);
  ASSERT_TRUE(program.WaitForWindow("SetPassword \""));
  ASSERT_NO_FATAL_FAILURE(SaveScreen(program, std::string("unlock-") + GetParam().screen));
  // The window name is the same for setting a password and for unlocking; this label tells the two
  // apart.
  EXPECT_TRUE(FindWindow(program.Tree(), "STATIC \"Please enter the password:\"").has_value());
  EXPECT_FALSE(FindWindow(program.Tree(), "AccountsSummary \"").has_value());
  fs::rename(checking + ".away", checking);

  EXPECT_TRUE(DoneRefused(program)) << "empty";
  ASSERT_NO_FATAL_FAILURE(TypeInto(program, 0, "tiger43"));
  EXPECT_TRUE(DoneRefused(program)) << "wrong";
  // The right one typed straight away takes the refused one's place.
  ASSERT_TRUE(program.Do(std::string("text ") + kPassword));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitUntilUp());
  EXPECT_EQ(5, ListRows(program)) << "Checking was back before the data were read";
  // Unlocking reads the account file but does not write it: its time is still the one from the end
  // of the first run.
  EXPECT_EQ(saved, fs::last_write_time(checking));

  // Removed with the old password first: the next start goes home.
  OpenSetPassword(program);
  ASSERT_EQ(3u, PasswordEdits(program).size());
  ASSERT_NO_FATAL_FAILURE(TypeInto(program, 0, "lion77"));
  EXPECT_TRUE(DoneRefused(program)) << "a wrong old password";
  // Only the old password is filled in. The two new ones stay empty, and Done then removes the
  // password instead of changing it.
  ASSERT_NO_FATAL_FAILURE(TypeInto(program, 0, kPassword));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitUntilUp());
  EXPECT_EQ(CKVPreferences::PasswordCribState::kNone, StoredPassword());
  ASSERT_NO_FATAL_FAILURE(Exit(program));
  // The earlier program has already exited, though its object is still in scope. WaitUntilUp
  // succeeds here without a password being typed.
  Koravel again(GetParam().screen);
  EXPECT_TRUE(again.WaitUntilUp());
}

INSTANTIATE_TEST_SUITE_P(Screens, SecurityEndToEndTest, ::testing::ValuesIn(kTestScreens), TestScreenName());

}  // namespace
