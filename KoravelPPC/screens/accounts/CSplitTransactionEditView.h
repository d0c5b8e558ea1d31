// Split Transaction - Edit: one of the ten split lines of the item being
// edited: a category or another account (a transfer line), a class, a
// memo of up to 160 characters and an amount. Done writes the line into
// the item and goes back to the split view; Cancel leaves it as it was.
#pragma once

#include <vector>

#include "model/CSplitArray.h"
#include "model/ItemUid.h"
#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/accounts/EditedItem.h"

class CSplitTransactionEditView : public KVView<CSplitTransactionEditView> {
 public:
  static constexpr char16_t kClassName[] = u"SplitTransactionEdit";
  static constexpr KVViewSpec kSpec{kClassName, kAddEditMenuId, kSplitLineTitleId, KVSeparator::kAt20Or32};
  static constexpr int kMemoLimit = 160;
  enum Field { kCategory, kClass, kMemo, kAmount, kFieldCount };

  HWND Create(HINSTANCE instance, LPARAM line);
  // Writes the line into the item; false (nothing written) after a refusal.
  bool Save();

  HWND GetField(Field field) const { return fields_[field]; }
  int GetLine() const { return line_; }

 private:
  friend class KVViewSingleton<CSplitTransactionEditView>;
  friend class KVView<CSplitTransactionEditView>;
  CSplitTransactionEditView() = default;

  bool CreateControls();
  void Place();
  void FillCategories();
  void FillClasses();
  void ShowLine();
  static int EntryOf(const std::vector<ItemUid>& entries, const ItemUid& id);
  static const ItemUid* ChosenEntry(HWND combo, const std::vector<ItemUid>& entries);

  void OnDestroy();
  void OnLayout(const RECT&, bool) { Place(); }
  void OnMenuCommand(UINT id);
  void OnBackKey() { kv::Back(0); }

  KVForm form_;
  HWND labels_[kFieldCount] = {};
  HWND fields_[kFieldCount] = {};
  EditedItem item_{nullptr, nullptr};
  int line_ = 0;
  CSplitLine split_;
  // What each entry of the category and class combos stands for.
  std::vector<ItemUid> categoryEntries_;
  std::vector<ItemUid> classEntries_;
};
