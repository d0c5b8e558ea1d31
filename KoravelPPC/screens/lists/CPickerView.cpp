/*
 * Shows a grid of icons or colours and carries one selected cell through to the model. Create
 * resets the state, opens the window and lays out the grid; keys and taps then pass through the
 * grid, which turns them into an index for Select. Select only changes the index and invalidates,
 * so painting depends on nothing but the current state. Finish is the single way out, and it
 * writes the choice before it navigates back.
 */
#include "screens/lists/CPickerView.h"

#include "model/CKVModel.h"
#include "screens/KVIconStrips.h"
#include "screens/KVRegisterView.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVViewCommands.h"
#include "screens/lists/CPickerColors.h"

namespace {

constexpr int kIconStrip = 1;
constexpr int kIconCells = 65;
constexpr int kIconWidth = 18;  // px, not scaled
constexpr int kIconHeight = 15;
constexpr int kIconGap = 5;
constexpr int kColorCell = 16;  // at 96 DPI, scaled by the vertical DPI
constexpr int kColorGap = 5;
// Added to the separator's position without scaling, so it is the same 12 pixels on each screen.
constexpr int kGridBelowLine = 12;  // px between the title line and the first row
constexpr DWORD kHideInputPanelButton = 4;

const KVRegisterView<CChooseIconView> kIconRegistration(kChooseIconView);
const KVRegisterView<CChooseColorView> kColorRegistration(kChooseColourView);

}  // namespace

template <>
CPickerView<PickerKind::kIcon>::CPickerView() : grid_(kIconCells, kIconWidth, kIconHeight, kIconGap) {}
template <>
CPickerView<PickerKind::kColor>::CPickerView() : grid_(CPickerColors::kCount, kColorCell, kColorCell, kColorGap) {}

template <PickerKind Kind>
HWND CPickerView<Kind>::Create(HINSTANCE instance, LPARAM argument) {
  // For the icon picker this value is kept but not read again.
  mode_ = static_cast<int>(argument);
  selected_ = 0;
  if (!this->OpenWindow(instance)) return nullptr;
  if (Kind == PickerKind::kColor) {
    const int dpiY = this->Layout().DpiY();
    // The DPI is read once the window is open, so the constructor's 96 DPI grid is replaced here.
    // At 192 DPI a colour cell becomes 16 * 192 / 96 = 32 pixels and its gap 10.
    grid_ = CPickerGrid(CPickerColors::kCount, kColorCell * dpiY / 96, kColorCell * dpiY / 96, kColorGap * dpiY / 96);
  } else {
    strip_ = this->Own(KVIconStrips::Load(kIconStrip));
  }
  this->AddMenuBar(kHideInputPanelButton);
  LayoutGrid();
  return this->ShowView();
}

// Must run again whenever the client width changes, because cell origins and hit tests both come
// from this layout.
template <PickerKind Kind>
void CPickerView<Kind>::LayoutGrid() {
  const RECT client = this->ClientRect();
  grid_.Layout(client.right - client.left,
               KVTitleStrip::SeparatorY(this->Layout(), kSpec.separator) + kGridBelowLine);
  InvalidateRect(this->Window(), nullptr, TRUE);
}

template <PickerKind Kind>
void CPickerView<Kind>::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  for (int index = 0; index < grid_.Count(); ++index) {
    const POINT at = grid_.CellOrigin(index);
    if (Kind == PickerKind::kIcon) {
      if (strip_ != nullptr) KVIconStrips::Draw(kIconStrip, index, dc, at.x, at.y);
    } else {
      HBRUSH brush = CreateSolidBrush(CPickerColors::At(index));
      const RECT cell{at.x, at.y, at.x + grid_.CellWidth(), at.y + grid_.CellHeight()};
      // FillRect leaves the right and bottom edges out, so the gap between cells keeps the
      // background.
      FillRect(dc, &cell, brush);
      DeleteObject(brush);
    }
  }
  // Drawn from the current index alone on a freshly erased window, so no
  // earlier selection is left behind.
  const int margin = Kind == PickerKind::kIcon ? 2 : 1;
  const POINT at = grid_.CellOrigin(selected_);
  // The frame lies outside the cell: an 18 by 15 icon with margin 2 gets a frame of 22 by 19.
  // DrawFocusRect inverts pixels, so a second call on the same spot would remove it.
  const RECT focus{at.x - margin, at.y - margin, at.x + grid_.CellWidth() + margin,
                   at.y + grid_.CellHeight() + margin};
  DrawFocusRect(dc, &focus);
}

// A negative index means no cell and keeps the selection. The upper bound is left to the grid, the
// source of every index passed here.
template <PickerKind Kind>
void CPickerView<Kind>::Select(int index) {
  if (index < 0 || index == selected_) return;
  selected_ = index;
  InvalidateRect(this->Window(), nullptr, TRUE);
}

template <PickerKind Kind>
void CPickerView<Kind>::StoreChoice() {
  CKVModel& model = CKVModel::GetInstance();
  if (Kind == PickerKind::kIcon) {
    model.SetChosenIcon(selected_);
  } else {
    // The colour itself is stored, not its cell index. The account is passed on only in register
    // mode.
    CPickerColors::Store(mode_, CPickerColors::At(selected_), model.GetSettings(),
                         mode_ == CPickerColors::kRegisterMode ? model.GetCurrentAccount() : nullptr);
  }
}

template <PickerKind Kind>
void CPickerView<Kind>::Finish(bool store) {
  if (store) StoreChoice();
  kv::Back(0);
}

template <PickerKind Kind>
void CPickerView<Kind>::OnDestroy() {
  // The strip is dropped from KVIconStrips as well as here; the null pointer makes painting skip
  // the icons until Create loads it again.
  if (strip_ != nullptr) KVIconStrips::Forget(strip_);
  strip_ = nullptr;
}

template <PickerKind Kind>
void CPickerView<Kind>::OnMenuCommand(UINT id) {
  if (id == kAddEditDoneCommand) Finish(true);
  if (id == kAddEditCancelCommand) Finish(false);
}

template <PickerKind Kind>
void CPickerView<Kind>::OnKey(UINT key) {
  if (key == VK_RETURN) return Finish(true);
  Select(grid_.Moved(selected_, key));
}

template <PickerKind Kind>
void CPickerView<Kind>::OnPen(UINT message, POINT point) {
  // Only the press selects; pen moves and releases are ignored, so dragging does not change the
  // choice.
  if (message == WM_LBUTTONDOWN) Select(grid_.HitTest(point));
}

// The member templates are defined in this source file, so both kinds must be instantiated here
// for other files to link.
template class CPickerView<PickerKind::kIcon>;
template class CPickerView<PickerKind::kColor>;
