#include "screens/KVTotalLabel.h"

HWND KVTotalLabel::Create(HINSTANCE instance, HWND parent, const RECT& position) {
  Destroy();
  label_ = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_ENDELLIPSIS, position.left,
                           position.top, position.right - position.left,
                           position.bottom - position.top, parent, nullptr, instance, nullptr);
  return label_;
}

void KVTotalLabel::Destroy() {
  if (label_ != nullptr) DestroyWindow(label_);
  label_ = nullptr;
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
}

void KVTotalLabel::Move(const RECT& position) {
  if (label_ != nullptr)
    MoveWindow(label_, position.left, position.top, position.right - position.left,
               position.bottom - position.top, TRUE);
}

void KVTotalLabel::Show(const std::u16string& text, std::int64_t amount) {
  negative_ = amount < 0;
  if (label_ != nullptr) SetWindowTextW(label_, text.c_str());
}

HBRUSH KVTotalLabel::OnCtlColor(HDC dc) {
  SetTextColor(dc, negative_ ? kNegativeColour : RGB(0, 0, 0));
  const COLORREF background = GetBkColor(dc);
  if (brush_ == nullptr || background != brushColour_) {
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = CreateSolidBrush(background);
    brushColour_ = background;
  }
  return brush_;
}
