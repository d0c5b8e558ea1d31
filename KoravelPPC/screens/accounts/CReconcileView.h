// The second step of reconciling: the account's open transactions dated
// before the statement's closing date, each with its tick; a tap on a tick
// toggles it, All and None tick or clear every row, and the difference
// between the statement and the ticked rows follows. Done finishes the
// reconcile (after an adjustment when asked); Cancel keeps the ticks and
// the statement for later.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVReportList.h"
#include "screens/KVTotalLabel.h"
#include "screens/KVView.h"
#include "screens/accounts/RegisterRows.h"

class CKVAccount;

inline constexpr char16_t kReconcileClassName[] = u"Reconcile";

class CReconcileView : public KVView<CReconcileView> {
 public:
  static constexpr int kListId = 2;
  static constexpr KVViewSpec kSpec{kReconcileClassName, kReconcileMenuId, kReconcileTitleId,
                                    KVSeparator::kNone};

  HWND Create(HINSTANCE instance);

  // A tap at a point of the list on the selected row: its tick column
  // toggles the tick; (-1, -1) toggles it too.
  void Toggle(POINT point);
  void MarkAll(bool ticked);
  // Done: true when the reconcile was finished and the view goes back.
  bool Finish();

  HWND GetList() const { return list_.Window(); }
  HWND GetDifferenceText() const { return differenceValue_.Window(); }
  HWND GetDifferenceLabel() const { return differenceLabel_; }
  int GetRowCount() const { return rows_.Count(); }
  int GetSelected() const { return selected_; }
  void Select(int row);

 private:
  friend class KVViewSingleton<CReconcileView>;
  friend class KVView<CReconcileView>;
  CReconcileView() = default;

  bool CreateControls();
  int WidthNeeded(int column);
  void AddColumns();
  void LayOut();
  void ShowDifference();
  std::u16string AmountText(std::int64_t amount) const;
  std::u16string DateText(int row) const;
  // The text of a row's column 1 (Date) to 4 (Amount).
  std::u16string CellText(int row, int column);
  int TickColumnWidth() const;
  void RedrawRow(int row);
  bool AddAdjustment(std::int64_t difference);
  void FinishAndGoBack();

  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header);
  void GiveCellText(NMLVDISPINFOW& info);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void OnBackKey();
  void OnDestroy();

  KVReportList list_;
  RegisterRows rows_;
  HWND differenceLabel_ = nullptr;
  KVTotalLabel differenceValue_;
  CKVAccount* account_ = nullptr;
  int selected_ = -1;
  bool showDecimals_ = true;
};
