// The password prompt of a locked program, shared by the unlock dialog and
// the start-up unlock view: the version and prompt labels, the password
// edit, their layout, the picture beside the version and the check of the
// typed password.
#pragma once

#include <array>

#include "platform/win32.h"
#include "screens/KVLayout.h"

class KVUnlockPrompt {
 public:
  static constexpr int kPasswordChars = 32;
  static constexpr int kEditId = 101;

  // A masked, centred edit of at most 32 characters.
  static HWND CreatePasswordEdit(HWND parent, HINSTANCE instance, int controlId);
  // The labels' font: 13 units high, weight 600; the caller deletes it.
  static HFONT SetLabelFont(HWND label, const KVLayout& layout);

  // False when the edit cannot be made.
  bool Create(HWND parent, HINSTANCE instance, const KVLayout& layout);
  // Places the controls for the client width; the content's height.
  int Layout(int width);
  // The picture at x 10, y 25 units, at its own size.
  void PaintPicture(HDC dc, HBITMAP picture) const;
  // 0 once the model verified the typed password (its cipher is keyed);
  // 1 after the refusal was shown over `owner`. An empty text is refused
  // without asking the model.
  int Check(HWND owner) const;

  HWND Edit() const { return edit_; }
  // The labels' fonts; the view that shows them owns them.
  const std::array<HFONT, 3>& Fonts() const { return fonts_; }
  // Forgets the windows (they went with their parent).
  void Forget();

 private:
  HWND versionLabel_ = nullptr;
  HWND spareLabel_ = nullptr;
  HWND promptLabel_ = nullptr;
  HWND edit_ = nullptr;
  std::array<HFONT, 3> fonts_{};
  KVLayout layout_;
};
