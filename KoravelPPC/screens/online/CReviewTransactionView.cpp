/*
 * Steps through the waiting entries of one account by their position within a filter. Create
 * builds the controls and passes the starting position to Init, which sets the account and filter
 * and calls Show. Show is the one place that sets position_ and count_, and the commands, arrow
 * keys and menu greying all read these two. When the view is re-created without an argument it
 * stays unfilled until RestoreState gives Init the saved position. The account and its
 * transactions belong to the model, so the view only points at them.
 */
#include "screens/online/CReviewTransactionView.h"

#include <memory>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CTransaction.h"
#include "screens/KVLabel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/online/DownloadEntryLine.h"

namespace {

const KVRegisterView<CReviewTransactionView> kRegistration(kReviewDownloadedView);

constexpr int kPromptChars = 255;
constexpr DWORD kFieldStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

// Init, Entry and AcceptAll all ask this first, so a filter other than these two never reaches the
// account from them.
bool IsReviewFilter(std::uint32_t filter) {
  return filter == kReviewDownloadedFilter || filter == kReviewImportedFilter;
}

// Made with no size and no id: PlaceControls gives the control its place, and it is reached
// through its handle only.
HWND MakeStatic(HWND parent, HINSTANCE instance, DWORD style) {
  return CreateWindowExW(0, u"STATIC", u"", style, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
}

}  // namespace

HWND CReviewTransactionView::Create(HINSTANCE instance, LPARAM argument) {
  // Taken over on every path; a view re-created on Back gets none.
  std::unique_ptr<ReviewPosition> start(reinterpret_cast<ReviewPosition*>(argument));
  if (!OpenWindow(instance)) return nullptr;
  CreateControls();
  // Init copies what it needs, because the position is freed when Create returns. It comes after
  // CreateControls since it writes into the controls.
  Init(start.get());
  return ShowView();
}

bool CReviewTransactionView::CreateControls() {
  if (!AddMenuBar()) return false;
  // The chain stops at the first control that cannot be made. PlaceControls skips null handles, so
  // those made before it still get their places.
  if ((prompt_ = MakeStatic(Window(), Instance(), WS_CHILD | WS_VISIBLE | SS_LEFT)) == nullptr ||
      (bankLabel_ = KVLabel::Create(Window(), kReviewBankEntryLabelId)) == nullptr ||
      (bankField_ = MakeStatic(Window(), Instance(), kFieldStyle | SS_LEFT)) == nullptr ||
      (matchLabel_ = KVLabel::Create(Window(), kReviewYourEntryLabelId)) == nullptr ||
      (matchField_ = MakeStatic(Window(), Instance(), kFieldStyle | SS_LEFT)) == nullptr ||
      (positionLabel_ = MakeStatic(Window(), Instance(), WS_CHILD | WS_VISIBLE | SS_LEFT)) == nullptr) {
    PlaceControls(ClientRect());
    return false;
  }
  PlaceControls(ClientRect());
  return true;
}

// Rounds up to whole lines. An extent of 250 in a width of 100 with 15 pixel lines gives 349 / 100
// = 3 lines, so 3 * 15 + 2 * 2 = 49. The width test also keeps the division from a zero width.
int CReviewTransactionView::WrappedHeight(int extent, int width, int lineHeight) {
  if (width <= 0 || extent <= width) return lineHeight;
  const int lines = (extent + width - 1) / width;
  return lines * lineHeight + (lines - 1) * 2;
}

// Measured for the longer question, so that either fits.
int CReviewTransactionView::MeasurePrompt(int width, int lineHeight) {
  const std::u16string text = KVUserMessage::LoadText(kAcceptMatchQuestionId, kPromptChars);
  return WrappedHeight(KVTextExtent::Width(Window(), nullptr, text), width, lineHeight);
}

// Stacks the controls downwards from one running top. With unscaled lengths, a client top of 0 and
// a prompt of one line, the tops are 30, 50, 70, 95, 115 and 140.
void CReviewTransactionView::PlaceControls(const RECT& client) {
  const KVLayout& layout = Layout();
  const int x = client.left + layout.S(10);
  const int width = client.right - layout.S(20);
  const int gap = layout.S(5);
  int top = client.top + layout.S(30);
  auto place = [&](HWND control, int left, int controlWidth, int height) {
    if (control != nullptr) MoveWindow(control, left, top, controlWidth, height, TRUE);
    // Advances for a missing control too, so the ones below keep their usual places.
    top += height + gap;
  };
  // The height does not depend on the entry shown, so the controls below stay put when the
  // question changes.
  place(prompt_, x, width, MeasurePrompt(width, layout.S(15)));
  place(bankLabel_, x, width, layout.S(15));
  place(bankField_, client.left, client.right - client.left, layout.S(20));
  place(matchLabel_, x, width, layout.S(15));
  place(matchField_, client.left, client.right - client.left, layout.S(20));
  place(positionLabel_, x, width, layout.S(15));
}

// Serves both a fresh view and a restored one. A null start or an unknown filter ends it before
// the account's register filter is touched, and a negative position counts as 0.
void CReviewTransactionView::Init(const ReviewPosition* start) {
  CKVModel& model = CKVModel::GetInstance();
  dataSet_ = model.GetAccountList();
  account_ = model.GetCurrentAccount();
  if (dataSet_ == nullptr || account_ == nullptr || start == nullptr || !IsReviewFilter(start->filter)) return;
  filter_ = start->filter;
  account_->SetRegisterFilter(filter_);
  Show(start->position < 0 ? 0 : start->position);
}

// Looks the entry up afresh by filter and position on each call, so no pointer is kept across an
// accept that may remove it.
CTransaction* CReviewTransactionView::Entry() const {
  if (account_ == nullptr || !IsReviewFilter(filter_) || position_ < 0) return nullptr;
  return account_->GetTransaction(filter_, position_);
}

bool CReviewTransactionView::Show(int position) {
  if (account_ == nullptr) return false;
  const CTransaction* entry = account_->GetTransaction(filter_, position);
  if (entry == nullptr) return false;
  position_ = position;
  // Counted again on every show, because accepting changes the number of waiting entries.
  count_ = account_->GetTransactionCount(filter_);
  WriteLines(*entry);
  // Positions start at 0 but are shown from 1: position 0 of 3 entries is written as 1 and 3.
  const std::u16string label = KVUserMessage::Format(KVUserMessage::LoadText(kReviewPositionTextId, 99),
                                                     {position_ + 1, count_});
  SetWindowTextW(positionLabel_, label.c_str());
  return true;
}

void CReviewTransactionView::WriteLines(const CTransaction& entry) {
  DownloadEntryLine::Write(bankField_, entry, dataSet_);
  // A zero id means that no match is proposed. An id that finds no transaction ends the same way,
  // and the entry is offered as a new one.
  const CTransaction* match =
      ItemUid::IsZero(entry.GetMatchedId()) ? nullptr : account_->FindTransaction(entry.GetMatchedId());
  // An entry whose matched id leads back to itself counts as having no match.
  if (match == &entry) match = nullptr;
  const std::u16string question =
      KVUserMessage::LoadText(match != nullptr ? kAcceptMatchQuestionId : kAcceptNewQuestionId, kPromptChars);
  SetWindowTextW(prompt_, question.c_str());
  SetMatchAlignment(match != nullptr ? SS_LEFT : SS_CENTER);
  if (match != nullptr)
    DownloadEntryLine::Write(matchField_, *match, dataSet_);
  else
    SetWindowTextW(matchField_, KVUserMessage::LoadText(kNoMatchTextId, 99).c_str());
}

void CReviewTransactionView::SetMatchAlignment(DWORD alignment) {
  if (matchField_ == nullptr) return;
  const LONG style = GetWindowLongW(matchField_, GWL_STYLE);
  // SS_LEFT is zero, so the old alignment bits must be cleared first; adding SS_LEFT alone would
  // leave the text centred. The border and visibility bits are kept.
  SetWindowLongW(matchField_, GWL_STYLE, (style & ~SS_TYPEMASK) | static_cast<LONG>(alignment));
  // Changing the style does not repaint the control, so it is invalidated with its background.
  InvalidateRect(matchField_, nullptr, TRUE);
}

void CReviewTransactionView::Accept() {
  CTransaction* entry = Entry();
  if (entry == nullptr) return;
  account_->AcceptDownloaded(entry);
  const int count = account_->GetTransactionCount(filter_);
  if (count == 0) {
    kv::Back(0);
    return;
  }
  // Once the entry leaves the filter, the next one moves up into its position, so the position
  // stays. Only the last one steps back: accepting position 2 of 3 leaves a count of 2, and 3 > 2
  // shows position 1.
  Show(position_ + 1 > count ? count - 1 : position_);
}

void CReviewTransactionView::AcceptAll() {
  if (account_ != nullptr && IsReviewFilter(filter_)) {
    // AcceptAllDownloaded takes no filter, so the account is given this view's filter just before
    // the call.
    account_->SetRegisterFilter(filter_);
    account_->AcceptAllDownloaded();
  }
  kv::Back(0);
}

// Stops at the last entry without wrapping. Before anything has been shown both values are -1, and
// 0 < -1 does nothing.
void CReviewTransactionView::ShowNext() {
  if (position_ + 1 < count_) Show(position_ + 1);
}

void CReviewTransactionView::ShowPrevious() {
  if (position_ >= 1) Show(position_ - 1);
}

void CReviewTransactionView::SaveState(void* block) const {
  KVStateBlock<ReviewPosition>::Save(kReviewDownloadedView, block, ReviewPosition{position_, filter_});
}

void CReviewTransactionView::RestoreState(const void* block) {
  ReviewPosition saved{};
  // Goes through the whole of Init, because the re-created view needs its account and filter again
  // as well as its position.
  if (KVStateBlock<ReviewPosition>::Load(kReviewDownloadedView, block, saved)) Init(&saved);
}

void CReviewTransactionView::OnLayout(const RECT& client, bool) {
  PlaceControls(client);
  // Written after the move, so that the lines go into fields that already have their new size.
  if (const CTransaction* entry = Entry()) WriteLines(*entry);
}

void CReviewTransactionView::OnMenuCommand(UINT id) {
  switch (id) {
    case kReviewAcceptCommand:
      Accept();
      break;
    case kReviewAcceptAllCommand:
      AcceptAll();
      break;
    // These command ids double as navigation events, so both must stay valid NavEvent values. The
    // position goes along as the argument.
    case kReviewChangeMatchCommand:
    case kReviewEditCommand:
      kv::Navigate(static_cast<NavEvent>(id), position_);
      break;
    case kReviewCloseCommand:
      kv::Back(0);
      break;
    case kReviewNextCommand:
      ShowNext();
      break;
    case kReviewPrevCommand:
      ShowPrevious();
      break;
    default:
      break;
  }
}

void CReviewTransactionView::OnKey(UINT key) {
  if (key == VK_LEFT) ShowPrevious();
  else if (key == VK_RIGHT) ShowNext();
}

// Greys by the same limits that ShowPrevious and ShowNext keep. At position 0 of 3 Previous is
// grey, at position 2 Next is, and before the first show both are.
void CReviewTransactionView::OnInitMenuPopup(HMENU menu) {
  EnableMenuItem(menu, kReviewPrevCommand, MF_BYCOMMAND | (position_ <= 0 ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(menu, kReviewNextCommand, MF_BYCOMMAND | (position_ >= count_ - 1 ? MF_GRAYED : MF_ENABLED));
}

// Windows destroys the child controls with their parent, so the handles are only forgotten. With
// account_ null, Entry returns nothing and Show refuses.
void CReviewTransactionView::OnDestroy() {
  prompt_ = bankLabel_ = bankField_ = matchLabel_ = matchField_ = positionLabel_ = nullptr;
  dataSet_ = nullptr;
  account_ = nullptr;
}
