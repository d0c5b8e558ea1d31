#include "shell/KVBusyCursor.h"

#include <gtest/gtest.h>

#include "platform/testing.h"

namespace {

TEST(KVBusyCursor, ShowTwiceHideOnce) {
  platform::testing::Session session;
  KVBusyCursor::Load();
  EXPECT_TRUE(KVBusyCursor::Show());
  EXPECT_FALSE(KVBusyCursor::Show());
  EXPECT_TRUE(KVBusyCursor::IsShown());
  EXPECT_TRUE(KVBusyCursor::Hide());
  EXPECT_FALSE(KVBusyCursor::IsShown());
  EXPECT_FALSE(KVBusyCursor::Hide());
}

}  // namespace
