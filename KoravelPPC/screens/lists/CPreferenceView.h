// The register's preferences: decimals and years in every view, and which
// of ten columns the current account's register shows.
#pragma once

#include <array>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVPreferences;

inline constexpr char16_t kPreferenceClassName[] = u"Preference";

class CPreferenceView : public KVView<CPreferenceView> {
 public:
  static constexpr KVViewSpec kSpec{kPreferenceClassName, kPreferencesMenuId, 0};
  // Show Decimals, Show Year, then the columns Cleared to Balance and Memo.
  static constexpr int kBoxCount = 12;
  static constexpr int kFirstColumnBox = 2;

  HWND Create(HINSTANCE instance);
  // OK: refused without a column; else every value written and back.
  bool Save();

  HWND GetBox(int index) const { return boxes_[index]; }
  HWND GetLabel(int index) const { return labels_[index]; }

 private:
  friend class KVViewSingleton<CPreferenceView>;
  friend class KVView<CPreferenceView>;
  CPreferenceView() = default;

  void CreateControls();
  void Load(const CKVPreferences& settings);
  void LayOut();
  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnDestroy() { boxes_.fill(nullptr), labels_.fill(nullptr); }
  bool AnyColumnChecked() const;

  KVForm form_;
  std::array<HWND, 2> labels_{};
  std::array<HWND, kBoxCount> boxes_{};
};
