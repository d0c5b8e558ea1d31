// The transaction editor's payee entry: the payee box with its narrow
// drop-down of the payees, the input method opened while the box has the
// focus, and the form filled from a memorised payee.
#include <cstdlib>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVPayeeItem.h"
#include "model/CKVPayeeList.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"
#include "screens/KVText.h"
#include "screens/accounts/CEditTransactionsView.h"

namespace {

constexpr int kPayeeChars = 32;
constexpr WPARAM kProcessedKey = 229;

// A window may have no input context, and then nothing is done. A context that was obtained has to
// be released again.
void SetInputMethodOpen(HWND window, bool open) {
  HIMC context = ImmGetContext(window);
  if (context == nullptr) return;
  ImmSetOpenStatus(context, open ? TRUE : FALSE);
  ImmReleaseContext(window, context);
}

}  // namespace

LRESULT CALLBACK CEditTransactionsView::PayeeEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window procedure is static, so the view has to be looked up. Once OnDestroy has cleared the
  // handles, or for another window, the default procedure answers.
  CEditTransactionsView* view = PeekInstance();
  if (view == nullptr || view->savedPayeeEditProc_ == nullptr || window != view->payeeEdit_)
    return DefWindowProcW(window, message, wParam, lParam);
  return view->OnPayeeEditMessage(window, message, wParam, lParam);
}

LRESULT CEditTransactionsView::OnPayeeEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC saved = savedPayeeEditProc_;
  switch (message) {
    case WM_SETFOCUS:
      SetInputMethodOpen(window, true);
      break;
    // The box handles the loss of focus first; ApplyTypedPayee may then reload the whole form,
    // this box included. The result returned is that of the box's own procedure.
    case WM_KILLFOCUS: {
      SetInputMethodOpen(window, false);
      const LRESULT result = CallWindowProcW(saved, window, message, wParam, lParam);
      ApplyTypedPayee();
      return result;
    }
    // Return opens the list at the typed name; up, down or the processed key puts the name into
    // the list. The key then goes on to the box.
    case WM_KEYDOWN:
      if (wParam == VK_RETURN)
        FindTypedPayeeInList();
      else if (wParam == VK_UP || wParam == VK_DOWN || wParam == kProcessedKey)
        InsertTypedPayee();
      break;
    default:
      break;
  }
  return CallWindowProcW(saved, window, message, wParam, lParam);
}

// The drop-down opens as wide as its row and closes back to its button.
void CEditTransactionsView::OnPayeeDropDown() {
  RECT box{};
  GetWindowRect(payeeCombo_, &box);
  MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&box), 2);
  const int left = Layout().S(10);
  const int listHeight = payeeComboBox_.bottom - payeeComboBox_.top + (Layout().IsHighRes() ? 80 : 0);
  // The right edge stays and the left one moves to the margin: with the closed button at 204 to
  // 220 and a margin of 10, the width becomes 210.
  MoveWindow(payeeCombo_, left, box.top, box.right - left, listHeight, TRUE);
}

void CEditTransactionsView::OnPayeeCloseUp(bool confirmed) {
  RECT box{};
  GetWindowRect(payeeCombo_, &box);
  MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&box), 2);
  // Measured from the right edge, which the opening left in place: with an edge of 220 and a
  // button of 16, the drop-down begins at 204 again.
  const int buttonWidth = payeeComboBox_.right - payeeComboBox_.left;
  MoveWindow(payeeCombo_, box.right - buttonWidth, box.top, buttonWidth,
             payeeComboBox_.bottom - payeeComboBox_.top, TRUE);
  const int chosen = ComboIndex(payeeCombo_);
  const bool editEntry = chosen >= 0 && chosen == ComboCount(payeeCombo_) - 1;
  // Cancelled without a choice, the typed name stays.
  if (!editEntry && (confirmed || chosen >= 0)) {
    std::u16string text = ComboText(payeeCombo_, chosen).substr(0, kPayeeChars);
    SetWindowTextW(payeeEdit_, text.c_str());
    SendMessageW(payeeEdit_, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
  }
  SetFocus(payeeEdit_);
}

void CEditTransactionsView::InsertTypedPayee() {
  const std::u16string text = kv::WindowText(payeeEdit_, kPayeeChars);
  // In an empty list the name would become the last entry, and the last place is the one taken for
  // "Edit Payee...".
  if (text.empty() || ComboCount(payeeCombo_) < 1) return;
  if (SendMessageW(payeeCombo_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) >=
      0)
    return;
  // Put at the top, so that the editor entry stays last. No entry is left chosen, and ReadPayee
  // takes the text of the box.
  SendMessageW(payeeCombo_, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(payeeCombo_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void CEditTransactionsView::FindTypedPayeeInList() {
  // Read first: SetFocus takes the focus from the box, and ApplyTypedPayee may then reload the
  // form.
  const std::u16string text = kv::WindowText(payeeEdit_, kPayeeChars);
  SetFocus(payeeCombo_);
  SendMessageW(payeeCombo_, CB_SHOWDROPDOWN, TRUE, 0);
  const LRESULT found =
      SendMessageW(payeeCombo_, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (found >= 0) SendMessageW(payeeCombo_, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void CEditTransactionsView::ApplyTypedPayee() {
  // The box can also lose the focus while the window is being built or torn down, when the fields
  // must not be read.
  if (leaving_ || !prepared_) return;
  ApplyMemorisedPayee(kv::Narrow(kv::WindowText(payeeEdit_, kPayeeChars)));
}

void CEditTransactionsView::ApplyMemorisedPayee(const std::string& name) {
  if (leaving_ || !prepared_ || name.empty()) return;
  // A typed amount is never overwritten.
  const std::string amount = kv::Narrow(kv::WindowText(amountEdit_, kPayeeChars));
  if (!amount.empty() && std::strtol(amount.c_str(), nullptr, 10) != 0) return;
  CKVPayeeList* payees = nullptr;
  if (DataSet()->GetPayeeList(&payees) != 0 || payees == nullptr) return;
  const CKVPayeeItem* payee = payees->FindByName(name.c_str());
  if (payee == nullptr) return;
  // The fill shows the copy again: what was chosen in the other fields
  // goes into it first.
  if (IsScheduled()) {
    CScheduledItem* copy = edit_.ScheduledCopy();
    if (copy == nullptr) return;
    const int chosen = ComboIndex(accountCombo_);
    if (chosen >= 0) chosenAccount_ = chosen;
    if (mode_ == kEditUpcoming) occurrenceStatus_ = ChosenStatus(static_cast<std::uint8_t>(occurrenceStatus_));
    payee->ApplyToScheduledItem(copy);
    // Set after the fill, so the name in the copy is the one typed or chosen, whatever the fill
    // put there.
    copy->SetPayee(name.c_str());
  } else {
    CTransaction* copy = edit_.Copy();
    if (copy == nullptr) return;
    ReadChosenAccount();
    copy->SetDate(PickedDate(copy->GetDate()));
    copy->SetStatus(ChosenStatus(copy->GetStatus()));
    payee->ApplyToTransaction(copy);
    copy->SetPayee(name.c_str());
  }
  LoadForm();
}
