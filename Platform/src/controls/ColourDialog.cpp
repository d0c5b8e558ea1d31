// ChooseColorW: 48 basic colours and the caller's 16 custom ones as
// swatches; a tap picks one, OK takes it.
#include <algorithm>
#include <array>

#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "controls/DialogState.h"
#include "controls/ModalLoop.h"
#include "gdi/ScreenConfig.h"
#include "platform/commdlg.h"

namespace platform::controls {
namespace {

constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
// ChooseColorW callers pass an array of exactly 16 custom colours.
constexpr int kCustomCount = 16;

// The order here is the order on the screen, row by row: entry 8 is the first swatch of the second
// row. Swatch numbers from 48 up mean custom colours.
const std::array<COLORREF, kColumns * kBasicRows> kBasic = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),  RGB(128, 255, 255), RGB(0, 128, 255),
    RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),  RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),  RGB(128, 64, 64),   RGB(255, 128, 64),
    RGB(0, 255, 0),     RGB(0, 128, 128),   RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),   RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),   RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),   RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),   RGB(0, 0, 0),       RGB(128, 128, 0),
    RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),    RGB(255, 255, 255)};

// Lives on the stack of ChooseColorW for as long as the dialog runs. current follows the taps,
// while the caller's structure is left alone until OK.
struct ColourState {
  CHOOSECOLORW* choose;
  COLORREF current;
};

int Cell() { return Scale(24); }
int Margin() { return Scale(8); }

// Placement for painting, hit testing and the buttons' position alike, so these cannot drift
// apart. At 96 dpi index 48 is row 6, column 0: x = 8, y = 8 + 144 + 8 = 160, and the trimmed
// rectangle is 9, 161, 31, 183.
RECT SwatchRect(int index) {
  int row = index / kColumns, column = index % kColumns;
  int gapBeforeCustom = index >= static_cast<int>(kBasic.size()) ? Scale(8) : 0;
  int x = Margin() + column * Cell(), y = Margin() + row * Cell() + gapBeforeCustom;
  return RECT{x + 1, y + 1, x + Cell() - 1, y + Cell() - 1};
}

// Index 50 reads custom colour 2. A caller without custom colours gets white swatches. The index
// must be below SwatchCount.
COLORREF SwatchColour(const ColourState& state, int index) {
  if (index < static_cast<int>(kBasic.size())) return kBasic[static_cast<size_t>(index)];
  int custom = index - static_cast<int>(kBasic.size());
  return state.choose->lpCustColors ? state.choose->lpCustColors[custom] : RGB(255, 255, 255);
}

int SwatchCount() { return static_cast<int>(kBasic.size()) + kCustomCount; }

void Paint(HWND dialog, ColourState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  {
    // The inner block ends the painter before EndPaint gives up its dc.
    ControlPainter painter(dc, SystemControlFont());
    for (int i = 0; i < SwatchCount(); ++i) {
      RECT r = SwatchRect(i);
      COLORREF colour = SwatchColour(state, i);
      painter.fill(r, colour);
      // Compared by colour, not by position, so every swatch equal to the current colour is
      // framed, for example all the custom ones that are white.
      bool chosen = colour == state.current;
      painter.frame(r, chosen ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
      // A white frame inside the black one keeps the choice visible on dark and light swatches
      // alike.
      if (chosen) painter.frame(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, RGB(255, 255, 255));
    }
    RECT last = SwatchRect(SwatchCount() - 1);
    // The strip under the swatches shows the current colour even when no swatch matches it.
    RECT preview{Margin(), last.bottom + Scale(8), Margin() + kColumns * Cell(), last.bottom + Scale(8) + Cell()};
    painter.fill(preview, state.current);
    painter.frame(preview, RGB(0, 0, 0));
  }
  EndPaint(dialog, &ps);
}

INT_PTR CALLBACK ColourProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer, so painting and taps check it first.
  auto* state = reinterpret_cast<ColourState*>(GetWindowLongW(dialog, DWL_USER));
  switch (message) {
    case WM_INITDIALOG: SetWindowLongW(dialog, DWL_USER, lParam); return FALSE;
    case WM_PAINT:
      if (!state) return FALSE;
      Paint(dialog, *state);
      return TRUE;
    case WM_LBUTTONUP: {
      if (!state) return FALSE;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The rectangles do not overlap, so at most one matches; a tap in the gaps between them
      // changes nothing.
      for (int i = 0; i < SwatchCount(); ++i) {
        RECT r = SwatchRect(i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
          state->current = SwatchColour(*state, i);
          InvalidateRect(dialog, nullptr, TRUE);
        }
      }
      return TRUE;
    }
    case WM_COMMAND:
      // The button's id becomes the dialog's result, which ChooseColorW compares with IDOK.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

// Builds the dialog by hand, without a template, so it also does what the dialog manager would:
// set the procedure, create the buttons and send WM_INITDIALOG. state must outlive the window,
// which keeps a pointer to it.
HWND CreateColourDialog(HWND owner, ColourState& state) {
  gdi::ScreenConfig screen = gdi::CurrentScreen();
  int top = gdi::TaskBarHeight();
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass, u"Color", WS_POPUP, 0, top, screen.width,
                                screen.height - top, owner, nullptr, nullptr, nullptr);
  if (!dialog) return nullptr;
  // Has to come before WM_INITDIALOG is sent, or ColourProc would not receive state.
  SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(ColourProc));
  RECT last = SwatchRect(SwatchCount() - 1);
  // Leaves room for the preview strip: at 96 dpi the last swatch ends at 207, the strip runs from
  // 215 to 239 and the buttons start at 247.
  int y = last.bottom + Scale(16) + Cell(), w = Scale(60), h = Scale(24);
  // At 96 dpi OK starts at x = 8 and Cancel at 8 + 60 + 8 = 76.
  for (auto [id, label, x] : {std::tuple{IDOK, u"OK", Margin()}, std::tuple{IDCANCEL, u"Cancel", Margin() + w + Scale(8)}}) {
    HWND button = CreateWindowExW(0, u"BUTTON", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : 0),
                                  x, y, w, h, dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(SystemControlFont()), FALSE);
  }
  SendMessageW(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&state));
  return dialog;
}

}  // namespace
}  // namespace platform::controls

using namespace platform::controls;

BOOL ChooseColorW(LPCHOOSECOLORW choose) {
  if (!choose) return FALSE;
  // Without CC_RGBINIT the value in rgbResult is not read and black is the starting colour.
  ColourState state{choose, (choose->Flags & CC_RGBINIT) ? choose->rgbResult : RGB(0, 0, 0)};
  HWND dialog = CreateColourDialog(choose->hwndOwner, state);
  if (!dialog) return FALSE;
  platform::headless::ModalRecord record;
  record.kind = u"ChooseColor";
  record.caption = u"Color";
  record.buttons = {u"OK", u"Cancel"};
  record.defaultButton = IDOK;
  INT_PTR answer = RunModal(dialog, choose->hwndOwner, record);
  // Cancelling leaves rgbResult as it was and does not take a scripted colour.
  if (answer != IDOK) return FALSE;
  // A scripted colour wins over whatever was tapped.
  if (std::optional<COLORREF> scripted = TakeScriptedColour()) state.current = *scripted;
  choose->rgbResult = state.current;
  return TRUE;
}
