/*
 * Renders the windows of this process as indented text, walking down from the front-most top-level
 * window. For each window, Describe copies what it needs under the manager's lock and releases it
 * before sending messages, because a message runs a window procedure. Buttons, list views and
 * headers are asked for their contents through their ordinary messages, if they belong to the
 * calling thread. The result is therefore not one atomic snapshot: a window may change between its
 * own line and its children's, and one that has vanished is left out.
 */
#include "user/WindowTree.h"

#include <sstream>
#include <vector>

#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/kernel.h"
#include "user/WindowManager.h"

namespace platform::user {
namespace {

constexpr int kMostRows = 1000;
constexpr int kTextChars = 260;

bool IsClass(const std::u16string& className, const char16_t* name) {
  return platform::CompareNoCaseWide(className.c_str(), name) == 0;
}

std::string Quoted(const std::u16string& text) { return "\"" + platform::Utf16ToUtf8(text) + "\""; }

std::string Indent(int depth) { return std::string(static_cast<size_t>(depth) * 2, ' '); }

// " checked" and the like for buttons that hold a check; nothing for others.
std::string CheckState(HWND button, DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_3STATE: case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON: break;
    // Push buttons and other types without a check return here, so they are not sent BM_GETCHECK.
    default: return "";
  }
  LRESULT check = SendMessageW(button, BM_GETCHECK, 0, 0);
  return check == BST_CHECKED ? " checked" : check == BST_INDETERMINATE ? " indeterminate" : " unchecked";
}

void DescribeColumns(HWND header, int depth, std::ostringstream& out) {
  int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[kTextChars] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = kTextChars;
    // A column that cannot be read is skipped, but the following ones keep their true index.
    if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) continue;
    out << Indent(depth) << "column " << i << " " << Quoted(text) << " width=" << item.cxy << "\n";
  }
}

void DescribeRows(HWND list, int depth, std::ostringstream& out) {
  auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  // A list without a header, or with an empty one, still has its item text in column 0.
  if (columns < 1) columns = 1;
  bool checkBoxes = (SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES) != 0;
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  // Rows beyond kMostRows are not queried, just counted at the end: 1200 items give 1000 rows and
  // "(200 more rows)".
  for (int row = 0; row < count && row < kMostRows; ++row) {
    out << Indent(depth) << "row " << row;
    for (int column = 0; column < columns; ++column) {
      // Cleared for each cell, so a cell the list does not fill prints as "".
      WCHAR text[kTextChars] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = kTextChars;
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      out << " " << Quoted(text);
    }
    UINT state = static_cast<UINT>(
        SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED | LVIS_STATEIMAGEMASK));
    if (state & LVIS_SELECTED) out << " selected";
    // The state image index starts at bit 12, and list view check boxes use image 1 for unchecked
    // and 2 for checked: 0x2000 >> 12 is 2.
    if (checkBoxes) out << (((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? " checked" : " unchecked");
    out << "\n";
  }
  if (count > kMostRows) out << Indent(depth) << "(" << count - kMostRows << " more rows)\n";
}

// Writes one window's line, then its contents, then its children one level deeper.
void Describe(HWND window, int depth, std::ostringstream& out) {
  auto& wm = WindowManager::Instance();
  WindowPtr w = wm.find(window);
  if (!w) return;
  RECT r;
  std::u16string className, text;
  UINT_PTR id;
  DWORD style;
  bool ours, focused;
  std::vector<HWND> children;
  {
    // These fields belong together and other threads may change them, so they are copied in one
    // go. ScreenRectOf takes the lock again through find, which the recursive mutex allows.
    std::lock_guard lock(wm.mutex());
    r = ScreenRectOf(*w);
    className = w->windowClass ? w->windowClass->name : u"";
    text = w->text;
    id = w->id;
    style = w->style;
    children = w->children;
    ours = w->threadId == GetCurrentThreadId();
    focused = wm.focus == window;
  }
  out << Indent(depth) << platform::Utf16ToUtf8(className) << " " << Quoted(text) << " id=" << id << " ("
      << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")"
      << ((style & WS_VISIBLE) ? "" : " hidden") << ((style & WS_DISABLED) ? " disabled" : "")
      << (focused ? " focused" : "");
  // Another thread's controls are not asked: it may be blocked.
  if (ours && IsClass(className, u"BUTTON")) out << CheckState(window, style);
  out << "\n";
  if (ours && IsClass(className, u"SysListView32")) DescribeRows(window, depth + 1, out);
  if (ours && IsClass(className, u"SysHeader32")) DescribeColumns(window, depth + 1, out);
  for (HWND child : children) Describe(child, depth + 1, out);
}

}  // namespace

std::string DescribeWindowTree() {
  auto& wm = WindowManager::Instance();
  std::vector<HWND> tops;
  {
    std::lock_guard lock(wm.mutex());
    // Copied, because the messages sent while describing may create, destroy or reorder windows.
    tops = wm.topLevels;
  }
  std::ostringstream out;
  for (HWND top : tops) Describe(top, 0, out);
  return out.str();
}

}  // namespace platform::user
