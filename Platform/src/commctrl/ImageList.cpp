// Image lists: pictures of one size, each with the pixels it does not draw.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/commctrl.h"

namespace {

// Both vectors have one entry per pixel of the owning list's size and share the index y * width +
// x. The size is not stored here, so an image can be read only with the width and height of its
// list.
struct Image {
  std::vector<COLORREF> pixels;  // rows top to bottom
  std::vector<bool> opaque;
};

// width and height are above zero, since ImageList_Create refuses other sizes and AddStrip divides
// by width. With a background of CLR_NONE the transparent pixels stay undrawn.
struct ImageListObject {
  int width = 0;
  int height = 0;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  std::vector<Image> images;
};

// Guards gLists and the contents of the lists in it. It is not recursive, so code that holds it
// must not call a function that locks it, such as AddStrip or ImageList_GetIconSize.
std::mutex gMutex;
std::set<ImageListObject*> gLists;

// Call with gMutex held and use the result only until it is released, as ImageList_Destroy may
// then delete the list. The handle is compared as an address and not dereferenced, so a null or
// already destroyed one can be looked up.
ImageListObject* Find(HIMAGELIST handle) {
  auto* list = reinterpret_cast<ImageListObject*>(handle);
  return gLists.count(list) ? list : nullptr;
}

// Reads the pixels of a bitmap through a memory DC.
class BitmapReader {
 public:
  explicit BitmapReader(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAP info{};
    if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
      width_ = info.bmWidth;
      height_ = info.bmHeight;
      previous_ = SelectObject(dc_, bitmap);
    }
  }
  ~BitmapReader() {
    // The bitmap belongs to the caller and has to leave this DC, since a bitmap can be selected
    // into only one DC at a time.
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF at(int x, int y) const {
    // Reads past the right or bottom edge give white, which ImageList_Add takes as not drawn, so a
    // mask smaller than its image hides the rest.
    if (x >= width_ || y >= height_) return RGB(255, 255, 255);
    return GetPixel(dc_, x, y);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Returns the index of the first new image, or -1 for an unknown handle or a missing or empty
// bitmap. isOpaque gets coordinates in the whole strip, and it runs under gMutex, so it must not
// call functions that lock it.
template <class IsOpaque>
int AddStrip(HIMAGELIST handle, HBITMAP bitmap, IsOpaque isOpaque) {
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  if (!list || !bitmap) return -1;
  BitmapReader reader(bitmap);
  if (reader.width() <= 0 || reader.height() <= 0) return -1;
  // In a list 4 wide, a strip 8 wide gives 2 images, and one 10 wide also gives 2, its last 2
  // columns dropped. A strip 3 wide divides to 0, which is raised to 1 image whose fourth column
  // reads as white.
  int count = std::max(1, reader.width() / list->width);
  int first = static_cast<int>(list->images.size());
  for (int n = 0; n < count; ++n) {
    Image image;
    image.pixels.resize(static_cast<size_t>(list->width) * list->height);
    image.opaque.resize(image.pixels.size());
    for (int y = 0; y < list->height; ++y)
      for (int x = 0; x < list->width; ++x) {
        int sx = n * list->width + x;
        size_t i = static_cast<size_t>(y) * list->width + x;
        image.pixels[i] = reader.at(sx, y);
        image.opaque[i] = isOpaque(sx, y, image.pixels[i]);
      }
    list->images.push_back(std::move(image));
  }
  return first;
}

// A colour that no drawn pixel of the image has, to key the others out.
COLORREF UnusedColour(const Image& image) {
  std::unordered_set<COLORREF> used(image.pixels.begin(), image.pixels.end());
  // The step is odd and taken modulo 2^24, so the search reaches each 24-bit colour before it
  // repeats. If 0xFF00FF is used, the next try is 0x1000302, masked to 0x000302.
  COLORREF key = RGB(255, 0, 255);
  while (used.count(key)) key = (key + 0x010203u) & 0x00FFFFFFu;
  return key;
}

// The image as a 32-bit section, 0x00RRGGBB per pixel.
HBITMAP SectionOf(const Image& image, int width, int height, COLORREF key) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) return section;
  BITMAP shape{};
  GetObjectW(section, sizeof shape, &shape);
  auto* base = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y) * shape.bmWidthBytes);
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      COLORREF c = image.opaque[i] ? image.pixels[i] : key;
      // A COLORREF has red in its low byte, the section has blue there: RGB(255, 0, 0) is 0x0000FF
      // as a COLORREF and is stored as 0xFF0000.
      row[x] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
               (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
  }
  return section;
}

// An icon drawn on black and on white: pixels that differ are transparent.
bool IconImage(HICON icon, int width, int height, Image& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<COLORREF> drawn[2];
  for (int pass = 0; pass < 2; ++pass) {
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(pass ? WHITE_BRUSH : BLACK_BRUSH)));
    BOOL ok = DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    for (int y = 0; ok && y < height; ++y)
      for (int x = 0; x < width; ++x) drawn[pass].push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
    if (!ok) return false;
  }
  image.pixels = drawn[0];
  image.opaque.resize(image.pixels.size());
  for (size_t i = 0; i < image.pixels.size(); ++i) image.opaque[i] = drawn[0][i] == drawn[1][i];
  return true;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow) {
  (void)grow;
  if (width <= 0 || height <= 0) return nullptr;
  auto* list = new ImageListObject;
  list->width = width;
  list->height = height;
  list->flags = flags;
  // The initial count only reserves room, with a negative one taken as 0; the list starts empty.
  list->images.reserve(static_cast<size_t>(std::max(initial, 0)));
  std::lock_guard lock(gMutex);
  gLists.insert(list);
  return reinterpret_cast<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  if (!list) return FALSE;
  gLists.erase(list);
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  if (!list || !width || !height) return FALSE;
  *width = list->width;
  *height = list->height;
  return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  bool masked = false;
  {
    // The lock ends with this block because AddStrip takes gMutex again. AddStrip also looks the
    // handle up afresh, so a list destroyed in between gives -1.
    std::lock_guard lock(gMutex);
    ImageListObject* list = Find(handle);
    masked = list && (list->flags & ILC_MASK) && mask;
  }
  if (!masked) return AddStrip(handle, image, [](int, int, COLORREF) { return true; });
  BitmapReader maskReader(mask);
  return AddStrip(handle, image, [&](int x, int y, COLORREF) {
    return maskReader.at(x, y) != RGB(255, 255, 255);
  });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask) {
  return AddStrip(handle, image, [mask](int, int, COLORREF c) { return c != mask; });
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
  int width = 0, height = 0;
  // The size is copied under the lock and the icon is drawn without it, so the list is looked up
  // again below.
  if (!ImageList_GetIconSize(handle, &width, &height) || !icon) return -1;
  Image image;
  if (!IconImage(icon, width, height, image)) return -1;
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  if (!list) return -1;
  if (index < 0) {
    list->images.push_back(std::move(image));
    return static_cast<int>(list->images.size()) - 1;
  }
  if (index >= static_cast<int>(list->images.size())) return -1;
  list->images[static_cast<size_t>(index)] = std::move(image);
  return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  if (!list) return FALSE;
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour) {
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  if (!list) return CLR_NONE;
  COLORREF previous = list->background;
  list->background = colour;
  return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  std::lock_guard lock(gMutex);
  ImageListObject* list = Find(handle);
  return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
  Image image;
  int width, height;
  COLORREF background;
  {
    std::lock_guard lock(gMutex);
    ImageListObject* list = Find(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
    // Drawing from a copy lets the GDI calls run without gMutex and keeps the background filled in
    // below out of the stored image.
    image = list->images[static_cast<size_t>(index)];
    width = list->width;
    height = list->height;
    background = list->background;
  }
  // A list with a background colour fills the transparent pixels with it
  // unless asked to draw transparently.
  if (background != CLR_NONE && !(style & ILD_TRANSPARENT))
    for (size_t i = 0; i < image.pixels.size(); ++i)
      if (!image.opaque[i]) {
        image.pixels[i] = background;
        image.opaque[i] = true;
      }
  // The key is picked after the fill, so it differs from the background colour too.
  COLORREF key = UnusedColour(image);
  HBITMAP section = SectionOf(image, width, height, key);
  if (!section) return FALSE;
  BOOL ok = TransparentImage(dc, x, y, width, height, section, 0, 0, width, height, key);
  DeleteObject(section);
  return ok;
}
