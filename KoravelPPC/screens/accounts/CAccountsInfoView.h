// The account form: creates a new account (mode 0) or edits the current
// one (mode 1). Its Options lead to the online setup and the icon chooser;
// meanwhile the whole account record waits in a scratch account that the
// model keeps for the form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccount;
class CKVAccountList;

inline constexpr char16_t kAccountsInfoClassName[] = u"AccountsInfo";

// Control ids of the fields, top to bottom.
enum AccountInfoField : int {
  kNameField = 1001,
  kOnlineField,
  kTypeField,
  kBankField,
  kAccountNumberField,
  kOpeningBalanceField,
  kCurrencyField,
  kInTotalField,
};

// The state block of views 14 and 15.
struct AccountsInfoState {
  std::int32_t restored;
  std::int32_t mode;
};

class CAccountsInfoView : public KVView<CAccountsInfoView> {
 public:
  enum Mode { kNewAccount = 0, kEditAccount = 1 };
  static constexpr KVViewSpec kSpec{kAccountsInfoClassName, kAccountInfoMenuId, kAccountInfoTitleId,
                                    KVSeparator::kAt20Or28};

  // Views 14 and 15: the new and the edit mode.
  HWND Create(HINSTANCE instance, ViewId id, LPARAM argument);
  HWND Create(HINSTANCE instance, int mode);
  void SaveState(void* block);
  void RestoreState(const void* block);

  // Checks the form; false after telling the user what is wrong.
  bool Validate();
  // Done: the form into the new or the current account; false when the
  // form stays (a check failed, or the account could not be renamed or added).
  bool Save();

  static constexpr int kRowCount = 8;

  HWND GetField(AccountInfoField field) const;
  // The labels of the rows, Name first, the icon's last.
  HWND GetLabel(int row) const { return row >= 0 && row < kRowCount ? labels_[row] : nullptr; }
  CKVAccount* GetScratchAccount() const { return scratch_; }
  std::uint16_t GetIcon() const { return icon_; }
  int GetMode() const { return mode_; }

 private:
  friend class KVViewSingleton<CAccountsInfoView>;
  friend class KVView<CAccountsInfoView>;
  CAccountsInfoView() = default;

  bool CreateControls();
  void LayOut();
  // 30% of the width, or what the widest left label needs up to the fields.
  int LabelWidth(int width, int fieldX) const;
  bool FillForm();
  bool FillLists();
  void LoadAccount();
  void ShowOnline(bool online);
  void WriteFields(CKVAccount& account, bool withName) const;
  void SaveFormToScratch();
  void DiscardScratch();
  bool RenameTarget(CKVAccount& target, const std::string& name);

  void OnDestroy();
  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  void OnOnlineChosen();
  void OnTypeChosen();
  void OnPen(UINT message, POINT point);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void PaintIcon(HDC dc);
  RECT IconBox() const;
  RECT IconFrame() const;
  void OpenIconChooser();

  std::string FieldText(HWND field, int maxChars) const;
  int ComboIndex(HWND combo) const;
  bool OnlineWithoutInstitution() const;
  bool NameAndAccessAccepted();
  CKVAccountList* DataSet() const;

  HWND labels_[kRowCount] = {};
  HWND nameEdit_ = nullptr;
  HWND onlineCombo_ = nullptr;
  HWND typeCombo_ = nullptr;
  HWND bankEdit_ = nullptr;
  HWND numberEdit_ = nullptr;
  HWND balanceEdit_ = nullptr;
  HWND currencyCombo_ = nullptr;
  HWND inTotalCheck_ = nullptr;
  KVForm form_;

  int mode_ = kNewAccount;
  int restored_ = 0;
  CKVAccount* scratch_ = nullptr;
  CKVAccount* shown_ = nullptr;
  std::vector<std::uint8_t> currencyIds_;
  std::uint16_t icon_ = 0;
  HBITMAP stripBitmap_ = nullptr;
  int onlineState_ = 0;
  bool iconPressed_ = false;
};
