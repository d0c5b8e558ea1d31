// A view's menu command given as a person gives it: a tap on the soft key
// that holds it, or on the soft key that opens its menu and then on its item
// in each level (the arrow keys and Enter in a level too tall for the
// screen). Used only by tests.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/headless_driver.h"
#include "platform/win32.h"
#include "screens/KVLayout.h"

namespace kv_test {

namespace pt = platform::headless;

class KVMenuTaps {
 public:
  // Empty when the command was given, else why no person could give it.
  static std::string Give(HWND view, UINT id) {
    HWND bar = BarOf(view);
    if (bar == nullptr) return "the view has no soft keys";
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
    const int keys = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int key = 0; key < keys; ++key) {
      HMENU popup = GetSubMenu(menu, key);
      std::vector<int> path;
      if (popup == nullptr ? GetMenuItemID(menu, key) != id : !Find(popup, id, path)) continue;
      std::set<HWND> open = OpenLevels();
      TapKey(bar, key);
      return popup == nullptr ? "" : TapPath(view, popup, path, open);
    }
    return "no soft key or menu of the view offers command " + std::to_string(id);
  }

 private:
  // The view's own bar: a menu_worker window it owns.
  static HWND BarOf(HWND view) {
    struct Search {
      HWND view;
      HWND bar;
    } search{view, nullptr};
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
          auto* s = reinterpret_cast<Search*>(found);
          if (IsClass(window, u"menu_worker") && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s->view)
            s->bar = window;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.bar;
  }
  static bool IsClass(HWND window, const char16_t* name) {
    WCHAR className[33] = {};
    GetClassNameW(window, className, 32);
    return lstrcmpiW(className, name) == 0;
  }
  // The menu levels shown.
  static std::set<HWND> OpenLevels() {
    std::set<HWND> levels;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
          if (IsClass(window, u"PopupMenu") && IsWindowVisible(window))
            reinterpret_cast<std::set<HWND>*>(found)->insert(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&levels));
    return levels;
  }
  // The item positions that lead to the command, level by level.
  static bool Find(HMENU menu, UINT id, std::vector<int>& path) {
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
      path.push_back(item);
      HMENU sub = GetSubMenu(menu, item);
      if (sub != nullptr ? Find(sub, id, path) : GetMenuItemID(menu, item) == id) return true;
      path.pop_back();
    }
    return false;
  }
  static void TapKey(HWND bar, int key) {
    RECT r{};
    GetWindowRect(bar, &r);
    const int inset = (r.right - r.left) / 8;
    pt::Tap(key == 0 ? r.left + inset : r.right - inset, (r.top + r.bottom) / 2);
  }
  static std::string TapPath(HWND view, HMENU menu, const std::vector<int>& path, std::set<HWND> open) {
    const KVLayout layout = KVLayout::ForWindow(view);
    for (int item : path) {
      HWND level = nullptr;
      for (HWND shown : OpenLevels())
        if (open.insert(shown).second) level = shown;
      if (level == nullptr) return "the menu did not open";
      if (GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) {
        pt::PressBack();
        return "the menu item is greyed";
      }
      RECT r{};
      GetWindowRect(level, &r);
      int y = r.top + 1, selectable = 0;
      for (int before = 0; before < item; ++before) {
        const bool separator = (GetMenuState(menu, static_cast<UINT>(before), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        y += layout.S(separator ? 7 : 20);
        selectable += separator ? 0 : 1;
      }
      if (r.bottom - r.top >= GetSystemMetrics(SM_CYSCREEN)) {
        // Too tall for the screen: it scrolls between strips.
        for (int i = 0; i <= selectable; ++i) pt::PressKey(VK_DOWN);
        pt::PressKey(VK_RETURN);
      } else {
        pt::Tap(r.left + layout.S(20), y + layout.S(10));
      }
      menu = GetSubMenu(menu, item);
    }
    return "";
  }
};

}  // namespace kv_test
