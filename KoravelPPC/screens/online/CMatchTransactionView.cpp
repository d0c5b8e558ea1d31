/*
 * Pairs a waiting downloaded entry with an open register transaction picked from an owner-data
 * list. Create builds the controls, Init loads the entry and the candidate pointers, and Fill
 * hands the list just a row count and column widths. The list then asks for its texts through
 * OnNotify, which CellText answers from candidates_. A selection notice records the row in
 * selected_, and Match or NoMatch passes the decision to the account through ProposeMatch. Row
 * numbers double as indexes into candidates_, so that vector must not change while the list shows
 * it.
 */
#include "screens/online/CMatchTransactionView.h"

#include <algorithm>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVTxnList.h"
#include "model/CTransaction.h"
#include "screens/KVLabel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVViewCommands.h"
#include "screens/online/DownloadEntryLine.h"

namespace {

// Nothing here refers to this object; constructing it is what ties the class to its view id.
const KVRegisterView<CMatchTransactionView> kRegistration(kMatchTransactionView);

constexpr int kMatchSoftKey = 0;
constexpr int kDateColumn = DownloadEntryLine::kDatePiece;
constexpr int kAmountColumn = DownloadEntryLine::kAmountPiece;

// The order must follow the piece numbers of DownloadEntryLine, because a column index is passed
// on unchanged as a piece number, both in CellText and in FitColumns.
const KVListColumn kColumns[CMatchTransactionView::kColumnCount] = {
    {kMatchDateColumnId, nullptr, 0, LVCFMT_LEFT, -1, KVColumnSpec::Date({})},
    {kMatchTypeColumnId, nullptr, 0, LVCFMT_LEFT},
    {kMatchPayeeColumnId, nullptr, 0, LVCFMT_LEFT},
    {kMatchAmountColumnId, nullptr, 0, LVCFMT_RIGHT, -1, KVColumnSpec::Amount({})},
};

}  // namespace

HWND CMatchTransactionView::Create(HINSTANCE instance, LPARAM argument) {
  if (!OpenWindow(instance)) return nullptr;
  CreateControls();
  // Init has to come before the next two steps: the bank field needs entry_ and dataSet_, and Fill
  // takes its row count from candidates_.
  Init(static_cast<int>(argument));
  if (entry_ != nullptr) DownloadEntryLine::Write(bankField_, *entry_, dataSet_);
  Fill();
  HWND window = ShowView();
  if (list_.Window() != nullptr) SetFocus(list_.Window());
  return window;
}

bool CMatchTransactionView::CreateControls() {
  if (!AddMenuBar()) return false;
  // Match stays disabled until a row is selected; LVN_ITEMCHANGED enables it.
  kv::EnableSoftKey(MenuBar(), kMatchSoftKey, false);
  bankLabel_ = KVLabel::Create(Window(), kMatchBankEntryLabelId);
  if (bankLabel_ == nullptr) return false;
  // The controls are made with no size, since PlaceControls at the end gives each its rectangle.
  bankField_ = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_LEFT, 0, 0, 0, 0,
                               Window(), nullptr, Instance(), nullptr);
  if (bankField_ == nullptr) return false;
  yourLabel_ = KVLabel::Create(Window(), kMatchYourEntryLabelId);
  if (yourLabel_ == nullptr) return false;
  // The rows ask for their texts: a register of any size fills at once.
  if (list_.Create(Instance(), Window(), kMatchListId, RECT{}, LVS_OWNERDATA, KVReportList::kStandardExStyle) ==
      nullptr)
    return false;
  for (const KVListColumn& column : kColumns) list_.AddColumn(column);
  PlaceControls(ClientRect(), Layout().S(16));
  return true;
}

// The "Your Entry :" label is s(16) high when made and s(20) after a
// settings change, as the handheld had it.
void CMatchTransactionView::PlaceControls(const RECT& client, int yourLabelHeight) {
  const KVLayout& layout = Layout();
  const int width = client.right - client.left;
  const int gap = layout.S(5);
  int top = client.top + layout.S(25);
  auto place = [&](HWND control, int height) {
    if (control == list_.Window())
      list_.Place(RECT{client.left, top, client.left + width, top + height});
    else if (control != nullptr)
      MoveWindow(control, client.left, top, width, height, TRUE);
    // The position moves on for a missing control too, so those below keep their places.
    top += height + gap;
  };
  place(bankLabel_, layout.S(16));
  place(bankField_, layout.S(20));
  place(yourLabel_, yourLabelHeight);
  // A client shorter than the rows above gives the list height 0 instead of a negative one: with
  // the list due at 92 and the bottom at 80, the difference would be -12.
  place(list_.Window(), std::max(0, static_cast<int>(client.bottom) - top));
}

void CMatchTransactionView::Init(int position) {
  CKVModel& model = CKVModel::GetInstance();
  dataSet_ = model.GetAccountList();
  account_ = model.GetCurrentAccount();
  candidates_.clear();
  // Without a data set or a current account there is no entry and the candidate list stays empty.
  if (dataSet_ == nullptr || account_ == nullptr) return;
  // The position counts within the register filter, so it is valid only under the filter that was
  // in force when the caller worked it out.
  entry_ = account_->GetTransaction(account_->GetRegisterFilter(), position);
  // Only an entry still waiting can be matched. With any other, entry_ is null, and Match and
  // NoMatch propose nothing.
  if (entry_ != nullptr && entry_->GetOrigin() != CTransaction::kWaiting) entry_ = nullptr;
  CKVTxnList open;
  account_->BuildReconcileList(open);
  // The pointers are copied out before the local list is emptied. They are borrowed, so the
  // transactions must live on in the account while the view is open.
  for (CTransaction* t : open.Live()) candidates_.push_back(t);
  open.RemoveAll(true, false);
}

void CMatchTransactionView::Fill() {
  list_.SetRowCount(static_cast<int>(candidates_.size()));
  FitColumns();
}

// Amount and Date as wide as their widest texts, Type and Payee sharing the
// rest; Amount at least as wide as its ordinary texts.
void CMatchTransactionView::FitColumns() {
  if (list_.Window() == nullptr) return;
  // An owner-data list holds no texts of its own to measure, so the texts of these two columns are
  // produced here for all candidates, not just for the visible rows.
  for (int column : {kDateColumn, kAmountColumn}) {
    std::vector<std::u16string> texts;
    for (const CTransaction* candidate : candidates_) texts.push_back(DownloadEntryLine::Piece(*candidate, dataSet_, column));
    list_.SetColumnTexts(column, texts, KVReportList::CellPadding());
  }
  list_.FitColumns({});
}

std::u16string CMatchTransactionView::CellText(int row, int column) const {
  // A row outside the candidates reads as empty text, which the list then shows as a blank cell.
  if (row < 0 || row >= GetCandidateCount()) return {};
  // The columns are the line's pieces in order.
  return DownloadEntryLine::Piece(*candidates_[static_cast<std::size_t>(row)], dataSet_, column);
}

bool CMatchTransactionView::Match() {
  // False tells the callers to keep the view open, as no row has been chosen.
  if (selected_ < 0 || selected_ >= GetCandidateCount()) return false;
  // Without the entry nothing changes, and the review comes back all the same.
  if (entry_ != nullptr) account_->ProposeMatch(entry_, candidates_[static_cast<std::size_t>(selected_)]);
  return true;
}

void CMatchTransactionView::NoMatch() {
  // A null candidate is the answer "no match". A non-null entry_ implies a non-null account_,
  // because Init sets the entry only after checking the account.
  if (entry_ != nullptr) account_->ProposeMatch(entry_, nullptr);
}

LRESULT CMatchTransactionView::OnNotify(const NMHDR& header) {
  // Both the id and the window must be the list's; notices from anything else are left unanswered.
  if (header.idFrom != static_cast<UINT_PTR>(kMatchListId) || header.hwndFrom != list_.Window()) return 0;
  return OnListNotify(header);
}

LRESULT CMatchTransactionView::OnListNotify(const NMHDR& header) {
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      // The list reads the answer from the very structure it sent, so the const of the notice has
      // to be cast away to write into its buffer.
      LVITEMW& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item;
      if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return 0;
      const std::u16string text = CellText(item.iItem, item.iSubItem);
      // cchTextMax counts the terminating zero. A buffer of 5 takes "Groc" of "Grocery", and the
      // zero goes into the fifth place.
      const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
      std::copy_n(text.begin(), length, item.pszText);
      item.pszText[length] = 0;
      return 0;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Selecting another row also reports the old row losing its selection; such notices, and
      // mere focus changes, must not touch selected_.
      if ((change.uNewState & LVIS_SELECTED) == 0) return 1;
      if (selected_ < 0) kv::EnableSoftKey(MenuBar(), kMatchSoftKey, true);
      selected_ = change.iItem;
      return 1;
    }
    // Activating a row does the same as the Match command.
    case LVN_ITEMACTIVATE:
      if (Match()) kv::Back(0);
      return 1;
    default:
      return 0;
  }
}

void CMatchTransactionView::OnMenuCommand(UINT id) {
  switch (id) {
    case kMatchCommand:
      if (Match()) kv::Back(0);
      break;
    case kNoMatchCommand:
      NoMatch();
      kv::Back(0);
      break;
    case kMatchCancelCommand:
      kv::Back(0);
      break;
    default:
      break;
  }
}

void CMatchTransactionView::OnLayout(const RECT& client, bool) {
  PlaceControls(client, Layout().S(20));
  if (entry_ != nullptr) DownloadEntryLine::Write(bankField_, *entry_, dataSet_);
}

// The entry, account, data set and candidates belong to the model, so the pointers are dropped and
// nothing is deleted. The label and field windows go with their parent.
void CMatchTransactionView::OnDestroy() {
  list_.Destroy();
  bankLabel_ = bankField_ = yourLabel_ = nullptr;
  candidates_.clear();
  entry_ = nullptr;
  account_ = nullptr;
  dataSet_ = nullptr;
}
