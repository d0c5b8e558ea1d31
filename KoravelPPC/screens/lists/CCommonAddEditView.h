// The one form that adds or changes a payee, a class, a currency (symbol
// and rate), a category (name, parent and icon) or a transaction type, and
// takes the register's search text. The kind and the mode come from the
// view id; the argument names the edited item (CAddEditTarget).
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/lists/CAddEditTarget.h"
#include "shell/KVViewTable.h"

inline constexpr char16_t kCommonAddEditClassName[] = u"CommonAddEdit";
inline constexpr int kAddEditNameEditId = 1001;
inline constexpr int kAddEditSecondControlId = 1002;

// The category form's block while the icon picker is open.
struct CategoryFormState {
  std::uint32_t filled;
  char16_t name[50];
  std::int32_t parentSelection;
  std::int32_t argument;
};

class CCommonAddEditView : public KVView<CCommonAddEditView> {
 public:
  static constexpr KVViewSpec kSpec{kCommonAddEditClassName, 0, 0};
  // What Save answers when the form stays open.
  static constexpr int kStays = 6;

  HWND Create(HINSTANCE instance, ViewId id, LPARAM argument);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  // The kind on success; kStays when a message refused the input.
  int Save();

  AddEditKind GetKind() const { return kind_; }
  HWND GetNameEdit() const { return nameEdit_; }
  HWND GetSecondControl() const { return second_; }
  std::int32_t GetIcon() const { return icon_; }

 private:
  friend class KVViewSingleton<CCommonAddEditView>;
  friend class KVView<CCommonAddEditView>;
  CCommonAddEditView() = default;

  bool CreateControls();
  HWND AddLabel(UINT textId);
  void Place();
  bool Load();
  bool LoadParents();
  bool Validate();
  AddEditInput Input() const;
  CAddEditTarget Target() const;
  ViewId Id() const;

  void OnDestroy();
  void OnLayout(const RECT&, bool) { Place(); }
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnBackKey();

  KVForm form_;
  AddEditKind kind_ = kAddEditPayee;
  AddEditMode mode_ = kAddEditAdd;
  int argument_ = -1;
  ViewId id_ = 0;
  HWND nameLabel_ = nullptr;
  HWND nameEdit_ = nullptr;
  HWND secondLabel_ = nullptr;
  HWND second_ = nullptr;
  HWND iconLabel_ = nullptr;
  POINT iconAt_{};
  std::int32_t icon_ = -1;
  HBITMAP strip_ = nullptr;
};
