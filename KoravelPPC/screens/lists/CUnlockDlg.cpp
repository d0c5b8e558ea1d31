#include "screens/lists/CUnlockDlg.h"

#include "shell/CKVUIHelper.h"
#include "shell/KVLockCheck.h"
#include "shell/KVMessages.h"

namespace {

const bool kIsLockPrompt = (KVLockCheck::SetUnlockPrompt(&CUnlockDlg::ShowPrompt), true);

constexpr KVDialogShape kShape{WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10};

}  // namespace

int CUnlockDlg::ShowPrompt(HINSTANCE instance, HWND owner) {
  CUnlockDlg* dialog = GetInstance();
  return dialog != nullptr ? static_cast<int>(dialog->DoModal(instance, owner)) : -1;
}

INT_PTR CUnlockDlg::DoModal(HINSTANCE instance, HWND owner) {
  owner_ = owner;
  return RunModal(instance, owner, kShape);
}

BOOL CUnlockDlg::OnInitDialog() {
  if (owner_ != nullptr) SetForegroundWindow(owner_);
  picture_ = Own(LoadBitmapW(Instance(), MAKEINTRESOURCEW(kUnlockPictureId)));
  UseForm(form_);
  // Without the bar or the full screen the controls still come, so that
  // the password can always be entered.
  OpenFullScreen();
  prompt_.Create(Window(), Instance(), Layout());
  for (HFONT font : prompt_.Fonts()) Own(font);
  form_.Focus().SetControls({prompt_.Edit()});
  // The dialog opens laid out for its window's width, later layouts for
  // the client area.
  const RECT window = WindowRect();
  form_.OnLayout(prompt_.Layout(window.right - window.left));
  form_.Focus().FocusAt(0);
  return FALSE;
}

void CUnlockDlg::OnLayout(const RECT& client, bool) {
  form_.OnLayout(prompt_.Layout(client.right - client.left));
}

// A box shown over the dialog disables it: the password takes the keys
// again only once the dialog is active and enabled, the box gone.
void CUnlockDlg::OnActivate(bool active) {
  if (active && IsWindowVisible(Window()) && IsWindowEnabled(Window()))
    SetFocus(prompt_.Edit() != nullptr ? prompt_.Edit() : Window());
}

void CUnlockDlg::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  if (form_.AtTop()) prompt_.PaintPicture(dc, picture_);
}

void CUnlockDlg::OnMenuCommand(UINT id) {
  // IDCANCEL (Escape, the back key) keeps the program locked.
  if (id == kUnlockDoneCommand && CheckPassword() == 0) EndModal(0);
}

int CUnlockDlg::CheckPassword() { return prompt_.Check(Window()); }

bool CUnlockDlg::OnOtherMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message == 0 || message != KVMessages::Get().runningInstanceFound) return false;
  if (owner_ != nullptr) SetForegroundWindow(owner_);
  SetForegroundWindow(Window());
  InvalidateRect(Window(), nullptr, TRUE);
  CKVUIHelper::HideInputPanel();
  result = TRUE;
  return true;
}
