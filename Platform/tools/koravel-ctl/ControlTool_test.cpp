// The control tool against a small program running in its own process on
// the test's device root.
#include "ControlTool.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/remote_control.h"
#include "platform/test_hooks.h"
#include "platform/testing_programs.h"
#include "platform/win32.h"

// posix_spawn takes the environment as an argument; passing this one on gives the target the same
// settings as the test.
extern char** environ;

namespace {

struct ToolRun {
  // Stays -1 when the tool could not be started or did not exit normally, so it never equals one
  // of the tool's own exit codes.
  int exit = -1;
  std::string out;
  std::string err;
};

// Makes one shell word of any text. A quote inside closes the quoting, is escaped, and opens it
// again: it's becomes 'it'\''s'. An empty word stays an argument of its own.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a fresh target process and drives it through the built tool, so the command
// line, the transport and the window code are exercised together. root_ is a member, so it exists
// before SetUp spawns the target and outlives the wait in TearDown.
class ControlToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string program = platform::test::BuiltProgramFolder() + "/koravelctl_ControlTarget_child";
    // Fails with the name of the program to build, which a failed spawn would not tell.
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << "build " << program;
    char* args[] = {const_cast<char*>(program.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&child_, program.c_str(), nullptr, nullptr, args, environ), 0);
    ASSERT_TRUE(WaitForTarget()) << "the target program did not come up";
  }

  void TearDown() override {
    // TearDown also runs after a failed SetUp; child_ is still 0 when nothing was spawned.
    if (child_ <= 0) return;
    // Closing the window ends the target's message loop. WaitForExit then reaps it, or kills it if
    // it is still running after the time-out.
    if (HWND window = FindWindowW(u"ControlTarget", nullptr)) PostMessageW(window, WM_CLOSE, 0, 0);
    platform::test::WaitForExit(child_);
  }

  bool WaitForTarget() {
    // A window alone is not enough, since the target may still be adding controls; "idle" succeeds
    // once it answers. The window is looked for first, so no tool process is started before there
    // is one.
    return platform::test::WaitUntil([&] { return FindWindowW(u"ControlTarget", nullptr) && Tool({"idle"}).exit == 0; });
  }

  // Runs the built tool as its own process.
  ToolRun Tool(const std::vector<std::string>& arguments) {
    std::string command = Quoted(platform::test::BuiltProgramFolder() + "/koravel-ctl");
    for (const std::string& word : arguments) command += " " + Quoted(word);
    // popen captures standard output only, so the errors go through a file that is read after the
    // tool has ended.
    const std::string errors = root_.path() + "/tool-errors";
    command += " 2>" + Quoted(errors);
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end before pclose, so that a long answer cannot leave the tool stuck on a full
    // pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(errors);
    return run;
  }

  std::string Tree() { return Tool({"tree"}).out; }

  platform::test::ScopedDeviceRoot root_;
  pid_t child_ = 0;
};

TEST_F(ControlToolTest, TreeNamesEveryWindowAndATapPressesTheButton) {
  ToolRun listed = Tool({"list"});
  EXPECT_EQ(listed.exit, 0);
  // Compares the whole output, so a second program listed on this device root would fail the test
  // too.
  EXPECT_EQ(listed.out, std::to_string(child_) + " koravelctl_ControlTarget_child\n");

  std::string tree = Tree();
  // The tree gives screen coordinates: the window starts at row 26, so the button made at
  // {20,34,120,64} appears as (20,60,120,90).
  EXPECT_NE(tree.find("ControlTarget \"Control target\" id=0 (0,26,240,294) focused\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  BUTTON \"Press\" id=10 (20,60,120,90)\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  BUTTON \"Off\" id=13 (20,162,120,192) disabled\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("menu_worker \"\" id=0 (0,294,240,320)\n"), std::string::npos) << tree;

  // Two taps at the button's centre must count exactly 2, which shows that each arrived once.
  EXPECT_EQ(Tool({"tap", "70", "75"}).exit, 0);
  EXPECT_EQ(Tool({"tap", "70", "75"}).exit, 0);
  EXPECT_NE(Tree().find("STATIC \"button 2\" id=12"), std::string::npos);
  // The tool still reports success, since the tap was delivered; the unchanged label shows that
  // the disabled button ignored it.
  EXPECT_EQ(Tool({"tap", "70", "177"}).exit, 0);  // the disabled one
  EXPECT_NE(Tree().find("STATIC \"button 2\" id=12"), std::string::npos);
}

TEST_F(ControlToolTest, SoftKeysKeysAndTextReachTheProgram) {
  // 101 is the target's id for the right key and 100 for the left, so the label tells which one
  // arrived.
  EXPECT_EQ(Tool({"softkey", "right"}).exit, 0);
  EXPECT_NE(Tree().find("STATIC \"soft 101\""), std::string::npos);
  EXPECT_EQ(Tool({"tap", "60", "307"}).exit, 0);  // the left key of the bar
  EXPECT_NE(Tree().find("STATIC \"soft 100\""), std::string::npos);

  // The field covers rows 100 to 122 on the screen. It must get the focus first, because text and
  // keys carry no position.
  EXPECT_EQ(Tool({"tap", "100", "110"}).exit, 0);  // into the edit field
  EXPECT_EQ(Tool({"text", "Hello 2u"}).exit, 0);
  // Removes the "u" typed just before, so a key and typed text are shown to reach the same field
  // in order.
  EXPECT_EQ(Tool({"key", "backspace"}).exit, 0);
  EXPECT_NE(Tree().find("EDIT \"Hello 2\" id=11"), std::string::npos) << Tree();
}

TEST_F(ControlToolTest, TreeShowsRowsColumnsChecksAndTheFocus) {
  std::string tree = Tree();
  // One search over the whole block checks the nesting and order of rows, header and columns as
  // well as their texts.
  EXPECT_NE(tree.find("  SysListView32 \"\" id=15 (0,198,240,288)\n"
                      "    row 0 \"Alpha\" \"1.00\"\n"
                      "    row 1 \"Beta\" \"2.00\"\n"
                      "    row 2 \"Gamma\" \"3.00\"\n"
                      "    SysHeader32 \"\" id=0 (0,198,240,217)\n"
                      "      column 0 \"Name\" width=120\n"
                      "      column 1 \"Amount\" width=100\n"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("BUTTON \"Check\" id=14 (130,162,220,186) unchecked\n"), std::string::npos) << tree;
  EXPECT_EQ(Tool({"tap", "150", "174"}).exit, 0);
  // Moves the focus away from the check box and selects the row; both are looked for in the next
  // tree.
  EXPECT_EQ(Tool({"tap", "60", "260"}).exit, 0);  // the last row
  tree = Tree();
  EXPECT_NE(tree.find("BUTTON \"Check\" id=14 (130,162,220,186) checked\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("SysListView32 \"\" id=15 (0,198,240,288) focused\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("row 2 \"Gamma\" \"3.00\" selected\n"), std::string::npos) << tree;
}

TEST_F(ControlToolTest, AHeldRowOpensItsMenuATapDoesNotAndADragWidensAColumn) {
  EXPECT_EQ(Tool({"tap", "60", "240"}).exit, 0);  // row 1
  EXPECT_NE(Tree().find("STATIC \"nothing yet\""), std::string::npos) << "a tap is no hold";

  // Replaces the default of 1500 milliseconds, and must stay long enough for the target to
  // recognize a hold.
  ToolRun held = Tool({"hold", "60", "240", "800"});
  EXPECT_EQ(held.exit, 0) << held.err;
  std::string tree = Tree();
  EXPECT_NE(tree.find("STATIC \"hold row 1\""), std::string::npos) << tree;
  // The menu's corner lies at the held point, so the stylus is lifted right on it and must not
  // choose the item. The next tap needs the menu open, hence the assertion.
  ASSERT_NE(tree.find("PopupMenu \"\" id=0 (60,240,"), std::string::npos) << "the lift chose nothing\n" << tree;
  EXPECT_EQ(Tool({"tap", "70", "250"}).exit, 0);  // the menu's item
  EXPECT_NE(Tree().find("STATIC \"open row 1\""), std::string::npos) << Tree();

  // The list starts at x 0 and its first column is 120 wide. Row 207 lies inside the header, which
  // spans 198 to 217; dragging by 30 gives 150 and leaves the second column at 100.
  const int divider = 120;  // the right edge of the first column, in the header
  EXPECT_EQ(Tool({"drag", std::to_string(divider), "207", std::to_string(divider + 30), "207"}).exit, 0);
  tree = Tree();
  EXPECT_NE(tree.find("column 0 \"Name\" width=150\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("column 1 \"Amount\" width=100\n"), std::string::npos) << tree;
}

TEST_F(ControlToolTest, ScreenIsWrittenAsAPngWithTheBarDrawn) {
  const std::string png = root_.path() + "/screen.png";
  ToolRun run = Tool({"screen", png});
  ASSERT_EQ(run.exit, 0) << run.err;
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(image), 240);
  ASSERT_EQ(cairo_image_surface_get_height(image), 320);
  // Cairo keeps a pixel as a 32-bit word with red in bits 16 to 23, while COLORREF has red lowest,
  // so the colour is put together anew: 0xFF112233 becomes RGB(0x11, 0x22, 0x33). Rows are found
  // by the stride, which may exceed the width.
  auto pixel = [&](int x, int y) {
    cairo_surface_flush(image);
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // Two rows below the bar's top edge at 294.
  EXPECT_EQ(pixel(2, 296), GetSysColor(COLOR_ACTIVECAPTION));  // the soft-key bar
  EXPECT_EQ(pixel(200, 250), RGB(255, 255, 255));               // the window's own background
  cairo_surface_destroy(image);
  // The temporary file must have been renamed, not copied and left behind.
  EXPECT_FALSE(std::filesystem::exists(png + ".part"));
}

TEST_F(ControlToolTest, BadCommandsAndMissingProgramsAreReported) {
  struct Case {
    std::vector<std::string> arguments;
    int exit;
    const char* message;
  };
  // Separates who refuses: "jump" is stopped by the tool with kUsage, while "tap x 1" has a known
  // verb, is sent, and comes back from the target as kFailed. Process 1 passes the option check
  // and fails only when it is contacted.
  const Case cases[] = {
      {{}, ControlTool::kUsage, "usage:"},
      {{"jump"}, ControlTool::kUsage, "usage:"},
      {{"tap", "x", "1"}, ControlTool::kFailed, "usage: tap X Y"},
      {{"hold", "1"}, ControlTool::kFailed, "usage: hold X Y [MILLISECONDS]"},
      {{"hold", "1", "2", "0"}, ControlTool::kFailed, "usage: hold"},
      {{"drag", "1", "2", "3"}, ControlTool::kFailed, "usage: drag X1 Y1 X2 Y2"},
      {{"key", "hyperspace"}, ControlTool::kFailed, "usage: key"},
      {{"idle", "-5"}, ControlTool::kFailed, "usage: idle"},
      {{"ready", "x"}, ControlTool::kFailed, "usage: ready"},
      {{"--pid", "zero", "tree"}, ControlTool::kUsage, "bad process id"},
      {{"--program", "KoravelPPC", "tree"}, ControlTool::kNoProgram, "no KoravelPPC runs"},
      {{"--pid", "1", "tree"}, ControlTool::kNoProgram, "cannot be reached"},
  };
  for (const Case& c : cases) {
    ToolRun run = Tool(c.arguments);
    EXPECT_EQ(run.exit, c.exit) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The target is still running, but on the fixture's root; on this new one the tool finds nothing
  // to choose from.
  platform::test::ScopedDeviceRoot empty;
  ToolRun run = Tool({"tree"});
  EXPECT_EQ(run.exit, ControlTool::kNoProgram);
  EXPECT_NE(run.err.find("no program runs on this device root"), std::string::npos) << run.err;
}

}  // namespace
