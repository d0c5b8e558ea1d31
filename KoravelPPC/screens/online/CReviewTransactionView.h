// The review of the transactions that wait in the current account, one at
// a time: the bank's entry, the register transaction it proposes or
// "(No Match)", and its place among the waiting entries of its filter
// (downloaded or imported). Accept merges or adds it and shows the next.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "screens/KVView.h"
#include "screens/ReviewPosition.h"
#include "screens/online/ReviewViewsResources.h"

class CKVAccount;
class CKVAccountList;
class CTransaction;

class CReviewTransactionView : public KVView<CReviewTransactionView> {
 public:
  static constexpr KVViewSpec kSpec{kReviewTransactionClassName, kReviewMenuId, kReviewTitleId,
                                    KVSeparator::kAt25};

  // The argument is a ReviewPosition made with new, or 0; the view frees it.
  HWND Create(HINSTANCE instance, LPARAM argument);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  void Accept();
  void AcceptAll();
  void ShowNext();
  void ShowPrevious();

  int GetPosition() const { return position_; }
  int GetCount() const { return count_; }
  std::uint32_t GetFilter() const { return filter_; }
  HWND GetPrompt() const { return prompt_; }
  HWND GetBankField() const { return bankField_; }
  HWND GetMatchField() const { return matchField_; }
  HWND GetPositionLabel() const { return positionLabel_; }

  // Height of a label wrapping `text` at `width` in lines `lineHeight` high
  // with 2 pixels between them; one line for a text that fits.
  static int WrappedHeight(int extent, int width, int lineHeight);

 private:
  friend class KVViewSingleton<CReviewTransactionView>;
  friend class KVView<CReviewTransactionView>;
  CReviewTransactionView() = default;

  bool CreateControls();
  void PlaceControls(const RECT& client);
  int MeasurePrompt(int width, int lineHeight);
  void Init(const ReviewPosition* start);
  CTransaction* Entry() const;
  // Shows the waiting entry at `position`; false (nothing changed) when none is there.
  bool Show(int position);
  void WriteLines(const CTransaction& entry);
  void SetMatchAlignment(DWORD alignment);

  void OnLayout(const RECT& client, bool);
  void OnMenuCommand(UINT id);
  void OnKey(UINT key);
  void OnInitMenuPopup(HMENU menu);
  void OnDestroy();

  HWND prompt_ = nullptr;
  HWND bankLabel_ = nullptr;
  HWND bankField_ = nullptr;
  HWND matchLabel_ = nullptr;
  HWND matchField_ = nullptr;
  HWND positionLabel_ = nullptr;
  CKVAccountList* dataSet_ = nullptr;
  CKVAccount* account_ = nullptr;
  int position_ = -1;
  int count_ = -1;
  std::uint32_t filter_ = 0;
};
