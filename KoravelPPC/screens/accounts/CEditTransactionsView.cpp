/*
 * Drives the editor window in its modes. Create has edit_ prepare a working copy of the item,
 * builds the edit form or the details, and loads the copy into it. Done and Record read the
 * controls back into the copy before edit_ stores it. For a sub-view the fields are checked,
 * SaveState reads them into the copy, and RestoreState loads the form from it again. prepared_ and
 * leaving_ say whether the controls may be used: one is raised once the form is built, the other
 * before the window goes.
 */
#include "screens/accounts/CEditTransactionsView.h"

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"
#include "screens/KVIconStrips.h"
#include "screens/KVRegisterView.h"
#include "screens/KVStateBlock.h"
#include "screens/KVText.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVFieldValue.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/accounts/TransactionEditorModes.h"
#include "shell/KVMessages.h"

namespace {

constexpr int kIconStrip = 2;
constexpr int kTitleChars = 99;

// One class serves all these view ids. Create turns the id into a mode, and from then on the
// mode's row in kTransactionEditorModes decides on the menu, the title and several of the
// controls.
const KVRegisterView<CEditTransactionsView> kDetailsRegistration(kTransactionDetailsView);
const KVRegisterView<CEditTransactionsView> kNewRegistration(kNewTransactionView);
const KVRegisterView<CEditTransactionsView> kEditRegistration(kEditTransactionView);
const KVRegisterView<CEditTransactionsView> kUpcomingRegistration(kUpcomingOccurrenceView);
const KVRegisterView<CEditTransactionsView> kNewScheduledRegistration(kNewScheduledTransactionView);
const KVRegisterView<CEditTransactionsView> kEditScheduledRegistration(kEditScheduledTransactionView);
const KVRegisterView<CEditTransactionsView> kReportRegistration(kEditFromReportDetailsView);
const KVRegisterView<CEditTransactionsView> kReviewRegistration(kEditDownloadedTransactionView);
const KVRegisterView<CEditTransactionsView> kBudgetRegistration(kEditFromBudgetDetailsView);

// A list's last entry opens its editor and is no value: the entry chosen
// before it is chosen again, so that the form read on the way keeps it.
void ChooseAgain(HWND combo, int before) { SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(before), 0); }

}  // namespace

CKVAccountList* CEditTransactionsView::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

CKVAccount* CEditTransactionsView::EditorAccount() const { return CKVModel::GetInstance().GetEditorAccount(); }

// The upcoming occurrence counts as scheduled as well, though its form has a date picker where the
// others have the schedule line.
bool CEditTransactionsView::IsScheduled() const { return kTransactionEditorModes[mode_].scheduled; }

HWND CEditTransactionsView::Create(HINSTANCE instance, ViewId id, LPARAM argument) {
  return Create(instance, TransactionEditorModeOf(id), static_cast<int>(argument));
}

HWND CEditTransactionsView::Create(HINSTANCE instance, int mode, int argument) {
  // mode_ is used as an index into the mode table without a further check, so a bad mode is
  // stopped before anything is set.
  if (mode < 0 || mode >= kEditModeCount) return nullptr;
  mode_ = mode;
  argument_ = argument;
  // -1 stands for no account chosen yet. leaving_ may still be set from an earlier window, since
  // OnDestroy raises it.
  chosenAccount_ = -1;
  leaving_ = false;
  // Without the item to edit there is no form to show.
  if (DataSet() == nullptr || edit_.Prepare(mode, argument) != 0) return nullptr;
  // Back from a sub-view brings argument 0; the edit knows its own.
  argument_ = CKVModel::GetInstance().GetEdit().GetArgument();
  if (!OpenWindow(instance)) return nullptr;
  stripBitmap_ = Own(KVIconStrips::Load(kIconStrip));
  const bool built = IsDetails() ? CreateDetailsForm() : CreateEditForm();
  // The edit is ended too, since no form is left that could finish or cancel it.
  if (!built) {
    Destroy();
    edit_.End();
    return nullptr;
  }
  // Raised once the controls are there: SaveState, RestoreState and the payee fill leave the
  // fields alone without it.
  prepared_ = true;
  LoadForm();
  // Where the mode offers the account choice, the selector is field 0 of the focus order and the
  // date field 1; elsewhere the date is field 0. The details have no field to start in.
  if (IsDetails())
    SetFocus(Window());
  else
    form_.Focus().FocusAt(kTransactionEditorModes[mode_].accountChoice ? 1 : 0);
  return ShowView();
}

void CEditTransactionsView::OnDestroy() {
  // Set first, because the payee box may lose the focus during the teardown, and ApplyTypedPayee
  // must then not touch the fields.
  leaving_ = true;
  prepared_ = false;
  // The box gets its own procedure back while its handle and the saved pointer are still there.
  if (payeeEdit_ != nullptr && savedPayeeEditProc_ != nullptr)
    SetWindowLongW(payeeEdit_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(savedPayeeEditProc_));
  KVIconStrips::Forget(stripBitmap_);
  // The helpers take a null handle for a missing control, and a later form does not set the
  // controls its mode lacks. A handle left over from this window would be taken for a living one.
  for (HWND* control : {&accountCombo_, &dateControl_, &payeeEdit_, &payeeCombo_, &typeCombo_,
                        &checkNumberEdit_, &amountEdit_, &categoryCombo_, &iconPlace_, &classCombo_,
                        &memoList_, &memoUpDown_, &statusCombo_})
    *control = nullptr;
  for (HWND& label : labels_) label = nullptr;
  savedPayeeEditProc_ = nullptr;
  stripBitmap_ = nullptr;
  detailCaptions_.clear();
  detailValues_.clear();
  categoryIcons_.clear();
}

// ------------------------------------------------------------------ state

void CEditTransactionsView::SaveState(void* block) {
  TransactionEditorState state{};
  state.mode = mode_;
  state.argument = argument_;
  state.focus = GetFocusIndex();
  // The typed values go into the copy and not into the block, which carries the mode, the
  // argument, the focus, the chosen account and the occurrence's status.
  if (!IsDetails() && prepared_) {
    if (IsScheduled()) {
      ReadScheduledForm();
      state.occurrenceStatus = occurrenceStatus_;
    } else {
      ReadTransactionForm();
    }
  }
  // Taken after the reading, which may have set chosenAccount_ from the selector.
  state.chosenAccount = chosenAccount_;
  // The controls go with the window; their last values are in the copy.
  leaving_ = true;
  KVStateBlock<TransactionEditorState>::Save(kTransactionEditorModes[mode_].view, block, state);
}

void CEditTransactionsView::RestoreState(const void* block) {
  TransactionEditorState state{};
  // Create has to have prepared the edit first. A block that does not load leaves the form as
  // Create filled it.
  if (!prepared_ || !KVStateBlock<TransactionEditorState>::Load(kTransactionEditorModes[mode_].view, block, state))
    return;
  // Set before LoadForm, which selects the account by it; the focus is set after the loading.
  chosenAccount_ = state.chosenAccount;
  if (mode_ == kEditUpcoming) occurrenceStatus_ = state.occurrenceStatus;
  LoadForm();
  SetFocusIndex(state.focus);
}

int CEditTransactionsView::GetFocusIndex() { return form_.Focus().FocusedIndex(); }

void CEditTransactionsView::SetFocusIndex(int index) {
  if (index >= 0) form_.FocusAt(index);
}

// --------------------------------------------------------------- painting

UINT CEditTransactionsView::ModeTitleId() const { return kTransactionEditorModes[mode_].titleId; }

void CEditTransactionsView::OnPaintBody(HDC dc, const PAINTSTRUCT& paint) {
  // The title belongs to the top of the scrolled form, so it is painted while the form stands
  // there.
  if (form_.AtTop()) PaintTitle(dc, paint.rcPaint);
  PaintCategoryIcon(dc);
}

void CEditTransactionsView::PaintTitle(HDC dc, const RECT& area) {
  const std::u16string title = KVUserMessage::LoadText(ModeTitleId(), kTitleChars);
  const KVLayout& layout = Layout();
  if (kTransactionEditorModes[mode_].wholeTitle) {
    KVTitleStrip::PaintText(Window(), dc, title.c_str());
  } else {
    // Cut in its own bold to end a little before the account selector.
    const RECT client = ClientRect();
    const int right = KVLayout::Percent(client.right - client.left, 60) - layout.S(2);
    KVTitleStrip::PaintTextBefore(Window(), dc, title.c_str(), right);
  }
  // The same on square screens: lower, it would cross the first caption.
  KVTitleStrip::PaintSeparator(dc, area, layout.Pick(20, 32));
}

void CEditTransactionsView::PaintCategoryIcon(HDC dc) {
  if (iconPlace_ == nullptr || stripBitmap_ == nullptr) return;
  // In the edit form the icon follows the list's current choice at each painting, by the same
  // place in categoryIcons_; without a choice there is no icon. In the details categoryIcon_ is
  // used as it stands.
  if (!IsDetails()) {
    const int chosen = ComboIndex(categoryCombo_);
    if (chosen >= 0 && chosen < static_cast<int>(categoryIcons_.size()))
      categoryIcon_ = categoryIcons_[static_cast<std::size_t>(chosen)];
    else
      categoryIcon_ = kNoIcon;
  }
  if (categoryIcon_ == kNoIcon) return;
  RECT place{};
  GetWindowRect(iconPlace_, &place);
  POINT corner{place.left, place.top};
  ScreenToClient(Window(), &corner);
  KVIconStrips::Draw(kIconStrip, categoryIcon_, dc, corner.x, corner.y);
}

HBRUSH CEditTransactionsView::OnStaticColour(HDC dc, HWND control) {
  (void)control;
  SetBkMode(dc, TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

void CEditTransactionsView::OnLayout(const RECT& client, bool inputPanelUp) {
  if (IsDetails()) {
    LayOutDetails(client);
    return;
  }
  LayOutEditForm(client);
  // The field being typed in stays above the input panel.
  HWND focused = GetFocus();
  if (inputPanelUp && focused != nullptr && focused != Window()) form_.Scroller().EnsureVisible(focused);
}

// --------------------------------------------------------------- commands

void CEditTransactionsView::OnMenuCommand(UINT id) {
  // Save and Record report success and the way back is taken here. Cancel, Purge and Delete go
  // back themselves, so no second Back may follow them.
  switch (id) {
    case kTxnDoneCommand:
    case kAddEditDoneCommand:
      if (Save()) kv::Back();
      break;
    case kTxnRecordCommand:
      if (Record()) kv::Back();
      break;
    case kTxnCancelCommand:
    case kTxnRecordCancelCommand:
    case kAddEditCancelCommand:
      Cancel();
      break;
    case kTxnConvertCommand:
    case kTxnScheduledConvertCommand:
      ConvertCurrency(id);
      break;
    case kTxnPurgeCommand:
      Purge();
      break;
    case kTxnDeleteCommand:
      Delete();
      break;
    default:
      break;
  }
}

void CEditTransactionsView::EndEditAndGoBack() {
  // The copy is not saved. leaving_ is raised before Back, so that the payee box, when it loses
  // the focus, no longer fills the form.
  edit_.End();
  leaving_ = true;
  kv::Back();
}

void CEditTransactionsView::Cancel() { EndEditAndGoBack(); }

void CEditTransactionsView::OnBackKey() { Cancel(); }

void CEditTransactionsView::ExplainRefusal(CKVTransactionEdit::Result result) {
  switch (result) {
    case CKVTransactionEdit::kSameAccount:
      KVUserMessage::Refuse(Window(), kSameAccountTextId);
      break;
    case CKVTransactionEdit::kNoAccount:
      KVUserMessage::Refuse(Window(), kTxnNeedAccountTextId);
      break;
    case CKVTransactionEdit::kAccountFull:
      KVUserMessage::Refuse(Window(), kAccountFullTextId);
      break;
    case CKVTransactionEdit::kAmountTooLarge:
      KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
      break;
    default:
      break;
  }
  InvalidateRect(Window(), nullptr, TRUE);
}

bool CEditTransactionsView::Save() {
  if (!IsDetails()) {
    if (!IsScheduled()) KVFieldValue::ClosePickerCalendar(dateControl_);
    // Checked before the reading, because PickedDate and ReadPayee would keep the old value
    // without a word for a date or name that cannot be stored.
    if (!PayeeStorable() || !DateStorable()) return false;
    const int read = IsScheduled() ? ReadScheduledForm() : ReadTransactionForm();
    if (read != 0) return false;
  }
  // The question is passed as a callback, so it is edit_ that decides whether it is asked.
  const CKVTransactionEdit::Result result =
      edit_.Save([this] { return KVUserMessage::Ask(Window(), kTxnReconciledQuestionId); });
  if (result == CKVTransactionEdit::kStored) {
    leaving_ = true;
    return true;
  }
  ExplainRefusal(result);
  return false;
}

bool CEditTransactionsView::Record() {
  std::uint32_t date = 0;
  // ReadScheduledForm changes the copy and therefore runs last, after the checks. It does not read
  // the date, so the one from the picker is passed to Record separately.
  if (mode_ != kEditUpcoming || !PayeeStorable() || !KVFieldValue::ReadPickerDate(dateControl_, date) ||
      ReadScheduledForm() != 0)
    return false;
  const CKVTransactionEdit::Result result = edit_.Record(date);
  if (result == CKVTransactionEdit::kStored) {
    leaving_ = true;
    return true;
  }
  ExplainRefusal(result);
  return false;
}

void CEditTransactionsView::Purge() {
  if (!kTransactionEditorModes[mode_].purgeDelete) return;
  if (!KVUserMessage::Show(Window(), KVUserMessage::LoadText(kTxnPurgeQuestionId, 299), MB_OKCANCEL | MB_ICONQUESTION))
    return;
  edit_.Purge();
  leaving_ = true;
  kv::Back();
}

void CEditTransactionsView::Delete() {
  if (!kTransactionEditorModes[mode_].purgeDelete) return;
  const CTransaction* stored = edit_.Stored();
  // The counterpart of a split line is not deleted from here: the user is told so before any
  // question, and nothing changes.
  if (stored != nullptr && stored->IsSplitLineCounterpart()) {
    KVUserMessage::Inform(Window(), kSplitCounterpartTextId);
    return;
  }
  if (!KVUserMessage::Show(Window(), KVUserMessage::LoadText(kTxnDeleteQuestionId, 299),
                           MB_OKCANCEL | MB_ICONQUESTION))
    return;
  edit_.Delete();
  leaving_ = true;
  kv::Back();
}

// The form goes into the copy on the way, so what the files cannot hold, and
// an amount the copy would not take, are refused here while they can still be
// put right: leaving with them would lose every other field typed.
void CEditTransactionsView::GoToSubView(NavEvent event) {
  if (!IsDetails() && (!PayeeStorable() || !DateStorable() || !AmountReadable())) {
    form_.ShowFocused();  // the refused field
    return;
  }
  kv::Navigate(event);
}

void CEditTransactionsView::ConvertCurrency(UINT command) {
  if (IsDetails()) return;
  // The fields go into the copy before the conversion view opens. The command's number doubles as
  // the navigation event, hence the cast.
  const int read = IsScheduled() ? ReadScheduledForm() : ReadTransactionForm();
  if (read == 0) GoToSubView(static_cast<NavEvent>(command));
}

void CEditTransactionsView::OnControlCommand(HWND control, UINT id, UINT code) {
  (void)id;
  if (IsDetails()) return;
  if (control == dateControl_ && IsScheduled() && code == LBN_SELCHANGE) {
    GoToSubView(kTxnPeriodicityEvent);
    return;
  }
  if (control == payeeCombo_) {
    if (code == CBN_DROPDOWN) OnPayeeDropDown();
    // For a confirmed choice the box gets its name here first; OnListChosen, called below, then
    // fills the form from that payee.
    if (code == CBN_SELENDOK || code == CBN_SELENDCANCEL) OnPayeeCloseUp(code == CBN_SELENDOK);
  }
  if (code == CBN_SELENDOK) OnListChosen(control);
}

void CEditTransactionsView::OnListChosen(HWND control) {
  const int count = ComboCount(control);
  const int chosen = ComboIndex(control);
  if (control == categoryCombo_) {
    if (chosen == count - 1) {
      ChooseAgain(categoryCombo_, categoryChoice_);
      GoToSubView(kTxnEditCategoriesEvent);
    } else {
      categoryChoice_ = chosen;
      if (chosen == 0) GoToSubView(kTxnSplitEvent);
    }
    InvalidateRect(Window(), nullptr, TRUE);
  } else if (control == classCombo_) {
    if (chosen == count - 1) {
      ChooseAgain(classCombo_, classChoice_);
      GoToSubView(kTxnEditClassesEvent);
    } else {
      classChoice_ = chosen;
    }
  } else if (control == payeeCombo_) {
    // No earlier payee has to be chosen again here: with this entry chosen, ReadPayee leaves the
    // copy's payee as it is.
    if (chosen == count - 1)
      GoToSubView(kTxnEditPayeesEvent);
    else if (chosen >= 0)
      ApplyMemorisedPayee(kv::Narrow(ComboText(control, chosen)));
  } else if (control == typeCombo_) {
    UpdateCheckNumberField();
  }
}

// ------------------------------------------------------------------- keys

bool CEditTransactionsView::OnPreviewKey(UINT key) {
  // A name typed and left with the arrows joins the payee drop-down.
  if ((key == VK_UP || key == VK_DOWN) && payeeEdit_ != nullptr && GetFocus() == payeeEdit_) InsertTypedPayee();
  return false;
}

void CEditTransactionsView::OnKey(UINT key) {
  if (key == VK_RETURN) {
    if (IsDetails())
      EndEditAndGoBack();
    else if (IsScheduled() && mode_ != kEditUpcoming && GetFocus() == dateControl_)
      GoToSubView(kTxnPeriodicityEvent);
    return;
  }
  if (IsDetails() && (key == VK_UP || key == VK_DOWN)) {
    form_.Scroller().ScrollTo(form_.Scroller().Position() + (key == VK_DOWN ? 1 : -1));
    InvalidateRect(Window(), nullptr, TRUE);
  }
}

bool CEditTransactionsView::OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  (void)wParam;
  if (message != WM_APP_SPIN_NOTIFY) return false;
  HWND from = reinterpret_cast<HWND>(lParam);
  // Spin notices from other windows are taken as handled too, but open nothing.
  if (from != nullptr && (from == memoList_ || from == memoUpDown_)) GoToSubView(kTxnMemoEvent);
  result = 0;
  return true;
}

// ---------------------------------------------------------------- helpers

int CEditTransactionsView::ComboIndex(HWND combo) const {
  // CB_GETCURSEL itself gives -1 when nothing is chosen, so a missing control and an empty choice
  // look alike to the callers.
  return combo != nullptr ? static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)) : -1;
}

int CEditTransactionsView::ComboCount(HWND combo) const {
  return combo != nullptr ? static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)) : 0;
}

std::u16string CEditTransactionsView::ComboText(HWND combo, int index) const {
  if (combo == nullptr || index < 0) return u"";
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return u"";
  // One more for the closing zero that CB_GETLBTEXT writes: "Food" has the length 4 and needs 5.
  // The text is then cut at its zero, as the length reported may be greater than that of the text.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(lstrlenW(text.c_str())));
  return text;
}

// A control the current mode does not have gives null. The date and the schedule ids lead to the
// same dateControl_.
HWND CEditTransactionsView::GetField(TransactionField field) const {
  switch (field) {
    case kTxnAccountField: return accountCombo_;
    case kTxnDateField:
    case kTxnScheduleField: return dateControl_;
    case kTxnPayeeField: return payeeEdit_;
    case kTxnPayeeListField: return payeeCombo_;
    case kTxnTypeField: return typeCombo_;
    case kTxnCheckNumberField: return checkNumberEdit_;
    case kTxnAmountField: return amountEdit_;
    case kTxnCategoryField: return categoryCombo_;
    case kTxnClassField: return classCombo_;
    case kTxnMemoField: return memoList_;
    case kTxnStatusField: return statusCombo_;
    default: return nullptr;
  }
}

HWND CEditTransactionsView::GetDetailsValue(int row) const {
  return row >= 0 && row < static_cast<int>(detailValues_.size()) ? detailValues_[static_cast<std::size_t>(row)]
                                                                   : nullptr;
}
