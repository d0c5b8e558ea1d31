/*
 * Asks for the password of an online account in a full-screen modal dialog and hands it to the
 * caller as narrow text. The caller may set two caption lines first, then runs the dialog with a
 * buffer of kPasswordBufferBytes bytes. The captions are measured once, when the controls are
 * created, and every layout stacks the controls from those heights. Done and Cancel both end
 * through one step that empties the field, and the captions are dropped once the dialog has
 * closed.
 */
#include "screens/online/CPasswordPromptDlg.h"

#include <cstring>

#include "screens/KVControlFont.h"
#include "screens/KVLabel.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"
#include "screens/KVUserMessage.h"
#include "shell/KVSecretText.h"

namespace {

constexpr int kLabelChars = 99;
constexpr KVDialogShape kShape{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME};

// A null text leaves the target as it was. An empty text is stored and differs from a missing one:
// it takes up no height in the dialog.
int SetOptionalText(std::optional<std::string>& target, const char* text) {
  if (text != nullptr) target = std::string(text);
  return 1;
}

HWND CreateChild(const char16_t* className, const char16_t* text, DWORD style, HWND parent, int id) {
  return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace

int CPasswordPromptDlg::SetLabel1(const char* text) { return SetOptionalText(caption1Text_, text); }

int CPasswordPromptDlg::SetLabel2(const char* text) { return SetOptionalText(caption2Text_, text); }

INT_PTR CPasswordPromptDlg::DoModal(HINSTANCE instance, HWND owner, char* result) {
  result_ = result;
  const INT_PTR answer = RunModal(instance, owner, kShape);
  // The captions named one caller's account; the next caller sets its own.
  caption1Text_.reset();
  caption2Text_.reset();
  // The buffer belongs to the caller and may be gone after this call, so the pointer is not kept.
  result_ = nullptr;
  return answer;
}

// Without the bar or the full screen the dialog stays empty; the back key
// leaves it.
BOOL CPasswordPromptDlg::OnInitDialog() {
  UseForm(form_);
  // Returning TRUE here leaves the controls null, which is why OnLayout, OnDone and EndWith test
  // passwordEdit_ first.
  if (!OpenFullScreen()) return TRUE;
  // The dialog opens laid out in its window's rectangle, later layouts in
  // the client area.
  const RECT window = WindowRect();
  // The same width as OnLayout gives the texts, so the line counts worked out here fit the labels.
  CreateControls(window.right - Layout().S(20));
  OnLayout(window, false);
  form_.Focus().FocusAt(0);
  return TRUE;
}

// Each line of text is 15 units high; a text wider than the field wraps
// and takes as many lines as it needs. A missing text takes one line.
int CPasswordPromptDlg::TextHeight(const std::optional<std::u16string>& text, int width) const {
  const int unit = Layout().S(15);
  if (!text) return unit;
  if (text->empty() || width <= 0) return 0;
  // Rounds the division up: a text 450 wide in a field of 200 gives (450 + 199) / 200 = 3 lines,
  // so 45 units. The test above keeps a width of zero from reaching the division.
  const int lines = (KVTextExtent::Width(Window(), nullptr, *text) + width - 1) / width;
  return unit * (lines < 1 ? 1 : lines);
}

void CPasswordPromptDlg::CreateControls(int width) {
  std::optional<std::u16string> line1, line2;
  if (caption1Text_) line1 = kv::Wide(caption1Text_->c_str());
  if (caption2Text_) line2 = kv::Wide(caption2Text_->c_str());
  caption1Height_ = TextHeight(line1, width);
  caption2Height_ = TextHeight(line2, width);
  instructionHeight_ = TextHeight(KVUserMessage::LoadText(kEnterPasswordLabelStringId, kLabelChars + 1), width);

  caption1_ = CreateChild(u"STATIC", line1 ? line1->c_str() : u"", 0, Window(), kPasswordCaptionId);
  caption2_ = CreateChild(u"STATIC", line2 ? line2->c_str() : u"", 0, Window(), kPasswordCaptionId);
  instructionLabel_ = KVLabel::Create(Window(), kEnterPasswordLabelStringId);
  LOGFONTW font{};
  font.lfHeight = Layout().S(13);
  font.lfWeight = 600;
  Own(KVControlFont::Apply(font, instructionLabel_));
  passwordEdit_ = CreateChild(u"EDIT", u"", WS_BORDER | WS_TABSTOP | ES_PASSWORD, Window(), kPasswordEditId);
  form_.Focus().SetControls({passwordEdit_});
}

void CPasswordPromptDlg::OnLayout(const RECT& area, bool) {
  // A layout can arrive before the controls exist or after OnDestroy has cleared them.
  if (passwordEdit_ == nullptr) return;
  const KVLayout& layout = Layout();
  const int x = area.left + layout.S(10);
  const int width = area.right - layout.S(20);
  int y = layout.S(25);
  MoveWindow(caption1_, x, y, width, caption1Height_, TRUE);
  y += caption1Height_;
  MoveWindow(caption2_, x, y, width, caption2Height_, TRUE);
  y += caption2Height_ + layout.S(20);
  MoveWindow(instructionLabel_, x, y, width, instructionHeight_, TRUE);
  y += instructionHeight_ + layout.S(5);
  MoveWindow(passwordEdit_, x, y, width, layout.S(22), TRUE);
  // Passes on the bottom edge of the password field, the lowest control, as the end of the form's
  // content.
  form_.OnLayout(y + layout.S(22));
}

void CPasswordPromptDlg::OnMenuCommand(UINT id) {
  if (id == kPasswordDoneCommand) {
    OnDone();
  } else if (id == kPasswordCancelCommand) {
    // Clears the full kPasswordBufferBytes, so the caller's buffer must be at least that large.
    if (result_ != nullptr) std::memset(result_, 0, kPasswordBufferBytes);
    EndWith(kPasswordCancelCommand);
  } else if (id == IDCANCEL) {
    EndWith(kPasswordCancelCommand);
  }
}

void CPasswordPromptDlg::OnDone() {
  if (passwordEdit_ == nullptr) return;
  // One place more than the limit for the terminator; GetWindowTextW cuts a longer text to fit.
  WCHAR typed[kPasswordMaxChars + 1] = {};
  GetWindowTextW(passwordEdit_, typed, kPasswordMaxChars + 1);
  std::string narrow = kv::Narrow(typed);
  // Wiped straight after the conversion, so both the refusal and the normal way out leave no wide
  // copy on the stack.
  KVSecretText::Wipe(typed, sizeof typed);
  if (narrow.empty()) {
    KVUserMessage::Refuse(Window(), kEnterPasswordMessageStringId);
    return;
  }
  const std::size_t length = narrow.size();
  if (result_ != nullptr) {
    // Keeps the last byte for the terminator. The limit is in bytes after the conversion, not in
    // typed characters, and a longer password is cut.
    std::size_t copied = length < kPasswordBufferBytes - 1 ? length : kPasswordBufferBytes - 1;
    std::memcpy(result_, narrow.data(), copied);
    result_[copied] = '\0';
  }
  KVSecretText::Wipe(narrow.data(), length);
  EndWith(kPasswordDoneCommand);
}

// The typed password is cleared from the field before the dialog goes.
void CPasswordPromptDlg::EndWith(INT_PTR result) {
  if (passwordEdit_ != nullptr) SetWindowTextW(passwordEdit_, u"");
  EndModal(result);
}

void CPasswordPromptDlg::OnDestroy() {
  // Null handles make a late layout or Done return early instead of using destroyed windows.
  instructionLabel_ = passwordEdit_ = caption1_ = caption2_ = nullptr;
}
