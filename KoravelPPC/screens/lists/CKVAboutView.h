// The product's picture, its version line and the copyright notice; OK or
// Enter goes back to the view that opened it.
#pragma once

#include <string>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVView.h"

inline constexpr char16_t kAboutClassName[] = u"KVAboutViewWndClass";

class CKVAboutView : public KVView<CKVAboutView> {
 public:
  static constexpr KVViewSpec kSpec{kAboutClassName, kAboutMenuId, 0};
  static constexpr int kPictureSize = 48;

  HWND Create(HINSTANCE instance);

  HWND GetNoticeLabel() const { return notice_; }
  // The notice's rows for a client width (one more at 96 DPI; 2 without text).
  int NoticeLines(int width) const;

 private:
  friend class KVViewSingleton<CKVAboutView>;
  friend class KVView<CKVAboutView>;
  CKVAboutView() = default;

  bool CreateNotice();
  void PlaceNotice();
  void OnLayout(const RECT&, bool) { PlaceNotice(); }
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnKey(UINT key);
  void OnFocus(bool gained);
  void OnActivate(bool active) { OnFocus(active && IsWindowVisible(Window())); }
  void OnDestroy() { notice_ = nullptr; }

  HWND notice_ = nullptr;
  HBITMAP picture_ = nullptr;
  std::u16string version_;
  std::u16string noticeText_;
};
