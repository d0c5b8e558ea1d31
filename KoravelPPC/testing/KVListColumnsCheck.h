// For tests: a list's columns fit it as the kit promises. They fill the
// width beside the scroll bar the rows need and no more (no horizontal
// bar, no column under the vertical one), no text column is below its
// minimum, dates and image columns have their width, amounts theirs
// whenever the needs and minimums fit together (else they are drawn cut
// with "..."), no amount or date keeps room over its need while a text
// column is narrower than its widest text, and the texts the list holds or
// gives are within their column's need.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "screens/KVReportList.h"

namespace kv_test {

inline void ExpectColumnsFit(HWND window, const std::string& what) {
  SCOPED_TRACE(what);
  const KVReportList* list = KVReportList::Of(window);
  ASSERT_NE(nullptr, list) << "not a list of the kit";
  const std::vector<KVColumnSpec>& columns = list->FittedColumns();
  const std::vector<std::int32_t> widths = list->ColumnWidths();
  ASSERT_EQ(widths.size(), columns.size()) << "columns never fitted";
  EXPECT_EQ(0, GetWindowLongW(window, GWL_STYLE) & WS_HSCROLL) << "a horizontal scroll bar";
  RECT client{};
  GetClientRect(window, &client);
  const int total = std::accumulate(widths.begin(), widths.end(), 0);
  EXPECT_LE(total, client.right) << "columns past the list's edge";
  EXPECT_EQ(list->AvailableWidth(), total) << "columns not fitted to the list as it is";
  int floors = 0;
  for (const KVColumnSpec& column : columns) floors += KVColumnFit::Floor(column);
  bool textCut = false;
  for (std::size_t i = 0; i < columns.size(); ++i)
    textCut = textCut || (columns[i].kind == KVColumnKind::kText && widths[i] < columns[i].need);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const KVColumnSpec& column = columns[i];
    const bool measured = column.kind == KVColumnKind::kAmount || column.kind == KVColumnKind::kDate;
    if (measured && textCut) {
      EXPECT_LE(widths[i], column.need) << "column " << i << " keeps room a cut text lacks";
    }
    const bool amount = column.kind == KVColumnKind::kAmount;
    if (!amount || floors <= total) {
      EXPECT_GE(widths[i], KVColumnFit::Floor(column)) << "column " << i;
    }
    if (!measured) continue;
    const int rows = std::min(list->RowCount(), 60);
    for (int row = 0; row < rows; ++row) {
      WCHAR text[256] = {};
      LVITEMW item{};
      item.iSubItem = static_cast<int>(i);
      item.pszText = text;
      item.cchTextMax = 255;
      SendMessageW(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      if (text[0] != 0) {
        EXPECT_LE(list->TextNeed({text}, 0), column.need) << "column " << i << " row " << row;
      }
    }
  }
}

}  // namespace kv_test
