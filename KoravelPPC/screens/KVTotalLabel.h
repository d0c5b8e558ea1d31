// The right-aligned total line under a list: "Total:" and the amount, in
// red when the amount is negative, on the background colour of the view.
// A text wider than the label shows its beginning, marked as cut with an
// ellipsis, never an end that would read as another number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

class KVTotalLabel {
 public:
  static constexpr COLORREF kNegativeColour = RGB(255, 0, 0);

  KVTotalLabel() = default;
  ~KVTotalLabel() { Destroy(); }
  KVTotalLabel(const KVTotalLabel&) = delete;
  KVTotalLabel& operator=(const KVTotalLabel&) = delete;

  HWND Create(HINSTANCE instance, HWND parent, const RECT& position);
  void Destroy();
  HWND Window() const { return label_; }
  void Move(const RECT& position);
  void Show(const std::u16string& text, std::int64_t amount);
  // WM_CTLCOLORSTATIC for the label: the text colour and the brush.
  HBRUSH OnCtlColor(HDC dc);

 private:
  HWND label_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF brushColour_ = 0;
  bool negative_ = false;
};
