/*
 * Runs a drop-down and a static label that shows an amount. Create makes both controls, Place lays
 * them out, and Show fits the text to the label's width at that moment, so it has to run again
 * after Place to refit. Show also keeps the amount, whose sign OnStaticColour reads when the label
 * is painted, and SetPressed switches the background chosen there. Both windows and the cached
 * brush belong to the footer until Destroy.
 */
#include "screens/KVBalanceFooter.h"

#include <algorithm>

#include "screens/KVAmountText.h"
#include "screens/KVComboBox.h"

#include "resources/KoravelIds.h"
#include "screens/KVLabel.h"
#include "screens/KVListRowPainter.h"
#include "screens/KVText.h"
#include "screens/KVUserMessage.h"

bool KVBalanceFooter::Create(HINSTANCE instance, HWND parent, int comboDropHeight, int comboId, Look look) {
  // A second Create replaces the earlier controls instead of leaking them.
  Destroy();
  parent_ = parent;
  look_ = look;
  combo_ = CreateWindowExW(0, u"COMBOBOX", nullptr,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT |
                               CBS_DISABLENOSCROLL,
                           0, 0, 0, comboDropHeight, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(comboId)),
                           instance, nullptr);
  label_ = KVLabel::CreateWithText(parent, u"");
  // When only one control was made it stays held here, and Destroy or the destructor frees it.
  if (combo_ == nullptr || label_ == nullptr) return false;
  SetWindowLongW(label_, GWL_STYLE, GetWindowLongW(label_, GWL_STYLE) | SS_RIGHT | SS_ENDELLIPSIS);
  const std::u16string balance = KVUserMessage::LoadText(kBalanceKindCurrentTextId, 100);
  const std::u16string cleared = KVUserMessage::LoadText(kBalanceKindClearedTextId, 100);
  // CB_INSERTSTRING keeps the given index even in a sorted drop-down, so index 0 and 1 keep their
  // meaning whatever order the loaded texts would sort in.
  SendMessageW(combo_, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(balance.c_str()));
  SendMessageW(combo_, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(cleared.c_str()));
  SendMessageW(combo_, CB_SETCURSEL, 0, 0);
  return true;
}

void KVBalanceFooter::Destroy() {
  if (combo_ != nullptr) DestroyWindow(combo_);
  if (label_ != nullptr) DestroyWindow(label_);
  combo_ = label_ = nullptr;
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
  // Show skips a text equal to this one, so a leftover would keep a newly created label blank.
  shown_.clear();
}

void KVBalanceFooter::Place(const RECT& combo, const RECT& label) {
  // A wider field shows "Balance:" whole; the label gives up what it took.
  const int comboWidth = KVComboBox::WidthForChoices(combo_, combo.right - combo.left);
  // The gap between the two stays and the label's right edge does not move. With the combo at 0 to
  // 60, the label from 64 and a needed width of 75, the label starts at 0 + 75 + 4 = 79.
  const int labelLeft = std::max<int>(label.left, combo.left + comboWidth + (label.left - combo.right));
  if (combo_ != nullptr) MoveWindow(combo_, combo.left, combo.top, comboWidth, combo.bottom - combo.top, TRUE);
  if (label_ != nullptr)
    MoveWindow(label_, labelLeft, label.top, std::max<int>(0, label.right - labelLeft), label.bottom - label.top, TRUE);
}

int KVBalanceFooter::Kind() const {
  // CB_GETCURSEL gives -1 when nothing is selected.
  return combo_ != nullptr ? static_cast<int>(SendMessageW(combo_, CB_GETCURSEL, 0, 0)) : 0;
}

void KVBalanceFooter::SelectKind(int kind) {
  if (combo_ != nullptr) SendMessageW(combo_, CB_SETCURSEL, kind, 0);
}

void KVBalanceFooter::EnableKinds(bool enabled) {
  if (combo_ == nullptr) return;
  EnableWindow(combo_, enabled ? TRUE : FALSE);
  InvalidateRect(combo_, nullptr, TRUE);
}

void KVBalanceFooter::Show(std::int64_t amount, bool showDecimals, const std::u16string& symbol) {
  amount_ = amount;
  if (label_ == nullptr) return;
  std::u16string text = KVAmountText::Display(amount, showDecimals, symbol);
  RECT box{};
  GetClientRect(label_, &box);
  // Without a device context the text goes to the label unshortened.
  if (HDC dc = GetDC(label_)) {
    // Measured in the font the label draws with.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(label_, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    text = KVAmountText::Abbreviate(dc, text, box.right, showDecimals);
    // The label's font must be out of the context again before the context is released.
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(label_, dc);
  }
  if (text == shown_) return;
  shown_ = text;
  SetWindowTextW(label_, text.c_str());
}

HBRUSH KVBalanceFooter::OnStaticColour(HDC dc, HWND control) {
  if (control == nullptr || control != label_) return nullptr;
  // The view's look reads the background already set in `dc`, so the caller has to set it before
  // calling.
  const COLORREF background = look_ == Look::kViewBackground ? GetBkColor(dc)
                               : GetSysColor(pressed_ ? COLOR_BTNSHADOW : COLOR_BTNFACE);
  SetBkColor(dc, background);
  SetTextColor(dc, amount_ < 0 ? kNegativeAmountColour : RGB(0, 0, 0));
  // The brush is remade only when the background changes, for instance on a press. The caller must
  // not delete the returned brush.
  if (brush_ == nullptr || brushColour_ != background) {
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = CreateSolidBrush(background);
    brushColour_ = background;
  }
  return brush_;
}

void KVBalanceFooter::SetPressed(bool pressed, POINT point) {
  // Kept even for a point off the label, so the label's next paint uses it anyway.
  pressed_ = pressed;
  if (label_ != nullptr && Contains(point)) InvalidateRect(label_, nullptr, TRUE);
}

bool KVBalanceFooter::Contains(POINT point) const {
  if (label_ == nullptr || parent_ == nullptr) return false;
  RECT box{};
  GetWindowRect(label_, &box);
  POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
  // GetWindowRect answers in screen coordinates, while the point is in the parent's.
  MapWindowPoints(nullptr, parent_, corners, 2);
  return point.x >= corners[0].x && point.x <= corners[1].x && point.y >= corners[0].y &&
         point.y <= corners[1].y;
}
