/*
 * Lets the user pick a lock delay from a drop-down list and stores it with a matching deadline.
 * The list index is itself the stored value, so the order of the strings is part of the data
 * format. Create builds the controls, places them and then selects the stored entry; OK reads the
 * list back, writes both values and leaves, while Cancel leaves without writing.
 */
#include "screens/lists/CSecurityOptionsView.h"

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "platform/registry.h"
#include "screens/KVLabel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/KVLockCheck.h"
#include "screens/lists/KVUnlockPrompt.h"

namespace {

constexpr int kChoiceChars = 100;

const KVRegisterView<CSecurityOptionsView> kRegistration(kSecurityOptionsView);

}  // namespace

HWND CSecurityOptionsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  UseForm(form_);
  // The view cannot work without its menu bar or list, so opening fails if either is missing.
  if (!AddMenuBar() || !CreateControls()) return nullptr;
  LayOut();
  LoadSelection();
  form_.Focus().FocusAt(0);
  return ShowView();
}

bool CSecurityOptionsView::CreateControls() {
  label_ = KVLabel::Create(Window(), kLockOnExitLabelId);
  combo_ = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                           0, 0, 0, 0, Window(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLockDelayComboId)), Instance(), nullptr);
  if (label_ == nullptr || combo_ == nullptr) return false;
  Own(KVUnlockPrompt::SetLabelFont(label_, Layout()));
  // The texts have consecutive ids and the list is not sorted, so entry i is delay i. Inserting a
  // string in the middle would change the meaning of values already stored.
  for (int i = 0; i < kLockDelayChoices; ++i) {
    std::u16string text = KVUserMessage::LoadText(kFirstLockDelayStringId + i, kChoiceChars);
    SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  form_.Focus().SetControls({combo_});
  return true;
}

// The open list keeps its room after every layout, also on a small screen.
void CSecurityOptionsView::LayOut() {
  const KVLayout& layout = Layout();
  RECT client = ClientRect();
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // The 20 is in pixels and the rest scales. For a client 240 high with S leaving values
  // unchanged, the label is at 24 + 20 + 10 + 15 = 69 and the list at 69 + 5 + 15 = 89.
  const int labelY = height / 10 + 20 + layout.S(10) + layout.S(15);
  MoveWindow(label_, width / 10, labelY, width * 8 / 10, layout.S(15), TRUE);
  const int comboY = labelY + layout.S(5) + layout.S(15);
  // For a drop-down list this height includes the opened part, not just the closed field.
  MoveWindow(combo_, width / 10, comboY, width * 8 / 10, layout.S(80) + layout.S(20), TRUE);
}

void CSecurityOptionsView::LoadSelection() {
  CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  const DWORD stored = settings ? settings->GetLockTime() : 0;
  selectedIndex_ = static_cast<int>(stored);
  // Selecting -1 clears the list. A stored 12 therefore shows nothing, although selectedIndex_
  // keeps the 12.
  const WPARAM shown = stored < kLockDelayChoices ? stored : static_cast<WPARAM>(-1);
  SendMessageW(combo_, CB_SETCURSEL, shown, 0);
}

void CSecurityOptionsView::SaveSelection() {
  selectedIndex_ = static_cast<int>(SendMessageW(combo_, CB_GETCURSEL, 0, 0));
  // With nothing selected the list reports -1. That value goes into the lock time as it is, while
  // the deadline and the list use entry 0.
  const int index = selectedIndex_ >= 0 && selectedIndex_ < kLockDelayChoices ? selectedIndex_ : 0;
  if (CKVPreferences* settings = CKVModel::GetInstance().GetSettings()) {
    platform::RegistryBatch batch;  // the delay and its deadline in one commit
    settings->SetLockTime(static_cast<DWORD>(selectedIndex_));
    settings->SetLockSecurityTime(ComputeLockDeadline(static_cast<std::uint32_t>(index)));
  }
  SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  kv::Back(0);
}

void CSecurityOptionsView::OnMenuCommand(UINT id) {
  if (id == kSecurityOptionsOkCommand)
    SaveSelection();
  else if (id == kSecurityOptionsCancelCommand)
    kv::Back(0);
}
