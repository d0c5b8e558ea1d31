// A start of the built KoravelPPC removes the answers' files a killed run
// left in the temporary folder, and nothing else there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/test_hooks.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

TEST(TempLeftoversEndToEnd, AStartRemovesWhatAKilledRequestLeft) {
  platform::test::ScopedDeviceRoot root;
  ASSERT_NO_FATAL_FAILURE(WriteDefaultData());
  const std::string temp = HostPath("\\Temp") + "/";
  std::ofstream(temp + "tmp3F1C.tmp") << "HTTP/1.0 200 OK\r\n\r\n<OFX><ACCTID>1234567890";
  ::chmod((temp + "tmp3F1C.tmp").c_str(), 0600);
  std::ofstream(temp + "notes.tmp") << "kept";
  Koravel program;
  ASSERT_TRUE(program.WaitUntilUp());
  EXPECT_FALSE(fs::exists(temp + "tmp3F1C.tmp"));
  EXPECT_TRUE(fs::exists(temp + "notes.tmp"));
  EXPECT_EQ(0, program.Stop());
}

}  // namespace
