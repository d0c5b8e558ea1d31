/*
 * Exercises the edit text buffer alone, without a window: how the limit cuts insertions and how
 * selections clamp and delete.
 */
#include "controls/EditBuffer.h"

#include <gtest/gtest.h>

using platform::controls::EditBuffer;

TEST(EditBuffer, InsertionIsCutToTheLimitWithoutSplittingALineBreak) {
  EditBuffer b;
  b.setLimit(4);
  // Four of these five characters would fit, but the cut would then fall between CR and LF, so the
  // CR goes too and three remain.
  auto change = b.replaceSelection(u"abc\r\n");
  EXPECT_TRUE(change.changed);
  EXPECT_TRUE(change.truncated);
  EXPECT_EQ(b.text(), u"abc");
  EXPECT_TRUE(b.replaceSelection(u"xy").truncated);
  EXPECT_EQ(b.text(), u"abcx");
  EXPECT_FALSE(b.replaceSelection(u"z").changed);
  // A selection's characters make room for what replaces them.
  b.select(0, 3);
  EXPECT_FALSE(b.replaceSelection(u"wyz").truncated);
  EXPECT_EQ(b.text(), u"wyzx");
}

TEST(EditBuffer, SelectionsClampAndDeleteTakesTheSelectionFirst) {
  EditBuffer b;
  b.setText(u"hello");
  b.select(10, 2);
  EXPECT_EQ(b.selectionStart(), 2u);
  EXPECT_EQ(b.selectionEnd(), 5u);
  b.deleteBackward();
  EXPECT_EQ(b.text(), u"he");
  EXPECT_EQ(b.caret(), 2u);
  EXPECT_FALSE(b.deleteForward().changed);
}
