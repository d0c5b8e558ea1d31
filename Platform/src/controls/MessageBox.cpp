// MessageBoxW: a dialog of the layer with the icon, the text and one row
// of buttons, run modally over its owner.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "controls/DialogState.h"
#include "controls/ModalLoop.h"
#include "gdi/ScreenConfig.h"

namespace platform::controls {
namespace {

// The label points at a string literal from ButtonsOf, so it is never freed and may be copied
// freely.
struct BoxButton {
  int id;
  const char16_t* label;
};

// Picks the buttons from the low bits of the type. The order of the list is their order on screen
// from left to right and also the index that the default button bits refer to. An unknown type
// gets a single OK, so the list is never empty; BackAnswer and CreateBox rely on that.
std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
  }
}

// What the back key answers: Cancel, else No, else the only button.
int BackAnswer(const std::vector<BoxButton>& buttons) {
  // The outer loop sets the preference, not the order of the buttons: for MB_YESNO the pass for
  // IDCANCEL finds nothing and the next one returns IDNO.
  for (int wanted : {IDCANCEL, IDNO, IDOK})
    for (const BoxButton& b : buttons)
      if (b.id == wanted) return wanted;
  // Abort, Retry, Ignore holds none of the three ids, so that box answers its first button,
  // IDABORT.
  return buttons.front().id;
}

// Lives on the stack of MessageBoxW while the window keeps a bare pointer to it in DWL_USER. That
// holds because RunModal destroys the box before MessageBoxW returns. CreateBox fills in both
// rectangles before the window gets the pointer.
struct BoxContent {
  std::u16string text;
  UINT type;
  std::vector<BoxButton> buttons;
  RECT textRect;
  RECT captionRect;
};

// Draws a filled shape with one bold character on it. An icon value outside the three tested ones
// gets the blue disc with "i".
void PaintIcon(HDC dc, UINT icon, const RECT& r) {
  if (!icon) return;
  COLORREF fill = icon == MB_ICONHAND ? RGB(200, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(240, 200, 0) : RGB(0, 80, 200);
  const char16_t* mark = icon == MB_ICONHAND ? u"X" : icon == MB_ICONEXCLAMATION ? u"!" : icon == MB_ICONQUESTION ? u"?" : u"i";
  LOGFONTW f{};
  // A negative height asks for the character height without internal leading. For a square of 32
  // pixels this gives -21, about two thirds of the icon.
  f.lfHeight = -(r.bottom - r.top) * 2 / 3;
  f.lfWeight = FW_BOLD;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), f.lfFaceName);
  HFONT font = CreateFontIndirectW(&f);
  {
    // The inner scope ends the painter before the font it was given is deleted.
    ControlPainter painter(dc, font);
    if (icon == MB_ICONEXCLAMATION) {
      // The right and bottom edges of a RECT lie outside it, hence the 1 taken off to keep the
      // corners inside.
      POINT points[3] = {{(r.left + r.right) / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
      HBRUSH brush = CreateSolidBrush(fill);
      HGDIOBJ old = SelectObject(dc, brush);
      Polygon(dc, points, 3);
      // A brush must not be deleted while it is selected into a device context, so the old one
      // goes back first.
      SelectObject(dc, old);
      DeleteObject(brush);
    } else {
      painter.ellipse(r, fill, fill);
    }
    painter.text(r, mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                 icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
  }
  DeleteObject(font);
}

// Shared by IconRect and CreateBox, so that the painted title and everything laid out below it
// agree.
int CaptionHeight() { return Scale(20); }

// Computed afresh for both layout and painting, in client coordinates. Where Scale leaves values
// unchanged it is {8, 28, 40, 60}.
RECT IconRect() {
  int m = Scale(8), size = Scale(32), top = CaptionHeight() + m;
  return RECT{m, top, m + size, top + size};
}

// The title area across the top: the caption in bold on the caption colour.
void PaintCaption(HWND box, HDC dc, const RECT& area) {
  // A caption longer than 255 characters is cut off here, for the display only; the modal record
  // keeps it whole.
  WCHAR caption[256] = {};
  GetWindowTextW(box, caption, 256);
  LOGFONTW f{};
  // Starting from the system control font keeps its face and size; the weight alone changes.
  GetObjectW(SystemControlFont(), sizeof f, &f);
  f.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirectW(&f);
  {
    ControlPainter painter(dc, bold);
    painter.fill(area, GetSysColor(COLOR_ACTIVECAPTION));
    RECT text{area.left + Scale(4), area.top, area.right - Scale(4), area.bottom};
    painter.text(text, caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, GetSysColor(COLOR_CAPTIONTEXT));
  }
  DeleteObject(bold);
}

// Returning FALSE leaves a message to the default handling of the dialog class. The content
// pointer is null until WM_INITDIALOG stores it, so commands and painting before that are passed
// on.
INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* content = reinterpret_cast<BoxContent*>(GetWindowLongW(box, DWL_USER));
  switch (message) {
    // FALSE tells that the focus is not to be set for the box; CreateBox does that itself.
    case WM_INITDIALOG: SetWindowLongW(box, DWL_USER, lParam); return FALSE;
    case WM_COMMAND:
      if (!content) return FALSE;
      // IDCANCEL can arrive although the box has no such button, so it is translated: a Yes/No box
      // ends with IDNO. Where a Cancel button exists, BackAnswer gives IDCANCEL back unchanged.
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(box, BackAnswer(content->buttons));
        return TRUE;
      }
      // An id that belongs to none of the buttons ends nothing, so the result is one the caller's
      // type offers.
      for (const BoxButton& b : content->buttons)
        if (b.id == LOWORD(wParam)) EndDialog(box, b.id);
      return TRUE;
    case WM_PAINT: {
      if (!content) return FALSE;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(box, &ps);
      PaintCaption(box, dc, content->captionRect);
      PaintIcon(dc, content->type & MB_ICONMASK, IconRect());
      {
        ControlPainter painter(dc, SystemControlFont());
        painter.text(content->textRect, content->text, DT_LEFT | DT_WORDBREAK, GetSysColor(COLOR_WINDOWTEXT));
      }
      EndPaint(box, &ps);
      return TRUE;
    }
    default: return FALSE;
  }
}

// Finds the height the text needs when wrapped at the given width. DT_CALCRECT draws nothing and
// extends r.bottom instead. The font is the one BoxProc paints with; with another one the text
// could outgrow its rectangle.
RECT MeasureText(const std::u16string& text, int width) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, SystemControlFont());
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return r;
}

// Lays out the content, then creates the window and its buttons. The box comes back without
// WS_VISIBLE, because RunModal shows it, or leaves it hidden when the answer is scripted. Returns
// null if the window cannot be created.
HWND CreateBox(HWND owner, BoxContent& content, LPCWSTR caption) {
  gdi::ScreenConfig screen = gdi::CurrentScreen();
  int margin = Scale(8);
  int width = screen.width - 2 * Scale(4);
  // With an icon the text starts one margin to its right, at 40 + 8 = 48 unscaled; without one it
  // starts at the margin.
  int textLeft = (content.type & MB_ICONMASK) ? IconRect().right + margin : margin;
  RECT measured = MeasureText(content.text, width - textLeft - margin);
  // A text lower than the icon still reserves the icon's height, so the buttons never cover the
  // icon.
  int textHeight = std::max<int>(measured.bottom, (content.type & MB_ICONMASK) ? Scale(32) : 0);
  int top = CaptionHeight() + margin;
  // The 2 allows for the one-pixel border on both sides: positions here are client coordinates,
  // while width and height are those of the whole window.
  content.captionRect = RECT{0, 0, width - 2, CaptionHeight()};
  content.textRect = RECT{textLeft, top, width - margin, top + textHeight};
  int buttonHeight = Scale(24), buttonWidth = Scale(60);
  int height = top + textHeight + margin + buttonHeight + margin + 2;
  // A box taller than the screen starts at the top edge, so its caption stays visible.
  int x = (screen.width - width) / 2, y = std::max(0, (screen.height - height) / 2);
  HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kDialogClass, caption ? caption : u"Error",
                             WS_POPUP | WS_BORDER, x, y, width, height, owner, nullptr, nullptr, nullptr);
  if (!box) return nullptr;
  // Messages sent during the creation of the window do not reach BoxProc, since it is set only
  // afterwards.
  SetWindowLongW(box, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(BoxProc));
  SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(SystemControlFont()), FALSE);
  int count = static_cast<int>(content.buttons.size());
  int gap = Scale(6);
  // Centres the row. With width 232 and two buttons of 60 with a gap of 6 it starts at (230 - 120
  // - 6) / 2 = 52, and the second button at 118.
  int rowLeft = (width - 2 - count * buttonWidth - (count - 1) * gap) / 2;
  // MB_DEFBUTTON2 is 0x100 and gives index 1. A number beyond the row falls back to the last
  // button, which keeps the indexing below in range.
  int defaultIndex = std::min<int>(static_cast<int>((content.type & MB_DEFMASK) >> 8), count - 1);
  for (int i = 0; i < count; ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = CreateWindowExW(0, u"BUTTON", content.buttons[static_cast<size_t>(i)].label, style,
                                  rowLeft + i * (buttonWidth + gap), height - 2 - margin - buttonHeight, buttonWidth,
                                  buttonHeight, box,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(content.buttons[static_cast<size_t>(i)].id)),
                                  nullptr, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(SystemControlFont()), FALSE);
  }
  // Records which button the action key presses; MessageBoxW reads the same value back for the
  // modal record.
  SendMessageW(box, DM_SETDEFID, static_cast<WPARAM>(content.buttons[static_cast<size_t>(defaultIndex)].id), 0);
  // The box was made by CreateWindowExW and not by the dialog manager, so the message that hands
  // over the content has to be sent by hand, after the rectangles are set.
  SendMessageW(box, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&content));
  SetFocus(GetDlgItem(box, content.buttons[static_cast<size_t>(defaultIndex)].id));
  return box;
}

}  // namespace
}  // namespace platform::controls

using namespace platform::controls;

// A null text becomes empty and a null caption becomes "Error". If the box cannot be created the
// result is 0 and nothing is recorded, because the record is stored by RunModal.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  BoxContent content{text ? text : u"", type, ButtonsOf(type), {}, {}};
  platform::headless::ModalRecord record;
  record.kind = u"MessageBox";
  record.text = content.text;
  record.caption = caption ? caption : u"Error";
  record.type = type;
  record.icon = type & MB_ICONMASK;
  for (const BoxButton& b : content.buttons) record.buttons.emplace_back(b.label);
  HWND box = CreateBox(owner, content, caption);
  if (!box) return 0;
  // The low word holds the id, the high word a flag. It must be read before RunModal, which
  // destroys the box.
  record.defaultButton = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0));
  return static_cast<int>(RunModal(box, owner, record));
}
