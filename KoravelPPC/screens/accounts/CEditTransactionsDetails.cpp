// The transaction editor's read-only details: each value in a label under
// its caption, the memo's first line as tall as its width needs.
#include <cstdio>

#include "model/Amounts.h"
#include "model/CClassList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CTransaction.h"
#include "model/CTransactionTypeList.h"
#include "model/DateUtils.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/accounts/CEditTransactionsView.h"

namespace {

// The values index the caption, label and value arrays, so their order has to match
// kDetailCaptions, and a new row needs an entry in both.
enum DetailsRow { kDateRow, kPayeeRow, kTypeRow, kAmountRow, kCategoryRow, kClassRow, kMemoRow, kStateRow, kAccountRow };
constexpr UINT kDetailCaptions[] = {kTxnDateLabelId,     kTxnPayeeLabelId, kTxnTypeLabelId,
                                    kTxnAmountLabelId,   kTxnCategoryLabelId, kTxnClassLabelId,
                                    kMemoFieldLabelId,     kTxnStateLabelId, kTxnAccountNameLabelId};
// Indexed by the two low bits of a transaction's status, so it needs exactly four entries.
constexpr UINT kStatusTexts[] = {kTxnUnclearedTextId, kTxnClearedTextId, kTxnReconciledTextId, kTxnVoidTextId};

}  // namespace

bool CEditTransactionsView::CreateDetailsForm() {
  if (!AddMenuBar(kTxnDetailsMenuId, 0)) return false;
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  for (std::size_t row = 0; row < std::size(kDetailCaptions); ++row) {
    detailCaptions_.push_back(form.BoldLabel(kDetailCaptions[row]));
    // Created empty and without a size: LayOutDetails gives the place and LoadDetails the text.
    // The id is the base plus the row number.
    detailValues_.push_back(CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Window(),
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTxnDetailsValueBase + row)),
                                            Instance(), nullptr));
  }
  // Not visible, since it only marks where the category icon goes.
  iconPlace_ = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 0, 0, Window(), nullptr, Instance(), nullptr);
  LayOutDetails(ClientRect());
  return true;
}

// Places the rows from top to bottom, each value under its caption. It runs at creation, on a new
// layout and again after loading, because the memo's height depends on the loaded text.
void CEditTransactionsView::LayOutDetails(const RECT& client) {
  const KVLayout& layout = Layout();
  const int width = client.right - client.left;
  const int left = layout.S(10);
  const int labelWidth = width - layout.S(20);
  int y = client.top + layout.S(25);
  for (std::size_t row = 0; row < detailCaptions_.size(); ++row) {
    MoveWindow(detailCaptions_[row], left, y, row == kClassRow ? labelWidth - 60 : labelWidth, layout.S(15), TRUE);
    const int valueY = y + layout.S(17);
    int valueWidth = labelWidth;
    int valueHeight = layout.S(15);
    if (row == kCategoryRow) {
      // Leaves room at the right for the 25 by 25 icon, which starts 45 pixels before the end of
      // the row.
      valueWidth -= layout.S(10) + 50;
      MoveWindow(iconPlace_, left + labelWidth - 45, valueY, 25, 25, TRUE);
    }
    if (row == kMemoRow && memoWidth_ > 0 && labelWidth > 0) {
      // Rounds up to whole lines: a memo 500 wide in a label of 220 gives (500 + 219) / 220 = 3
      // lines, and so 3 * 20 - 5 = 55 pixels at 96 dpi. An empty or not yet loaded memo has width
      // 0 and keeps the height of one line.
      const int lines = (memoWidth_ + labelWidth - 1) / labelWidth;
      valueHeight = (lines * 20 - 5) * layout.DpiY() / 96;
    }
    MoveWindow(detailValues_[row], left, valueY, valueWidth, valueHeight, TRUE);
    // After the memo the step follows its real height, so the state and the account move down and
    // are not covered.
    y = valueY + (row == kMemoRow ? valueHeight + layout.S(5) : layout.S(20));
  }
  const int accountTop = y - layout.S(20);
  form_.OnLayout(accountTop + layout.S(20));
}

void CEditTransactionsView::LoadDetails() {
  const CTransaction* copy = edit_.Copy();
  CKVAccountList* data = DataSet();
  // Without the copy, the data set or a complete set of value labels nothing is shown.
  if (copy == nullptr || data == nullptr || detailValues_.size() < std::size(kDetailCaptions)) return;
  auto show = [&](int row, const std::u16string& text) { SetWindowTextW(detailValues_[row], text.c_str()); };
  SYSTEMTIME date{};
  PalmDateTimeToSystemTime(copy->GetDate(), date);
  char dateText[32] = {};
  // Day, month and year without leading zeros, such as 5/3/2024 for the 5th of March.
  std::snprintf(dateText, sizeof dateText, "%d/%d/%d", date.wDay, date.wMonth, date.wYear);
  show(kDateRow, kv::Wide(dateText));
  char amount[kAmountTextSize + 1] = {};
  FormatAmount(copy->GetAmount(), amount, kAmountPlain, '.');
  show(kAmountRow, kv::Wide(amount));
  std::string memo = copy->GetMemo();
  const std::size_t lineEnd = memo.find('\r');
  // Keeps the first line: "Rent\r\nMay" becomes "Rent". A memo that begins with a line break is
  // kept whole, as the cut would leave nothing.
  if (lineEnd != std::string::npos && lineEnd > 0) memo.resize(lineEnd);
  const std::u16string memoLine = kv::Wide(memo.c_str());
  show(kMemoRow, memoLine);
  memoWidth_ = 0;
  if (HDC dc = GetDC(Window())) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // An estimate from the average character width: 40 characters of 7 pixels count as 280. If
    // there is no device context, the width stays 0 and the memo gets one line.
    memoWidth_ = static_cast<int>(memoLine.size()) * metrics.tmAveCharWidth;
    ReleaseDC(Window(), dc);
  }
  show(kPayeeRow, kv::Wide(copy->GetName()));
  std::string category;
  std::uint16_t icon = 0;
  // Reset first, so that an item without a category does not keep the icon of an earlier load.
  categoryIcon_ = kNoIcon;
  if (!ItemUid::IsZero(copy->GetCategoryId()) && data->GetCategoryText(copy->GetCategoryId(), category, &icon) == 0) {
    show(kCategoryRow, kv::Wide(category.c_str()));
    categoryIcon_ = icon;
  }
  CClassList* classes = nullptr;
  char className[64] = {};
  // The return values differ: the data set reports success with 0, the class list's name lookup
  // with 1.
  if (data->GetClassList(&classes) == 0 && classes != nullptr && !ItemUid::IsZero(copy->GetClassId()) &&
      classes->GetNameById(copy->GetClassId(), className) == 1)
    show(kClassRow, kv::Wide(className));
  CTransactionTypeList* types = nullptr;
  if (data->GetTransactionTypeList(&types) == 0 && types != nullptr)
    if (const char* type = types->GetNameById(copy->GetTypeId())) show(kTypeRow, kv::Wide(type));
  // The mask keeps the index within the four texts: a status of 5 gives 5 & 3 = 1, the cleared
  // text.
  show(kStateRow, KVUserMessage::LoadText(kStatusTexts[copy->GetStatus() & 3], 49));
  if (const CKVAccount* account = edit_.HoldingAccount()) show(kAccountRow, kv::Wide(account->GetName()));
  // The rows are placed again now that the memo's width is known.
  LayOutDetails(ClientRect());
}
