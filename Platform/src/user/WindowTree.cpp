#include "user/WindowTree.h"

#include <sstream>
#include <vector>

#include "platform/kernel.h"
#include "user/WindowManager.h"

namespace platform::user {
namespace {

void Describe(HWND window, int depth, std::ostringstream& out) {
  auto& wm = WindowManager::Instance();
  WindowPtr w = wm.find(window);
  if (!w) return;
  RECT r;
  std::u16string className, text;
  UINT_PTR id;
  DWORD style;
  std::vector<HWND> children;
  {
    std::lock_guard lock(wm.mutex());
    r = ScreenRectOf(*w);
    className = w->windowClass ? w->windowClass->name : u"";
    text = w->text;
    id = w->id;
    style = w->style;
    children = w->children;
  }
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << platform::Utf16ToUtf8(className) << " \""
      << platform::Utf16ToUtf8(text) << "\" id=" << id << " (" << r.left << "," << r.top << "," << r.right << ","
      << r.bottom << ")" << ((style & WS_VISIBLE) ? "" : " hidden") << ((style & WS_DISABLED) ? " disabled" : "")
      << "\n";
  for (HWND child : children) Describe(child, depth + 1, out);
}

}  // namespace

std::string DescribeWindowTree() {
  auto& wm = WindowManager::Instance();
  std::vector<HWND> tops;
  {
    std::lock_guard lock(wm.mutex());
    tops = wm.topLevels;
  }
  std::ostringstream out;
  for (HWND top : tops) Describe(top, 0, out);
  return out.str();
}

}  // namespace platform::user
