// Split Transaction: the ten lines of the item being edited (category,
// class, memo, amount) with the splits total, the remainder and the
// transaction total, red when negative. Edit or a tap on a line opens the
// line editor, Adjust makes the total the lines' sum, Clear empties
// everything, Done goes back to the editor. Column widths are kept.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVReportList.h"
#include "screens/KVTotalLabel.h"
#include "screens/KVView.h"
#include "screens/accounts/EditedItem.h"
#include "screens/accounts/SplitSheet.h"

// The view's state block: a flag, then the selected line.
struct SplitTransactionState {
  std::uint32_t filled;
  std::int32_t selectedLine;
};

class CSplitTransactionView : public KVView<CSplitTransactionView> {
 public:
  static constexpr char16_t kClassName[] = u"SplitTransaction";
  static constexpr char16_t kWidthsValue[] = u"splitTransColumnWidth";
  static constexpr KVViewSpec kSpec{kClassName, kSplitMenuId, kSplitTitleId};
  static constexpr int kListId = 100;
  // The value fields, top to bottom.
  enum Total { kSplitsTotal, kRemainder, kTransactionTotal, kTotalCount };

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  HWND GetList() const { return list_.Window(); }
  HWND GetTotalLabel(Total total) const { return values_[total].Window(); }
  HWND GetTotalCaption(Total total) const { return labels_[total]; }
  int GetSelectedLine() const { return selected_; }

 private:
  friend class KVViewSingleton<CSplitTransactionView>;
  friend class KVView<CSplitTransactionView>;
  CSplitTransactionView() = default;

  bool CreateList();
  bool CreateTotals();
  void SetColumnWidths();
  void Place();
  void Refresh();
  // The line's texts, a column each.
  void FitToLines(const std::vector<std::vector<std::u16string>>& rows);
  std::vector<std::u16string> RowTexts(int line) const;
  void ShowTotals();
  void Select(int line);
  void Adjust();
  void Clear();

  void OnDestroy();
  void OnLayout(const RECT&, bool) { Place(); }
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void OnBackKey();

  KVReportList list_;
  std::array<HWND, kTotalCount> labels_{};
  std::array<KVTotalLabel, kTotalCount> values_;
  EditedItem item_{nullptr, nullptr};
  SplitSheet sheet_;
  int selected_ = -1;
};
