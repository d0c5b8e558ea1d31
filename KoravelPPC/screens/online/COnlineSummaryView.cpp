/*
 * Shows the result of a statement download and carries out the user's choice of what to do with
 * it. The counts are taken from the register's current account once, when the view is created,
 * then turned into text lines and stacked down the screen. A layout change moves the same lines
 * without counting again. The menu either starts the review, accepts everything at once or goes
 * back.
 */
#include "screens/online/COnlineSummaryView.h"

#include <new>

#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "screens/KVLabel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/ReviewPosition.h"
#include "screens/online/OnlineError.h"

namespace {

const KVRegisterView<COnlineSummaryView> kRegistration(kOnlineSummaryView);

constexpr UINT kCountTextIds[] = {kDownloadedCountTextId, kMatchCountTextId, kNewCountTextId,
                                   kRepeatedCountTextId};
constexpr int kCountTextChars = 99;

}  // namespace

CKVAccount* COnlineSummaryView::Account() { return CKVModel::GetInstance().GetCurrentAccount(); }

HWND COnlineSummaryView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  // Must come before CreateControls, which writes the counts into the texts of the lines.
  ComputeCounts();
  CreateControls();
  return ShowView();
}

// Match counts the waiting downloads whose proposal names a live register
// transaction, so New never counts one twice nor goes below zero.
void COnlineSummaryView::ComputeCounts() {
  // The view object outlives its window, so the counts of an earlier account are cleared even when
  // there is no account now.
  downloaded_ = matched_ = repeated_ = 0;
  const CKVAccount* account = Account();
  if (account == nullptr) return;
  downloaded_ = account->GetTransactionCount(kReviewDownloadedFilter);
  matched_ = account->CountLiveProposals(kReviewDownloadedFilter);
  repeated_ = static_cast<int>(account->GetRepeatedCount());
}

void COnlineSummaryView::CreateControls() {
  if (!AddMenuBar()) return;
  lines_[0] = KVLabel::Create(Window(), kDownloadCompletedTextId);
  if (lines_[0] == nullptr) return;
  const int values[] = {downloaded_, matched_, GetNew(), repeated_};
  const int counts = repeated_ > 0 ? kNoteLine - 1 : kNoteLine - 2;
  for (int i = 0; i < counts; ++i) {
    const std::u16string text =
        KVUserMessage::Format(KVUserMessage::LoadText(kCountTextIds[i], kCountTextChars), {values[i]});
    lines_[i + 1] = CreateLine(text);
    if (lines_[i + 1] == nullptr) break;
  }
  const CKVAccount* account = Account();
  const std::u16string note = account != nullptr ? BankNoteLine(*account) : u"";
  if (!note.empty()) lines_[kNoteLine] = CreateLine(note);
  PlaceLines(ClientRect(), true);
}

std::u16string COnlineSummaryView::BankNoteLine(const CKVAccount& account) {
  const std::u16string note = ServerTextToShow(account.GetBankNote().c_str());
  if (note.empty()) return note;
  return KVUserMessage::Format(KVUserMessage::LoadText(kBankNoteTextId, kCountTextChars), {note});
}

HWND COnlineSummaryView::CreateLine(const std::u16string& text) {
  return CreateWindowExW(0, u"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0, Window(), nullptr,
                         Instance(), nullptr);
}

void COnlineSummaryView::PlaceLines(const RECT& client, bool repaint) {
  const KVLayout& layout = Layout();
  const int height = layout.S(20);
  int top = client.top + layout.S(25);
  for (int i = 0; i < kLineCount; ++i) {
    // At a scale of 1 the tops are 25, 50, 75, 100, 125 and 150, and the note at 150 is 4 * 20 =
    // 80 high. A missing line still takes up its space, so the note stays put whether or not the
    // repeated count is shown.
    const int lineHeight = i == kNoteLine ? kNoteRows * height : height;
    if (lines_[i] != nullptr)
      MoveWindow(lines_[i], client.left + layout.S(10), top, client.right - layout.S(20), lineHeight, repaint);
    top += lineHeight + layout.S(5);
  }
}

void COnlineSummaryView::OnMenuCommand(UINT id) {
  switch (id) {
    case kSummaryReviewCommand: {
      // The start position travels as a pointer in the LPARAM and is not freed here, so it has to
      // live on the heap. When memory runs out the view simply stays open.
      auto* start = new (std::nothrow) ReviewPosition{0, kReviewDownloadedFilter};
      if (start != nullptr) kv::Navigate(kSummaryReviewCommand, reinterpret_cast<LPARAM>(start));
      break;
    }
    case kSummaryAcceptAllCommand:
      if (CKVAccount* account = Account()) {
        account->SetRegisterFilter(kReviewDownloadedFilter);
        account->AcceptAllDownloaded();
      }
      kv::Back(0);
      break;
    case kSummaryReviewLaterCommand:
      kv::Back(0);
      break;
    default:
      break;
  }
}

void COnlineSummaryView::OnDestroy() {
  // The child windows go with the view's window, but this object remains. Null handles make
  // PlaceLines skip them.
  for (HWND& line : lines_) line = nullptr;
}
