/*
 * Draws one side of the current report, incomes or expenses, as a pie and lets pen and keys pick a
 * wedge. BuildWedges runs the report engine on the held definition and passes its rows to chart_,
 * which supplies the angles, rim points and label places; LayOutChart must follow before anything
 * is drawn. Pen and keys both choose through ChooseWedge and open the details through Open.
 * Changing the sign forgets the selection and builds everything again. The ready_ flag holds back
 * layout, painting of the chart and pen input until Create has finished.
 */
#include "screens/planning/CReportChartView.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/CKVReportList.h"
#include "model/ReportDefinitionStore.h"
#include "platform/kernel.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVStateBlock.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVViewCommands.h"
#include "screens/planning/ReportSwap.h"
#include "screens/KVRegisterView.h"
#include "screens/planning/ReportViewsResources.h"

namespace {

// The two signFilter values the chart uses; BuildWedges turns any other into kExpenses.
constexpr int kIncomes = 1;
constexpr int kExpenses = 2;
constexpr int kGroupSmallRows = 1;

// Keeps a solid pen selected into a device context for the length of a scope. Copying is ruled out
// because two copies would delete the same pen.
class Pen {
 public:
  Pen(HDC dc, int width, COLORREF colour)
      : dc_(dc), pen_(CreatePen(PS_SOLID, width, colour)), previous_(SelectObject(dc, pen_)) {}
  ~Pen() {
    // The earlier pen goes back first: a pen must not be deleted while it is selected.
    SelectObject(dc_, previous_);
    DeleteObject(pen_);
  }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

 private:
  // The order of these members matters: they are initialised as declared, and previous_ needs both
  // dc_ and pen_.
  HDC dc_;
  HPEN pen_;
  HGDIOBJ previous_;
};

const KVRegisterView<CReportChartView> kRegistration(kReportChartView);

}  // namespace

HWND CReportChartView::Create(HINSTANCE instance) {
  if (!OpenWindow(instance)) return nullptr;
  // The rows come first, since the layout below works on the chart they make.
  BuildWedges();
  if (AddMenuBar(SHCMBF_HIDESIPBUTTON)) {
    LayOutChart(ClientRect());
    ready_ = true;
  }
  return ShowView();
}

void CReportChartView::BuildWedges() {
  CKVModel& model = CKVModel::GetInstance();
  const CKVPreferences* settings = model.GetSettings();
  reportData_ = KVSettingsRecords::ReportData(settings);
  labels_ = KVSettingsRecords::ReportSetting(settings);
  CKVAccountList* dataSet = model.GetAccountList();
  ReportDefinition* definition = ReportDefinitionStore::GetReportDefinition(model);
  // Emptied before the early return, so that a missing account list or definition leaves an empty
  // chart and not the old one.
  engine_.reset();
  chart_.SetRows({});
  total_ = 0;
  if (dataSet == nullptr || definition == nullptr) return;
  // Written through the pointer, so the held definition itself is corrected, not just this view's
  // sign.
  if (definition->signFilter != kIncomes) definition->signFilter = kExpenses;
  sign_ = definition->signFilter;
  engine_ = std::make_unique<CKVReportList>(dataSet);
  engine_->SetFilterOptions(kGroupSmallRows, static_cast<std::uint8_t>(sign_));
  engine_->SetDefinition(*definition);
  // The account comes from the stored record, while the sign above comes from the held definition.
  engine_->SetSelectedAccount(dataSet->GetAccount(reportData_.accountIndex));
  engine_->Compute();
  std::vector<ReportPieChart::Row> rows;
  for (int i = 0; i < engine_->GetCount(false); ++i) {
    const CKVReportItem* row = engine_->GetRow(i);
    rows.push_back({platform::Ansi1252ToUtf16(row->GetName()), row->GetTotal()});
  }
  chart_.SetRows(rows);
  total_ = engine_->GetTotal();
}

void CReportChartView::OnLayout(const RECT& client, bool) {
  if (!ready_) return;
  LayOutChart(client);
  if (outlined_ >= 0) DrawOutline(outlined_, kOutlineColour);
}

void CReportChartView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  // The title is painted even when there is no chart, so an empty report still says which side it
  // shows.
  KVTitleStrip::Paint(Window(), dc, sign_ == kIncomes ? kIncomesTitleId : kExpensesTitleId);
  const RECT client = ClientRect();
  if (!ready_ || chart_.WedgeCount() == 0) return;
  LayOutChart(client);
  PaintWedges(dc);
  PaintLabels(dc, client);
  if (outlined_ >= 0) DrawOutline(outlined_, kOutlineColour);
}

void CReportChartView::PaintWedges(HDC dc) const {
  const POINT centre = chart_.Centre();
  for (const ReportPieChart::Wedge& wedge : chart_.Wedges()) {
    // Scaled, so that one line a degree still fills the wedge on a large screen.
    Pen pen(dc, Layout().S(3), wedge.colour);
    // A wedge is filled by one radius per degree: a start of 90 and a sweep of 30 draw the lines
    // for 90 to 119.
    for (int d = wedge.start; d < wedge.start + wedge.sweep; ++d) {
      const POINT rim = chart_.RimPoint(d);
      MoveToEx(dc, centre.x, centre.y, nullptr);
      LineTo(dc, rim.x, rim.y);
    }
  }
  // A second pass, after every radius is drawn, so that no neighbour's wide lines cover a rim.
  for (const ReportPieChart::Wedge& wedge : chart_.Wedges()) {
    if (wedge.sweep == 0) continue;
    std::vector<POINT> rim;
    for (int d = wedge.start; d <= wedge.end; ++d) rim.push_back(chart_.RimPoint(d));
    Pen pen(dc, Layout().S(2), wedge.colour);
    Polyline(dc, rim.data(), static_cast<int>(rim.size()));
  }
}

HFONT CReportChartView::CreateLabelFont() const {
  LOGFONTW description{};
  // A positive lfHeight asks for the cell height: 12 at 96 dpi, 24 at 192. Multiplying before
  // dividing keeps the fraction from being lost early. The caller has to delete the font.
  description.lfHeight = 12 * Layout().DpiY() / 96;
  description.lfWeight = 300;
  return CreateFontIndirectW(&description);
}

// The circle clear of the title strip and the bottom edge by a label.
void CReportChartView::LayOutChart(const RECT& client) {
  ReportPieChart::LabelRoom room;
  room.margin = Layout().S(4);
  // Measured with the same font PaintLabels uses; otherwise the room kept free would not fit the
  // labels drawn.
  if (HDC dc = GetDC(Window())) {
    room.titleHeight = KVTitleStrip::Height(dc);
    HFONT font = CreateLabelFont();
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) room.labelHeight = metrics.tmHeight;
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(Window(), dc);
  }
  chart_.Layout(client, room);
}

void CReportChartView::PaintLabels(HDC dc, const RECT& client) const {
  HFONT font = CreateLabelFont();
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  // Boxes of the labels drawn so far; each new label is separated from these, so earlier wedges
  // get their places first.
  std::vector<RECT> taken;
  for (const ReportPieChart::Wedge& wedge : chart_.Wedges()) {
    if (wedge.sweep == 0) continue;
    const std::u16string text =
        ReportPieChart::LabelText(wedge, labels_.flags[0] != 0, labels_.flags[1] != 0, labels_.flags[2] != 0);
    if (text.empty()) continue;
    // A rough width from the mean of average and widest character: 10 characters with widths 6 and
    // 14 give 100. It serves PlaceLabel only; the measured width is used from Separate on.
    const int estimate =
        static_cast<int>(text.size()) * (metrics.tmAveCharWidth + metrics.tmMaxCharWidth) / 2;
    ReportPieChart::LabelPlacement place = chart_.PlaceLabel(wedge, estimate, metrics.tmHeight, client);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    chart_.Separate(place, size.cx, taken, client);
    taken.push_back(ReportPieChart::TextBox(place, size.cx));
    // DT_NOPREFIX keeps an ampersand in a name from being read as an underline mark.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place.rect,
              place.format | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  }
  SetBkMode(dc, previousMode);
  SelectObject(dc, previous);
  DeleteObject(font);
}

void CReportChartView::DrawOutline(int wedgeIndex, COLORREF colour) const {
  // Out-of-range indexes, -1 among them, draw nothing, so callers may pass an outline that no
  // longer has a wedge.
  if (wedgeIndex < 0 || wedgeIndex >= chart_.WedgeCount() || !chart_.HasLayout()) return;
  const ReportPieChart::Wedge& wedge = chart_.Wedges()[wedgeIndex];
  // The path runs from the centre along the rim and back, which closes the outline.
  std::vector<POINT> outline{chart_.Centre()};
  for (int d = wedge.start; d <= wedge.end; ++d) outline.push_back(chart_.RimPoint(d));
  outline.push_back(chart_.Centre());
  HDC dc = GetDC(Window());
  if (dc == nullptr) return;
  {
    // The inner scope ends the pen's life before the device context is released.
    Pen pen(dc, 1, colour);
    Polyline(dc, outline.data(), static_cast<int>(outline.size()));
  }
  ReleaseDC(Window(), dc);
}

// Removes the old outline by drawing over it in its wedge's own colour, which avoids a full
// repaint; -1 removes it without drawing another.
void CReportChartView::MoveOutline(int wedge) {
  if (outlined_ >= 0 && outlined_ < chart_.WedgeCount())
    DrawOutline(outlined_, chart_.Wedges()[outlined_].colour);
  outlined_ = wedge;
  if (wedge >= 0) DrawOutline(wedge, kOutlineColour);
}

void CReportChartView::ChooseWedge(int wedge) {
  selected_ = wedge;
  MoveOutline(wedge);
  if (engine_) CKVModel::GetInstance().SetDetailRow(*engine_, wedge);
}

void CReportChartView::Open(int wedge) {
  // Guards both the wedge index and the engine, which is dereferenced in the next step.
  if (wedge < 0 || wedge >= chart_.WedgeCount() || !engine_) return;
  CKVModel::GetInstance().SetDetailRow(*engine_, chart_.Wedges()[wedge].lineIndex);
  kv::Navigate(kChartDetailsEvent, wedge);
}

void CReportChartView::OnPen(UINT message, POINT point) {
  if (!ready_) return;
  if (message == WM_LBUTTONDOWN) {
    pressed_ = chart_.HitTest(point);
    if (pressed_ >= 0) ChooseWedge(pressed_);
  } else if (message == WM_LBUTTONUP) {
    // The lift opens the wedge this stroke chose, wherever in the circle it
    // ends; a stroke that began off the wedges opens none chosen before.
    const int pressed = std::exchange(pressed_, -1);
    // A lift outside the circle opens nothing and leaves the choice and its outline standing.
    if (!chart_.IsInside(point)) return;
    MoveOutline(-1);
    if (pressed >= 0 && pressed == selected_) Open(selected_);
  }
}

void CReportChartView::OnKey(UINT key) {
  if (key == VK_RETURN && selected_ >= 0)
    Open(selected_);
  else if (key == VK_DOWN && selected_ + 1 < chart_.WedgeCount())
    ChooseWedge(selected_ + 1);
  else if (key == VK_UP && selected_ > 0)
    ChooseWedge(selected_ - 1);
}

void CReportChartView::SetSign(int sign) {
  // Both indexes refer to the old wedges and mean nothing once the rows are rebuilt.
  selected_ = -1;
  outlined_ = -1;
  CKVModel& model = CKVModel::GetInstance();
  // The sign goes to two places: the stored record, and the held definition that BuildWedges reads
  // just after. Setting only the record would rebuild the same side.
  if (CKVPreferences* settings = model.GetSettings()) {
    ReportDataRecord record = KVSettingsRecords::ReportData(settings);
    record.signFilter = sign;
    settings->SetReportData(record);
  }
  if (ReportDefinition* definition = ReportDefinitionStore::GetReportDefinition(model))
    definition->signFilter = static_cast<std::uint8_t>(sign);
  BuildWedges();
}

void CReportChartView::OnMenuCommand(UINT id) {
  switch (id) {
    case kChartDoneCommand:
      ReportSwap::DropFromTop(kReportView);
      kv::Back();
      break;
    case kChartListViewCommand:
      ReportSwap::DropFromTop(kReportView);
      if (CKVPreferences* settings = CKVModel::GetInstance().GetSettings()) settings->SetLastReportType(0);
      kv::Navigate(static_cast<NavEvent>(kChartListViewCommand));
      break;
    case kChartDefineCommand:
      kv::Navigate(static_cast<NavEvent>(kReportDefineCommand));
      break;
    case kChartPreferencesCommand:
      kv::Navigate(static_cast<NavEvent>(kChartPreferencesCommand));
      break;
    case kChartIncomesCommand:
      SetSign(kIncomes);
      break;
    case kChartExpensesCommand:
      SetSign(kExpenses);
      break;
    default:
      // Unknown commands skip the repaint that follows the handled ones.
      return;
  }
  InvalidateRect(Window(), nullptr, TRUE);
}

void CReportChartView::OnBackKey() { kv::Back(); }

void CReportChartView::SaveState(void* block) const {
  // An index the chart no longer has is saved as no selection.
  const std::int32_t wedge = selected_ < chart_.WedgeCount() ? selected_ : -1;
  KVStateBlock<std::int32_t>::Save(kReportChartView, block, wedge);
}

void CReportChartView::RestoreState(const void* block) {
  std::int32_t saved = -1;
  if (chart_.WedgeCount() == 0 || !KVStateBlock<std::int32_t>::Load(kReportChartView, block, saved)) return;
  // Clamped to the present chart: a saved 7 with four wedges selects 3, and -1 stays -1. Only the
  // selection returns, so Enter works on it though no outline is drawn.
  selected_ = std::min<int>(saved, chart_.WedgeCount() - 1);
}

void CReportChartView::OnDestroy() {
  engine_.reset();
  chart_.SetRows({});
  // With the flag clear, later layout and pen calls return at once.
  ready_ = false;
}
