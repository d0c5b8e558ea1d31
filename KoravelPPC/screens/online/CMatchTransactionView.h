// The choice of the register transaction that a waiting entry stands for:
// the entry at the top, below it every open register transaction oldest
// first; Match proposes the chosen one, No Match none, and both go back to
// the review.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"
#include "screens/KVReportList.h"
#include "screens/KVView.h"
#include "screens/online/ReviewViewsResources.h"

class CKVAccount;
class CKVAccountList;
class CTransaction;

class CMatchTransactionView : public KVView<CMatchTransactionView> {
 public:
  static constexpr KVViewSpec kSpec{kMatchTransactionClassName, kMatchMenuId, kMatchTitleId, KVSeparator::kAt20Or32};
  static constexpr int kColumnCount = 4;

  // The argument is the entry's position among those the account's
  // register filter shows.
  HWND Create(HINSTANCE instance, LPARAM argument);

  // The selected candidate becomes the entry's proposal; false without a
  // selected row.
  bool Match();
  void NoMatch();

  HWND GetList() const { return list_.Window(); }
  HWND GetBankField() const { return bankField_; }
  int GetCandidateCount() const { return static_cast<int>(candidates_.size()); }
  int GetSelectedRow() const { return selected_; }
  const CTransaction* GetEntry() const { return entry_; }
  std::u16string CellText(int row, int column) const;

 private:
  friend class KVViewSingleton<CMatchTransactionView>;
  friend class KVView<CMatchTransactionView>;
  CMatchTransactionView() = default;

  bool CreateControls();
  void PlaceControls(const RECT& client, int yourLabelHeight);
  void Init(int position);
  void Fill();
  void FitColumns();
  LRESULT OnListNotify(const NMHDR& header);

  void OnLayout(const RECT& client, bool);
  LRESULT OnNotify(const NMHDR& header);
  void OnMenuCommand(UINT id);
  void OnDestroy();

  KVReportList list_;
  HWND bankLabel_ = nullptr;
  HWND bankField_ = nullptr;
  HWND yourLabel_ = nullptr;
  CKVAccountList* dataSet_ = nullptr;
  CKVAccount* account_ = nullptr;
  CTransaction* entry_ = nullptr;
  std::vector<CTransaction*> candidates_;  // row i shows candidate i
  int selected_ = -1;
};
