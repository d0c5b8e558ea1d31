// The transaction editor's edit form: its controls by mode, their places,
// the lists, and the copy loaded into the form and read back from it.
#include <algorithm>
#include <cstdlib>

#include "model/Amounts.h"
#include "model/CClassList.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVCategoryItem.h"
#include "model/CKVCategoryList.h"
#include "model/CKVPayeeItem.h"
#include "model/CKVPayeeList.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"
#include "model/CTransactionTypeList.h"
#include "model/DateUtils.h"
#include "resources/KoravelIds.h"
#include "screens/KVAmountText.h"
#include "screens/KVFieldValue.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVSpinList.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/accounts/CEditTransactionsView.h"
#include "screens/accounts/TransactionEditorModes.h"

namespace {

constexpr int kPayeeLimit = 32;
constexpr int kCheckNumberLimit = 8;
constexpr int kAmountLimit = 20;
constexpr int kAmountReadChars = 255;
// Entry cuts names to this length both when a list is filled and when a stored name is looked up
// in it. Cutting on one side alone would make FindExact miss the longer names.
constexpr int kListTextChars = 49;
constexpr std::uint16_t kSplitIcon = 64;
constexpr char kSplitEntry[] = "-SPLIT-";
// In the order of the status values, for the place in the list is the status itself.
// LoadTransaction selects by it and ChosenStatus turns the place back, so a new text has to go
// where its value is.
constexpr UINT kStatusTexts[] = {kTxnUnclearedTextId, kTxnClearedTextId, kTxnReconciledTextId, kTxnVoidTextId};

// Caption label of each row, in the order of labels_.
constexpr UINT kCaptionIds[] = {kTxnDateLabelId,   kTxnPayeeLabelId, kTxnTypeLabelId,
                                kTxnAmountLabelId, kTxnCategoryLabelId, kTxnClassLabelId,
                                kMemoFieldLabelId,   kTxnStateLabelId};

std::u16string Entry(const char* narrow) { return kv::Wide(std::string(narrow).substr(0, kListTextChars).c_str()); }

void AddEntry(HWND combo, const std::u16string& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Starting after -1 searches the whole list from its top. A miss gives CB_ERR, -1, which
// CB_SETCURSEL takes as no choice, so callers pass the result on unchecked.
int FindExact(HWND combo, const std::u16string& text) {
  return static_cast<int>(
      SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
}

// The memo's first line; a memo that begins with a line break whole.
std::u16string FirstLine(const char* memo) {
  // "Milk", a carriage return and "Bread" give "Milk". A break at place 0 would leave nothing to
  // show, so such a text is not cut; a null memo gives an empty line.
  std::string text = memo != nullptr ? memo : "";
  const std::size_t end = text.find('\r');
  if (end != std::string::npos && end > 0) text.resize(end);
  return kv::Wide(text.c_str());
}

// The scheduled item's own setters for a scheduled item, the
// transaction's for a transaction.
template <class Item>
void ApplyValues(Item& item, const TransactionFormValues& values) {
  // A value is written only when it is marked as read; an unmarked field leaves what the item
  // already has.
  if (values.hasPayee) item.SetPayee(values.payee.c_str());
  if (values.hasCategory) item.SetCategoryId(values.category);
  if (values.hasType) item.SetTypeId(values.type);
  if (values.hasClass) item.SetClassId(values.classId);
}

}  // namespace

// ------------------------------------------------------------- building

bool CEditTransactionsView::CreateEditForm() {
  const TransactionEditorMode& spec = kTransactionEditorModes[mode_];
  if (!AddMenuBar(spec.menuId, 0)) return false;
  UseForm(form_);
  CreateEditControls();
  if (dateControl_ == nullptr || payeeEdit_ == nullptr || amountEdit_ == nullptr || memoList_ == nullptr)
    return false;
  LayOutEditForm(ClientRect());
  return true;
}

// Made without a size, which LayOutEditForm gives it later, and not entered in form_.Focus(), so
// the focus order passes it by. extraHeight has no effect.
HWND CEditTransactionsView::MakeCombo(int id, int extraHeight) {
  (void)extraHeight;
  return CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST, 0, 0, 0, 0,
                         Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
}

// The fields are made in their focus order; the others beside them.
void CEditTransactionsView::CreateEditControls() {
  const TransactionEditorMode& spec = kTransactionEditorModes[mode_];
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  const int rows = spec.status ? 8 : 7;
  for (int row = 0; row < rows; ++row) labels_[row] = form.BoldLabel(kCaptionIds[row]);
  // A scheduled mode without the account choice gets no selector at all; any other mode without
  // the choice gets one that is disabled and just shows the account.
  if (spec.accountChoice || !spec.scheduled) {
    accountCombo_ = spec.accountChoice ? form.Combo(kTxnAccountField, CBS_DROPDOWNLIST) : MakeCombo(kTxnAccountField);
    if (!spec.accountChoice) EnableWindow(accountCombo_, FALSE);
  }
  const bool scheduleLine = mode_ == kEditNewScheduled || mode_ == kEditScheduled;
  // dateControl_ is a list box in these two modes and a date picker in the others, the upcoming
  // occurrence included. Code that sends it messages has to go by the mode, as DateStorable and
  // LoadScheduled do. LBS_NOTIFY brings the LBN_SELCHANGE on which OnControlCommand opens the
  // periodicity editor.
  if (scheduleLine) {
    dateControl_ = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 0,
                                   0, 0, 0, Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTxnScheduleField)),
                                   Instance(), nullptr);
    SendMessageW(dateControl_, LB_SETITEMHEIGHT, 0, Layout().S(20));
    form_.Focus().Add(dateControl_);
  } else {
    dateControl_ = form.DatePicker(kTxnDateField, DTS_SHORTDATECENTURYFORMAT);
  }
  payeeCombo_ = MakeCombo(kTxnPayeeListField);
  payeeEdit_ = form.Edit(kTxnPayeeField, kPayeeLimit);
  // From here on the box's messages go through PayeeEditProc. The former procedure is kept because
  // messages are passed on to it and OnDestroy puts it back.
  savedPayeeEditProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongW(payeeEdit_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CEditTransactionsView::PayeeEditProc)));
  typeCombo_ = form.Combo(kTxnTypeField);
  if (spec.checkNumber) {
    checkNumberEdit_ = form.Edit(kTxnCheckNumberField, kCheckNumberLimit, ES_AUTOHSCROLL | ES_NUMBER);
    ShowWindow(checkNumberEdit_, SW_HIDE);
  }
  amountEdit_ = form.Amount(kTxnAmountField, kAmountLimit);
  categoryCombo_ = form.Combo(kTxnCategoryField);
  // Made without WS_VISIBLE: it marks a rectangle that is moved along with the form, and
  // PaintCategoryIcon draws at its corner.
  iconPlace_ = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 0, 0, Window(), nullptr, Instance(), nullptr);
  classCombo_ = form.Combo(kTxnClassField);
  const KVSpinList::Controls memo = KVSpinList::Create(Instance(), Window(), true);
  memoList_ = memo.list;
  memoUpDown_ = memo.upDown;
  if (memo.Complete()) {
    SetWindowLongW(memoList_, GWL_ID, kTxnMemoField);
    form_.Focus().Add(memoList_);
  }
  if (spec.status) {
    statusCombo_ = form.Combo(kTxnStatusField);
    for (UINT text : kStatusTexts) AddEntry(statusCombo_, KVUserMessage::LoadText(text, kListTextChars));
  }
}

// ---------------------------------------------------------------- layout

void CEditTransactionsView::LayOutEditForm(const RECT& client) {
  const KVLayout& layout = Layout();
  const int width = client.right - client.left;
  const int left = layout.S(10);
  const int right = width - layout.S(20);
  const int fieldWidth = right - left;
  const int fieldHeight = layout.S(20);
  const int listExtra = layout.S(100);
  // With S(n) equal to n and client.top 0, the first caption is at 25 and its field at 42, the
  // next caption at 67 and its field at 84, so a row takes 42. The calls to nextRow have to follow
  // the order of kCaptionIds, one for each row.
  int y = client.top + layout.S(25);
  int row = 0;
  // Each row: its caption, and 17 units below it the field.
  auto nextRow = [&](int captionWidth) {
    const int top = y;
    if (labels_[row] != nullptr) MoveWindow(labels_[row], left, top, captionWidth, layout.S(15), TRUE);
    ++row;
    y += layout.S(17) + layout.S(25);
    return top + layout.S(17);
  };
  const int dateY = nextRow(fieldWidth);
  MoveWindow(dateControl_, left, dateY, fieldWidth, fieldHeight, TRUE);

  const int payeeY = nextRow(fieldWidth);
  const int buttonWidth = layout.Pick(16, 26);
  // The closed place of the drop-down, from which OnPayeeCloseUp takes the width and height to go
  // back to. The height includes the list, since a combo box takes its dropped height from the
  // size of its window.
  payeeComboBox_ = RECT{right - buttonWidth, payeeY, right, payeeY + fieldHeight + listExtra};
  MoveWindow(payeeCombo_, payeeComboBox_.left, payeeY, buttonWidth, fieldHeight + listExtra, TRUE);
  MoveWindow(payeeEdit_, left, payeeY, right - buttonWidth - layout.S(2) - left, fieldHeight, TRUE);

  const int typeY = nextRow(fieldWidth);
  // The number field shows all the digits it takes.
  const HFONT numberFont =
      checkNumberEdit_ != nullptr ? reinterpret_cast<HFONT>(SendMessageW(checkNumberEdit_, WM_GETFONT, 0, 0)) : nullptr;
  // Measured with as many eights as the field takes digits, in the field's own font. With S(n)
  // equal to n and 56 for the digits, the number gets max(45, 64) = 64, and of a row of 210 the
  // type keeps 141. Without a number field the type takes the whole row and the measure is not
  // used.
  const int digitsWidth = KVTextExtent::Width(Window(), numberFont, std::u16string(kCheckNumberLimit, u'8'));
  const int checkWidth = std::max(layout.S(45), digitsWidth + layout.S(8));
  const int typeWidth = checkNumberEdit_ != nullptr ? fieldWidth - checkWidth - layout.S(5) : fieldWidth;
  MoveWindow(typeCombo_, left, typeY, typeWidth, fieldHeight + listExtra, TRUE);
  if (checkNumberEdit_ != nullptr) MoveWindow(checkNumberEdit_, right - checkWidth, typeY, checkWidth, fieldHeight, TRUE);

  MoveWindow(amountEdit_, left, nextRow(fieldWidth), fieldWidth, fieldHeight, TRUE);

  const int categoryY = nextRow(fieldWidth);
  const int iconWidth = layout.S(25);
  MoveWindow(categoryCombo_, left, categoryY, fieldWidth - iconWidth - layout.S(5), fieldHeight + listExtra, TRUE);
  MoveWindow(iconPlace_, right - iconWidth, categoryY, iconWidth, fieldHeight, TRUE);

  MoveWindow(classCombo_, left, nextRow(fieldWidth - layout.S(30)), fieldWidth, fieldHeight + listExtra, TRUE);

  const int memoY = nextRow(fieldWidth);
  RECT upDown{};
  GetWindowRect(memoUpDown_, &upDown);
  const int upDownWidth = upDown.right - upDown.left > 0 ? upDown.right - upDown.left : layout.S(16);
  MoveWindow(memoUpDown_, right - upDownWidth, memoY, upDownWidth, fieldHeight, TRUE);
  MoveWindow(memoList_, left, memoY, fieldWidth - upDownWidth, fieldHeight, TRUE);

  // nextRow is called only if the status list exists; otherwise y, which goes on to
  // form_.OnLayout, would include a row that is not there.
  if (statusCombo_ != nullptr)
    MoveWindow(statusCombo_, left, nextRow(fieldWidth), fieldWidth, fieldHeight + listExtra, TRUE);
  // The selector ends where the scroll bar begins.
  const int selectorX = KVLayout::Percent(width, 60);
  const int selectorRight = width - GetSystemMetrics(SM_CXVSCROLL);
  if (accountCombo_ != nullptr)
    MoveWindow(accountCombo_, selectorX, client.top, selectorRight - selectorX, fieldHeight + listExtra, TRUE);
  form_.OnLayout(y - layout.S(20));
}

// ----------------------------------------------------------------- lists

void CEditTransactionsView::FillLists() {
  CKVAccountList* data = DataSet();
  // LoadForm can run more than once on a window, from Create, RestoreState and
  // ApplyMemorisedPayee. Entries in the type list, which is filled last, mark the lists as done,
  // so that nothing is added twice.
  if (data == nullptr || ComboCount(typeCombo_) > 0) return;
  FillCategories(*data);
  int accounts = 0;
  data->GetAccountCount(&accounts);
  // No account is skipped, so the place in the selector is the number GetAccount takes;
  // ReadChosenAccount and ReadScheduledForm rely on it. The names go in uncut, as the searches for
  // them expect.
  for (int i = 0; i < accounts; ++i)
    if (accountCombo_ != nullptr) AddEntry(accountCombo_, kv::Wide(data->GetAccount(i)->GetName()));
  CClassList* classes = nullptr;
  if (data->GetClassList(&classes) == 0 && classes != nullptr)
    for (CKVItem* item : *classes)
      if (!item->IsDeleted()) AddEntry(classCombo_, Entry(item->GetName()));
  // A command and not a class. It has to be the last entry, since OnListChosen and ReadLists know
  // it by its place, count - 1.
  AddEntry(classCombo_, KVUserMessage::LoadText(kTxnEditClassEntryId, kListTextChars));
  CKVPayeeList* payees = nullptr;
  if (data->GetPayeeList(&payees) == 0 && payees != nullptr)
    for (CKVItem* item : *payees)
      if (!item->IsDeleted()) AddEntry(payeeCombo_, Entry(item->GetName()));
  AddEntry(payeeCombo_, KVUserMessage::LoadText(kTxnEditPayeeEntryId, kListTextChars));
  // The first type added stands at place 0, the one place for which UpdateCheckNumberField shows
  // the number field.
  CTransactionTypeList* types = nullptr;
  if (data->GetTransactionTypeList(&types) == 0 && types != nullptr)
    for (CKVItem* item : *types)
      if (!item->IsDeleted()) AddEntry(typeCombo_, Entry(item->GetName()));
}

void CEditTransactionsView::FillCategories(CKVAccountList& data) {
  // categoryIcons_ runs alongside the list, with the icon of each entry at the same place, because
  // PaintCategoryIcon looks it up by the chosen index. Whatever adds or skips an entry has to do
  // the same to the icons.
  categoryIcons_.clear();
  // Has to come first: OnListChosen opens the split view for place 0.
  AddEntry(categoryCombo_, kv::Wide(kSplitEntry));
  categoryIcons_.push_back(kSplitIcon);
  CKVCategoryList* categories = nullptr;
  if (data.GetCategoryList(&categories) == 0 && categories != nullptr) {
    for (CKVItem* item : *categories) {
      if (item->IsDeleted()) continue;
      auto* category = static_cast<CKVCategoryItem*>(item);
      AddEntry(categoryCombo_, kv::Wide(category->GetFullName(*categories).c_str()));
      categoryIcons_.push_back(category->GetIcon());
    }
  }
  int accounts = 0;
  data.GetAccountCount(&accounts);
  for (int i = 0; i < accounts; ++i) {
    const CKVAccount* account = data.GetAccount(i);
    // Accounts stand in brackets, as in [Savings], and SelectCategory builds the same text for an
    // id that belongs to an account. Both cut the name before adding the brackets, so that the
    // texts match.
    AddEntry(categoryCombo_, u"[" + Entry(account->GetName()) + u"]");
    categoryIcons_.push_back(account->GetIcon());
  }
  AddEntry(categoryCombo_, KVUserMessage::LoadText(kTxnEditCategoryEntryId, kListTextChars));
  categoryIcons_.push_back(0);
}

// --------------------------------------------------------------- loading

void CEditTransactionsView::LoadForm() {
  if (IsDetails()) {
    LoadDetails();
    return;
  }
  FillLists();
  if (IsScheduled()) {
    if (const CScheduledItem* copy = edit_.ScheduledCopy()) LoadScheduled(*copy);
  } else if (const CTransaction* copy = edit_.Copy()) {
    LoadTransaction(*copy);
  }
  // Remembered after loading, so that OnListChosen has a choice to go back to when an editor entry
  // is the first thing chosen.
  categoryChoice_ = ComboIndex(categoryCombo_);
  classChoice_ = ComboIndex(classCombo_);
  InvalidateRect(Window(), nullptr, TRUE);
}

void CEditTransactionsView::LoadCommonFields(const CTransaction& values) {
  char amount[kAmountTextSize + 1] = {};
  FormatAmount(values.GetAmount(), amount, kAmountPlain, '.');
  SetWindowTextW(amountEdit_, kv::Wide(amount).c_str());
  ShowMemoLine(values.GetMemo());
  SelectCategory(values.GetCategoryId());
  CKVAccountList* data = DataSet();
  CClassList* classes = nullptr;
  char className[64] = {};
  // A class is selected when the copy has an id and the list finds a name for it; a zero id or an
  // unknown one clears the choice.
  if (data->GetClassList(&classes) == 0 && classes != nullptr && !ItemUid::IsZero(values.GetClassId()) &&
      classes->GetNameById(values.GetClassId(), className) == 1)
    SendMessageW(classCombo_, CB_SETCURSEL, static_cast<WPARAM>(FindExact(classCombo_, Entry(className))), 0);
  else
    SendMessageW(classCombo_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  CTransactionTypeList* types = nullptr;
  const char* typeName = data->GetTransactionTypeList(&types) == 0 && types != nullptr
                             ? types->GetNameById(values.GetTypeId())
                             : nullptr;
  SendMessageW(typeCombo_, CB_SETCURSEL,
               static_cast<WPARAM>(typeName != nullptr ? FindExact(typeCombo_, Entry(typeName)) : -1), 0);
  UpdateCheckNumberField();
}

void CEditTransactionsView::LoadTransaction(const CTransaction& copy) {
  // An account chosen in the selector goes before the editor's own, so a reload after a payee fill
  // or a sub-view keeps the choice.
  if (accountCombo_ != nullptr) {
    if (chosenAccount_ >= 0)
      SendMessageW(accountCombo_, CB_SETCURSEL, static_cast<WPARAM>(chosenAccount_), 0);
    else if (const CKVAccount* account = EditorAccount())
      SendMessageW(accountCombo_, CB_SETCURSEL,
                   static_cast<WPARAM>(FindExact(accountCombo_, kv::Wide(account->GetName()))), 0);
  }
  SYSTEMTIME date{};
  PalmDateTimeToSystemTime(copy.GetDate(), date);
  SendMessageW(dateControl_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  SelectPayee(copy.GetName(), true);
  LoadCommonFields(copy);
  SendMessageW(statusCombo_, CB_SETCURSEL, copy.GetStatus(), 0);
  SetWindowTextW(checkNumberEdit_, kv::Wide(std::to_string(copy.GetCheckNumber()).c_str()).c_str());
  UpdateCheckNumberField();
}

void CEditTransactionsView::LoadScheduled(const CScheduledItem& copy) {
  const char* payee = copy.GetRecord().payee;
  // The upcoming occurrence has its own date and status in the form. The other scheduled modes
  // show a single line with the frequency and the next date, which leads to the periodicity
  // editor.
  if (mode_ == kEditUpcoming) {
    SYSTEMTIME date{};
    PalmDateTimeToSystemTime(copy.GetNextDate(), date);
    SendMessageW(dateControl_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    occurrenceStatus_ = copy.GetStatus();
    SendMessageW(statusCombo_, CB_SETCURSEL, static_cast<WPARAM>(occurrenceStatus_), 0);
  } else {
    SendMessageW(dateControl_, LB_RESETCONTENT, 0, 0);
    std::u16string line = copy.GetFrequency() < kFrequencyCount
                              ? KVUserMessage::LoadText(kFirstFrequencyNameId + copy.GetFrequency(), kListTextChars)
                              : u"";
    WCHAR date[64] = {};
    FormatPalmDateW(date, 63, copy.GetNextDate(), DATE_SHORTDATE);
    line += u" - ";
    line += date;
    SendMessageW(dateControl_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SelectPayee(payee, mode_ == kEditUpcoming);
  LoadCommonFields(copy);
  if (chosenAccount_ >= 0)
    SendMessageW(accountCombo_, CB_SETCURSEL, static_cast<WPARAM>(chosenAccount_), 0);
  else
    SelectAccountById(copy.GetAccount());
}

void CEditTransactionsView::SelectAccountById(const ItemUid& account) {
  const std::string name = DataSet()->GetAccountName(account);
  SendMessageW(accountCombo_, CB_SETCURSEL,
               static_cast<WPARAM>(name.empty() ? -1 : FindExact(accountCombo_, kv::Wide(name.c_str()))), 0);
}

void CEditTransactionsView::SelectPayee(const char* payee, bool insertMissing) {
  const std::u16string text = kv::Wide(payee);
  SetWindowTextW(payeeEdit_, text.c_str());
  if (text.empty()) {
    SendMessageW(payeeCombo_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return;
  }
  // Matches by the beginning: "Bake" can select "Bakery" in the list while the box keeps "Bake",
  // and it is the box that ReadPayee reads.
  int found = static_cast<int>(
      SendMessageW(payeeCombo_, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
  if (found == ComboCount(payeeCombo_) - 1) found = -1;  // not "Edit Payee..."
  if (found < 0 && insertMissing) {
    // With five entries the name goes in at place 4 and the editor entry moves on to 5, so it
    // stays the last one.
    found = ComboCount(payeeCombo_) - 1;
    SendMessageW(payeeCombo_, CB_INSERTSTRING, static_cast<WPARAM>(found), reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(payeeCombo_, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void CEditTransactionsView::SelectCategory(const ItemUid& category) {
  CKVAccountList* data = DataSet();
  std::u16string entry;
  std::string text;
  std::uint16_t icon = 0;
  if (category == kSplitItemUid) {
    entry = kv::Wide(kSplitEntry);
    icon = kSplitIcon;
  } else if (!ItemUid::IsZero(category) && data->GetCategoryText(category, text, &icon) == 0) {
    // Has to give the same text as FillCategories, brackets and cut included; otherwise the search
    // misses and no category is shown.
    entry = data->FindAccountByUid(category) != nullptr ? u"[" + Entry(text.c_str()) + u"]"
                                                        : kv::Wide(text.c_str());
  }
  categoryIcon_ = icon;
  SendMessageW(categoryCombo_, CB_SETCURSEL, static_cast<WPARAM>(entry.empty() ? -1 : FindExact(categoryCombo_, entry)),
               0);
}

// Shows the first line and no more. ReadTransactionForm and ReadScheduledForm leave the memo
// alone, so the copy keeps the whole text; a notice from the list or its buttons opens the memo's
// own view.
void CEditTransactionsView::ShowMemoLine(const char* memo) {
  SendMessageW(memoList_, LB_RESETCONTENT, 0, 0);
  const std::u16string line = FirstLine(memo);
  SendMessageW(memoList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageW(memoList_, LB_SETCURSEL, 0, 0);
}

void CEditTransactionsView::UpdateCheckNumberField() {
  if (checkNumberEdit_ == nullptr) return;
  // Goes by place 0 in the type list and not by a name or an id. With no type chosen the index is
  // -1 and the field is hidden too.
  const bool check = ComboIndex(typeCombo_) == 0;
  EnableWindow(checkNumberEdit_, check ? TRUE : FALSE);
  ShowWindow(checkNumberEdit_, check ? SW_SHOW : SW_HIDE);
}

// --------------------------------------------------------------- reading

PalmDateTime CEditTransactionsView::PickedDate(PalmDateTime kept) const {
  SYSTEMTIME date{};
  SendMessageW(dateControl_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
  // A day outside the range of Palm dates gives back the date passed in, so the copy keeps the one
  // it had.
  return IsDayInPalmDateRange(date) ? SystemTimeToPalmDateTime(date) : kept;
}

bool CEditTransactionsView::DateStorable() {
  if (mode_ == kEditNewScheduled || mode_ == kEditScheduled) return true;  // the periodicity editor's
  std::uint32_t date = 0;
  return KVFieldValue::ReadPickerDate(dateControl_, date);
}

bool CEditTransactionsView::AmountReadable() {
  std::int64_t amount = 0;
  return ReadAmount(amount);
}

bool CEditTransactionsView::PayeeStorable() {
  std::string payee;
  return KVUserMessage::NarrowField(Window(), payeeEdit_, kPayeeLimit, payee);
}

bool CEditTransactionsView::ReadAmount(std::int64_t& amount) {
  const std::u16string text = kv::WindowText(amountEdit_, kAmountReadChars);
  // A transaction keeps the magnitude and takes its sign from its type:
  // a typed minus sign is not a valid amount, and neither is none.
  if (text.empty() || text.find(u'-') != std::u16string::npos) {
    KVUserMessage::Refuse(Window(), kEnterValidAmountStringId);
    SetFocus(amountEdit_);
    form_.ShowFocused();
    return false;
  }
  if (!KVAmountText::Require(amountEdit_, text)) {
    form_.ShowFocused();
    return false;
  }
  amount = ParseAmount(kv::Narrow(text).c_str(), '.', ',');
  return true;
}

void CEditTransactionsView::ReadChosenAccount() {
  // The other modes show the account in a disabled selector, or have none, and stay with the
  // account the edit already has.
  if (accountCombo_ == nullptr || !kTransactionEditorModes[mode_].accountChoice) return;
  const int chosen = ComboIndex(accountCombo_);
  if (chosen < 0) return;
  chosenAccount_ = chosen;
  if (CKVAccount* account = DataSet()->GetAccount(chosen)) CKVModel::GetInstance().GetEdit().SetAccount(account);
}

void CEditTransactionsView::ReadPayee(TransactionFormValues& values) {
  const int chosen = ComboIndex(payeeCombo_);
  // Returns with hasPayee unset, so ApplyValues does not touch the payee in the copy.
  if (chosen >= 0 && chosen == ComboCount(payeeCombo_) - 1) return;  // "Edit Payee..."
  // A payee the files cannot hold is refused at Done; till then the copy
  // keeps the one it had.
  if (!kv::ToCodePage(kv::WindowText(payeeEdit_, kPayeeLimit), &values.payee)) return;
  // An empty box counts as read and clears the copy's payee.
  values.hasPayee = true;
  CKVPayeeList* payees = nullptr;
  if (!values.payee.empty() && DataSet()->GetPayeeList(&payees) == 0 && payees != nullptr &&
      payees->FindByName(values.payee.c_str()) == nullptr) {
    // A new name joins the payee list whenever the form is read, so SaveState and ConvertCurrency
    // can add it as well as Done. The item is handed over to the list; nothing here deletes it.
    auto* added = new CKVPayeeItem();
    added->SetName(values.payee.c_str());
    payees->AddSorted(added);
  }
}

void CEditTransactionsView::ReadLists(TransactionFormValues& values, bool addClass) {
  CKVAccountList* data = DataSet();
  ReadPayee(values);
  const int category = ComboIndex(categoryCombo_);
  // Neither -1 nor the last entry is a category. "-SPLIT-" and the bracketed accounts do go to
  // ParseCategoryText, and a text it fails on leaves the copy's category as it was.
  if (category >= 0 && category < ComboCount(categoryCombo_) - 1)
    values.hasCategory =
        data->ParseCategoryText(kv::Narrow(ComboText(categoryCombo_, category)).c_str(), &values.category) == 0;
  CTransactionTypeList* types = nullptr;
  const int type = ComboIndex(typeCombo_);
  if (type >= 0 && data->GetTransactionTypeList(&types) == 0 && types != nullptr) {
    values.hasType = true;
    types->FindIdByName(kv::Narrow(ComboText(typeCombo_, type)).c_str(), &values.type);
  }
  CClassList* classes = nullptr;
  const int chosenClass = ComboIndex(classCombo_);
  if (chosenClass >= 0 && chosenClass < ComboCount(classCombo_) - 1 && data->GetClassList(&classes) == 0 &&
      classes != nullptr) {
    values.hasClass = true;
    classes->GetOrAddId(&values.classId, kv::Narrow(ComboText(classCombo_, chosenClass)).c_str(), addClass);
  }
}

std::uint8_t CEditTransactionsView::ChosenStatus(std::uint8_t previous) const {
  const int chosen = ComboIndex(statusCombo_);
  // In a mode without a status list ComboIndex gives -1, and the previous status is kept.
  return chosen >= 0 && chosen <= CTransaction::kVoid ? static_cast<std::uint8_t>(chosen) : previous;
}

int CEditTransactionsView::ReadTransactionForm() {
  CTransaction* copy = edit_.Copy();
  if (copy == nullptr) return 1;
  ReadChosenAccount();
  std::int64_t amount = 0;
  // Read before any setter of the copy is called, so a refused amount leaves the copy as it was.
  // The nonzero result stops Save and keeps the form open.
  if (!ReadAmount(amount)) {
    InvalidateRect(Window(), nullptr, TRUE);
    return 1;
  }
  copy->SetAmount(amount);
  copy->SetDate(PickedDate(copy->GetDate()));
  TransactionFormValues values;
  ReadLists(values, false);
  ApplyValues(*copy, values);
  copy->SetStatus(ChosenStatus(copy->GetStatus()));
  // An empty field gives 0, as strtoul does for a text without digits.
  if (checkNumberEdit_ != nullptr)
    copy->SetCheckNumber(static_cast<std::uint32_t>(
        std::strtoul(kv::Narrow(kv::WindowText(checkNumberEdit_, kCheckNumberLimit)).c_str(), nullptr, 10)));
  return 0;
}

int CEditTransactionsView::ReadScheduledForm() {
  CScheduledItem* copy = edit_.ScheduledCopy();
  if (copy == nullptr) return 1;
  std::int64_t amount = 0;
  if (!ReadAmount(amount)) {
    InvalidateRect(Window(), nullptr, TRUE);
    return 1;
  }
  TransactionFormValues values;
  ReadLists(values, true);
  ApplyValues(*copy, values);
  copy->SetAmount(amount);
  const int chosen = ComboIndex(accountCombo_);
  // A scheduled item holds its account id itself, so it is set in the copy as well as in the edit.
  // With nothing chosen both stay as they are.
  if (chosen >= 0) {
    chosenAccount_ = chosen;
    if (CKVAccount* account = DataSet()->GetAccount(chosen)) {
      copy->SetAccountId(account->GetId());
      CKVModel::GetInstance().GetEdit().SetAccount(account);
    }
  }
  if (mode_ == kEditUpcoming) {
    occurrenceStatus_ = ChosenStatus(static_cast<std::uint8_t>(occurrenceStatus_));
    copy->SetStatus(static_cast<std::uint8_t>(occurrenceStatus_));
  }
  return 0;
}
