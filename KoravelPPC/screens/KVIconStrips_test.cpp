// The icon strips, small icons and header images from the program's
// resources, looked at on the screen at 96 and 192 DPI.
#include "screens/KVIconStrips.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "platform/testing_pixels.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"

namespace {

namespace pt = platform::headless;

// This is also the background the picture test fills in, so there a pixel of any other colour
// counts as drawn.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Icons run down a group of eight, then across to the next group. Icon 9 is group 1, position 1.
// In strip 2 each position adds 28 to y, the cell height of 20 plus a gap of 8. Icon 80 would be
// group 10 and is held to group 8. Cells gives null on either side of the valid strip numbers.
TEST(KVIconStrips, CellOriginsFollowGroupsAcrossAndPositionsDown) {
  struct Case {
    int strip;
    int icon;
    POINT origin;
  } const cases[] = {
      {1, 9, {27, 24}},   // group 1, position 1
      {0, 0, {4, 4}},
      {2, 7, {4, 4 + 7 * 28}},
      {0, 80, {4 + 8 * 16, 4}},  // past the last group: in the last
  };
  for (const Case& c : cases) {
    const POINT origin = KVIconStrips::CellOrigin(c.strip, c.icon);
    EXPECT_EQ(c.origin.x, origin.x) << c.strip << " " << c.icon;
    EXPECT_EQ(c.origin.y, origin.y) << c.strip << " " << c.icon;
  }
  EXPECT_EQ(nullptr, KVIconStrips::Cells(3));
  EXPECT_EQ(nullptr, KVIconStrips::Cells(-1));
  EXPECT_EQ(12, KVIconStrips::Cells(0)->cellWidth);
  EXPECT_EQ(20, KVIconStrips::Cells(2)->cellHeight);
}

TEST(KVIconStrips, PicturesAreRegisteredAndFitTheirCells) {
  pt::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper::GetInstance().Init(nullptr);
  for (int strip = 0; strip < KVIconStrips::kStripCount; ++strip) {
    HBITMAP bitmap = KVIconStrips::Load(strip);
    ASSERT_NE(nullptr, bitmap) << strip;
    EXPECT_EQ(bitmap, KVIconStrips::Loaded());
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    const StripInfo* s = KVIconStrips::Cells(strip);
    // Nine groups lie side by side with eight gaps between them and a margin at each end, so a
    // picture of another width would put the cells off their origins.
    EXPECT_EQ(2 * s->margin + 9 * s->cellWidth + 8 * s->horizontalGap, info.bmWidth);
    // Forget only drops the strips' reference to the bitmap. Deleting it stays with the caller,
    // which does so afterwards so that Loaded never returns a deleted handle.
    KVIconStrips::Forget(bitmap);
    EXPECT_EQ(nullptr, KVIconStrips::Loaded());
    DeleteObject(bitmap);
  }
  EXPECT_NE(nullptr, KVIconStrips::HeaderImages());
  EXPECT_EQ(KVIconStrips::HeaderImages(), KVIconStrips::HeaderImages());
}

class IconStripPictures : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    CKVUIHelper::GetInstance().Init(nullptr);
    window_ = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 200, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(nullptr, window_);
    pt::PumpUntilIdle();  // its own painting done before the cells are drawn
  }
  void TearDown() override {
    // The picture must be taken before the window is destroyed. A parameterised test's name
    // contains a slash, which would act as a directory separator in the file path.
    if (HasFailure()) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      for (char& c : name)
        if (c == '/') c = '_';
      pt::WriteScreenPng(pt::FailurePicturePath("strips_" + name));
    }
    DestroyWindow(window_);
  }
  int Count(const RECT& area, COLORREF colour, int enough, bool equal) const {
    return platform::testing::CountPixels(window_, area, colour, equal, enough);
  }

  // Built with the fixture, before SetUp runs, so the screen of the test parameter is in place
  // when the window is created.
  pt::Session session_{[] {
    pt::SessionOptions options;
    options.screen = GetParam();
    return options;
  }()};
  HWND window_ = nullptr;
};

// Drawn straight onto the window's surface, as a list's owner-draw does.
TEST_P(IconStripPictures, CellsDrawWithoutTheTransparentColourAndOthersDrawNothing) {
  HDC dc = GetDC(window_);
  RECT all{0, 0, 240, 200};
  // The white ground is what makes the later counts meaningful: a non-white pixel can then only
  // come from a draw.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int strip = 0; strip < KVIconStrips::kStripCount; ++strip) {
    HBITMAP bitmap = KVIconStrips::Load(strip);
    for (int icon : {1, 9, 64}) KVIconStrips::Draw(strip, icon, dc, 10 + 30 * (icon % 7), 10 + 30 * strip);
    KVIconStrips::Draw(strip, 0, dc, 200, 10 + 30 * strip);   // the empty cell
    KVIconStrips::Draw(strip, 72, dc, 200, 10 + 30 * strip);  // past the strip
    KVIconStrips::Forget(bitmap);
    // The bitmap still exists here, so it is Forget, not the deletion, that has to stop the
    // drawing.
    KVIconStrips::Draw(strip, 1, dc, 170, 10 + 30 * strip);  // forgotten: nothing
    DeleteObject(bitmap);
  }
  ReleaseDC(window_, dc);
  for (int strip = 0; strip < KVIconStrips::kStripCount; ++strip) {
    const StripInfo* info = KVIconStrips::Cells(strip);
    for (int icon : {1, 9, 64}) {
      const int x = 10 + 30 * (icon % 7), y = 10 + 30 * strip;
      const RECT cell{x, y, x + info->cellWidth, y + info->cellHeight};
      // The counting limit is one above the bound, so a count that stops there still passes: for
      // strip 0, 13 against 12.
      EXPECT_GT(Count(cell, kWhite, info->cellWidth + 1, false), info->cellWidth) << strip << " " << icon;
      EXPECT_EQ(0, Count(cell, kStripTransparentKey, 1, true)) << strip << " " << icon;
    }
    // One rectangle spans both places that must stay white: x 170 for the forgotten strip and x
    // 200 for the empty and past-the-end icons.
    const RECT nothing{170, 10 + 30 * strip, 200 + info->cellWidth, 10 + 30 * strip + info->cellHeight};
    EXPECT_EQ(0, Count(nothing, kWhite, 1, false)) << strip;
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, IconStripPictures, ::testing::Values("240x320@96", "480x640@192"),
                         [](const auto& info) {
                           // Test names allow no @ sign, so the suffix is chosen by the first
                           // character of the screen text.
                           return std::string(info.param)[0] == '2' ? "Dpi96" : "Dpi192";
                         });

}  // namespace
