// What the parts of the list view share: its state and the geometry of its
// rows and columns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "commctrl/CommctrlPainter.h"
#include "commctrl/CommctrlSupport.h"
#include "commctrl/ListViewItems.h"

namespace platform::commctrl::listview {

struct Column {
  int left;
  int width;
  int format;
};

struct ListViewState {
  explicit ListViewState(HWND w, bool ownerData) : window(w), items(ownerData) {}
  HWND window;
  HWND header = nullptr;
  ListViewItems items;
  DWORD exStyle = 0;
  HFONT font = nullptr;
  std::array<HIMAGELIST, 3> images{};
  COLORREF background = CLR_DEFAULT;
  COLORREF textColour = CLR_DEFAULT;
  int top = 0;          // first visible row
  int xOffset = 0;      // pixels scrolled to the left
  int rowHeight = 16;
  int headerHeight = 0;
  int mark = -1;
  bool layingOut = false;
  // The columns while the rows are painted: read of the header once for
  // all the cells, dropped when a column or the scroll position changes.
  std::optional<std::vector<Column>> paintColumns;
  // The pen.
  bool penDown = false;
  bool dragSent = false;
  int penItem = -1;
  POINT penStart{};
  int lastTapItem = -1;
  DWORD lastTapTime = 0;
};

ListViewState* State(HWND window);
DWORD Style(const ListViewState& s);
bool OwnerDraw(const ListViewState& s);
bool SingleSelection(const ListViewState& s);
COLORREF Background(const ListViewState& s);
COLORREF TextColour(const ListViewState& s);

// Columns as the header holds them, scrolled with the rows.
int ColumnCount(const ListViewState& s);
std::vector<Column> Columns(const ListViewState& s);
int TotalWidth(const std::vector<Column>& columns);

RECT Client(const ListViewState& s);
int PerPage(const ListViewState& s);
int LastTop(const ListViewState& s);
RECT RowRect(const ListViewState& s, int index, const std::vector<Column>& columns);
RECT CellRect(const ListViewState& s, int index, const Column& column);
int SmallImageWidth(const ListViewState& s);
// The rectangle LVM_GETITEMRECT / LVM_GETSUBITEMRECT give.
bool ItemPart(const ListViewState& s, int index, int subItem, int code, RECT& out);
// The row under a point of the client area, with the column and the part.
int HitTest(const ListViewState& s, LVHITTESTINFO& info);

void UpdateScrollBars(ListViewState& s);
void ClampScroll(ListViewState& s);
void Layout(ListViewState& s);
void ScrollToRow(ListViewState& s, int top);
void ScrollToX(ListViewState& s, int x);
void EnsureVisible(ListViewState& s, int index, bool partialOk);
void InvalidateRow(ListViewState& s, int index);
void InvalidateFrom(ListViewState& s, int index);

// A cell's text and a row's image: held, or asked of the parent.
std::u16string CellText(ListViewState& s, int index, int subItem);
int CellImage(ListViewState& s, int index);
void SetCellText(ListViewItems::Item& item, int subItem, LPCWSTR text, int maxChars);

void OnPaint(HWND window);
int DefaultRowHeight(ListViewState& s);
// Owner-drawn rows ask the parent; a height of 2 or less keeps the default.
void MeasureRows(HWND window);

LRESULT OnInsertColumn(ListViewState& s, int index, const LVCOLUMNW* column);
LRESULT OnGetColumn(ListViewState& s, int index, LVCOLUMNW* column);
LRESULT OnSetColumn(ListViewState& s, int index, const LVCOLUMNW* column);
LRESULT OnSetColumnWidth(ListViewState& s, int index, int width);
LRESULT OnGetColumnWidth(ListViewState& s, int index);

}  // namespace platform::commctrl::listview
