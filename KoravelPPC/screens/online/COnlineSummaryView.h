// What a statement download left in the register's account: how many
// transactions wait, how many of them propose a register transaction and
// how many are new (and how many the bank sent twice, and what the bank's
// answer warned of); Review, Accept All or Review Later.
#pragma once

#include <string>

#include "platform/win32.h"
#include "screens/KVView.h"
#include "screens/online/ReviewViewsResources.h"

class CKVAccount;

class COnlineSummaryView : public KVView<COnlineSummaryView> {
 public:
  static constexpr KVViewSpec kSpec{kOnlineSummaryClassName, kOnlineSummaryMenuId, kOnlineSummaryTitleId,
                                    KVSeparator::kAt20Or32};
  // The heading, three counts, when the download repeated a FITID the
  // transactions skipped for it, and the bank's note when it sent one.
  static constexpr int kLineCount = 6;
  static constexpr int kNoteLine = kLineCount - 1;
  // Lines of text the note may wrap to.
  static constexpr int kNoteRows = 4;

  HWND Create(HINSTANCE instance);

  int GetDownloaded() const { return downloaded_; }
  int GetMatched() const { return matched_; }
  int GetNew() const { return downloaded_ - matched_; }
  int GetRepeated() const { return repeated_; }
  HWND GetLine(int line) const { return lines_[line]; }
  // The line that shows what the bank's answer to the account's last
  // download warned of; empty when it warned of nothing.
  static std::u16string BankNoteLine(const CKVAccount& account);

 private:
  friend class KVViewSingleton<COnlineSummaryView>;
  friend class KVView<COnlineSummaryView>;
  COnlineSummaryView() = default;

  static CKVAccount* Account();
  void ComputeCounts();
  void CreateControls();
  HWND CreateLine(const std::u16string& text);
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
