// The memo of the item being edited in the transaction editor on a whole
// screen: a box of up to 160 characters with line breaks. Done writes it
// into the edit's copy; the editor stores the copy later.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVView.h"

inline constexpr char16_t kEditMemoClassName[] = u"EditMemo";

class CEditMemoView : public KVView<CEditMemoView> {
 public:
  static constexpr KVViewSpec kSpec{kEditMemoClassName, kAddEditMenuId, kMemoTitleId, KVSeparator::kAt20Or32};
  static constexpr int kMemoLimit = 160;
  enum Mode { kNothing = -1, kTransaction = 0, kScheduledItem = 1 };

  HWND Create(HINSTANCE instance);

  int GetMode() const { return mode_; }
  HWND GetEdit() const { return edit_; }
  // Done: the text into the copy.
  // False after telling why the memo cannot be kept.
  bool Store();

 private:
  friend class KVViewSingleton<CEditMemoView>;
  friend class KVView<CEditMemoView>;
  CEditMemoView() = default;

  void PlaceControls(const RECT& client, bool moved);
  void OnDestroy();
  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnMenuCommand(UINT id);
  void Leave();

  int mode_ = kNothing;
  HWND label_ = nullptr;
  HWND edit_ = nullptr;
};
