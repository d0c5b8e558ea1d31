/*
 * Lets the user replace the online password of the current account. Create takes over the bank's
 * rules, builds the controls and shows them; Done leads to ChangePassword, which checks the typed
 * texts and hands them to Send. Send runs the request under the progress window and, if the
 * account keeps a saved password, replaces that too. A refused or failed change leaves the view
 * open, while success or Cancel goes back. OnDestroy clears the edits, the rules and the handles,
 * so the object can serve a later Create.
 */
#include "screens/online/CChangeOnlinePasswordView.h"

#include <string>

#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "screens/KVFormBuilder.h"
#include "screens/KVRegisterView.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/online/COnlineRequest.h"
#include "screens/online/OnlinePasswordRules.h"
#include "shell/KVSecretText.h"
#include "shell/KVStorageMessage.h"

namespace {

// Nothing reads this object; it exists for what its constructor does during static initialisation.
const KVRegisterView<CChangeOnlinePasswordView> kRegistration(kChangeOnlinePasswordView);

// Old, new, confirm: CreateControls and PlaceControls pair labels and edits by this index, so
// their arrays must keep the same order.
constexpr UINT kFieldLabelIds[] = {kOldOnlinePasswordLabelId, kNewOnlinePasswordLabelId,
                                   kConfirmOnlinePasswordLabelId};
constexpr DWORD kPasswordStyle = ES_PASSWORD | ES_AUTOHSCROLL;

}  // namespace

HWND CChangeOnlinePasswordView::Create(HINSTANCE instance, LPARAM argument) {
  // Taken over on every path, a failed creation included.
  std::unique_ptr<PasswordCriteria> criteria(reinterpret_cast<PasswordCriteria*>(argument));
  // On this return the local pointer frees the rules, and criteria_ is left as it was.
  if (!OpenWindow(instance)) return nullptr;
  criteria_ = std::move(criteria);
  UseForm(form_);
  CreateControls();
  HWND window = ShowView();
  form_.Focus().FocusAt(0);
  return window;
}

// Stops at the first control that cannot be made and leaves the later handles null. PlaceControls
// skips null controls, and ChangePassword returns 1 if one of the three edits is missing.
void CChangeOnlinePasswordView::CreateControls() {
  if (!AddMenuBar()) return;
  KVFormBuilder builder(Window(), Instance(), Layout(), form_, Owned());
  HWND* edits[] = {&oldEdit_, &newEdit_, &confirmEdit_};
  const int editIds[] = {kOldOnlinePasswordEditId, kNewOnlinePasswordEditId, kConfirmOnlinePasswordEditId};
  if ((intro_ = builder.Label(kNewOnlinePasswordIntroId)) == nullptr) return;
  for (int i = 0; i < 3; ++i) {
    if ((labels_[i] = builder.BoldLabel(kFieldLabelIds[i])) == nullptr) return;
    // The bank is sent no more than this; a longer one would be cut unseen.
    if ((*edits[i] = builder.Edit(editIds[i], kOnlinePasswordMaxChars, kPasswordStyle)) == nullptr) return;
  }
  note_ = builder.Label(kCaseSensitiveNoteId);
  form_.OnLayout(PlaceControls(ClientRect(), Layout().S(16)));
}

int CChangeOnlinePasswordView::WrappedHeight(HWND label, int width, int lineHeight) const {
  const int extent = KVTextExtent::Width(label, nullptr, kv::WindowText(label));
  // Rounds up to whole lines from the width of the text on a single line: 500 wide in 220 gives
  // (500 + 219) / 220 = 3 lines, so 45 at a line height of 15. A text that fits, or a width of
  // zero or less, counts as one line.
  const int lines = width > 0 && extent > width ? (extent + width - 1) / width : 1;
  return lines * lineHeight;
}

// The intro's lines are s(16) apart when the view is made and s(15) after
// a settings change, as on the handheld.
int CChangeOnlinePasswordView::PlaceControls(const RECT& client, int introLineHeight) {
  const KVLayout& layout = Layout();
  const int x = client.left + layout.S(10);
  const int width = client.right - layout.S(20);
  const int gap = layout.S(5);
  int top = client.top + layout.S(30);
  // Each call moves `top` on, for a missing control too, so the calls must follow the order on the
  // screen.
  auto place = [&](HWND control, int height) {
    if (control != nullptr) MoveWindow(control, x, top, width, height, TRUE);
    top += height + gap;
  };
  place(intro_, WrappedHeight(intro_, width, introLineHeight));
  const HWND edits[] = {oldEdit_, newEdit_, confirmEdit_};
  // If S(n) were n and the client began at 0, a one-line intro of 16 would end this running top at
  // 51. Each pair adds 15 + 5 + 22 + 5 = 47, giving 192, and a one-line note brings the result to
  // 212.
  for (int i = 0; i < 3; ++i) {
    place(labels_[i], layout.S(15));
    place(edits[i], layout.S(22));
  }
  place(note_, WrappedHeight(note_, width, layout.S(15)));
  return top;  // the note's bottom and s(5)
}

void CChangeOnlinePasswordView::OnLayout(const RECT& client, bool) {
  form_.OnLayout(PlaceControls(client, Layout().S(15)));
}

void CChangeOnlinePasswordView::OnMenuCommand(UINT id) {
  if (id == kChangeOnlinePasswordDoneCommand) {
    // Any other result keeps the view open, so the user can correct the entries and try again.
    if (ChangePassword() == 0) kv::Back(0);
  } else if (id == kChangeOnlinePasswordCancelCommand) {
    kv::Back(0);
  }
}

// The checks run from local to remote: the rules for the new password first, then the characters,
// and only then the request. Whether the old password is right is not decided here.
int CChangeOnlinePasswordView::ChangePassword() {
  if (oldEdit_ == nullptr || newEdit_ == nullptr || confirmEdit_ == nullptr) return 1;
  const KVSecretText old = KVSecretText::FromEdit(oldEdit_);
  const KVSecretText next = KVSecretText::FromEdit(newEdit_);
  const KVSecretText confirm = KVSecretText::FromEdit(confirmEdit_);
  if (old.Get() == nullptr || next.Get() == nullptr || confirm.Get() == nullptr) return 1;
  const OnlinePasswordVerdict verdict = OnlinePasswordRules::Check(next.Get(), confirm.Get(), criteria_.get());
  if (!verdict.Accepted()) {
    const std::u16string text =
        KVUserMessage::Format(KVUserMessage::LoadText(verdict.textId), {verdict.first, verdict.second});
    KVUserMessage::Show(Window(), text, MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  // A character without a narrow form would reach the bank as '?'.
  if (!old.IsExact() || !next.IsExact()) {
    KVUserMessage::Refuse(Window(), kPasswordCharactersTextId);
    return 1;
  }
  // Starts true because Send sets it only when the account has a saved password to replace.
  bool stored = true;
  if (Send(old.Get(), next.Get(), stored) != 0) return 1;
  // Told first, and 0 is returned even if storing failed: the bank has already taken the new
  // password, so the change stands.
  KVUserMessage::Inform(Window(), kOnlinePasswordChangedTextId);
  if (!stored) KVUserMessage::Refuse(Window(), NotStoredTextId());
  return 0;
}

// The change through the account's institution; a saved password is
// replaced by the new one, which the bank now expects, and saved at once
// (`stored` false when that failed: it stays in memory for the next save;
// or when a sync ended meanwhile, whose reload drops it).
int CChangeOnlinePasswordView::Send(const char* oldPassword, const char* newPassword, bool& stored) {
  CKVAccount* account = CKVModel::GetInstance().GetCurrentAccount();
  CFiItem* institution = account != nullptr ? COnlineRequest::FindInstitution(*account) : nullptr;
  if (institution == nullptr) return 1;
  const std::string customerId = account->GetCustomerId();
  const int code = COnlineRequest::Run(Instance(), Window(), [&](CKVProgress* progress) {
    // The institution holds the sink only for the length of the request. It is cleared again
    // before the lambda returns, since the progress window and its sink do not outlive their use.
    institution->SetProgress(progress);
    const OnlineResult result =
        COnlineRequest::ResultOf(*institution, institution->ChangePassword(customerId.c_str(), oldPassword, newPassword));
    institution->SetProgress(nullptr);
    return result;
  });
  if (code != 0) return 1;
  // An empty saved password means none is kept, and the new one is then not stored either.
  if (account->GetSavedPassword()[0] != '\0') {
    account->SetSavedPassword(newPassword);
    CKVModel& model = CKVModel::GetInstance();
    // With a reload pending, SaveData is not called at all and `stored` becomes false.
    stored = !model.IsReloadPending() && model.SaveData() == 0;
  }
  return 0;
}

UINT CChangeOnlinePasswordView::NotStoredTextId() {
  if (CKVModel::GetInstance().IsReloadPending()) return kOnlinePasswordNotKeptTextId;
  return KVStorageMessage::TextId(kDataNotSavedTextId);
}

// The typed passwords do not stay behind in the edits' texts.
void CChangeOnlinePasswordView::WipeEdits() {
  for (HWND edit : {oldEdit_, newEdit_, confirmEdit_}) {
    if (edit == nullptr) continue;
    // As long as the edit's own limit, so the spaces cover the longest password it takes before
    // the empty text is set.
    const std::u16string blank(static_cast<std::size_t>(kOnlinePasswordMaxChars), u' ');
    SetWindowTextW(edit, blank.c_str());
    SetWindowTextW(edit, u"");
  }
}

void CChangeOnlinePasswordView::OnDestroy() {
  // Must come first: it needs the handles that are set to null below.
  WipeEdits();
  criteria_.reset();
  intro_ = oldEdit_ = newEdit_ = confirmEdit_ = note_ = nullptr;
  for (HWND& label : labels_) label = nullptr;
}
