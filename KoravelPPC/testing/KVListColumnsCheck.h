// For tests: a list's columns fit it as the kit promises. They fill the
// width beside the scroll bar the rows need and no more (no horizontal
// bar, no column under the vertical one), dates and image columns have
// their width, text columns their minimum (their least at worst, where
// ordinary amounts need the room), amounts their need whenever the needs
// and minimums fit together (else they are drawn cut with "...", yet
// their ordinary texts whole while text columns can give way), no amount
// or date keeps room over its need (or heading) while a text column is narrower than
// its widest text, and the texts the list holds or gives are within their
// column's need, all but the widest tenth within its ordinary width.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "screens/KVReportList.h"

namespace kv_test {

// The kit's list of `window` and its widths, fitted, without a horizontal bar.
inline void ExpectFittedList(HWND window, const KVReportList*& list, std::vector<std::int32_t>& widths) {
  list = KVReportList::Of(window);
  ASSERT_NE(nullptr, list) << "not a list of the kit";
  widths = list->ColumnWidths();
  ASSERT_EQ(widths.size(), list->FittedColumns().size()) << "columns never fitted";
  EXPECT_EQ(0, GetWindowLongW(window, GWL_STYLE) & WS_HSCROLL) << "a horizontal scroll bar";
}

inline void ExpectColumnsFit(HWND window, const std::string& what) {
  SCOPED_TRACE(what);
  const KVReportList* list = nullptr;
  std::vector<std::int32_t> widths;
  ASSERT_NO_FATAL_FAILURE(ExpectFittedList(window, list, widths));
  const std::vector<KVColumnSpec>& columns = list->FittedColumns();
  RECT client{};
  GetClientRect(window, &client);
  const int total = std::accumulate(widths.begin(), widths.end(), 0);
  EXPECT_LE(total, client.right) << "columns past the list's edge";
  EXPECT_EQ(list->AvailableWidth(), total) << "columns not fitted to the list as it is";
  // Every floor; amounts at their ordinary width (0 without one), texts at
  // their minimum; amounts at their ordinary width, texts at their least.
  int floors = 0;
  int ordinaryFloors = 0;
  int squeezedFloors = 0;
  for (const KVColumnSpec& column : columns) {
    floors += KVColumnFit::Floor(column);
    const bool amount = column.kind == KVColumnKind::kAmount;
    ordinaryFloors += amount ? (column.amount.ordinary > 0 ? KVColumnFit::SqueezedFloor(column) : 0) : KVColumnFit::Floor(column);
    squeezedFloors += KVColumnFit::SqueezedFloor(column);
  }
  bool textCut = false;
  for (std::size_t i = 0; i < columns.size(); ++i)
    textCut = textCut || (columns[i].kind == KVColumnKind::kText && widths[i] < columns[i].text.widest);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const KVColumnSpec& column = columns[i];
    const bool measured = column.kind == KVColumnKind::kAmount || column.kind == KVColumnKind::kDate;
    if (measured && textCut && column.Widest() > 0) {
      EXPECT_LE(widths[i], KVColumnFit::Floor(column)) << "column " << i << " keeps room a cut text lacks";
    }
    const bool amount = column.kind == KVColumnKind::kAmount;
    const bool text = column.kind == KVColumnKind::kText;
    if (floors <= total || (!amount && !text) || (text && ordinaryFloors <= total)) {
      EXPECT_GE(widths[i], KVColumnFit::Floor(column)) << "column " << i;
    }
    if (amount && floors > total && list->RowCount() > 1) {
      EXPECT_LT(0, column.amount.ordinary) << "column " << i << " cut without its ordinary width";
    }
    if (squeezedFloors <= total && (text || column.amount.ordinary > 0)) {
      EXPECT_GE(widths[i], KVColumnFit::SqueezedFloor(column)) << "column " << i << " cuts its ordinary texts";
    }
    if (!measured) continue;
    const int rows = std::min(list->RowCount(), 60);
    std::vector<int> texts;
    for (int row = 0; row < rows; ++row) {
      WCHAR text[256] = {};
      LVITEMW item{};
      item.iSubItem = static_cast<int>(i);
      item.pszText = text;
      item.cchTextMax = 255;
      SendMessageW(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      if (text[0] == 0) continue;
      texts.push_back(list->TextNeed({text}, 0));
      EXPECT_LE(texts.back(), column.Widest()) << "column " << i << " row " << row;
    }
    // The ordinary width holds the texts but the widest tenth.
    if (amount && column.amount.ordinary > 0 && !texts.empty() && rows == list->RowCount()) {
      EXPECT_LE(KVColumnFit::Ordinary(texts), column.amount.ordinary) << "column " << i << " ordinary width";
    }
  }
}

// For a list whose amount takes its width first (the details lists): it
// has its widest text and heading, at least three tenths of the width the
// columns share, or all of it; the date then keeps its need as far as it
// can; the text columns share the rest, no more than a few pixels left
// over and no horizontal bar.
inline void ExpectAmountFirstColumnsFit(HWND window, const std::string& what) {
  SCOPED_TRACE(what);
  const KVReportList* list = nullptr;
  std::vector<std::int32_t> widths;
  ASSERT_NO_FATAL_FAILURE(ExpectFittedList(window, list, widths));
  const std::vector<KVColumnSpec>& columns = list->FittedColumns();
  ASSERT_FALSE(columns.empty());
  ASSERT_EQ(KVColumnKind::kAmount, columns.back().kind);
  int shared = list->AvailableWidth();
  std::size_t date = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].kind == KVColumnKind::kImage) shared -= widths[i];
    if (columns[i].kind == KVColumnKind::kDate) date = i;
  }
  const int amount = widths.back();
  EXPECT_EQ(std::min(shared, std::max(columns.back().Widest(), (shared - 1) / 10 * 3)), amount);
  EXPECT_GE(widths[date], std::min(columns[date].Widest(), shared - amount - 1)) << "the date cut";
  const int total = std::accumulate(widths.begin(), widths.end(), 0);
  EXPECT_LE(total, list->AvailableWidth());
  EXPECT_GE(total + 7, list->AvailableWidth()) << "more than a unit left over";
}

}  // namespace kv_test
