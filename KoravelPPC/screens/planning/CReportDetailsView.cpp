/*
 * Shows the transactions behind one report line in a list panel with the total beneath it. Create
 * loads the look, builds the panel and places it; later layout changes only move the list and
 * total together. Menu commands go back, navigate or recolour the rows in place.
 */
#include "screens/planning/CReportDetailsView.h"

#include "model/CKVModel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVViewCommands.h"

namespace {

constexpr int kPayeeReport = 0;

const KVRegisterView<CReportDetailsView> kRegistration(kReportDetailsView);

}  // namespace

HWND CReportDetailsView::Create(HINSTANCE instance, LPARAM argument) {
  if (!OpenWindow(instance)) return nullptr;
  const CKVPreferences* settings = CKVModel::GetInstance().GetSettings();
  const bool haveStrip = look_.Load(settings);
  BuildPanel(haveStrip ? argument : -1, look_.Record().by == kPayeeReport, settings, kDetailsTitleId);
  AddMenuBar(SHCMBF_HIDESIPBUTTON);
  const RECT list = ListRect(ClientRect(), false);
  // A panel that cannot be created only costs the list its focus; the view is still shown.
  if (panel_.Create(Instance(), Window(), list, TotalRect(list), Layout(), look_.Record().font, look_.RowColour()))
    SetFocus(panel_.ListWindow());
  return ShowView();
}

RECT CReportDetailsView::ListRect(const RECT& client, bool afterSettingChange) const {
  // Scaled, so that the title and the total keep their room on every screen.
  RECT list = client;
  list.top = client.top + Layout().S(20);
  // The bottom margin is 30 scaled units at creation and 25 on later layouts. TotalRect starts
  // from list.bottom, so the total moves with it.
  list.bottom = client.bottom - Layout().S(afterSettingChange ? 25 : 30);
  return list;
}

RECT CReportDetailsView::TotalRect(const RECT& list) const {
  // The gap follows the horizontal DPI and is cut to whole pixels: 15 at 192 dpi, 7 at 96 dpi
  // (2880 / 384 = 7.5).
  const int top = list.bottom + 30 * Layout().DpiX() / 384;
  return RECT{list.left, top, list.right, top + Layout().S(15)};
}

void CReportDetailsView::OnLayout(const RECT& client, bool) {
  const RECT list = ListRect(client, true);
  panel_.Move(list, TotalRect(list));
}

void CReportDetailsView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  PaintTitle(dc);
}

void CReportDetailsView::OnMenuCommand(UINT id) {
  switch (id) {
    case kDetailsDoneCommand:
      OnBackKey();
      break;
    case kDetailsFontCommand:
      kv::Navigate(static_cast<NavEvent>(id));
      break;
    case kDetailsRowColorCommand:
      if (look_.ChooseRowColour(Window(), CKVModel::GetInstance().GetSettings())) panel_.SetRowColour(look_.RowColour());
      break;
    default:
      break;
  }
}

// The back stack holds the table or the chart the details came from.
void CReportDetailsView::OnBackKey() { kv::Back(); }

void CReportDetailsView::OnDestroy() {
  panel_.Destroy();
  look_.Release();
}
