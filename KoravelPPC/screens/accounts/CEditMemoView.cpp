/*
 * Edits the memo of the transaction or scheduled item that the model currently holds for editing.
 * Create decides which of the two it is, builds a label and a multiline box and fills in the memo.
 * Done goes through Store and leaves only if that succeeds, while Cancel leaves directly. Both end
 * in Leave, which may close the details edit before going back.
 */
#include "screens/accounts/CEditMemoView.h"

#include "model/CKVModel.h"
#include "model/CKVTransactionEdit.h"
#include "model/CScheduledItem.h"
#include "model/CTransaction.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

const KVRegisterView<CEditMemoView> kRegistration(kEditMemoView);

}  // namespace

HWND CEditMemoView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  CKVModel& model = CKVModel::GetInstance();
  // A transaction wins if the model holds both kinds. With neither, the box stays empty and Store
  // writes nothing.
  mode_ = model.GetEditTransaction() != nullptr      ? kTransaction
          : model.GetEditScheduledItem() != nullptr ? kScheduledItem
                                                    : kNothing;
  if (!AddMenuBar()) return nullptr;
  KVForm none;
  KVFormBuilder form(Window(), Instance(), Layout(), none, Owned());
  label_ = form.BoldLabel(kMemoFieldLabelId);
  edit_ = form.Edit(0, kMemoLimit, ES_MULTILINE);
  if (label_ == nullptr || edit_ == nullptr) return nullptr;
  PlaceControls(ClientRect(), false);
  const char* memo = mode_ == kTransaction      ? model.GetEditTransaction()->GetMemo()
                     : mode_ == kScheduledItem ? model.GetEditScheduledItem()->GetRecord().memo
                                               : nullptr;
  if (memo != nullptr) SetWindowTextW(edit_, kv::Wide(memo).c_str());
  SetFocus(edit_);
  return ShowView();
}

void CEditMemoView::OnDestroy() {
  label_ = nullptr;
  edit_ = nullptr;
  mode_ = kNothing;
}

void CEditMemoView::PlaceControls(const RECT& client, bool moved) {
  const KVLayout& layout = Layout();
  const int right = client.right;
  const int editHeight = layout.S(15) + 80;
  // A later layout moves just the box, to a fixed place below the top; the label keeps its
  // position from Create.
  if (moved) {
    MoveWindow(edit_, 10, client.top + layout.S(55), right - 25, editHeight, TRUE);
    return;
  }
  // The offset below the title is scaled once more, as the label's lift.
  const int y = layout.S(10) + (client.top + layout.S(25)) * layout.DpiY() / 96;
  const int width = client.right - client.left;
  // The first match counts: 40 on a high resolution screen, 0 on one that is not square, and on a
  // square one 25 from a width of 320 up, else 5.
  const int lift = layout.IsHighRes() ? 40 : !layout.IsSquare() ? 0 : width >= 320 ? 25 : 5;
  MoveWindow(label_, 10, y - lift, right, layout.S(15), TRUE);
  MoveWindow(edit_, 10, y + layout.S(20) - lift, right - 25, editHeight, TRUE);
}

void CEditMemoView::OnLayout(const RECT& client, bool inputPanelUp) {
  (void)inputPanelUp;
  PlaceControls(client, true);
}

bool CEditMemoView::Store() {
  CKVModel& model = CKVModel::GetInstance();
  std::string memo;
  // If the text cannot be converted, the item is left untouched and the screen stays open.
  if (!KVUserMessage::NarrowTyped(Window(), kv::WindowText(edit_, kMemoLimit), memo)) return false;
  // The limit is applied again because the box counts wide characters and this one counts narrow
  // ones.
  memo = memo.substr(0, kMemoLimit);
  // The copy is asked for again and checked, not kept from Create, so no pointer is held while the
  // screen is open.
  if (mode_ == kTransaction && model.GetEditTransaction() != nullptr)
    model.GetEditTransaction()->SetMemo(memo.c_str());
  else if (mode_ == kScheduledItem && model.GetEditScheduledItem() != nullptr)
    model.GetEditScheduledItem()->SetMemo(memo.c_str());
  return true;
}

void CEditMemoView::OnMenuCommand(UINT id) {
  if (id == kAddEditDoneCommand) {
    if (Store()) Leave();
  } else if (id == kAddEditCancelCommand) {
    Leave();
  }
}

void CEditMemoView::Leave() {
  // Back from here passes the details, which keep no place to come back to.
  CKVModel& model = CKVModel::GetInstance();
  if (model.GetEdit().GetMode() == kEditDetails) model.GetEdit().End();
  kv::Back();
}
