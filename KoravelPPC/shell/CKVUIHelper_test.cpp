#include "shell/CKVUIHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing.h"
#include "platform/testing_dialogs.h"
#include "resources/ProgramResources.h"

namespace {

std::u16string Take(WCHAR* text) {
  std::unique_ptr<WCHAR[]> owned(text);
  return text ? std::u16string(text) : u"<null>";
}

TEST(UIHelperScreen, Kinds) {
  EXPECT_TRUE(CKVUIHelper::IsSquareSize(320, 320));
  EXPECT_FALSE(CKVUIHelper::IsHighResSize(320, 320));
  EXPECT_TRUE(CKVUIHelper::IsHighResSize(480, 640));
  EXPECT_TRUE(CKVUIHelper::IsSquareSize(240, 240));
  EXPECT_FALSE(CKVUIHelper::IsSquareSize(240, 320));
}

TEST(UIHelperTexts, ValidateAmountText) {
  // With resources loaded, as after any other test of the program, the
  // refused required amount shows its message.
  platform::testing::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.Init(nullptr);
  EXPECT_FALSE(helper.ValidateAmountText(u"-", false));
  EXPECT_FALSE(helper.ValidateAmountText(u"-.", false));
  EXPECT_TRUE(helper.ValidateAmountText(u"", false));
  platform::testing::ScriptModalAnswer(IDOK);
  EXPECT_FALSE(helper.ValidateAmountText(u"", true));
  EXPECT_TRUE(helper.ValidateAmountText(u"12.345", false));
  EXPECT_TRUE(helper.ValidateAmountText(u"-12345678901234567", false));
  EXPECT_FALSE(helper.ValidateAmountText(u"99999999999999999", false));
  EXPECT_FALSE(helper.ValidateAmountText(u"12345678901234567890", false));
  EXPECT_FALSE(helper.ValidateAmountText(nullptr, false));
}

TEST(UIHelperTexts, ARequiredAmountThatIsEmptyOrMalformedIsToldAsSuch) {
  platform::testing::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.Init(nullptr);
  platform::testing::ClearModalRecords();
  platform::testing::ScriptModalAnswer(IDOK);
  EXPECT_FALSE(helper.ValidateAmountText(u"", true));
  platform::testing::ScriptModalAnswer(IDOK);
  EXPECT_FALSE(helper.ValidateAmountText(u"-", true));
  EXPECT_FALSE(helper.ValidateAmountText(u"-", false));
  EXPECT_TRUE(helper.ValidateAmountText(u"", false));
  const auto shown = platform::testing::ModalRecords();
  ASSERT_EQ(2u, shown.size());
  for (const auto& box : shown) EXPECT_EQ(u"Enter a valid amount.", box.text);
}

TEST(UIHelperTexts, FormatAmountText) {
  EXPECT_EQ(u"$ 12.50 ", Take(CKVUIHelper::FormatAmountText(1250, true, u"$")));
  EXPECT_EQ(u"-3.05 ", Take(CKVUIHelper::FormatAmountText(-305, true, nullptr)));
  EXPECT_EQ(u"12 ", Take(CKVUIHelper::FormatAmountText(1250, false, nullptr)));
}

TEST(UIHelperTexts, FileNamesAndShortDates) {
  EXPECT_FALSE(CKVUIHelper::IsValidFileName(u"Savings?"));
  EXPECT_FALSE(CKVUIHelper::IsValidFileName(u"a|b"));
  EXPECT_TRUE(CKVUIHelper::IsValidFileName(u"Savings 2"));
  EXPECT_FALSE(CKVUIHelper::IsValidFileName(nullptr));
  WCHAR buffer[16];
  EXPECT_EQ(u"3/7", std::u16string(CKVUIHelper::FormatShortDate(buffer, false, 7, 3, 5)));
  EXPECT_EQ(u"12/31/05", std::u16string(CKVUIHelper::FormatShortDate(buffer, true, 31, 12, 5)));
}

TEST(UIHelperTexts, TypedNamesAreTrimmedAndSayWhatIsWrong) {
  struct Case {
    const char16_t* typed;
    NameFault fault;
    const char* narrow;
  };
  const Case cases[] = {
      {u"  ZqTrail \t", NameFault::kNone, "ZqTrail"},
      {u"Caf\u00E9 \u20AC", NameFault::kNone, "Caf\xE9 \x80"},
      {u" \t ", NameFault::kEmpty, ""},
      {u"\u65E5\u672C", NameFault::kOutsideCodePage, ""},
      {u"Savings?", NameFault::kForbiddenCharacter, ""},
      {u"\u65E5/", NameFault::kForbiddenCharacter, ""},
  };
  for (const Case& c : cases) {
    std::string narrow = "left over";
    EXPECT_EQ(CKVUIHelper::ReadName(c.typed, &narrow), c.fault);
    EXPECT_EQ(narrow, c.narrow);
  }
  EXPECT_EQ(CKVUIHelper::ReadName(nullptr, nullptr), NameFault::kEmpty);
  EXPECT_EQ(CKVUIHelper::NameFaultMessageId(NameFault::kOutsideCodePage), kNameOutsideCodePageStringId);
  EXPECT_EQ(CKVUIHelper::NameFaultMessageId(NameFault::kForbiddenCharacter), 10787u);
  EXPECT_EQ(CKVUIHelper::NameFaultMessageId(NameFault::kEmpty), 0u);
}

TEST(UIHelperTexts, TextsThatDoNotFitAreCut) {
  platform::testing::Session session;
  HDC dc = GetDC(nullptr);
  ASSERT_NE(nullptr, dc);
  SIZE one{};
  GetTextExtentPoint32W(dc, u"W", 1, &one);
  EXPECT_EQ(u"Checking", Take(CKVUIHelper::FitTextWithEllipsis(dc, u"Checking", 1000)));
  std::u16string cut = Take(CKVUIHelper::FitTextWithEllipsis(dc, u"Checking account", one.cx * 6));
  EXPECT_LT(cut.size(), 16u);
  EXPECT_EQ(u"...", cut.substr(cut.size() - 3));
  EXPECT_EQ(u"", Take(CKVUIHelper::FitTextWithEllipsis(dc, u"Checking", 0)));
  // The amount shortened without its blank and prefix.
  EXPECT_EQ(u"1234K", Take(CKVUIHelper::AbbreviateAmountText(dc, u"1234567.89 ", 1, true)));
  EXPECT_EQ(u"$ 1234K", Take(CKVUIHelper::AbbreviateAmountText(dc, u"$ 1234567.89 ", 1, true)));
  EXPECT_EQ(u"1234K", Take(CKVUIHelper::AbbreviateAmountText(dc, u"1234567 ", 1, false)));
  EXPECT_EQ(u"12 ", Take(CKVUIHelper::AbbreviateAmountText(dc, u"12 ", 1, false)));
  ReleaseDC(nullptr, dc);
}

TEST(UIHelperCursor, ShowTwiceHideOnce) {
  platform::testing::Session session;
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.Init(nullptr);
  EXPECT_EQ(1, helper.ShowBusyCursor());
  EXPECT_EQ(0, helper.ShowBusyCursor());
  EXPECT_EQ(1, helper.HideBusyCursor());
  EXPECT_FALSE(helper.IsBusy());
  EXPECT_EQ(0, helper.HideBusyCursor());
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

TEST(UIHelperMessages, AnswersAndInvalidAmountMessage) {
  platform::testing::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  helper.Init(nullptr);
  platform::testing::ScriptModalAnswer(IDYES);
  EXPECT_TRUE(helper.ShowMessage(nullptr, 10001, MB_YESNO, 10000, nullptr));
  platform::testing::ScriptModalAnswer(IDCANCEL);
  EXPECT_FALSE(helper.ShowMessage(nullptr, 10001, MB_OKCANCEL, 10000, nullptr));
  EXPECT_FALSE(helper.ShowMessage(nullptr, -1, MB_OK, 10000, nullptr));  // no text: no box
  platform::testing::ScriptModalAnswer(IDOK);
  EXPECT_FALSE(helper.ValidateAmountText(u".", true));
}

}  // namespace
