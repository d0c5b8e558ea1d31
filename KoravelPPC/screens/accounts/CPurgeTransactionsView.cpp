/*
 * Asks which transactions of the current account to purge and hands the choice to the account.
 * Create opens the window, fetches the account and builds the controls; the menu commands then
 * arrive in OnMenuCommand, which goes back when the purge was done or cancelled. The control
 * handles and the account pointer are shared by the methods and hold only from Create until
 * OnDestroy.
 */
#include "screens/accounts/CPurgeTransactionsView.h"

#include <algorithm>
#include <cstdint>

#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "model/DateUtils.h"
#include "screens/KVFieldValue.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVLayout.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

const KVRegisterView<CPurgeTransactionsView> kRegistration(kPurgeTransactionsView);

}  // namespace

HWND CPurgeTransactionsView::GetField(PurgeField field) const {
  switch (field) {
    case kPurgeDateField: return datePicker_;
    case kPurgeBeforeField: return beforeRadio_;
    case kPurgeClearedField: return clearedRadio_;
    case kPurgeReconciledField: return reconciledRadio_;
  }
  return nullptr;
}

HWND CPurgeTransactionsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  account_ = CKVModel::GetInstance().GetCurrentAccount();
  if (account_ == nullptr || !CreateControls()) return nullptr;
  // Index 0 is the first control added in CreateControls, the "before" radio, although the date
  // picker has the lowest id.
  form_.Focus().FocusAt(0);
  return ShowView();
}

bool CPurgeTransactionsView::CreateControls() {
  if (!AddMenuBar()) return false;
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  beforeRadio_ = form.Radio(kPurgeBeforeField, kPurgeBeforeTextId, true);
  datePicker_ = form.DatePicker(kPurgeDateField, DTS_SHORTDATECENTURYFORMAT);
  clearedRadio_ = form.Radio(kPurgeClearedField, kPurgeClearedTextId, false);
  reconciledRadio_ = form.Radio(kPurgeReconciledField, kPurgeReconciledTextId, false);
  // LayOut sends messages to these windows and moves them, so it may run only once all four exist.
  if (beforeRadio_ == nullptr || datePicker_ == nullptr || clearedRadio_ == nullptr || reconciledRadio_ == nullptr)
    return false;
  // One choice is checked from the start, the same one ChosenKind falls back to.
  SendMessageW(beforeRadio_, BM_SETCHECK, BST_CHECKED, 0);
  LayOut();
  return true;
}

void CPurgeTransactionsView::LayOut() {
  const KVLayout& layout = Layout();
  const RECT client = ClientRect();
  const int width = client.right - client.left;
  const int right = client.right;
  // The radios start further left when their longest text would not fit.
  int needed = 0;
  for (HWND radio : {beforeRadio_, clearedRadio_, reconciledRadio_}) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(radio, WM_GETFONT, 0, 0));
    needed = std::max(needed, KVTextExtent::Width(radio, font, kv::WindowText(radio)) + layout.S(13 + 4 + 2));
  }
  // With a client area from 0 to 200 the radios start at 20, the 10 percent mark. If the widest
  // one needs 190 they start at 10; if it needs 198 they stop at 6, the 3 percent mark, and do not
  // move further left.
  const int radioX = std::max<int>(client.left + KVLayout::Percent(width, 3),
                                   std::min<int>(client.left + KVLayout::Percent(width, 10), right - needed));
  const int radioWidth = right - radioX;
  const int radioHeight = layout.S(15);
  // Each top builds on the one before. With a client top of 0 and S(n) equal to n, the tops are
  // 27, 52, 84 and 111, and the form is told a bottom of 126.
  const int beforeTop = client.top + layout.S(5) + layout.S(20) + layout.S(2);
  MoveWindow(beforeRadio_, radioX, beforeTop, radioWidth, radioHeight, TRUE);
  const int dateX = client.left + KVLayout::Percent(right, 10);
  const int dateTop = beforeTop + layout.S(10) + layout.S(15);
  MoveWindow(datePicker_, dateX, dateTop, right - dateX - KVLayout::Percent(right, 3), layout.S(20), TRUE);
  const int clearedTop = dateTop + layout.S(10) + layout.S(22);
  MoveWindow(clearedRadio_, radioX, clearedTop, radioWidth, radioHeight, TRUE);
  const int reconciledTop = clearedTop + layout.S(10) + layout.S(17);
  MoveWindow(reconciledRadio_, radioX, reconciledTop, radioWidth, radioHeight, TRUE);
  form_.OnLayout(reconciledTop + radioHeight);
}

int CPurgeTransactionsView::ChosenKind() const {
  if (SendMessageW(clearedRadio_, BM_GETCHECK, 0, 0) == BST_CHECKED) return kCleared;
  if (SendMessageW(reconciledRadio_, BM_GETCHECK, 0, 0) == BST_CHECKED) return kReconciled;
  return kBeforeDate;
}

// The picker shows a day: "before" it means before that day began, never
// the earlier hours of the day itself.
std::uint32_t CPurgeTransactionsView::ChosenDay() const {
  return GetDayBoundary(KVFieldValue::PickerDate(datePicker_), kDayBoundaryStart);
}

// The kind and the day are read only after Yes, so declining leaves the account untouched and the
// view open.
bool CPurgeTransactionsView::ConfirmAndPurge() {
  KVFieldValue::ClosePickerCalendar(datePicker_);
  if (!KVUserMessage::Ask(Window(), kPurgeWarningId)) return false;
  const int kind = ChosenKind();
  // The day counts only for kBeforeDate; the other kinds pass 0.
  account_->Purge(kind, kind == kBeforeDate ? ChosenDay() : 0);
  return true;
}

void CPurgeTransactionsView::OnMenuCommand(UINT id) {
  if (id == kPurgeConfirmCommand) {
    if (ConfirmAndPurge()) kv::Back(0);
  } else if (id == kPurgeCancelCommand) {
    kv::Back(0);
  }
}

void CPurgeTransactionsView::OnPen(UINT message, POINT) {
  // A tap on the view itself takes the focus away from the control that had it.
  if (message == WM_LBUTTONDOWN) SetFocus(Window());
}

void CPurgeTransactionsView::OnDestroy() {
  // The account is only borrowed: the pointer is dropped here, not deleted.
  beforeRadio_ = datePicker_ = clearedRadio_ = reconciledRadio_ = nullptr;
  account_ = nullptr;
}
