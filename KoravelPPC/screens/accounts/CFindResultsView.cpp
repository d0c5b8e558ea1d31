/*
 * Shows a register list pane in a window of its own and passes that window's events on to it:
 * filter choices, list notifications and owner-drawn rows. Create fills the pane first, then has
 * PlaceControls build the controls; later layouts only move them. Done and the Back key both leave
 * through kv::Back.
 */
#include "screens/accounts/CFindResultsView.h"

#include "screens/KVRegisterView.h"
#include "screens/KVViewCommands.h"

namespace {

const KVRegisterView<CFindResultsView> kRegistration(kFindResultsView);

RECT Box(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

}  // namespace

HWND CFindResultsView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  pane_.Fill(Window());
  AddMenuBar();
  PlaceControls(ClientRect(), true);
  focus_.SetControls({pane_.FilterCombo(), pane_.List(), Window()});
  SetFocus(pane_.List());
  return ShowView();
}

void CFindResultsView::PlaceControls(const RECT& client, bool atCreation) {
  const KVLayout& layout = Layout();
  const int W = client.right - client.left;
  const int H = client.bottom - client.top;
  // At creation, or on a screen that is not high-res, the filter is S(90) wide; a later high-res
  // layout makes it 170 unscaled pixels, so with W = 480 it spans 310 to 480.
  const RECT filter = atCreation || !layout.IsHighRes() ? Box(W - layout.S(90), 0, layout.S(90), layout.S(20))
                                                        : Box(W - 170, 0, 170, layout.S(20));
  const RECT list{0, layout.S(20) + 5 * layout.DpiY() / 192, W, H};
  if (atCreation)
    pane_.CreateControls(Instance(), Window(), filter, list);
  else
    pane_.Place(filter, list);
}

void CFindResultsView::OnMenuCommand(UINT id) {
  if (id == kFindResultsDoneCommand) kv::Back();
}

void CFindResultsView::OnBackKey() { kv::Back(); }

void CFindResultsView::OnControlCommand(HWND control, UINT, UINT code) {
  // The null test keeps a message without a control from matching a combo that is still null. The
  // selected row number itself is the filter value.
  if (code == CBN_SELENDOK && control != nullptr && control == pane_.FilterCombo())
    pane_.SetFilter(static_cast<std::uint32_t>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
}

LRESULT CFindResultsView::OnNotify(const NMHDR& header) {
  LRESULT result = 0;
  if (pane_.OnListNotify(header, result)) return result;
  return header.idFrom == static_cast<UINT_PTR>(RegisterListPane::kListId) &&
                 header.code == LVN_ITEMACTIVATE
             ? 1
             : 0;
}

void CFindResultsView::OnKey(UINT key) {
  // Tab does nothing while the focus is outside the ring.
  if (key == VK_TAB && focus_.FocusedIndex() >= 0) focus_.Move(kv::IsShiftDown() ? -1 : 1, nullptr);
}

bool CFindResultsView::OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item) {
  return controlId == static_cast<UINT>(RegisterListPane::kListId) && pane_.OnMeasureItem(item);
}

bool CFindResultsView::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  if (controlId != static_cast<UINT>(RegisterListPane::kListId)) return false;
  pane_.DrawRow(item);
  return true;
}
