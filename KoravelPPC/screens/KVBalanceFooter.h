// The footer under a list of amounts: a drop-down of balance kinds
// ("Balance:", "Cleared:") beside a right-aligned label with the amount,
// cut to the label with 'K' and 'M', red when negative, on the button-face
// colour (the button-shadow colour while the pen is down) or on the view's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

class KVBalanceFooter {
 public:
  KVBalanceFooter() = default;
  ~KVBalanceFooter() { Destroy(); }
  KVBalanceFooter(const KVBalanceFooter&) = delete;
  KVBalanceFooter& operator=(const KVBalanceFooter&) = delete;

  enum class Look { kButtonFace, kViewBackground };

  // The combo (index 0 Balance, 1 Cleared; control id `comboId`) and the
  // label; false when either cannot be made.
  bool Create(HINSTANCE instance, HWND parent, int comboDropHeight, int comboId = 0,
              Look look = Look::kButtonFace);
  void Destroy();
  HWND Combo() const { return combo_; }
  HWND Label() const { return label_; }
  void Place(const RECT& combo, const RECT& label);

  int Kind() const;
  void SelectKind(int kind);
  void EnableKinds(bool enabled);

  // The amount's text in the label.
  void Show(std::int64_t amount, bool showDecimals, const std::u16string& symbol);
  std::int64_t Amount() const { return amount_; }
  const std::u16string& ShownText() const { return shown_; }

  // WM_CTLCOLORSTATIC: the label's colours and brush; null for another control.
  HBRUSH OnStaticColour(HDC dc, HWND control);
  // Pen down or up at a point of the parent: the background follows and
  // the label is drawn again when the point lies on it.
  void SetPressed(bool pressed, POINT point);
  // The point (in the parent's coordinates) on the label, edges included.
  bool Contains(POINT point) const;

 private:
  Look look_ = Look::kButtonFace;
  HWND parent_ = nullptr;
  HWND combo_ = nullptr;
  HWND label_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF brushColour_ = 0;
  bool pressed_ = false;
  std::int64_t amount_ = 0;
  std::u16string shown_;
};
