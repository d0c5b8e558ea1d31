#include "screens/accounts/CImportAccountsView.h"

#include <memory>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVImportAccountList.h"
#include "model/CKVModel.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "resources/KoravelIds.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVViewTable.h"

namespace {

constexpr ViewId kImportAccountsViewId = 70;
constexpr int kNameLimit = 25;
constexpr int kNameReadChars = 100;
constexpr char16_t kFromLabel[] = u" Import Transactions from:";
constexpr char16_t kIntoLabel[] = u" Import Transactions into:";
constexpr char16_t kNameLabel[] = u"Enter Name For <NewAccount>: ";

const KVViewRegistration kRegistration(
    kImportAccountsViewId,
    KVViewOps{
        [](HINSTANCE instance, ViewId, LPARAM argument) -> HWND {
          CImportAccountsView* view = CImportAccountsView::GetInstance();
          return view ? view->Create(instance, argument) : nullptr;
        },
        [](ViewId) { CImportAccountsView::DeleteInstance(); },
        nullptr,
        nullptr,
        nullptr,
    });

std::u16string Wide(const char* text) {
  std::unique_ptr<WCHAR[]> wide(CKVUIHelper::AnsiToWide(text ? text : ""));
  return wide ? std::u16string(wide.get()) : std::u16string();
}

void InsertItem(HWND list, int index, const std::u16string& text) {
  SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

CKVAccountList* CImportAccountsView::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

CKVImportAccountList* CImportAccountsView::ImportList() const {
  return CKVModel::GetInstance().GetImportAccountList();
}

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
  if (view_.Create(instance, kImportAccountsClassName, &CImportAccountsView::WndProc) == nullptr)
    return nullptr;
  if (view_.CreateMenuBar(kImportAccountsMenuId) != nullptr && CreateControls()) FillLists();
  ShowWindow(view_.Window(), SW_SHOW);
  SetFocus(fromList_);
  UpdateWindow(view_.Window());
  return view_.Window();
}

HWND CImportAccountsView::CreateLabel(const char16_t* text, int index) {
  HWND label = CreateWindowExW(0, u"STATIC", text, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, view_.Window(),
                               nullptr, view_.Instance(), nullptr);
  LOGFONTW font{};
  font.lfHeight = view_.Layout().S(13);
  font.lfWeight = 600;
  labelFonts_[index] = CKVUIHelper::SetControlFont(&font, label);
  return label;
}

HWND CImportAccountsView::CreateList(int id) {
  return CreateWindowExW(0, u"COMBOBOX", u"",
                         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT,
                         0, 0, 0, 0, view_.Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         view_.Instance(), nullptr);
}

bool CImportAccountsView::CreateControls() {
  labels_[0] = CreateLabel(kFromLabel, 0);
  fromList_ = CreateList(kImportFromListId);
  labels_[1] = CreateLabel(kIntoLabel, 1);
  intoList_ = CreateList(kImportIntoListId);
  nameLabel_ = labels_[2] = CreateLabel(kNameLabel, 2);
  nameEdit_ = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                              0, 0, 0, 0, view_.Window(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kImportNameEditId)),
                              view_.Instance(), nullptr);
  if (fromList_ == nullptr || intoList_ == nullptr || nameEdit_ == nullptr) return false;
  SendMessageW(nameEdit_, EM_LIMITTEXT, kNameLimit, 0);
  ShowNameField(false);
  focus_.SetControls({fromList_, intoList_, nameEdit_});
  scroller_.Attach(view_.Window());
  Layout();
  return true;
}

void CImportAccountsView::Layout() {
  const KVLayout& layout = view_.Layout();
  RECT client = view_.ClientRect();
  int width = client.right - client.left;
  int x = KVLayout::Percent(width, 10);
  int columnWidth = KVLayout::Percent(width, 80);
  int labelHeight = layout.S(15);
  int fieldHeight = layout.S(20);
  int gap = layout.S(5);
  int y = client.top + 2 * layout.S(5) + 20 + layout.S(15);
  MoveWindow(labels_[0], x, y, columnWidth, labelHeight, TRUE);
  y += labelHeight + gap;
  MoveWindow(fromList_, x, y, columnWidth, fieldHeight + layout.S(80), TRUE);
  y += fieldHeight + gap;
  MoveWindow(labels_[1], x, y, columnWidth, labelHeight, TRUE);
  y += labelHeight + gap;
  MoveWindow(intoList_, x, y, columnWidth, fieldHeight + layout.S(80), TRUE);
  y += fieldHeight + gap;
  MoveWindow(nameLabel_, x, y, columnWidth, labelHeight, TRUE);
  y += labelHeight + gap;
  MoveWindow(nameEdit_, x, y, columnWidth, fieldHeight, TRUE);
  scroller_.SetContentHeight(y + fieldHeight);
}

void CImportAccountsView::FillLists() {
  SendMessageW(fromList_, CB_RESETCONTENT, 0, 0);
  SendMessageW(intoList_, CB_RESETCONTENT, 0, 0);
  if (CKVImportAccountList* pending = ImportList()) {
    int count = PendingCount();
    for (int i = 0; i < count; ++i) InsertItem(fromList_, i, Wide(pending->GetAccount(i)->GetName()));
  }
  int accounts = AccountCount();
  if (CKVAccountList* dataSet = DataSet())
    for (int i = 0; i < accounts; ++i) InsertItem(intoList_, i, Wide(dataSet->GetAccount(i)->GetName()));
  InsertItem(intoList_, accounts, kNewAccountItem);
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
  if (index >= 0) SendMessageW(intoList_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  ShowNameField(std::u16string(text) == kNewAccountItem);
}

bool CImportAccountsView::ImportIntoNewAccount(CKVAccount& source) {
  HWND window = view_.Window();
  CKVAccountList* dataSet = DataSet();
  WCHAR typed[kNameReadChars + 1] = {};
  GetWindowTextW(nameEdit_, typed, kNameReadChars + 1);
  std::unique_ptr<char[]> narrow(CKVUIHelper::WideToAnsi(typed));
  std::string name = narrow ? narrow.get() : "";
  if (name.empty()) {
    KVUserMessage::Refuse(window, kImportEnterNameTextId);
    return false;
  }
  if (name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    KVUserMessage::Refuse(window, kInvalidNameCharactersTextId);
    return false;
  }
  auto account = std::make_unique<CKVAccount>(dataSet);
  std::string path;
  // A name taken by an account, or by a file in the data folder, is refused
  // before any transaction moves.
  if (dataSet->AccountNameExists(name.c_str()) || account->BuildFileName(name.c_str(), path) != 0 ||
      CKVAccountList::FileExists(path)) {
    KVUserMessage::Refuse(window, kImportExistingNameTextId);
    return false;
  }
  account->CopyRecordFrom(&source);
  account->SetCurrentBalance(0);
  account->SetClearedBalance(0);
  account->SetOpeningBalance(0);
  account->ImportTransactionsFrom(&source);
  account->SetName(name.c_str());
  CKVAccount* added = account.get();
  int saved = dataSet->AddAccount(added);
  if (dataSet->IndexOf(added) >= 0) account.release();  // the data set owns it now
  if (saved == 0) return true;
  KVUserMessage::Refuse(window, kImportTargetNotSavedTextId);
  return false;
}

bool CImportAccountsView::ImportIntoAccount(CKVAccount& source, CKVAccount& target) {
  target.ImportTransactionsFrom(&source);
  // The target's file holds the transactions before the pending file goes,
  // so no crash or reload in between can lose them.
  if (target.Save() == 0) return true;
  KVUserMessage::Refuse(view_.Window(), kImportTargetNotSavedTextId);
  return false;
}

void CImportAccountsView::FinishImport(int fromIndex) {
  int deleted = ImportList()->DeleteImportedAccount(fromIndex);
  KVUserMessage::Inform(view_.Window(), kImportedTextId);
  if (deleted != 0) KVUserMessage::Refuse(view_.Window(), kImportFileKeptTextId);
}

bool CImportAccountsView::ImportSelected() {
  HWND focused = GetFocus();
  CKVImportAccountList* pending = ImportList();
  CKVAccountList* dataSet = DataSet();
  int from = static_cast<int>(SendMessageW(fromList_, CB_GETCURSEL, 0, 0));
  int into = static_cast<int>(SendMessageW(intoList_, CB_GETCURSEL, 0, 0));
  if (pending != nullptr && dataSet != nullptr && from >= 0 && into >= 0) {
    CKVAccount* source = pending->GetAccount(from);
    CKVAccount* target = into < AccountCount() ? dataSet->GetAccount(into) : nullptr;
    bool imported = false;
    if (source != nullptr && into == AccountCount())
      imported = ImportIntoNewAccount(*source);
    else if (source != nullptr && target != nullptr)
      imported = ImportIntoAccount(*source, *target);
    if (imported) FinishImport(from);
  }
  if (focused != nullptr && IsWindow(focused)) SetFocus(focused);
  bool remaining = PendingCount() > 0;
  if (remaining) FillLists();
  ShowNameField(false);
  return remaining;
}

void CImportAccountsView::Destroy() {
  for (HFONT& font : labelFonts_) {
    if (font != nullptr) DeleteObject(font);
    font = nullptr;
  }
  view_.Destroy();
}

void CImportAccountsView::OnCommand(UINT id, UINT code, HWND control) {
  if (control != nullptr) {
    if ((control == fromList_ || control == intoList_) && code == CBN_SELCHANGE) OnSelectionChanged();
    return;
  }
  if (id == kImportNowCommand) {
    if (!ImportSelected()) kv::Back(0);
  } else if (id == kImportLaterCommand) {
    kv::Back(0);
  }
}

void CImportAccountsView::OnKeyDown(UINT key) {
  if (focus_.HandleKey(view_.Window(), key, kv::IsShiftDown())) {
    if (HWND focused = GetFocus(); focused != nullptr && focused != view_.Window())
      scroller_.EnsureVisible(focused);
  }
}

void CImportAccountsView::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(view_.Window(), &paint);
  if (dc != nullptr && scroller_.Position() == 0)
    KVTitleStrip::PaintWithSeparator(view_.Window(), dc, kImportAccountsTitleId, paint.rcPaint, 20);
  EndPaint(view_.Window(), &paint);
}

LRESULT CImportAccountsView::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CImportAccountsView* self = PeekInstance();
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      self->view_.ResetActivation();
      break;
    case WM_PAINT:
      self->OnPaint();
      return 0;
    case WM_COMMAND:
      self->OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_KEYDOWN:
      self->OnKeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_VSCROLL:
      self->scroller_.OnVScroll(wParam);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(window)) SetFocus(window);
      self->view_.OnActivate(wParam, lParam);
      return 0;
    case WM_SETTINGCHANGE:
      self->scroller_.ScrollTo(0);
      self->view_.OnSettingChange(wParam, lParam);
      self->Layout();
      return 1;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
