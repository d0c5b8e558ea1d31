#include "screens/planning/CReportDetailsView.h"

#include "model/CKVModel.h"
#include "model/CKVReportItem.h"
#include "platform/kernel.h"
#include "screens/KVRegisterView.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "screens/KVViewCommands.h"
#include "screens/planning/ReportAmountText.h"
#include "screens/planning/ReportLineState.h"

namespace {

constexpr NavEvent kEditTransactionEvent = 4;
constexpr int kPayeeReport = 0;

const KVRegisterView<CReportDetailsView> kRegistration(kReportDetailsView);

}  // namespace

HWND CReportDetailsView::Create(HINSTANCE instance, LPARAM argument) {
  if (!OpenWindow(instance)) return nullptr;
  BuildLines(argument);
  AddMenuBar(SHCMBF_HIDESIPBUTTON);
  const RECT list = ListRect(ClientRect(), false);
  if (list_.Create(Instance(), Window(), list, lines_, byPayee_, Layout(), look_.Record().font) != nullptr) {
    list_.SetRowColour(look_.RowColour());
    totalLabel_.Create(Instance(), Window(), TotalRect(list));
    totalLabel_.Show(ReportAmountText::TotalLine(lines_.Total(), showDecimal_), lines_.Total());
    SetFocus(list_.Window());
  }
  return ShowView();
}

void CReportDetailsView::BuildLines(LPARAM argument) {
  CKVModel& model = CKVModel::GetInstance();
  const CKVPreferences* settings = model.GetSettings();
  const bool haveStrip = look_.Load(settings);
  showDecimal_ = KVSettingsRecords::ShowDecimal(settings);
  byPayee_ = look_.Record().by == kPayeeReport;
  CKVReportItem* row = model.GetCurrentReport();
  if (!haveStrip || argument == -1 || row == nullptr) return;
  row->RecomputeTotal();
  const char* title = row->HasSecondName() && row->GetSecondName()[0] != '\0' ? row->GetSecondName() : row->GetName();
  title_ = platform::Ansi1252ToUtf16(title);
  ReportDetailLines::Options options;
  options.byPayee = byPayee_;
  options.showDecimal = showDecimal_;
  options.showYear = KVSettingsRecords::ShowYear(settings);
  lines_.Build(*row, model.GetAccountList(), options);
}

RECT CReportDetailsView::ListRect(const RECT& client, bool afterSettingChange) const {
  // Scaled, so that the title and the total keep their room on every screen.
  RECT list = client;
  list.top = client.top + Layout().S(20);
  list.bottom = client.bottom - Layout().S(afterSettingChange ? 25 : 30);
  return list;
}

RECT CReportDetailsView::TotalRect(const RECT& list) const {
  const int top = list.bottom + 30 * Layout().DpiX() / 384;
  return RECT{list.left, top, list.right, top + Layout().S(15)};
}

void CReportDetailsView::OnLayout(const RECT& client, bool) {
  const RECT list = ListRect(client, true);
  list_.Move(list);
  totalLabel_.Move(TotalRect(list));
}

void CReportDetailsView::OnPaintBody(HDC dc, const PAINTSTRUCT&) {
  std::u16string text = KVUserMessage::LoadText(kDetailsTitleId, 99);
  if (!title_.empty()) text += u":" + title_;
  KVTitleStrip::PaintText(Window(), dc, text.c_str());
}

void CReportDetailsView::Select(int line) {
  if (line >= 0 && line < lines_.Count()) selected_ = line;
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
      if (look_.ChooseRowColour(Window(), CKVModel::GetInstance().GetSettings())) {
        list_.SetRowColour(look_.RowColour());
        InvalidateRect(list_.Window(), nullptr, TRUE);
        SetFocus(list_.Window());
      }
      break;
    default:
      break;
  }
}

// The back stack holds the table or the chart the details came from.
void CReportDetailsView::OnBackKey() { kv::Back(); }

LRESULT CReportDetailsView::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(ReportDetailList::kListId)) return 0;
  switch (header.code) {
    case LVN_ITEMACTIVATE:
      Select(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      return 0;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if ((change.uChanged & LVIF_STATE) && (change.uNewState & (LVIS_FOCUSED | LVIS_SELECTED)))
        Select(change.iItem);
      return 0;
    }
    case NM_RECOGNIZEGESTURE: {
      const auto& gesture = reinterpret_cast<const NMRGINFO&>(header);
      const int line = static_cast<int>(gesture.dwItemSpec);
      Select(line);
      if (const ReportDetailLine* chosen = lines_.At(line);
          chosen != nullptr && KVReportList::IsContextGesture(Window(), gesture))
        kv::Navigate(kEditTransactionEvent, chosen->position);
      return 0;
    }
    default:
      return 0;
  }
}

bool CReportDetailsView::OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure) {
  return controlId == static_cast<UINT>(ReportDetailList::kListId) && list_.OnMeasureItem(measure);
}

bool CReportDetailsView::OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) {
  return controlId == static_cast<UINT>(ReportDetailList::kListId) && list_.OnDrawItem(item);
}

HBRUSH CReportDetailsView::OnStaticColour(HDC dc, HWND control) {
  return control == totalLabel_.Window() ? totalLabel_.OnCtlColor(dc) : nullptr;
}

void CReportDetailsView::SaveState(void* block) const {
  ReportLineState::Save(kReportDetailsView, block, selected_, lines_.Count());
}

void CReportDetailsView::RestoreState(const void* block) {
  const int line = ReportLineState::Restore(kReportDetailsView, block, lines_.Count(), list_.List());
  if (line >= 0) Select(line);
}

void CReportDetailsView::OnDestroy() {
  list_.Destroy();
  totalLabel_.Destroy();
  look_.Release();
  lines_.Clear();
}
