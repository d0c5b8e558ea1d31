/*
 * Checks the helper's size rules on plain numbers, and its message boxes with scripted answers in
 * a headless session.
 */
#include "shell/CKVUIHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"

namespace {

TEST(UIHelperScreen, Kinds) {
  // 320 is the border: 320 by 320 is square but not yet high resolution, as a side must exceed
  // 320.
  EXPECT_TRUE(CKVUIHelper::IsSquareSize(320, 320));
  EXPECT_FALSE(CKVUIHelper::IsHighResSize(320, 320));
  EXPECT_TRUE(CKVUIHelper::IsHighResSize(480, 640));
  EXPECT_TRUE(CKVUIHelper::IsSquareSize(240, 240));
  EXPECT_FALSE(CKVUIHelper::IsSquareSize(240, 320));
}

}  // namespace

namespace {

TEST(UIHelperMessages, AnswersAndNoBoxWithoutAText) {
  platform::headless::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.Init(nullptr);
  platform::headless::ScriptModalAnswer(IDYES);
  EXPECT_TRUE(helper.ShowMessage(nullptr, 10001, MB_YESNO, 10000, nullptr));
  platform::headless::ScriptModalAnswer(IDCANCEL);
  EXPECT_FALSE(helper.ShowMessage(nullptr, 10001, MB_OKCANCEL, 10000, nullptr));
  // No answer is scripted here, because the negative id returns before a box is opened.
  EXPECT_FALSE(helper.ShowMessage(nullptr, -1, MB_OK, 10000, nullptr));  // no text: no box
}

}  // namespace
