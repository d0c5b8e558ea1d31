#include "shell/CKVUIHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing.h"
#include "platform/testing_dialogs.h"
#include "resources/ProgramResources.h"

namespace {

TEST(UIHelperScreen, Kinds) {
  EXPECT_TRUE(CKVUIHelper::IsSquareSize(320, 320));
  EXPECT_FALSE(CKVUIHelper::IsHighResSize(320, 320));
  EXPECT_TRUE(CKVUIHelper::IsHighResSize(480, 640));
  EXPECT_TRUE(CKVUIHelper::IsSquareSize(240, 240));
  EXPECT_FALSE(CKVUIHelper::IsSquareSize(240, 320));
}

TEST(UIHelperStrips, CellOrigins) {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.InitStripInfo();
  StripInfo* strip = helper.GetStripInfo(1);
  ASSERT_NE(nullptr, strip);
  CKVUIHelper::GetStripCell(9, &strip->lastColumn, &strip->lastRow, 8, 9);
  int x = 0, y = 0;
  CKVUIHelper::GetStripCellOrigin(&x, &y, strip);
  EXPECT_EQ(27, x);
  EXPECT_EQ(24, y);
  EXPECT_EQ(nullptr, helper.GetStripInfo(3));
  EXPECT_EQ(12, helper.GetStripInfo(0)->cellWidth);
  EXPECT_EQ(20, helper.GetStripInfo(2)->cellHeight);
}

TEST(UIHelperResources, PicturesAreRegistered) {
  platform::testing::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  EXPECT_EQ(1, helper.Init(nullptr));
  for (int strip = 0; strip < 3; ++strip) {
    HBITMAP bitmap = helper.LoadStripBitmap(strip);
    ASSERT_NE(nullptr, bitmap) << strip;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    const StripInfo* s = helper.GetStripInfo(strip);
    EXPECT_EQ(2 * s->margin + 9 * s->cellWidth + 8 * s->horizontalGap, info.bmWidth);
    DeleteObject(bitmap);
  }
  EXPECT_NE(nullptr, helper.CreateImageList());
  helper.ReleaseResources();
  WCHAR name[32] = {};
  EXPECT_EQ(7, LoadStringW(nullptr, 10000, name, 32));
  EXPECT_EQ(u"Koravel", std::u16string(name));
  EXPECT_GT(LoadStringW(nullptr, 10103, name, 32), 0);  // the model's texts stay
}

}  // namespace

namespace {

TEST(UIHelperMessages, AnswersAndNoBoxWithoutAText) {
  platform::testing::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.Init(nullptr);
  platform::testing::ScriptModalAnswer(IDYES);
  EXPECT_TRUE(helper.ShowMessage(nullptr, 10001, MB_YESNO, 10000, nullptr));
  platform::testing::ScriptModalAnswer(IDCANCEL);
  EXPECT_FALSE(helper.ShowMessage(nullptr, 10001, MB_OKCANCEL, 10000, nullptr));
  EXPECT_FALSE(helper.ShowMessage(nullptr, -1, MB_OK, 10000, nullptr));  // no text: no box
}

}  // namespace
