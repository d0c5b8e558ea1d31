/*
 * Checks in a headless session what Show and Hide return, and how the registry observer treats its
 * own cursor, one shown earlier and a call from another thread.
 */
#include "shell/KVBusyCursor.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/headless_driver.h"

namespace {

TEST(KVBusyCursor, ShowTwiceHideOnce) {
  platform::headless::Session session;
  KVBusyCursor::Load();
  EXPECT_TRUE(KVBusyCursor::Show());
  EXPECT_FALSE(KVBusyCursor::Show());
  EXPECT_TRUE(KVBusyCursor::IsShown());
  EXPECT_TRUE(KVBusyCursor::Hide());
  EXPECT_FALSE(KVBusyCursor::IsShown());
  EXPECT_FALSE(KVBusyCursor::Hide());
}

// Shown for a registry wait, hidden when it ends; a cursor shown before
// stays; another thread's wait leaves it alone.
TEST(KVBusyCursor, ShownWhileTheRegistryWaitsForAnotherProgram) {
  platform::headless::Session session;
  KVBusyCursor::Load();
  KVBusyCursor::ShowWhileRegistryWaits(true);
  EXPECT_TRUE(KVBusyCursor::IsShown());
  KVBusyCursor::ShowWhileRegistryWaits(false);
  EXPECT_FALSE(KVBusyCursor::IsShown());

  ASSERT_TRUE(KVBusyCursor::Show());
  KVBusyCursor::ShowWhileRegistryWaits(true);
  KVBusyCursor::ShowWhileRegistryWaits(false);
  EXPECT_TRUE(KVBusyCursor::IsShown()) << "shown for other work";
  // Hidden again so that the last check starts without a cursor.
  KVBusyCursor::Hide();

  // Joined before the check, so the call has finished; its thread differs from the one Load
  // recorded.
  std::thread([] { KVBusyCursor::ShowWhileRegistryWaits(true); }).join();
  EXPECT_FALSE(KVBusyCursor::IsShown());
}

}  // namespace
