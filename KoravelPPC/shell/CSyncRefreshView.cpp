/*
 * Shows a full window with a picture, a centred text and a menu bar while a refresh is under way,
 * and asks the main controller to go back when its OK command arrives. One instance is kept in
 * g_view, and the window procedure finds the view through it, so GetInstance has to come before
 * Create. Create builds the window first, since the menu bar and label hang on it, and Destroy
 * releases what Create made.
 */
#include "shell/CSyncRefreshView.h"

#include <cstring>
#include <new>

#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

CSyncRefreshView* g_view = nullptr;
constexpr int kTextChars = 256;
constexpr int kLabelTop = 80;
constexpr int kLabelHeight = 30;
constexpr int kBitmapTop = 10;

}  // namespace

// Makes the view on first use; the result is null if memory runs out. PeekInstance never makes
// one.
CSyncRefreshView* CSyncRefreshView::GetInstance() {
  if (g_view == nullptr) g_view = new (std::nothrow) CSyncRefreshView();
  return g_view;
}

CSyncRefreshView* CSyncRefreshView::PeekInstance() { return g_view; }

void CSyncRefreshView::DeleteInstance() {
  if (g_view == nullptr) return;
  g_view->Destroy();
  delete g_view;
  g_view = nullptr;
}

HWND CSyncRefreshView::Create(HINSTANCE instance) {
  instance_ = instance;
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &CSyncRefreshView::WndProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kSyncRefreshClassName;
  // Registration fails while the class is still registered, so a second Create without a Destroy
  // between returns null and leaves the existing window alone.
  if (RegisterClassW(&windowClass) == 0) return nullptr;
  WCHAR title[kTextChars + 1] = {};
  LoadStringW(instance, kProductNameStringId, title, kTextChars);
  window_ = CreateWindowExW(0, kSyncRefreshClassName, title, WS_VISIBLE, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                            nullptr);
  if (window_ == nullptr) {
    // Without this the class would stay registered and the next Create would fail, as Destroy
    // unregisters it only when there is a window.
    UnregisterClassW(kSyncRefreshClassName, instance);
    return nullptr;
  }
  bitmap_ = LoadBitmapW(instance, MAKEINTRESOURCEW(kSyncRefreshBitmapId));
  if (bitmap_ != nullptr) {
    BITMAP info{};
    GetObjectW(bitmap_, sizeof info, &info);
    bitmapWidth_ = info.bmWidth;
    bitmapHeight_ = info.bmHeight;
  }
  menuBar_ = CKVUIHelper::GetInstance().CreateMenuBar(kSyncRefreshMenuId, window_,
                                                      SHCMBF_HIDESIPBUTTON);
  WCHAR text[kTextChars + 1] = {};
  LoadStringW(instance, kSyncRefreshTextId, text, kTextChars);
  // Created with no width; LayOutLabel gives it the client area's width below.
  label_ = CreateWindowExW(0, u"STATIC", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER, 0,
                           kLabelTop, 0, kLabelHeight, window_, nullptr, instance, nullptr);
  LOGFONTW font{};
  font.lfHeight = 13;
  font.lfWidth = 6;
  font.lfOutPrecision = 6;
  font.lfPitchAndFamily = 2;
  const char16_t face[] = u"Tahoma";
  // Copies 14 bytes, the six letters and their terminator, two bytes each.
  std::memcpy(font.lfFaceName, face, sizeof face);
  labelFont_ = CKVUIHelper::SetControlFont(&font, label_);
  LayOutLabel();
  return window_;
}

// Each handle is set to null once released, so a repeated call does nothing.
void CSyncRefreshView::Destroy() {
  if (label_ != nullptr) DestroyWindow(label_);
  label_ = nullptr;
  if (menuBar_ != nullptr) DestroyWindow(menuBar_);
  menuBar_ = nullptr;
  if (window_ != nullptr) {
    DestroyWindow(window_);
    // A class can be unregistered only after its last window is gone.
    UnregisterClassW(kSyncRefreshClassName, instance_);
  }
  window_ = nullptr;
  // The font goes after the label that uses it.
  if (labelFont_ != nullptr) DeleteObject(labelFont_);
  labelFont_ = nullptr;
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

void CSyncRefreshView::LayOutLabel() {
  // Messages can arrive while Create is still running, before the window or label is stored.
  if (window_ == nullptr || label_ == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  MoveWindow(label_, client.left, kLabelTop, client.right - client.left, kLabelHeight, TRUE);
}

void CSyncRefreshView::Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  // The picture and title are drawn only while the window is scrolled to its top.
  if (GetScrollPos(window, SB_VERT) == 0) {
    if (bitmap_ != nullptr) {
      RECT client{};
      GetClientRect(window, &client);
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ previous = SelectObject(source, bitmap_);
      // Centred across the client area: a picture 100 wide in 240 starts at x 70.
      BitBlt(dc, (client.right - bitmapWidth_) / 2, kBitmapTop, bitmapWidth_, bitmapHeight_,
             source, 0, 0, SRCCOPY);
      // The bitmap must be out of the memory DC before that DC is deleted, and before Destroy can
      // delete the bitmap.
      SelectObject(source, previous);
      DeleteDC(source);
    }
    CKVUIHelper::GetInstance().PaintTitleText(window, dc, u"Refreshing");
  }
  EndPaint(window, &paint);
}

LRESULT CSyncRefreshView::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CSyncRefreshView* self = g_view;
  switch (message) {
    case WM_SETTINGCHANGE:
      if (self != nullptr) self->LayOutLabel();
      break;
    case WM_PAINT:
      // With no view the message falls to DefWindowProcW, which validates the area so that
      // WM_PAINT does not keep coming.
      if (self != nullptr) {
        self->Paint(window);
        return 0;
      }
      break;
    case WM_COMMAND:
      // Posted, not sent, so this procedure returns before the controller handles the step back,
      // which may destroy this window.
      if (LOWORD(wParam) == kSyncRefreshOkCommand)
        PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 3, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
