/*
 * Converts an amount from a chosen currency into that of the edited item's account and puts the
 * result into the item. Create fetches the item and the currencies, settles the target currency
 * and fills the form; choosing another source currency shows its rate. Calculate multiplies the
 * typed amount by the rate in the edit and writes only to the result field. Done runs Store, which
 * reads that field back into the item and leaves the view if it could be read; Cancel leaves
 * without storing.
 */
#include "screens/accounts/CConvertCurrencyView.h"

#include <string>

#include "model/CCurrencyList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CurrencyConversion.h"
#include "model/DecimalRate.h"
#include "screens/KVAmountText.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kRateChars = 40;
// The rate as first shown, and after another currency is chosen.
constexpr int kRateDecimalsAtStart = 9;
constexpr int kRateDecimalsOnChange = 6;
constexpr int kAmountFieldId = 101;
constexpr int kResultEditId = 102;

const KVRegisterView<CConvertCurrencyView> kRegistration(kConvertCurrencyView);

// Null when there is no currency at all, which Create uses as its test for an empty list.
const CCurrencyItem* FirstLiveCurrency(const CCurrencyList& currencies) { return currencies.GetCurrencyAt(0); }

}  // namespace

// The data is checked before a window exists, so those failures have nothing to undo; later ones
// destroy the window. The target must be known before CreateControls, which puts its name into the
// result label.
HWND CConvertCurrencyView::Create(HINSTANCE instance) {
  item_ = EditedItem::FromModel();
  CKVAccountList* dataSet = CKVModel::GetInstance().GetAccountList();
  if (!item_.IsOpen() || dataSet == nullptr || dataSet->GetCurrencyList(&currencies_) != 0 ||
      FirstLiveCurrency(*currencies_) == nullptr)
    return nullptr;
  target_ = AccountCurrency();
  if (!OpenWindow(instance)) return nullptr;
  if (!AddMenuBar() || !CreateControls()) {
    Destroy();
    return nullptr;
  }
  Place();
  FillCurrencies();
  // Needs the selection made by FillCurrencies; without a selected entry the rate would stay
  // blank.
  ShowRate(kRateDecimalsAtStart);
  // The result starts as the item's own amount, so Done without a calculation puts the same amount
  // back.
  SetWindowTextW(fields_[kResult], KVAmountText::Format(item_.GetAmount()).c_str());
  form_.Focus().FocusAt(kCurrency);
  return ShowView();
}

// The currency of the account the item goes into; the home currency when
// the account is unknown or its currency is gone.
const CCurrencyItem* CConvertCurrencyView::AccountCurrency() const {
  const CKVAccount* account = item_.Account();
  const CCurrencyItem* currency = account != nullptr ? currencies_->FindById(account->GetCurrencyId()) : nullptr;
  if (currency == nullptr) currency = currencies_->GetHomeCurrency();
  // Create has already refused an empty list, so the last fallback is there and the target is not
  // null.
  return currency != nullptr ? currency : FirstLiveCurrency(*currencies_);
}

bool CConvertCurrencyView::CreateControls() {
  UseForm(form_);
  KVFormBuilder builder(Window(), Instance(), Layout(), form_, Owned());
  const std::u16string resultLabel = u"Amount: " + kv::Wide(target_->GetName());
  labels_[0] = builder.BoldLabelText(u"From:");
  // The combo sorts its entries, so an entry's position says nothing about the position in the
  // currency list.
  fields_[kCurrency] = builder.Combo(kCurrencyComboId, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL);
  fields_[kAmount] = builder.Amount(kAmountFieldId, 0);
  labels_[1] = builder.BoldLabelText(u"Conversion:");
  fields_[kRate] = builder.Edit(kRateEditId, kRateChars);
  labels_[2] = builder.BoldLabelText(resultLabel.c_str());
  fields_[kResult] = builder.Edit(kResultEditId, 0);
  for (HWND control : {labels_[0], labels_[1], labels_[2]})
    if (control == nullptr) return false;
  for (HWND control : fields_)
    if (control == nullptr) return false;
  return true;
}

// Horizontal positions are fractions of the width, rounded down. At a width of 240 the labels
// start at 18 and the right-hand fields at 126, 98 wide, ending at 224.
void CConvertCurrencyView::Place() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const int labelX = width * 75 / 1000;
  const int fieldX = width * 525 / 1000;
  const int fieldWidth = width * 41 / 100;
  const int row = layout.S(20);
  const int first = client.top + height / 10 + row - 3;
  const int second = first + layout.S(25) + 17;
  const int third = second + layout.S(25) + 20;
  MoveWindow(labels_[0], labelX, first, width * 16 / 100, row - 3, TRUE);
  // This height covers the opened list as well as the closed combo.
  MoveWindow(fields_[kCurrency], width * 245 / 1000, first, width * 24 / 100, layout.S(100) - 3, TRUE);
  MoveWindow(fields_[kAmount], fieldX, first, fieldWidth, row - 3, TRUE);
  MoveWindow(labels_[1], labelX, second, width * 45 / 100, row, TRUE);
  MoveWindow(fields_[kRate], fieldX, second, fieldWidth, row, TRUE);
  MoveWindow(labels_[2], labelX, third, width * 45 / 100, row, TRUE);
  MoveWindow(fields_[kResult], fieldX, third, fieldWidth, row, TRUE);
  form_.OnLayout(third + row - client.top);
  InvalidateRect(Window(), nullptr, TRUE);
}

// Every live currency by its symbol, the entry knowing the currency's id;
// the account's currency is chosen first.
void CConvertCurrencyView::FillCurrencies() {
  HWND combo = fields_[kCurrency];
  for (int index = 0; const CCurrencyItem* currency = currencies_->GetCurrencyAt(index); ++index) {
    const std::u16string symbol = kv::Wide(currency->GetName());
    const LRESULT entry = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(symbol.c_str()));
    // The id goes to the index returned by CB_ADDSTRING, the sorted place, and not to the loop's
    // index. ShowRate reads it back from there.
    SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(entry), currency->GetId());
    // Comparing pointers works because the target was taken from this same list.
    if (currency == target_) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  }
}

// Shows the rate from the chosen currency to the target, rounded to the given decimals. Without a
// selection the field is left as it is.
void CConvertCurrencyView::ShowRate(int decimals) {
  HWND combo = fields_[kCurrency];
  const LRESULT entry = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (entry < 0) return;
  const auto from = static_cast<std::uint8_t>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
  const std::string rate =
      DecimalRate::Format(GetConversionRate(*currencies_, from, target_->GetId()), decimals);
  SetWindowTextW(fields_[kRate], kv::Wide(rate.c_str()).c_str());
}

// Changes nothing but the result field; the item is written only by Store. A negative rate or a
// product that Apply cannot deliver is refused, and the focus goes to the rate to be corrected.
bool CConvertCurrencyView::Calculate() {
  std::int64_t amount = 0;
  if (!KVAmountText::Read(Window(), fields_[kAmount], KVAmountText::Sign::kNotNegative, &amount)) return false;
  // The rate is taken from the edit's text, so a rate typed by hand is used, and a shown one
  // counts only with the decimals displayed.
  const DecimalRate rate = DecimalRate::Parse(kv::Narrow(kv::WindowText(fields_[kRate], kRateChars)).c_str());
  std::int64_t result = 0;
  if (rate.IsNegative() || !rate.Apply(amount, &result)) {
    KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
    SetFocus(fields_[kRate]);
    return false;
  }
  SetWindowTextW(fields_[kResult], KVAmountText::Format(result).c_str());
  return true;
}

// Reads the field and not a remembered result, so an amount typed there by hand is stored too.
bool CConvertCurrencyView::Store() {
  std::int64_t amount = 0;
  if (!KVAmountText::Read(Window(), fields_[kResult], KVAmountText::Sign::kNotNegative, &amount)) return false;
  item_.SetAmount(amount);
  return true;
}

void CConvertCurrencyView::OnMenuCommand(UINT id) {
  switch (id) {
    case kConvertCalculateCommand:
      Calculate();
      break;
    case kConvertDoneCommand:
      if (Store()) kv::Back(0);
      break;
    case kConvertCancelCommand:
      kv::Back(0);
      break;
    default:
      break;
  }
}

void CConvertCurrencyView::OnControlCommand(HWND control, UINT, UINT code) {
  if (control == fields_[kCurrency] && (code == CBN_SELCHANGE || code == CBN_SELENDOK)) ShowRate(kRateDecimalsOnChange);
}

// The target points into the currency list, so the two are dropped together.
void CConvertCurrencyView::OnDestroy() {
  form_ = KVForm();
  currencies_ = nullptr;
  target_ = nullptr;
}
