#include "screens/accounts/CEditAccountsView.h"

#include <string>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "screens/KVStateBlock.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/accounts/AccountViewsResources.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVViewTable.h"

namespace {

constexpr ViewId kEditAccountsViewId = 13;
constexpr int kItemTextChars = 50;

const KVViewRegistration kRegistration(
    kEditAccountsViewId,
    KVViewOps{
        [](HINSTANCE instance, ViewId, LPARAM) -> HWND {
          CEditAccountsView* view = CEditAccountsView::GetInstance();
          return view ? view->Create(instance) : nullptr;
        },
        [](ViewId) { CEditAccountsView::DeleteInstance(); },
        [](ViewId, void* block) {
          if (auto* view = CEditAccountsView::PeekInstance()) view->SaveState(block);
        },
        [](ViewId, void* block) {
          if (auto* view = CEditAccountsView::PeekInstance()) view->RestoreState(block);
        },
        nullptr,
    });

std::u16string Wide(const char* text) {
  WCHAR* wide = CKVUIHelper::AnsiToWide(text);
  std::u16string result = wide ? wide : u"";
  delete[] wide;
  return result;
}

}  // namespace

CKVAccountList* CEditAccountsView::DataSet() const { return CKVModel::GetInstance().GetAccountList(); }

HWND CEditAccountsView::Create(HINSTANCE instance) {
  if (view_.Create(instance, kEditAccountsClassName, &CEditAccountsView::WndProc) == nullptr)
    return nullptr;
  rowCount_ = 0;
  selectedRow_ = -1;
  if (view_.CreateMenuBar(kEditAccountsMenuId) != nullptr && CreateList()) FillList();
  SetFocus(list_.Window());
  ShowWindow(view_.Window(), SW_SHOW);
  UpdateWindow(view_.Window());
  return view_.Window();
}

bool CEditAccountsView::CreateList() {
  if (list_.Create(view_.Instance(), view_.Window(), kEditAccountsListId, RECT{},
                   LVS_SHOWSELALWAYS, KVReportList::kStandardExStyle) == nullptr)
    return false;
  KVListColumn column;
  column.titleId = kEditAccountsColumnId;
  column.format = LVCFMT_LEFT;
  list_.AddColumn(column);
  PlaceList();
  return true;
}

void CEditAccountsView::PlaceList() {
  if (list_.Window() == nullptr) return;
  const KVLayout& layout = view_.Layout();
  RECT client = view_.ClientRect();
  int top = client.top + layout.Pick(20, layout.S(20));
  MoveWindow(list_.Window(), 0, top, client.right - client.left, client.bottom - top, TRUE);
  RECT listClient{};
  GetClientRect(list_.Window(), &listClient);
  list_.SetColumnWidth(0, listClient.right - listClient.left - 2);
}

void CEditAccountsView::FillList() {
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr) return;
  int count = 0;
  dataSet->GetAccountCount(&count);
  for (int i = 0; i < count; ++i) {
    CKVAccount* account = dataSet->GetAccount(i);
    std::u16string name = Wide(account ? account->GetName() : "");
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = name.data();
    item.cchTextMax = kItemTextChars;
    SendMessageW(list_.Window(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  rowCount_ = count;
}

void CEditAccountsView::Destroy() {
  list_.Destroy();
  view_.Destroy();
}

void CEditAccountsView::SaveState(void* block) const {
  EditAccountsState state{0, selectedRow_};
  KVStateBlock<EditAccountsState>::Save(kEditAccountsViewId, block, state);
}

void CEditAccountsView::RestoreState(const void* block) {
  EditAccountsState state{};
  if (!KVStateBlock<EditAccountsState>::Load(kEditAccountsViewId, block, state)) return;
  if (rowCount_ <= 0 || state.selectedRow < 0) return;
  selectedRow_ = state.selectedRow < rowCount_ ? state.selectedRow : rowCount_ - 1;
  MarkSelected(selectedRow_);
}

int CEditAccountsView::SelectRow(int row) {
  if (row < 0 || row >= rowCount_) return 0;
  selectedRow_ = row;
  return CKVModel::GetInstance().SetCurrentAccountIndex(row) == 0 ? 1 : 0;
}

void CEditAccountsView::MarkSelected(int row) {
  if (row >= 0) list_.Select(row);
}

bool CEditAccountsView::CheckSelection() {
  HWND window = view_.Window();
  bool ok = false;
  if (rowCount_ <= 0)
    KVUserMessage::Inform(window, kNoAccountsTextId);
  else if (selectedRow_ < 0)
    KVUserMessage::Inform(window, kSelectItemTextId);
  else if (selectedRow_ >= rowCount_)
    KVUserMessage::Refuse(window, kWrongIndexTextId);
  else
    ok = true;
  SetFocus(list_.Window());
  MarkSelected(selectedRow_ < rowCount_ ? selectedRow_ : -1);
  return ok;
}

int CEditAccountsView::GetSelectedIndex() { return CheckSelection() ? selectedRow_ : -1; }

void CEditAccountsView::DeleteSelected() {
  if (!CheckSelection()) return;
  bool confirmed = KVUserMessage::ConfirmDelete(view_.Window(), kConfirmDeleteTextId);
  SetFocus(list_.Window());
  MarkSelected(selectedRow_);
  if (!confirmed) return;
  CKVAccountList* dataSet = DataSet();
  if (dataSet == nullptr || dataSet->RetireAccount(selectedRow_) != 0) return;
  int deleted = selectedRow_;
  SendMessageW(list_.Window(), LVM_DELETEITEM, static_cast<WPARAM>(deleted), 0);
  --rowCount_;
  if (rowCount_ <= 0) {
    selectedRow_ = -1;
    return;
  }
  int next = deleted < rowCount_ ? deleted : rowCount_ - 1;
  SelectRow(next);
  MarkSelected(next);
}

void CEditAccountsView::OnCommand(UINT id) {
  switch (id) {
    case kEditAccountsNewCommand:
      kv::Navigate(kEditAccountsNewCommand, 0);
      break;
    case kEditAccountsEditCommand: {
      int row = GetSelectedIndex();
      if (row != -1) kv::Navigate(kEditAccountsEditCommand, row);
      break;
    }
    case kEditAccountsDoneCommand:
      kv::Back(0);
      break;
    case kEditAccountsDeleteCommand:
      DeleteSelected();
      break;
    default:
      break;
  }
}

void CEditAccountsView::OnNotify(const NMHDR& header) {
  if (static_cast<int>(header.idFrom) != kEditAccountsListId) return;
  if (header.code == LVN_ITEMACTIVATE) {
    SelectRow(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
  } else if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) != 0)
      SelectRow(change.iItem);
  } else if (header.code == NM_RECOGNIZEGESTURE) {
    const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
    int row = static_cast<int>(gesture.dwItemSpec);
    SelectRow(row);
    if (KVReportList::IsContextGesture(view_.Window(), gesture) && row >= 0 && row < rowCount_)
      kv::Navigate(kEditAccountsEditCommand, row);
  }
}

void CEditAccountsView::OnInitMenuPopup(HMENU menu) {
  int count = 0;
  if (CKVAccountList* dataSet = DataSet()) dataSet->GetAccountCount(&count);
  // The last account cannot be deleted.
  EnableMenuItem(menu, kEditAccountsDeleteCommand,
                 MF_BYCOMMAND | (count == 1 ? MF_GRAYED : MF_ENABLED));
}

void CEditAccountsView::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(view_.Window(), &paint);
  if (dc != nullptr) KVTitleStrip::Paint(view_.Window(), dc, kEditAccountsTitleId);
  EndPaint(view_.Window(), &paint);
}

LRESULT CEditAccountsView::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CEditAccountsView* self = PeekInstance();
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      self->view_.ResetActivation();
      break;
    case WM_PAINT:
      self->OnPaint();
      return 0;
    case WM_COMMAND:
      if (kv::IsMenuCommand(wParam)) self->OnCommand(kv::CommandId(wParam));
      return 0;
    case WM_NOTIFY:
      if (lParam != 0) self->OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_INITMENUPOPUP:
      self->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(window)) SetFocus(window);
      self->view_.OnActivate(wParam, lParam);
      return 0;
    case WM_SETTINGCHANGE:
      self->view_.OnSettingChange(wParam, lParam);
      self->PlaceList();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
