// View 60, Online Setup: whether online access is enabled for the account
// the account form hands over, its bank, customer ID, password ("--Will
// Prompt--" to be asked each time) and which of the bank's accounts it is.
// Select Bank, Select Account and Edit Account write into the account at
// once; Done writes the rest, Cancel puts every online field back as it was
// when the setup began.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/online/COnlineRequest.h"

class CFiAccountsList;
class CFiItem;
class CKVAccount;
class CKVAccountList;
class CKVProgress;

inline constexpr char16_t kOnlineSetupClassName[] = u"OnlineSetup";

// Control ids, top to bottom.
enum OnlineSetupControl : int {
  kEnableAccessCheckId = 101,
  kBankFieldId = 102,
  kCustomerIdFieldId = 103,
  kOnlinePasswordFieldId = 104,
  kAccountFieldId = 105,
};

// The state block of view 60: the typed texts wait in the model's setup.
struct OnlineSetupState {
  std::int32_t saved;
};

class COnlineSetupView : public KVView<COnlineSetupView> {
 public:
  static constexpr KVViewSpec kSpec{kOnlineSetupClassName, kOnlineSetupMenuId, kOnlineSetupTitleId,
                                    KVSeparator::kAt20Or32};
  // The account form's argument when it has just switched online access on.
  static constexpr LPARAM kSwitchedOn = 1;

  HWND Create(HINSTANCE instance, LPARAM argument);
  void SaveState(void* block);
  void RestoreState(const void* block);

  // Outcomes of the Account procedure.
  enum class AccountStep { kStay, kSelectAccount, kEditAccount };
  // Select bank: the FI list brought up to date; true when it was.
  bool RunBankProcedure();
  // Select Account: the bank's accounts fetched (into `accounts` when it
  // listed some); where to go next.
  AccountStep RunAccountProcedure(std::unique_ptr<CFiAccountsList>& accounts);
  // Done: false when a check failed (the user was told).
  bool Save();
  void CancelSetup();

  HWND GetControl(OnlineSetupControl id) const;
  bool IsAccessEnabled() const { return accessEnabled_; }

 private:
  friend class KVViewSingleton<COnlineSetupView>;
  friend class KVView<COnlineSetupView>;
  COnlineSetupView() = default;

  static constexpr int kRowCount = 4;

  void CreateControls();
  HWND AddListField(int id);
  void LoadAccount(LPARAM argument);
  void FillFields();
  void SetListFieldItem(HWND field, const std::string& text);
  std::u16string& ListFieldText(HWND field);
  void ShowListFieldItem(HWND field);
  void ShowPassword(const std::u16string& text);
  void ShowRows(bool show);
  void SetAccess(bool enabled);
  void LayOut();
  int ContentHeight(int checkBottom, int rowStep) const;

  std::u16string PasswordFieldText() const;
  bool ShowsPlaceholder() const;
  void ClearPlaceholder();
  bool ReadRequestPassword(OnlinePassword& password, bool& typed);
  OnlineResult FetchAccounts(CKVProgress* progress, const char* password, CFiAccountsList& accounts);
  void Refuse(UINT textId);
  bool ReadCustomerId(int maxChars, std::string& customerId);
  void ActOnListField(HWND field);

  void OnDestroy();
  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  void OnKey(UINT key);
  void OnInitMenuPopup(HMENU menu);
  void SelectBank();
  void SelectAccount();

  KVForm form_;
  HWND check_ = nullptr;
  HWND labels_[kRowCount] = {};
  HWND bankField_ = nullptr;
  HWND customerIdField_ = nullptr;
  HWND passwordField_ = nullptr;
  HWND accountField_ = nullptr;
  // The whole texts of the bank and account fields.
  std::u16string bankFieldText_;
  std::u16string accountFieldText_;

  CKVAccountList* dataSet_ = nullptr;
  CKVAccount* account_ = nullptr;
  CFiItem* institution_ = nullptr;
  std::string bankName_;
  std::string customerId_;
  std::string accountNumber_;
  std::uint8_t accountType_ = 0;
  std::uint32_t fiUid_ = 0;
  bool bankChosen_ = false;
  bool accessEnabled_ = false;
  bool toggled_ = false;
  bool customerIdPresent_ = false;
  bool settingText_ = false;
};
