/*
 * Tests image lists by drawing them onto small in-memory bitmaps and reading single pixels back.
 * Canvas supplies both the source bitmaps and the targets: pixels are written straight into its
 * memory as 0x00RRGGBB and read through GDI as COLORREF values, which have red and blue the other
 * way round. One test covers strips cut by a key colour and calls on a destroyed list, the other
 * mask bitmaps, icons and removal. Each test creates its session first, so it is destroyed after
 * the canvases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/commctrl.h"
#include "platform/headless_driver.h"

namespace driver = platform::headless;

namespace {

// A 32-bit section of 0x00RRGGBB pixels and a DC it is selected into.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t fill) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    BITMAP shape{};
    GetObjectW(bitmap_, sizeof shape, &shape);
    // set() indexes 32-bit pixels, so the row length in bytes is divided by 4.
    stride_ = shape.bmWidthBytes / 4;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) set(x, y, fill);
  }
  ~Canvas() {
    if (dc_) {
      SelectObject(dc_, previous_);
      DeleteDC(dc_);
    }
    DeleteObject(bitmap_);
  }
  void set(int x, int y, std::uint32_t pixel) { static_cast<std::uint32_t*>(bits_)[y * stride_ + x] = pixel; }
  HBITMAP bitmap() const { return bitmap_; }
  // The DC is made on first use. A canvas that is only a source therefore stays out of any DC, and
  // BitmapReader can select its bitmap into its own.
  HDC dc() {
    if (!dc_) {
      dc_ = CreateCompatibleDC(nullptr);
      previous_ = SelectObject(dc_, bitmap_);
    }
    return dc_;
  }
  COLORREF at(int x, int y) { return GetPixel(dc(), x, y); }

 private:
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
  int width_;
  int stride_ = 0;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

constexpr std::uint32_t kMagenta = 0xFF00FF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

TEST(ImageListTest, MaskedStripsBecomeImagesThatKeepTheirTransparentPixels) {
  driver::Session session;
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 0);
  ASSERT_NE(list, nullptr);
  Canvas strip(8, 4, kMagenta);
  strip.set(1, 1, kRed);
  // Column 6 of the strip is column 2 of the second image, as 6 - 4 = 2. Drawing that image at x =
  // 4 brings the pixel back to column 6.
  strip.set(6, 2, kGreen);
  EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap(), RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  int w = 0, h = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &w, &h));
  EXPECT_EQ(w, 4);
  Canvas target(8, 4, kBlue);
  EXPECT_TRUE(ImageList_Draw(list, 0, target.dc(), 0, 0, ILD_TRANSPARENT));
  // ILD_NORMAL leaves the transparent pixels alone here, because the list has no background
  // colour.
  EXPECT_TRUE(ImageList_Draw(list, 1, target.dc(), 4, 0, ILD_NORMAL));
  EXPECT_EQ(target.at(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(target.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(target.at(6, 2), RGB(0, 255, 0));
  EXPECT_EQ(target.at(5, 1), RGB(0, 0, 255));
  EXPECT_FALSE(ImageList_Draw(list, 2, target.dc(), 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST(ImageListTest, MaskBitmapsAndIcons) {
  driver::Session session;
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR4 | ILC_MASK, 1, 1);
  Canvas image(2, 2, kRed), mask(2, 2, 0xFFFFFF);
  mask.set(0, 0, 0);  // only the top-left pixel is drawn
  EXPECT_EQ(ImageList_Add(list, image.bitmap(), mask.bitmap()), 0);
  // The top-right and bottom-left pixels have the value given as the last field below. The
  // top-right one falls on (3, 0) of the target, which must stay white.
  static const DWORD pixels[4] = {0x00FF00, 0xFFFF00, 0xFFFF00, 0x0000FF};
  static const platform::IconResource icons[] = {{4711, 2, 2, pixels, 0xFFFF00}};
  platform::RegisterIconResources(icons, 1);
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(4711));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(ImageList_AddIcon(list, icon), 1);
  Canvas target(4, 2, 0xFFFFFF);
  ImageList_Draw(list, 0, target.dc(), 0, 0, ILD_TRANSPARENT);
  ImageList_Draw(list, 1, target.dc(), 2, 0, ILD_TRANSPARENT);
  EXPECT_EQ(target.at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.at(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(target.at(2, 0), RGB(0, 255, 0));
  EXPECT_EQ(target.at(3, 0), RGB(255, 255, 255));
  EXPECT_EQ(target.at(3, 1), RGB(0, 0, 255));
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  DestroyIcon(icon);
  ImageList_Destroy(list);
}

}  // namespace
