#include "user/RemoteControl.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/background_work.h"
#include "platform/headless_driver.h"
#include "platform/testing_freed_memory.h"
#include "platform/win32.h"
#include "user/OtherThread.h"
#include "user/RecordingWindow.h"

using platform::user::RemoteControl;
using platform::user::test::OtherThread;
using platform::user::test::RegisterRecordingClass;

// Text typed through the remote control may be a password: no block the
// command frees still holds it, in the command's narrow form or in UTF-16.
TEST(RemoteControl, TypedTextLeavesNoCopyInFreedMemory) {
  if (!freed_memory_watch::Scope::Available()) GTEST_SKIP() << "the sanitizer owns free";
  platform::headless::Session session;
  RegisterRecordingClass();
  OtherThread front;  // the program's window, which the typed keys reach
  // Characters whose UTF-16 form has no zero byte, so it can be looked for;
  // the short text fits in a string object of its own.
  for (const std::u16string secret : {u"\u4142\u4344\u4546\u4748\u494A\u4B4C\u4D4E\u4F50\u5152",
                                      u"\u5354\u5556\u5758\u595A\u6162"}) {
    const std::string utf8 = platform::Utf16ToUtf8(secret);
    const std::string utf16(reinterpret_cast<const char*>(secret.data()), secret.size() * sizeof(char16_t));
    const std::string command = "text " + utf8;
    for (const std::string* pattern : {&utf8, &utf16}) {
      SCOPED_TRACE(testing::Message() << secret.size() << " characters, " << (pattern == &utf8 ? "UTF-8" : "UTF-16"));
      freed_memory_watch::Scope watch(pattern->c_str());
      const platform::user::ControlAnswer answer = RemoteControl::Serve(command);
      EXPECT_TRUE(answer.ok) << answer.body;
      EXPECT_EQ(watch.Found(), 0);
    }
  }
}

// Work the program runs beside its queues keeps it from being idle, for the
// control socket and the test driver, but not from being ready for input.
TEST(RemoteControl, IdleWaitsForBackgroundWorkAndReadyDoesNot) {
  platform::headless::Session session;
  RegisterRecordingClass();
  OtherThread front;
  {
    platform::BackgroundWork commit;
    EXPECT_FALSE(RemoteControl::Serve("idle 50").ok);
    EXPECT_FALSE(platform::headless::PumpUntilIdle(50));
    const platform::user::ControlAnswer ready = RemoteControl::Serve("ready");
    EXPECT_TRUE(ready.ok) << ready.body;
  }
  const platform::user::ControlAnswer idle = RemoteControl::Serve("idle");
  EXPECT_TRUE(idle.ok) << idle.body;
  EXPECT_TRUE(platform::headless::PumpUntilIdle());
}
