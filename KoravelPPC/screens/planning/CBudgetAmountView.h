// Budget Amount: the monthly budget of the payee, category or class behind
// the budget row chosen last (the model's detail row), entered without
// sign as money coming in (Deposit) or going out (Withdrawal).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"
#include "screens/planning/ReportViewsResources.h"

class CKVReportItem;

class CBudgetAmountView : public KVView<CBudgetAmountView> {
 public:
  static constexpr KVViewSpec kSpec{u"Budget Amount", kDoneCancelMenuId, kBudgetAmountTitleId, KVSeparator::kAt20Or32};
  static constexpr int kDepositId = 201;
  static constexpr int kWithdrawalId = 200;
  static constexpr int kAmountEditId = 202;
  enum Control { kDeposit, kWithdrawal, kAmount, kControlCount };

  HWND Create(HINSTANCE instance, LPARAM argument);
  HWND ControlAt(Control control) const { return controls_[control]; }
  HWND Caption() const { return caption_; }

  // The edit's text for a stored budget: its magnitude with the hundredths.
  static std::u16string MagnitudeText(std::int64_t amount);

 private:
  friend class KVViewSingleton<CBudgetAmountView>;
  friend class KVView<CBudgetAmountView>;
  CBudgetAmountView() = default;

  void Load();
  bool CreateControls();
  void Place(const RECT& client);
  int CaptionHeight(int width) const;
  void ShowAmount();
  bool Save();

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnMenuCommand(UINT id);

  std::array<HWND, kControlCount> controls_{};
  HWND caption_ = nullptr;
  HWND amountLabel_ = nullptr;
  KVForm form_;
  std::u16string captionText_;
  CKVReportItem* row_ = nullptr;
  std::uint8_t by_ = 0;
  std::int64_t amount_ = 0;
};
