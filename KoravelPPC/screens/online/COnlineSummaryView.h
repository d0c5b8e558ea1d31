// What a statement download left in the register's account: how many
// transactions wait, how many of them propose a register transaction and
// how many are new (and how many the bank sent twice); Review, Accept All
// or Review Later.
#pragma once

#include "platform/win32.h"
#include "screens/KVView.h"
#include "screens/online/ReviewViewsResources.h"

class CKVAccount;

class COnlineSummaryView : public KVView<COnlineSummaryView> {
 public:
  static constexpr KVViewSpec kSpec{kOnlineSummaryClassName, kOnlineSummaryMenuId, kOnlineSummaryTitleId,
                                    KVSeparator::kAt20Or32};
  // The heading, three counts and, when the download repeated a FITID, the
  // transactions skipped for it.
  static constexpr int kLineCount = 5;

  HWND Create(HINSTANCE instance);

  int GetDownloaded() const { return downloaded_; }
  int GetMatched() const { return matched_; }
  int GetNew() const { return downloaded_ - matched_; }
  int GetRepeated() const { return repeated_; }
  HWND GetLine(int line) const { return lines_[line]; }

 private:
  friend class KVViewSingleton<COnlineSummaryView>;
  friend class KVView<COnlineSummaryView>;
  COnlineSummaryView() = default;

  static CKVAccount* Account();
  void ComputeCounts();
  void CreateControls();
  // Moved without a redraw after a settings change, as on the handheld.
  void PlaceLines(const RECT& client, bool repaint);

  void OnLayout(const RECT& client, bool) { PlaceLines(client, false); }
  void OnMenuCommand(UINT id);
  void OnDestroy();

  HWND lines_[kLineCount] = {};
  int downloaded_ = 0;
  int matched_ = 0;
  int repeated_ = 0;
};
