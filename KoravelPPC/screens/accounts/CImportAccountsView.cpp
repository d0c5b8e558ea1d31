/*
 * Moves the transactions of one pending account into an account of the data set, or into a new
 * one, and saves the result. The rows of the two combos double as indexes into the two account
 * lists, with the new-account item as the last row of the second. ImportSelected reads both rows
 * and moves the transactions in memory; only then does SaveImport mark the pending entry and save.
 * The account lists are looked up in CKVModel at each use, not kept in the view.
 */
#include "screens/accounts/CImportAccountsView.h"

#include <algorithm>
#include <memory>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVImportAccountList.h"
#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/KVStorageMessage.h"

namespace {

constexpr int kNameLimit = 25;
constexpr int kNameReadChars = 100;
constexpr char16_t kFromLabel[] = u" Import Transactions from:";
constexpr char16_t kIntoLabel[] = u" Import Transactions into:";
constexpr char16_t kNameLabel[] = u"Enter Name For <NewAccount>: ";

const KVRegisterView<CImportAccountsView> kRegistration(kImportAccountsView);

void InsertItem(HWND list, int index, const std::u16string& text) {
  // CB_INSERTSTRING keeps the given position even in a CBS_SORT combo, where CB_ADDSTRING would
  // sort. Each row must equal its account's index, because ImportSelected passes the row straight
  // to GetAccount.
  SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

CKVAccountList* CImportAccountsView::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

CKVImportAccountList* CImportAccountsView::ImportList() const {
  return CKVModel::GetInstance().GetImportAccountList();
}

// Stays 0 without an account list. The result is also the row of the new-account item, so
// FillLists and ImportSelected must both take it from here.
int CImportAccountsView::AccountCount() const {
  int count = 0;
  if (CKVAccountList* dataSet = DataSet()) dataSet->GetAccountCount(&count);
  return count;
}

int CImportAccountsView::PendingCount() const {
  int count = 0;
  if (CKVImportAccountList* pending = ImportList()) pending->GetAccountCount(&count);
  return count;
}

HWND CImportAccountsView::Create(HINSTANCE instance, LPARAM argument) {
  argument_ = argument;
  if (!OpenWindow(instance)) return nullptr;
  if (AddMenuBar() && CreateControls()) FillLists();
  ShowWindow(Window(), SW_SHOW);
  SetFocus(fromList_);
  UpdateWindow(Window());
  return Window();
}

bool CImportAccountsView::CreateControls() {
  UseForm(form_);
  KVFormBuilder form(Window(), Instance(), Layout(), form_, Owned());
  constexpr DWORD kListStyle = CBS_DROPDOWNLIST | CBS_SORT;
  labels_[0] = form.BoldLabelText(kFromLabel);
  fromList_ = form.Combo(kImportFromListId, kListStyle);
  labels_[1] = form.BoldLabelText(kIntoLabel);
  intoList_ = form.Combo(kImportIntoListId, kListStyle);
  // nameLabel_ and labels_[2] are the same window; the separate name serves the code that shows,
  // hides and widens it.
  nameLabel_ = labels_[2] = form.BoldLabelText(kNameLabel);
  nameEdit_ = form.Edit(kImportNameEditId, kNameLimit);
  if (fromList_ == nullptr || intoList_ == nullptr || nameEdit_ == nullptr) return false;
  ShowNameField(false);
  LayOut();
  return true;
}

// Stacks labels and fields in one column, 80 percent of the client width and starting at 10
// percent: for 240 pixels, x is 24 and the column 192 wide. The order of the moves matters, since
// y runs on from one control to the next.
void CImportAccountsView::LayOut() {
  const KVLayout& layout = Layout();
  RECT client = ClientRect();
  int width = client.right - client.left;
  int x = KVLayout::Percent(width, 10);
  int columnWidth = KVLayout::Percent(width, 80);
  int labelHeight = layout.S(15);
  int fieldHeight = layout.S(20);
  int gap = layout.S(5);
  int y = client.top + 2 * layout.S(5) + 20 + layout.S(15);
  MoveWindow(labels_[0], x, y, columnWidth, labelHeight, TRUE);
  y += labelHeight + gap;
  // The height of a drop-down combo includes its opened list, so S(80) is added for the rows,
  // while y advances by the closed field alone.
  MoveWindow(fromList_, x, y, columnWidth, fieldHeight + layout.S(80), TRUE);
  y += fieldHeight + gap;
  MoveWindow(labels_[1], x, y, columnWidth, labelHeight, TRUE);
  y += labelHeight + gap;
  MoveWindow(intoList_, x, y, columnWidth, fieldHeight + layout.S(80), TRUE);
  y += fieldHeight + gap;
  MoveWindow(nameLabel_, x, y, columnWidth, labelHeight, TRUE);
  WidenToItsText(nameLabel_, client);
  y += labelHeight + gap;
  MoveWindow(nameEdit_, x, y, columnWidth, fieldHeight, TRUE);
  form_.OnLayout(y + fieldHeight);
}

// A label whose text is longer than the column grows to the right, then
// moves left, so that its one line shows whole.
void CImportAccountsView::WidenToItsText(HWND label, const RECT& client) {
  RECT r;
  GetWindowRect(label, &r);
  // GetWindowRect answers in screen coordinates, but MoveWindow takes those of the parent.
  MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
  auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  int width = KVTextExtent::Width(label, font, kv::WindowText(label));
  if (width <= r.right - r.left) return;
  // In a client 240 wide, a label at 24 whose text needs 225 moves to min(24, 240 - 225) = 15. A
  // text of 300 is held to 240 and starts at 0.
  width = std::min<int>(width, client.right - client.left);
  int left = std::min<int>(r.left, client.right - width);
  MoveWindow(label, left, r.top, width, r.bottom - r.top, TRUE);
}

void CImportAccountsView::FillLists() {
  SendMessageW(fromList_, CB_RESETCONTENT, 0, 0);
  SendMessageW(intoList_, CB_RESETCONTENT, 0, 0);
  if (CKVImportAccountList* pending = ImportList()) {
    int count = PendingCount();
    for (int i = 0; i < count; ++i) InsertItem(fromList_, i, kv::Wide(pending->GetAccount(i)->GetName()));
  }
  int accounts = AccountCount();
  if (CKVAccountList* dataSet = DataSet())
    for (int i = 0; i < accounts; ++i) InsertItem(intoList_, i, kv::Wide(dataSet->GetAccount(i)->GetName()));
  // With five accounts in rows 0 to 4, this item gets row 5, the value ImportSelected compares
  // with AccountCount.
  InsertItem(intoList_, accounts, kNewAccountItem);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so OnSelectionChanged does not run; CreateControls and
  // ImportSelected hide the name field themselves.
  SendMessageW(fromList_, CB_SETCURSEL, 0, 0);
  SendMessageW(intoList_, CB_SETCURSEL, 0, 0);
}

void CImportAccountsView::ShowNameField(bool shown) {
  ShowWindow(nameLabel_, shown ? SW_SHOW : SW_HIDE);
  ShowWindow(nameEdit_, shown ? SW_SHOW : SW_HIDE);
}

void CImportAccountsView::OnSelectionChanged() {
  WCHAR text[64] = {};
  int index = static_cast<int>(SendMessageW(intoList_, CB_GETCURSEL, 0, 0));
  // With nothing selected the text stays empty, which hides the name field.
  if (index >= 0) SendMessageW(intoList_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  ShowNameField(std::u16string(text) == kNewAccountItem);
}

// The new account takes the pending account's transactions once its name
// is taken; its file is written by the import's save.
bool CImportAccountsView::ImportIntoNewAccount(CKVAccount& source) {
  HWND window = Window();
  CKVAccountList* dataSet = DataSet();
  std::string name;
  if (!KVUserMessage::ReadName(window, nameEdit_, kNameReadChars, kImportEnterNameTextId, name))
    return false;
  auto account = std::make_unique<CKVAccount>(dataSet);
  std::string path;
  // A name taken by an account, or by a file in the data folder, is refused
  // before any transaction moves.
  if (dataSet->AccountNameExists(name.c_str()) || account->BuildFileName(name.c_str(), path) != 0 ||
      CKVAccountList::FileExists(path)) {
    KVUserMessage::Refuse(window, kImportExistingNameTextId);
    return false;
  }
  // Asked before the account joins the data set: the result of the move at the end is not read, so
  // a lack of room has to be found here.
  if (!account->HasRoomForImportFrom(source)) {
    KVUserMessage::Refuse(window, kImportDoesNotFitTextId);
    return false;
  }
  account->CopyRecordFrom(&source);
  // The copied record brings the pending account's balances. They are cleared so that the moved
  // transactions alone make up the new balance: amounts of -1250 and 4000 give 2750, whatever the
  // pending opening balance was.
  account->SetCurrentBalance(0);
  account->SetClearedBalance(0);
  account->SetOpeningBalance(0);
  account->SetName(name.c_str());
  // Until this call succeeds the unique_ptr owns the account, so every refusal above and here
  // frees it on return.
  if (dataSet->AddAccountToSave(account.get()) != 0) {
    KVUserMessage::Refuse(window, kImportExistingNameTextId);
    return false;
  }
  account.release()->ImportTransactionsFrom(&source);  // the data set owns it now
  return true;
}

// The data set is saved whole, and the pending file goes with that save,
// so no crash or reload in between can lose the transactions or import
// them twice, nor leave a transfer still unsaved with one side. Files newer
// than the data in memory (a reload pending) are not written over.
void CImportAccountsView::SaveImport(int fromIndex) {
  CKVImportAccountList* pending = ImportList();
  // Read before MarkImported, after which the entry no longer counts as pending and fromIndex may
  // stand for the next one.
  const std::string file = pending->GetFilePath(fromIndex);
  // Its transactions have moved: it is not offered again.
  pending->MarkImported(fromIndex, DataSet()->GetSaveRemovals());
  CKVModel& model = CKVModel::GetInstance();
  const bool reloadPending = model.IsReloadPending();
  // A pending reload skips SaveData altogether. Otherwise a nonzero result picks the text by the
  // cause of the storage failure.
  if (reloadPending || model.SaveData() != 0) {
    KVUserMessage::Refuse(Window(), reloadPending ? kImportTargetNotSavedTextId
                                                  : KVStorageMessage::TextId(kImportTargetNotSavedTextId));
    return;
  }
  KVUserMessage::Inform(Window(), kImportedTextId);
  // The save can succeed while the file remains. The import still counts, and the user is told of
  // the file after the success message.
  if (CKVAccountList::FileExists(file)) KVUserMessage::Refuse(Window(), kImportFileKeptTextId);
}

bool CImportAccountsView::ImportSelected() {
  // Message boxes during the import take the focus, so the control that had it is remembered and
  // gets it back if it still exists.
  HWND focused = GetFocus();
  CKVImportAccountList* pending = ImportList();
  CKVAccountList* dataSet = DataSet();
  int from = static_cast<int>(SendMessageW(fromList_, CB_GETCURSEL, 0, 0));
  int into = static_cast<int>(SendMessageW(intoList_, CB_GETCURSEL, 0, 0));
  bool imported = false;
  if (pending != nullptr && dataSet != nullptr && from >= 0 && into >= 0) {
    CKVAccount* source = pending->GetAccount(from);
    CKVAccount* target = into < AccountCount() ? dataSet->GetAccount(into) : nullptr;
    // The new-account row lies one past the last account, so target is null there and the index
    // decides the branch. A missing selection is -1 and was turned away above.
    if (source != nullptr && into == AccountCount()) {
      imported = ImportIntoNewAccount(*source);
    } else if (source != nullptr && target != nullptr) {
      // One that does not fit moves nothing; its file stays pending.
      imported = target->ImportTransactionsFrom(source) == 0;
      if (!imported) KVUserMessage::Refuse(Window(), kImportDoesNotFitTextId);
    }
    // A failed save does not reset imported: the transactions have already moved in memory and the
    // entry is marked, so the lists must be refreshed all the same.
    if (imported) SaveImport(from);
  }
  if (focused != nullptr && IsWindow(focused)) SetFocus(focused);
  bool remaining = PendingCount() > 0;
  // A refused import keeps the user's choices for another try.
  if (imported) {
    if (remaining) FillLists();
    ShowNameField(false);
  }
  return remaining;
}

void CImportAccountsView::OnControlCommand(HWND control, UINT, UINT code) {
  if ((control == fromList_ || control == intoList_) && code == CBN_SELCHANGE) OnSelectionChanged();
}

void CImportAccountsView::OnMenuCommand(UINT id) {
  if (id == kImportNowCommand) {
    // A refused import leaves its account pending, so ImportSelected answers true and the view
    // stays open.
    if (!ImportSelected()) kv::Back(0);
  } else if (id == kImportLaterCommand) {
    kv::Back(0);
  }
}
