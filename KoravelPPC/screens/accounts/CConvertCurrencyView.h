// Convert Currency: an amount given in another currency, turned into the
// currency of the account the edited item goes into (the home currency
// when it has none). The rate comes from the currencies' rates and may be
// changed; Calculate works the result out, Done makes it the item's amount.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/accounts/EditedItem.h"

class CCurrencyItem;
class CCurrencyList;

class CConvertCurrencyView : public KVView<CConvertCurrencyView> {
 public:
  static constexpr char16_t kClassName[] = u"ConvertCurrency";
  static constexpr KVViewSpec kSpec{kClassName, kConvertMenuId, kConvertTitleId, KVSeparator::kAt20Or32};
  static constexpr int kCurrencyComboId = 1;
  static constexpr int kRateEditId = 100;
  enum Field { kCurrency, kAmount, kRate, kResult, kFieldCount };

  HWND Create(HINSTANCE instance);
  // The result into the result field; false after a refusal.
  bool Calculate();
  // The result field's amount into the item; false after a refusal.
  bool Store();

  HWND GetField(Field field) const { return fields_[field]; }
  HWND GetResultLabel() const { return labels_[2]; }
  const CCurrencyItem* GetTargetCurrency() const { return target_; }

 private:
  friend class KVViewSingleton<CConvertCurrencyView>;
  friend class KVView<CConvertCurrencyView>;
  CConvertCurrencyView() = default;

  const CCurrencyItem* AccountCurrency() const;
  bool CreateControls();
  void Place();
  void FillCurrencies();
  void ShowRate(int decimals);

  void OnDestroy();
  void OnLayout(const RECT&, bool) { Place(); }
  void OnMenuCommand(UINT id);
  void OnControlCommand(HWND control, UINT id, UINT code);
  void OnBackKey() { kv::Back(0); }

  KVForm form_;
  HWND labels_[3] = {};
  HWND fields_[kFieldCount] = {};
  EditedItem item_{nullptr, nullptr};
  CCurrencyList* currencies_ = nullptr;
  const CCurrencyItem* target_ = nullptr;
};
