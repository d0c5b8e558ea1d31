/*
 * Links a control to its parent and siblings and supplies the pixel sizes, font and text that
 * painting needs. Notices and colour requests go to the parent as messages that run its handler
 * before they return. Sibling lookups build on one another: GroupOf cuts its range out of the list
 * from ChildrenInCreationOrder. The one shared state is the font cache, which a mutex guards.
 */
#include "controls/ControlSupport.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "gdi/ScreenConfig.h"

namespace platform::controls {

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

int Scale(int pixelsAt96) { return gdi::Scaled(pixelsAt96); }

// The returned handle stays in the cache and is shared, so callers must not delete it.
HFONT SystemControlFont() {
  static std::mutex mutex;
  static std::map<int, HFONT> fonts;  // by resolution, kept for the run
  int dpi = gdi::CurrentScreen().dpi;
  std::lock_guard lock(mutex);
  HFONT& font = fonts[dpi];
  if (!font) {
    LOGFONTW f{};
    // A negative height asks for the character height, not the taller cell height.
    f.lfHeight = -Scale(12);
    f.lfWeight = FW_NORMAL;
    const char16_t face[] = u"Tahoma";
    std::memcpy(f.lfFaceName, face, sizeof face);
    font = CreateFontIndirectW(&f);
  }
  return font;
}

Colours ParentColours(HWND control, HDC dc, UINT colourMessage) {
  HWND parent = GetParent(control);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, colourMessage,
                                                                reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(control)))
                        : nullptr;
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(DefWindowProcW(control, colourMessage,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(control)));
  // The colours are read only now because whoever answered the message sets them on the DC.
  return Colours{brush, GetTextColor(dc), GetBkColor(dc)};
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

std::vector<HWND> ChildrenInCreationOrder(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  // GetWindow walks the z-order, which changes as windows are raised. Sorting by handle value
  // gives creation order as long as later windows get larger handles.
  std::sort(children.begin(), children.end(), [](HWND a, HWND b) {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
  });
  return children;
}

std::vector<HWND> GroupOf(HWND window) {
  std::vector<HWND> siblings = ChildrenInCreationOrder(GetParent(window));
  auto self = std::find(siblings.begin(), siblings.end(), window);
  if (self == siblings.end()) return {window};
  // Walks back to the nearest WS_GROUP sibling, itself included, or to the first child. For
  // A(group) B C(group) D, asking for B gives A and B.
  auto first = self;
  while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  auto last = self + 1;
  while (last != siblings.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

std::u16string TextOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int got = GetWindowTextW(window, text.data(), length + 1);
  // Cuts off the terminator and any characters that were not delivered.
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

int CopyText(std::u16string_view text, LPWSTR out, int maxChars) {
  if (!out || maxChars <= 0) return 0;
  // One place is kept for the terminator: "Hello" with maxChars 4 copies "Hel" and returns 3.
  int n = std::min<int>(maxChars - 1, static_cast<int>(text.size()));
  std::copy_n(text.data(), n, out);
  out[n] = 0;
  return n;
}

}  // namespace platform::controls
