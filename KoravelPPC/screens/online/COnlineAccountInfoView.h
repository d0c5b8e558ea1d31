// View 63, Edit Account: the account at the bank typed by hand when the
// bank reported none: type, account number and routing number, checked and
// written into the account being set up at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CKVAccount;

inline constexpr char16_t kOnlineAccountInfoClassName[] = u"OnlineAccountInfo";
inline constexpr int kBankAccountNumberFieldId = 1;
inline constexpr int kRoutingNumberFieldId = 2;

class COnlineAccountInfoView : public KVView<COnlineAccountInfoView> {
 public:
  static constexpr KVViewSpec kSpec{kOnlineAccountInfoClassName, kChooseMenuId, kEditOnlineAccountTitleId,
                                    KVSeparator::kAt20Or32};
  static constexpr int kAccountNumberChars = 20;
  static constexpr int kRoutingNumberChars = 9;

  HWND Create(HINSTANCE instance);

  // What Done would write, or the refusal's text id.
  struct Entry {
    std::uint8_t type = 0;
    std::string accountNumber;
    std::string routingNumber;
  };
  // 0 when the typed entry may be written, else the refusal's text id; a
  // type row of -1 keeps `currentType`.
  static UINT Check(int typeRow, std::uint8_t currentType, const std::string& accountNumber,
                    const std::string& routingNumber, Entry& entry);
  // Done: false when the view stays (the user was told why).
  bool Save();

  HWND GetTypeCombo() const { return typeCombo_; }
  HWND GetAccountNumberField() const { return numberField_; }
  HWND GetRoutingNumberField() const { return routingField_; }

 private:
  friend class KVViewSingleton<COnlineAccountInfoView>;
  friend class KVView<COnlineAccountInfoView>;
  COnlineAccountInfoView() = default;

  void CreateControls();
  void Fill();
  void LayOut();

  void OnDestroy();
  void OnLayout(const RECT&, bool) { LayOut(); }
  void OnMenuCommand(UINT id);

  KVForm form_;
  HWND labels_[3] = {};
  HWND typeCombo_ = nullptr;
  HWND numberField_ = nullptr;
  HWND routingField_ = nullptr;
  CKVAccount* account_ = nullptr;
};
