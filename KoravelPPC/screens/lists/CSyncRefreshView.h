// The screen shown while the data are reloaded after a desktop sync: the
// refresh picture, the title "Refreshing" and a sentence saying so. The
// main loop shows it through the sync hook; the home view removes it.
#pragma once

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVView.h"

inline constexpr char16_t kSyncRefreshClassName[] = u"SyncRefresh";

class CSyncRefreshView : public KVView<CSyncRefreshView> {
 public:
  static constexpr KVViewSpec kSpec{kSyncRefreshClassName, kSyncRefreshMenuId};

  HWND Create(HINSTANCE instance);
  HWND GetLabel() const { return label_; }

 private:
  friend class KVViewSingleton<CSyncRefreshView>;
  friend class KVView<CSyncRefreshView>;
  CSyncRefreshView() = default;

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnDestroy() { label_ = nullptr; }

  HBITMAP bitmap_ = nullptr;
  SIZE bitmapSize_{};
  HWND label_ = nullptr;
};
