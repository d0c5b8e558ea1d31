/*
 * Hands the sync handler one function that shows the refresh screen and one that deletes it.
 * Showing it builds the singleton's window with a bitmap, a menu bar and a label, while the bitmap
 * and the title are drawn at each paint. The OK command does not close the view itself but asks
 * the main window to go back.
 */
#include "screens/lists/CSyncRefreshView.h"

#include <cstring>

#include "resources/KoravelIds.h"
#include "screens/KVControlFont.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "shell/CKVMainController.h"
#include "shell/KVMessages.h"
#include "shell/KVSyncHandler.h"

namespace {

constexpr int kTextChars = 256;
constexpr int kLabelTop = 80;
constexpr int kLabelHeight = 30;
constexpr int kBitmapTop = 10;
// Back with this argument after a reload: the stack is empty, so a failed
// reload ends the program.
constexpr WPARAM kBackAfterReload = 3;

HWND ShowRefreshScreen(HINSTANCE instance) {
  CSyncRefreshView* view = CSyncRefreshView::GetInstance();
  return view != nullptr ? view->Create(instance) : nullptr;
}

// The constant exists for its initializer: the comma expression registers both functions during
// static initialization and yields true.
const bool kIsRefreshScreen =
    (KVSyncHandler::SetRefreshScreen({&ShowRefreshScreen, &CSyncRefreshView::DeleteInstance}), true);

}  // namespace

HWND CSyncRefreshView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance, WS_VISIBLE)) return nullptr;
  bitmap_ = Own(LoadBitmapW(instance, MAKEINTRESOURCEW(kSyncRefreshBitmapId)));
  if (bitmap_ != nullptr) {
    BITMAP info{};
    GetObjectW(bitmap_, sizeof info, &info);
    bitmapSize_ = SIZE{info.bmWidth, info.bmHeight};
  }
  AddMenuBar(SHCMBF_HIDESIPBUTTON);
  const std::u16string text = KVUserMessage::LoadText(kSyncRefreshTextId, kTextChars);
  label_ = CreateWindowExW(0, u"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER, 0,
                           kLabelTop, 0, kLabelHeight, Window(), nullptr, instance, nullptr);
  LOGFONTW font{};
  font.lfHeight = 13;
  font.lfWidth = 6;
  font.lfOutPrecision = 6;
  font.lfPitchAndFamily = 2;
  const char16_t face[] = u"Tahoma";
  // Copies seven characters, the terminator included; the rest of the name stays zero from the
  // initialization.
  std::memcpy(font.lfFaceName, face, sizeof face);
  Own(KVControlFont::Apply(font, label_));
  // The label was created with width 0 and gets the client's width only here, so this must follow
  // its creation.
  OnLayout(ClientRect(), false);
  return Window();
}

void CSyncRefreshView::OnLayout(const RECT& client, bool) {
  if (label_ != nullptr) MoveWindow(label_, client.left, kLabelTop, client.right - client.left, kLabelHeight, TRUE);
}

void CSyncRefreshView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  // Picture and title belong to the top of the view and are drawn at fixed places, so a scrolled
  // view leaves them out.
  if (GetScrollPos(Window(), SB_VERT) != 0) return;
  if (bitmap_ != nullptr) {
    const RECT client = ClientRect();
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap_);
    // Centred: a picture 100 wide in a client 240 wide starts at x 70. A wider one starts at a
    // negative x and is cut on both sides.
    BitBlt(dc, (client.right - bitmapSize_.cx) / 2, kBitmapTop, bitmapSize_.cx, bitmapSize_.cy, source, 0, 0,
           SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(source, previous);
    DeleteDC(source);
  }
  KVTitleStrip::PaintText(Window(), dc, u"Refreshing");
}

void CSyncRefreshView::OnMenuCommand(UINT id) {
  // Posted, not sent, so this handler has returned before the main window acts on it and possibly
  // removes this view.
  if (id == kSyncRefreshOkCommand)
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, kBackAfterReload, 0);
}
