/*
 * Shows the about window in two ways: the picture and the version line are painted in OnPaintBody,
 * while the notice is a child label that can wrap its text and hold the focus. Create loads the
 * texts before it makes and places the label, because the label is filled from the notice text and
 * its height is worked out from it. Later layouts call PlaceNotice again for the new width. The
 * picture and the label's font are handed to Own, whereas the version line's font lives for a
 * single paint.
 */
#include "screens/lists/CKVAboutView.h"

#include "screens/KVRegisterView.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kVersionChars = 100;
constexpr int kNoticeChars = 512;
constexpr BYTE kRasterPrecision = 6;  // OUT_RASTER_PRECIS

const KVRegisterView<CKVAboutView> kRegistration(kAboutView);

}  // namespace

HWND CKVAboutView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  picture_ = Own(LoadBitmapW(instance, MAKEINTRESOURCEW(kUnlockPictureId)));
  version_ = KVUserMessage::LoadText(kAboutVersionTextId, kVersionChars);
  noticeText_ = KVUserMessage::LoadText(kAboutNoticeTextId, kNoticeChars);
  AddMenuBar();
  if (CreateNotice()) PlaceNotice();
  OnFocus(true);
  return ShowView();
}

bool CKVAboutView::CreateNotice() {
  // The label starts with no size; PlaceNotice gives it one once its font and text are set.
  notice_ = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER, 0, 0, 0,
                            0, Window(), nullptr, Instance(), nullptr);
  if (notice_ == nullptr) return false;
  LOGFONTW font{};
  // A positive height asks for a character cell of 13 pixels, and it is not scaled by the layout.
  font.lfHeight = 13;
  font.lfWeight = FW_NORMAL;
  font.lfOutPrecision = kRasterPrecision;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH;
  // The character set is taken from the font in the label's DC. If that fails it stays 0, which is
  // ANSI_CHARSET.
  if (HDC dc = GetDC(notice_)) {
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) font.lfCharSet = metrics.tmCharSet;
    ReleaseDC(notice_, dc);
  }
  lstrcpyW(font.lfFaceName, u"Tahoma");
  // Kept while the label lives: the view's handles go after its windows.
  if (HFONT made = Own(CreateFontIndirectW(&font)))
    SendMessageW(notice_, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
  if (!noticeText_.empty()) SetWindowTextW(notice_, noticeText_.c_str());
  return true;
}

// Estimates the rows from the width of the whole text set on one line: a text of 600 pixels in a
// width of 240 gives 600 / 240 = 2, plus 1 is 3 rows, or 4 at 96 DPI. The check for a width of 0
// or less also keeps the division valid.
int CKVAboutView::NoticeLines(int width) const {
  if (noticeText_.empty() || notice_ == nullptr || width <= 0) return 2;
  int textWidth = 0;
  if (HDC dc = GetDC(notice_)) {
    // A fresh DC does not carry the label's font, so it is selected first; otherwise the text
    // would be measured in another font.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(notice_, WM_GETFONT, 0, 0)));
    SIZE size{};
    if (GetTextExtentPoint32W(dc, noticeText_.c_str(), static_cast<int>(noticeText_.size()), &size))
      textWidth = size.cx;
    SelectObject(dc, old);
    ReleaseDC(notice_, dc);
  }
  return textWidth / width + 1 + (Layout().DpiX() == 96 ? 1 : 0);
}

void CKVAboutView::PlaceNotice() {
  if (notice_ == nullptr) return;
  const KVLayout& layout = Layout();
  RECT client = ClientRect();
  const int width = client.right - client.left;
  // With S(n) equal to n, the version line's band runs from 58 to 73 and the label starts at 30 +
  // 48 + 5 = 83, leaving 10 pixels between them.
  const int top = layout.S(30) + kPictureSize + 5;
  MoveWindow(notice_, width * 3 / 100, top, width * 94 / 100, layout.S(15) * NoticeLines(width), TRUE);
}

void CKVAboutView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  RECT client = ClientRect();
  const int width = client.right - client.left;
  if (picture_ != nullptr) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture_);
    BitBlt(dc, width / 2 - kPictureSize / 2, 5, kPictureSize, kPictureSize, source, 0, 0, SRCCOPY);
    // The picture has to leave the memory DC before that DC is deleted, since a bitmap can be
    // selected into just one DC at a time and the next paint selects it again.
    SelectObject(source, old);
    DeleteDC(source);
  }
  LOGFONTW bold{};
  bold.lfHeight = 14;
  bold.lfWeight = 600;
  HFONT font = CreateFontIndirectW(&bold);
  // Without the bold font the version line is still drawn, in the font the DC already has.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT band{width * 3 / 100, kPictureSize + 10, width * 97 / 100, kPictureSize + 10 + Layout().S(15)};
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, version_.c_str(), -1, &band, DT_CENTER | DT_SINGLELINE);
  if (font != nullptr) {
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

void CKVAboutView::OnMenuCommand(UINT id) {
  if (id == kAboutOkCommand) kv::Back(0);
}

void CKVAboutView::OnKey(UINT key) {
  if (key == VK_RETURN) kv::Back(0);
}

// Create and OnActivate call this as well. The null check covers a label that could not be made
// and one already destroyed.
void CKVAboutView::OnFocus(bool gained) {
  if (gained && notice_ != nullptr) SetFocus(notice_);
}
