/*
 * Serves two views with one class: setting or changing the password, and unlocking the program at
 * start-up. Create picks the mode from the view id, and controls, layout, painting and commands
 * all branch on it. Done leads to ApplyPassword, which either checks the entries and has the model
 * change the password, or checks the password and loads the data. Both return 0 on success and 1
 * when the view stays open.
 */
#include "screens/lists/CSetPasswordView.h"

#include <cstring>
#include <vector>

#include "model/CKVModel.h"
#include "screens/KVLabel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "shell/CKVMainController.h"
#include "shell/KVBusyCursor.h"
#include "shell/KVLockCheck.h"
#include "shell/KVSecretText.h"
#include "shell/KVStorageMessage.h"

namespace {

const KVRegisterView<CSetPasswordView> kSetRegistration(kSetPasswordView);
// The same class is registered under both ids; only the id passed to Create tells them apart.
const KVRegisterView<CSetPasswordView> kUnlockRegistration(kUnlockView);

}  // namespace

HWND CSetPasswordView::Create(HINSTANCE instance, ViewId id, LPARAM) {
  // Set before anything else, since the menu, controls and layout below depend on it.
  unlock_ = id == kUnlockView;
  if (!OpenWindow(instance)) return nullptr;
  UseForm(form_);
  AddMenuBar(unlock_ ? kUnlockViewMenuId : kSetPasswordMenuId, 0);
  if (unlock_) {
    picture_ = Own(LoadBitmapW(instance, MAKEINTRESOURCEW(kUnlockPictureId)));
    // Without the edit the password cannot be given: the start-up falls
    // back to the unlock dialog.
    if (!CreateUnlockControls()) return nullptr;
  } else {
    CreateSetControls();
  }
  LayOut(false);
  FocusFirst();
  return ShowView();
}

HWND CSetPasswordView::AddLabel(UINT textId) {
  HWND label = KVLabel::Create(Window(), textId);
  Own(KVUnlockPrompt::SetLabelFont(label, Layout()));
  return label;
}

bool CSetPasswordView::CreateSetControls() {
  // The old password is asked for only if there is one. Otherwise oldEdit_ stays null, which the
  // focus ring and the layout use as the sign to leave the row out.
  if (CKVModel::GetInstance().GetPasswordState() == CKVModel::kPasswordSet) {
    oldLabel_ = AddLabel(kOldPasswordLabelId);
    oldEdit_ = KVUnlockPrompt::CreatePasswordEdit(Window(), Instance(), kOldPasswordEditId);
  }
  newLabel_ = AddLabel(kNewPasswordLabelId);
  newEdit_ = KVUnlockPrompt::CreatePasswordEdit(Window(), Instance(), kPasswordEditId);
  confirmLabel_ = AddLabel(kConfirmPasswordLabelId);
  // Shares its id with the edit above, so the two can be told apart only by their handles.
  confirmEdit_ = KVUnlockPrompt::CreatePasswordEdit(Window(), Instance(), kPasswordEditId);
  std::vector<HWND> ring;
  if (oldEdit_ != nullptr) ring.push_back(oldEdit_);
  ring.push_back(newEdit_);
  ring.push_back(confirmEdit_);
  form_.Focus().SetControls(ring);
  return newEdit_ != nullptr && confirmEdit_ != nullptr;
}

bool CSetPasswordView::CreateUnlockControls() {
  const bool made = prompt_.Create(Window(), Instance(), Layout());
  // The fonts are handed over before the result is returned, so they have an owner even if the
  // prompt could not be made.
  for (HFONT font : prompt_.Fonts()) Own(font);
  form_.Focus().SetControls({prompt_.Edit()});
  return made;
}

void CSetPasswordView::LayOut(bool again) {
  RECT client = ClientRect();
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  // Either branch returns the bottom of its content, from which the form takes its height.
  int contentHeight = unlock_ ? prompt_.Layout(width) : LayOutSetControls(width, height, again);
  form_.OnLayout(contentHeight);
  if (again && !unlock_) FocusFirst();
}

// A = 0.05 H + 15 u - 3; a second layout puts the old row 5 u lower and
// the confirm edit 4 pixels higher, as the handheld did.
int CSetPasswordView::LayOutSetControls(int width, int height, bool again) {
  const KVLayout& layout = Layout();
  const int x = width / 10;
  const int wide = width * 8 / 10;
  const int label = layout.S(15);
  const int edit = layout.S(20);
  const int gap = layout.S(5);
  // With a height of 240, S leaving values unchanged and a first layout, this is 12 + 15 - 3 = 24.
  // With an old password the edits land at 49, 99 and 149 and the content ends at 169; without
  // one, at 54 and 104, ending at 124.
  const int top = height * 5 / 100 + layout.S(15) - 3;
  int rowsEnd = top;
  if (oldEdit_ != nullptr) {
    int labelY = top + (again ? layout.S(10) : layout.S(5));
    MoveWindow(oldLabel_, x, labelY, wide, label, TRUE);
    int editY = labelY + label + gap;
    MoveWindow(oldEdit_, x, editY, wide, edit, TRUE);
    rowsEnd = editY + edit;
  }
  // Starts from the end of the old row, or from the top when there is none, so the lower rows
  // close the gap.
  int newLabelY = rowsEnd + layout.S(10);
  int newEditY = newLabelY + label + gap;
  int confirmLabelY = newEditY + edit + layout.S(10);
  int confirmEditY = confirmLabelY + label + gap - (again ? 4 : 0);
  MoveWindow(newLabel_, x, newLabelY, wide, label, TRUE);
  MoveWindow(newEdit_, x, newEditY, wide, edit, TRUE);
  MoveWindow(confirmLabel_, x, confirmLabelY, wide, label, TRUE);
  MoveWindow(confirmEdit_, x, confirmEditY, wide, edit, TRUE);
  return confirmEditY + edit;
}

void CSetPasswordView::FocusFirst() { form_.Focus().FocusAt(0); }

void CSetPasswordView::OnActivate(bool active) {
  // The password field keeps the keys when the view comes back to the front.
  if (!active || !IsWindowVisible(Window())) return;
  int slot = form_.Focus().Remembered();
  // A negative slot means no control is remembered, and the first one takes the focus.
  form_.Focus().FocusAt(slot >= 0 ? slot : 0);
}

void CSetPasswordView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  // The painting takes no scroll offset, so the picture is drawn only while the form is at its
  // top.
  if (unlock_ && form_.AtTop()) prompt_.PaintPicture(dc, picture_);
}

// Cancel is ignored while unlocking, so it does not lead past the password.
void CSetPasswordView::OnMenuCommand(UINT id) {
  if (id == kSetPasswordDoneCommand || id == kUnlockViewDoneCommand)
    ApplyPassword();
  else if (id == kSetPasswordCancelCommand && !unlock_)
    kv::Back(0);
}

// Accepts an empty text and any text with at least two different characters: "aab" passes, while
// "a" and "aaaa" do not. Null is rejected.
bool CSetPasswordView::IsValidPassword(const char* text) {
  if (text == nullptr) return false;
  const std::size_t length = std::strlen(text);
  if (length == 0) return true;
  for (std::size_t i = 1; i < length; ++i)
    if (text[i] != text[0]) return true;
  return false;
}

int CSetPasswordView::ApplyPassword() { return unlock_ ? Unlock() : ChangePassword(); }

// Returns 1 so that a caller can show the message and report failure in one statement.
int CSetPasswordView::Refuse(UINT textId) {
  KVUserMessage::Refuse(Window(), textId);
  return 1;
}

int CSetPasswordView::ChangePassword() {
  CKVModel& model = CKVModel::GetInstance();
  KVSecretText old;
  // Stays at its default when no password is set, as there is no old edit to read.
  if (model.GetPasswordState() == CKVModel::kPasswordSet) old = KVSecretText::FromEdit(oldEdit_);
  KVSecretText next = KVSecretText::FromEdit(newEdit_);
  KVSecretText confirm = KVSecretText::FromEdit(confirmEdit_);
  // The entries are checked before the model is called, so a typing mistake never starts the long
  // save.
  if (!next.Equals(confirm)) return Refuse(kPasswordMismatchTextId);
  // A character without a narrow form would be stored as '?'.
  if (!next.IsExact() || !confirm.IsExact()) return Refuse(kPasswordCharactersTextId);
  if (!IsValidPassword(next.Get())) return Refuse(kPasswordRuleTextId);
  KVBusyCursor::Show();
  // The whole data set is saved under the new key.
  const int result = model.ChangePassword(next.Get(), old.Get());
  // Hidden before the result is examined, so a refusal message does not appear under the busy
  // cursor.
  KVBusyCursor::Hide();
  switch (result) {
    case CKVModel::kPasswordChanged:
      break;
    case CKVModel::kOldPasswordWrong:
      return Refuse(kOldPasswordWrongTextId);
    case CKVModel::kPasswordChangeRefused:
      return Refuse(kPasswordChangeRefusedTextId);
    default:
      return Refuse(KVStorageMessage::TextId(kPasswordWriteFailedTextId));
  }
  // Reached only after a successful change; every refusal above returns with the deadline
  // untouched.
  KVLockCheck::RenewDeadline();
  kv::Back(0);
  return 0;
}

int CSetPasswordView::Unlock() {
  // A wrong password ends here, before any data is loaded.
  if (prompt_.Check(Window()) != 0) return 1;
  // Loading comes before the navigation, so the home view opens on loaded data.
  CKVMainController::GetInstance().LoadData(Window());
  kv::Navigate(kNavHome, 0);
  KVLockCheck::RenewDeadline();
  return 0;
}

void CSetPasswordView::OnDestroy() {
  prompt_.Forget();
  // The layout and the focus ring test oldEdit_ for null, so a handle left over from a destroyed
  // window would bring back a row that no longer exists.
  oldLabel_ = oldEdit_ = newLabel_ = newEdit_ = confirmLabel_ = confirmEdit_ = nullptr;
  picture_ = nullptr;
}
