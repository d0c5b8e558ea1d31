// Menus as item lists, and the menu, bitmap and icon resources of programs.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/GdiObjects.h"
#include "platform/user.h"

namespace {

// flags holds the MF_ bits of the item without MF_BYPOSITION, which InsertMenuW takes out.
struct MenuItem {
  UINT flags;
  UINT_PTR id;  // the submenu's handle for MF_POPUP
  std::u16string text;
};

struct Menu {
  bool popup;
  std::vector<MenuItem> items;
};

// All tables share the one mutex. Menu and icon handles are counter values that go up by 4, not
// addresses, so a destroyed handle is looked up and not found instead of being followed.
struct Resources {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<Menu>> menus;
  std::uintptr_t nextMenu = 0x30000;
  std::unordered_map<UINT, platform::BitmapResource> bitmaps;
  std::unordered_map<UINT, platform::IconResource> icons;
  std::unordered_map<UINT, platform::MenuResource> menuResources;
  std::unordered_map<std::uintptr_t, platform::IconResource> loadedIcons;
  std::uintptr_t nextIcon = 0x40000;
};

// Created at first use, so tables can be registered during static initialisation, and never
// deleted, so it still exists while other statics are destroyed.
Resources& R() {
  static Resources* r = new Resources;
  return *r;
}

// Null for an unknown handle and for a null one, as handles start at 0x30000. The lock covers the
// lookup only; the shared pointer keeps the item list alive if the menu is destroyed meanwhile.
std::shared_ptr<Menu> FindMenu(HMENU menu) {
  std::lock_guard lock(R().mutex);
  auto it = R().menus.find(reinterpret_cast<std::uintptr_t>(menu));
  return it == R().menus.end() ? nullptr : it->second;
}

HMENU NewMenu(bool popup) {
  std::lock_guard lock(R().mutex);
  std::uintptr_t value = R().nextMenu;
  R().nextMenu += 4;
  R().menus.emplace(value, std::make_shared<Menu>(Menu{popup, {}}));
  return reinterpret_cast<HMENU>(value);
}

// Index of an item by command id (searching submenus) or position.
MenuItem* Locate(HMENU menu, UINT item, UINT flags) {
  // The result points into a menu's item vector and holds only until that vector changes.
  auto m = FindMenu(menu);
  if (!m) return nullptr;
  // A negative position cast to UINT becomes huge and fails this bound.
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  // Depth first, and the first match wins. A popup item is not matched itself, because its id is a
  // handle, not a command.
  for (MenuItem& i : m->items) {
    if (!(i.flags & MF_POPUP) && i.id == item) return &i;
    if (i.flags & MF_POPUP)
      if (MenuItem* inner = Locate(reinterpret_cast<HMENU>(i.id), item, flags)) return inner;
  }
  return nullptr;
}

// A name given as a string yields 0 and is not looked up by its text.
UINT IdOfResource(LPCWSTR name) {
  return IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

// The caller owns the bitmap: LoadBitmapW hands it on, DrawIconEx deletes it.
HBITMAP BitmapOf(int width, int height, const DWORD* pixels) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels);
  return bitmap;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU menu) {
  auto m = FindMenu(menu);
  if (!m) return FALSE;
  // Submenus go first and before the lock is taken: each nested call locks the same mutex, which
  // is not recursive.
  for (MenuItem& i : m->items)
    if (i.flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(i.id));
  std::lock_guard lock(R().mutex);
  R().menus.erase(reinterpret_cast<std::uintptr_t>(menu));
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  auto m = FindMenu(menu);
  if (!m) return FALSE;
  // MF_BYPOSITION says how to read the position argument and is no property of the item.
  // Separators and null text get an empty string.
  MenuItem item{flags & ~static_cast<UINT>(MF_BYPOSITION), idOrPopup,
                (text && !(flags & MF_SEPARATOR)) ? text : u""};
  // The end is the default, also when no item has the given id. By position, a value past the end
  // is cut to it: 7 in a menu of 3 items inserts at 3.
  size_t at = m->items.size();
  if (flags & MF_BYPOSITION) {
    at = std::min<size_t>(position, m->items.size());
  } else if (position != 0xFFFFFFFFu) {
    for (size_t i = 0; i < m->items.size(); ++i)
      if (m->items[i].id == position) at = i;
  }
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), item);
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  // The largest UINT is cut to the item count by InsertMenuW, so the item goes last.
  return InsertMenuW(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  auto m = FindMenu(menu);
  if (!m) return FALSE;
  MenuItem* item = Locate(menu, position, flags);
  if (!item) return FALSE;
  // Finds the item by address, as Locate returns a pointer into this vector. A submenu under the
  // item is not destroyed and its handle stays valid, unlike with DeleteMenu.
  for (auto it = m->items.begin(); it != m->items.end(); ++it)
    if (&*it == item) {
      m->items.erase(it);
      return TRUE;
    }
  return FALSE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  MenuItem* item = Locate(menu, position, flags);
  // The submenu must go before its item, which holds the only handle read here.
  if (item && (item->flags & MF_POPUP)) DestroyMenu(reinterpret_cast<HMENU>(item->id));
  return RemoveMenu(menu, position, flags);
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuItem* item = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item && (item->flags & MF_POPUP) ? reinterpret_cast<HMENU>(item->id) : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  auto m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuItem* item = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  // A popup has no command id, so it answers -1 just as a missing item does.
  if (!item || (item->flags & MF_POPUP)) return static_cast<UINT>(-1);
  return static_cast<UINT>(item->id);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = Locate(menu, item, flags);
  if (!i) return static_cast<DWORD>(-1);
  DWORD previous = i->flags & MF_CHECKED;
  // The old bit is cleared first because MF_UNCHECKED is zero and could not clear it by itself.
  i->flags = (i->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = Locate(menu, item, flags);
  // -1 keeps a missing item apart from 0, an item that was enabled.
  if (!i) return -1;
  BOOL previous = static_cast<BOOL>(i->flags & (MF_GRAYED | MF_DISABLED));
  i->flags = (i->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = Locate(menu, item, flags);
  return i ? i->flags : static_cast<UINT>(-1);
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxChars, UINT flags) {
  MenuItem* i = Locate(menu, item, flags);
  if (!i) return 0;
  // Without a buffer the call answers the length of the text, not counting the final zero.
  if (!text || maxChars <= 0) return static_cast<int>(i->text.size());
  // Leaves room for the zero: "Delete" with maxChars 5 gives "Dele" and returns 4.
  int n = std::min<int>(maxChars - 1, static_cast<int>(i->text.size()));
  std::copy_n(i->text.data(), n, text);
  text[n] = 0;
  return n;
}

void platform::RegisterBitmapResources(const BitmapResource* table, size_t count) {
  std::lock_guard lock(R().mutex);
  // An id registered again replaces the earlier entry.
  for (size_t i = 0; i < count; ++i) R().bitmaps[table[i].id] = table[i];
}

void platform::RegisterIconResources(const IconResource* table, size_t count) {
  std::lock_guard lock(R().mutex);
  for (size_t i = 0; i < count; ++i) R().icons[table[i].id] = table[i];
}

void platform::RegisterMenuResources(const MenuResource* table, size_t count) {
  std::lock_guard lock(R().mutex);
  for (size_t i = 0; i < count; ++i) R().menuResources[table[i].id] = table[i];
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;
  platform::BitmapResource resource;
  {
    std::lock_guard lock(R().mutex);
    auto it = R().bitmaps.find(IdOfResource(name));
    if (it == R().bitmaps.end()) return nullptr;
    // Copied so that the bitmap is made without the lock held.
    resource = it->second;
  }
  return BitmapOf(resource.width, resource.height, resource.pixels);
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;
  platform::MenuResource resource;
  {
    std::lock_guard lock(R().mutex);
    auto it = R().menuResources.find(IdOfResource(name));
    if (it == R().menuResources.end()) return nullptr;
    // The lock has to be released here, since CreateMenu and AppendMenuW take it again.
    resource = it->second;
  }
  HMENU root = CreateMenu();
  // Open menus with their depth. The root at -1 is never popped. For depths 0 (popup), 1 (popup),
  // 2, 0 the last item pops both popups and lands in the root.
  std::vector<std::pair<int, HMENU>> stack{{-1, root}};
  for (size_t i = 0; i < resource.count; ++i) {
    const platform::MenuResourceItem& item = resource.items[i];
    while (stack.size() > 1 && stack.back().first >= item.depth) stack.pop_back();
    HMENU parent = stack.back().second;
    if (item.flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      // The submenu's handle is stored as the item's id, so destroying the root destroys it too.
      AppendMenuW(parent, item.flags, reinterpret_cast<UINT_PTR>(sub), item.text);
      stack.emplace_back(item.depth, sub);
    } else {
      AppendMenuW(parent, item.flags, item.id, item.text);
    }
  }
  return root;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;
  std::lock_guard lock(R().mutex);
  auto it = R().icons.find(IdOfResource(name));
  if (it == R().icons.end()) return nullptr;
  // Each load gives a new handle, to be given back with DestroyIcon; the registered resource stays
  // loadable.
  std::uintptr_t value = R().nextIcon;
  R().nextIcon += 4;
  R().loadedIcons.emplace(value, it->second);
  return reinterpret_cast<HICON>(value);
}

BOOL DestroyIcon(HICON icon) {
  std::lock_guard lock(R().mutex);
  return R().loadedIcons.erase(reinterpret_cast<std::uintptr_t>(icon)) ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flicker, UINT flags) {
  (void)step;
  (void)flicker;
  (void)flags;
  platform::IconResource resource;
  {
    std::lock_guard lock(R().mutex);
    auto it = R().loadedIcons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == R().loadedIcons.end()) return FALSE;
    resource = it->second;
  }
  HBITMAP bitmap = BitmapOf(resource.width, resource.height, resource.pixels);
  if (!bitmap) return FALSE;
  // A width or height of 0 means the icon's own size.
  int w = width ? width : resource.width, h = height ? height : resource.height;
  // The transparent colour is stored as 0xRRGGBB while COLORREF has red lowest: 0xFF8000 becomes
  // 0x0080FF.
  COLORREF key = RGB((resource.transparent >> 16) & 0xFF, (resource.transparent >> 8) & 0xFF,
                     resource.transparent & 0xFF);
  BOOL ok = TransparentImage(dc, x, y, w, h, bitmap, 0, 0, resource.width, resource.height, key);
  // The bitmap is made for this one drawing and deleted whether or not it succeeded.
  DeleteObject(bitmap);
  return ok;
}
