// Golden pictures of GDI drawing on the composed screen at both
// resolutions, compared with a small per-pixel tolerance. Set
// KORAVEL_UPDATE_GOLDEN=1 to write new ones after a deliberate change.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless_driver.h"
#include "platform/test_data.h"
#include "platform/win32.h"

namespace {

std::string Golden(const std::string& name) { return platform::test::TestDataPath(name + ".png"); }

// A negative height asks for the character height rather than the cell height. Escapement is in
// tenths of a degree. The cleared structure also ends the face name with a zero, so the name must
// be shorter than the lfFaceName array.
HFONT Face(const char16_t* face, int height, int weight = FW_NORMAL, int escapement = 0) {
  LOGFONTW f;
  std::memset(&f, 0, sizeof f);
  f.lfHeight = -height;
  f.lfWeight = weight;
  f.lfEscapement = f.lfOrientation = escapement;
  for (int i = 0; face[i]; ++i) f.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&f);
}

// Positions and sizes on the target are multiplied by scale, so the 192 dpi picture is the 96 dpi
// scene at double size.
void DrawScene(HDC dc, int scale) {
  SetBkMode(dc, TRANSPARENT);
  const char16_t* faces[] = {u"Tahoma", u"Times New Roman", u"Courier New"};
  for (int i = 0; i < 3; ++i) {
    HFONT font = Face(faces[i], 12 * scale, i == 1 ? 600 : FW_NORMAL);
    HGDIOBJ old = SelectObject(dc, font);
    // At scale 1 the three lines start at y 4, 20 and 36; 15 is the length of the text.
    TextOutW(dc, 4 * scale, (4 + 16 * i) * scale, u"Koravel 1234.56", 15);
    // Selecting the old font back returns ours, which may be deleted only once no device context
    // holds it.
    DeleteObject(SelectObject(dc, old));
  }
  // 900 is a quarter turn counter-clockwise, so the text runs upwards from its starting point.
  HFONT up = Face(u"Tahoma", 11 * scale, FW_NORMAL, 900);
  HGDIOBJ old = SelectObject(dc, up);
  TextOutW(dc, 200 * scale, 120 * scale, u"Snooze", 6);
  DeleteObject(SelectObject(dc, old));

  HPEN pen = CreatePen(PS_SOLID, scale, RGB(0, 0, 160));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  POINT zigzag[] = {{4 * scale, 70 * scale}, {60 * scale, 100 * scale}, {120 * scale, 70 * scale},
                    {180 * scale, 100 * scale}};
  Polyline(dc, zigzag, 4);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  RECT focus{4 * scale, 110 * scale, 120 * scale, 130 * scale};
  DrawFocusRect(dc, &focus);

  // A picture with a yellow key, drawn without its yellow.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP picture = CreateCompatibleBitmap(dc, 16, 15);
  HGDIOBJ oldBitmap = SelectObject(memory, picture);
  // Right and bottom are exclusive: the mark is 8 by 9 pixels inside a 16 by 15 picture.
  RECT all{0, 0, 16, 15}, mark{4, 3, 12, 12};
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  FillRect(memory, &all, yellow);
  FillRect(memory, &mark, green);
  RECT under{4 * scale, 140 * scale, 40 * scale, 160 * scale};
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  FillRect(dc, &under, red);
  // At scale 1 the picture covers x 8 to 24 and y 142 to 157, inside the red area. Red must show
  // through where the source is yellow, leaving only the green mark.
  TransparentImage(dc, 8 * scale, 142 * scale, 16 * scale, 15 * scale, memory, 0, 0, 16, 15,
                   RGB(255, 255, 0));
  // The bitmap has to leave the memory context before it can be deleted.
  SelectObject(memory, oldBitmap);
  DeleteObject(picture);
  DeleteDC(memory);
  DeleteObject(yellow);
  DeleteObject(green);
  DeleteObject(red);
}

LRESULT SceneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // 96 dpi gives scale 1 and 192 dpi gives 2.
    DrawScene(dc, GetDeviceCaps(dc, LOGPIXELSX) / 96);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Pixels further apart than this in a channel count as different; a few
// such pixels are allowed for font rasteriser differences.
constexpr int kChannelTolerance = 48;
// At 240 by 320 this allows 384 of 76800 pixels, at 480 by 640 it allows 1536.
constexpr double kDifferentShare = 0.005;

// Compares 32-bit pixels without their top byte. Pictures of unequal size give 1.0, which is over
// any sensible limit.
double DifferentShare(cairo_surface_t* a, cairo_surface_t* b) {
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return 1.0;
  // Cairo requires a flush before the pixel data is read directly.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  int different = 0;
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes and may exceed the visible width, so it is added before the cast.
    auto* ra = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
    auto* rb = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
    for (int x = 0; x < w; ++x)
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((ra[x] >> shift) & 0xFF) - static_cast<int>((rb[x] >> shift) & 0xFF)) >
            kChannelTolerance) {
          ++different;
          // A pixel counts once, however many of its channels differ.
          break;
        }
  }
  return static_cast<double>(different) / (w * h);
}

class Screenshots : public ::testing::TestWithParam<const char*> {};

TEST_P(Screenshots, SceneMatchesItsGoldenPicture) {
  platform::headless::SessionOptions options;
  options.screen = GetParam();
  platform::headless::Session session(options);
  WNDCLASSW wc{};
  wc.lpfnWndProc = SceneProc;
  wc.lpszClassName = u"Scene";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  CreateWindowExW(0, u"Scene", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  platform::headless::PumpUntilIdle();

  std::string name = std::string("scene_") + (std::strstr(GetParam(), "@192") ? "192" : "96");
  // The picture is written before the comparison and removed only on a match, so a failure leaves
  // it for inspection.
  std::string actualPath = platform::headless::FailurePicturePath(name);
  ASSERT_TRUE(platform::headless::WriteScreenPng(actualPath));
  const char* update = std::getenv("KORAVEL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    // When updating, the comparison below reads the golden picture just written.
    ASSERT_TRUE(platform::headless::WriteScreenPng(Golden(name)));
  }

  cairo_surface_t* golden = cairo_image_surface_create_from_png(Golden(name).c_str());
  cairo_surface_t* actual = cairo_image_surface_create_from_png(actualPath.c_str());
  // For a missing or unreadable file cairo returns a surface in an error state, not null, so the
  // status is what tells.
  ASSERT_EQ(cairo_surface_status(golden), CAIRO_STATUS_SUCCESS) << Golden(name);
  double share = DifferentShare(golden, actual);
  cairo_surface_destroy(golden);
  cairo_surface_destroy(actual);
  EXPECT_LE(share, kDifferentShare) << "the picture taken is " << actualPath;
  if (share <= kDifferentShare) std::remove(actualPath.c_str());
  UnregisterClassW(u"Scene", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Screenshots, ::testing::Values("240x320@96", "480x640@192"));

}  // namespace
