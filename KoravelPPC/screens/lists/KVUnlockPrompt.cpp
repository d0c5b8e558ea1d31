/*
 * Asks for the password, paints the picture above it and checks what was typed, for any view that
 * hosts the controls. Create stores the scale and makes the child windows, so it comes before
 * Layout, PaintPicture and Check, which read the stored scale and handles. Layout stacks the
 * controls for a width and reports the height used. Check returns 0 for a verified password and 1
 * after a refusal, leaving it to the caller to close or stay open.
 */
#include "screens/lists/KVUnlockPrompt.h"

#include "model/CKVModel.h"
#include "resources/KoravelIds.h"
#include "screens/KVControlFont.h"
#include "screens/KVLabel.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVSecretText.h"

namespace {

constexpr int kPictureSize = 48;

}  // namespace

HWND KVUnlockPrompt::CreatePasswordEdit(HWND parent, HINSTANCE instance, int controlId) {
  // The edit is made with zero size and gets its place from Layout.
  HWND edit = CreateWindowExW(
      0, u"EDIT", u"",
      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL | ES_CENTER |
          ES_RIGHT,
      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance,
      nullptr);
  if (edit != nullptr) SendMessageW(edit, EM_LIMITTEXT, kPasswordChars, 0);
  return edit;
}

// A positive lfHeight asks for a cell height, so the internal leading counts within the 13 scaled
// units.
HFONT KVUnlockPrompt::SetLabelFont(HWND label, const KVLayout& layout) {
  LOGFONTW font{};
  font.lfHeight = layout.S(13);
  font.lfWeight = 600;
  return KVControlFont::Apply(font, label);
}

bool KVUnlockPrompt::Create(HWND parent, HINSTANCE instance, const KVLayout& layout) {
  layout_ = layout;
  versionLabel_ = KVLabel::Create(parent, kUnlockVersionStringId);
  spareLabel_ = KVLabel::CreateWithText(parent, u"");
  promptLabel_ = KVLabel::Create(parent, kUnlockPromptStringId);
  edit_ = CreatePasswordEdit(parent, instance, kEditId);
  HWND labels[3] = {versionLabel_, spareLabel_, promptLabel_};
  for (int i = 0; i < 3; ++i) fonts_[i] = SetLabelFont(labels[i], layout_);
  // Only the edit decides success, since a prompt without a label can still take a password.
  return edit_ != nullptr;
}

// Each row starts from the one above. If S returned its argument unchanged, the rows would start
// at 30, 50, 75 and 95 and the height returned would be 115. Widths are percentages of the client
// width: at 240 the edit starts at 24 and is 192 wide.
int KVUnlockPrompt::Layout(int width) {
  int label = layout_.S(15);
  int spareY = layout_.S(30) + layout_.S(5) + layout_.S(15);
  int promptY = spareY + layout_.S(15) + layout_.S(10);
  int editY = promptY + layout_.S(15) + layout_.S(5);
  int wide = width * 8 / 10;
  MoveWindow(versionLabel_, width * 33 / 100, layout_.S(30), wide, label, TRUE);
  MoveWindow(spareLabel_, width * 3 / 10, spareY, wide, label, TRUE);
  MoveWindow(promptLabel_, width / 10, promptY, wide, label, TRUE);
  MoveWindow(edit_, width / 10, editY, wide, layout_.S(20), TRUE);
  return editY + layout_.S(20);
}

void KVUnlockPrompt::PaintPicture(HDC dc, HBITMAP picture) const {
  if (dc == nullptr || picture == nullptr) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, picture);
  BitBlt(dc, 10, layout_.S(25), kPictureSize, kPictureSize, source, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before the DC is deleted; the caller keeps ownership of
  // the picture.
  SelectObject(source, old);
  DeleteDC(source);
}

int KVUnlockPrompt::Check(HWND owner) const {
  KVSecretText typed = KVSecretText::FromEdit(edit_);
  // VerifyPassword answers 0 for a match. The empty test comes first, so the model is not reached
  // with an empty text.
  if (!typed.IsEmpty() && CKVModel::GetInstance().VerifyPassword(typed.Get()) == 0) return 0;
  CKVUIHelper::GetInstance().ShowMessage(owner, kPasswordIncorrectStringId,
                                         MB_ICONEXCLAMATION | MB_OK, kProductNameStringId, nullptr);
  // The refused text is selected, so the next try replaces it rather than
  // adding to what cannot be seen behind the stars.
  if (edit_ != nullptr) SendMessageW(edit_, EM_SETSEL, 0, -1);
  return 1;
}

// The font handles stay in fonts_, because the owning view still needs them for deletion.
void KVUnlockPrompt::Forget() { versionLabel_ = spareLabel_ = promptLabel_ = edit_ = nullptr; }
