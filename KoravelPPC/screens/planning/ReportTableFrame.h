// The frame of the report table and the budget list: a view with the
// report engine's rows in one owner-drawn list under the title and totals
// below it. It makes the window, the list (its font, header images and
// row count) and hands the detail row to the model when a line is
// selected; it keeps the selected line in the state block and re-sorts.
// `View` names its id in `kViewId` and supplies BuildLines(), ListFont(),
// AddColumns(width), AddTotals(list rect), MoveTotals(list rect),
// RebuildLines() and LineCount().
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/CKVModel.h"
#include "model/CKVReportList.h"
#include "model/FontSetting.h"
#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVIconStrips.h"
#include "screens/KVReportList.h"
#include "screens/KVSettingsRecords.h"
#include "screens/KVUserMessage.h"
#include "screens/KVView.h"
#include "screens/planning/ReportLineState.h"
#include "screens/planning/ReportViewsResources.h"

template <class View>
class ReportTableFrame : public KVView<View> {
 public:
  static constexpr int kListId = 2;

  HWND Create(HINSTANCE instance) {
    if (!this->OpenWindow(instance)) return nullptr;
    this->AddMenuBar();
    Self()->BuildLines();
    const RECT list = ListRect(this->ClientRect());
    if (list_.Create(this->Instance(), this->Window(), kListId, list, KVReportList::kOwnerDrawnData,
                     KVReportList::kStandardExStyle) != nullptr) {
      list_.SetHeaderImages(KVIconStrips::HeaderImages());
      list_.Font().Apply(list_.Window(), Self()->ListFont(), this->Layout().DpiX(), true);
      Self()->AddColumns(list.right - list.left);
      list_.SetRowCount(Self()->LineCount());
      Self()->AddTotals(list);
      SetFocus(list_.Window());
    }
    return this->ShowView();
  }

  void SaveState(void* block) const { ReportLineState::Save(View::kViewId, block, selected_, Self()->LineCount()); }
  void RestoreState(const void* block) {
    const int line = ReportLineState::Restore(View::kViewId, block, Self()->LineCount(), list_);
    if (line >= 0) Select(line);
  }

  int SelectedLine() const { return selected_; }
  HWND ListWindow() const { return list_.Window(); }

  void OnLayout(const RECT& client, bool) {
    const RECT list = ListRect(client);
    list_.Place(list);
    Self()->MoveTotals(list);
  }
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure) {
    if (controlId != static_cast<UINT>(kListId)) return false;
    measure.itemHeight = static_cast<UINT>(list_.Font().RowHeight(static_cast<int>(measure.itemHeight)));
    return true;
  }

 protected:
  ReportTableFrame() = default;

  RECT ListRect(const RECT& client) const {
    const KVLayout& layout = this->Layout();
    RECT list = client;
    list.top = layout.IsHighRes() ? layout.S(20) : client.top + 20;
    list.bottom = client.bottom - layout.S(25);
    return list;
  }
  // The name column's heading for the lines' By: 1 category, 2 class, else payee.
  static UINT NameColumnTitle(int by) {
    return by == 1 ? kCategoryColumnTitleId : by == 2 ? kClassColumnTitleId : kPayeeColumnTitleId;
  }
  // The name column with the width its heading and the longest name need
  // between the insets it is drawn within, and at least a readable word
  // there after the deepest indent (a sub-category's leading spaces), so
  // that when it gives way every name keeps two letters and "...".
  template <class Lines>
  KVListColumn NameColumn(int by, const Lines& lines, int inset) const {
    KVListColumn name{NameColumnTitle(by), nullptr, 0, LVCFMT_LEFT};
    std::vector<std::u16string> names = {KVUserMessage::LoadText(name.titleId, 99), u""};
    std::size_t indent = 0;
    for (int line = 0; line < lines.Count(); ++line) {
      const std::u16string& text = lines.At(line)->name;
      if (text.size() > names[1].size()) names[1] = text;
      indent = std::max(indent, std::min(text.size(), text.find_first_not_of(u' ')));
    }
    const int padding = 2 * inset + KVReportList::CellPadding();
    name.fit.text.widest = list_.TextNeed(names, padding);
    name.fit.text.minimum = list_.TextNeed({std::u16string(indent, u' ') + KVColumnFit::kReadableSample}, padding);
    return name;
  }
  // The view's look and the decimal choice from the settings; the data set
  // to build the lines from, or null without a look or data.
  template <class Look>
  static CKVAccountList* LoadLook(Look& look, bool& showDecimal) {
    CKVModel& model = CKVModel::GetInstance();
    const CKVPreferences* settings = model.GetSettings();
    const bool haveLook = look.Load(settings);
    showDecimal = KVSettingsRecords::ShowDecimal(settings);
    return haveLook ? model.GetAccountList() : nullptr;
  }
  // A new engine over the data set; the model's detail row is cleared.
  CKVReportList& StartEngine(CKVAccountList* dataSet) {
    engine_ = std::make_unique<CKVReportList>(dataSet);
    Select(-1);
    return *engine_;
  }
  void Select(int line) {
    if (line < -1 || line >= Self()->LineCount()) return;
    selected_ = line;
    if (engine_) CKVModel::GetInstance().SetDetailRow(*engine_, line);
  }
  // Successive heading taps alternate the direction, whatever the column,
  // for the rest of the run.
  void SortBy(int criterion, bool& descending) {
    engine_->Sort(criterion, descending ? 0 : 1);
    descending = !descending;
    Self()->RebuildLines();
    list_.SetRowCount(Self()->LineCount());
    InvalidateRect(list_.Window(), nullptr, TRUE);
  }
  // After a new row colour.
  void Redraw() {
    InvalidateRect(list_.Window(), nullptr, TRUE);
    SetFocus(list_.Window());
  }
  void DestroyList() {
    list_.Destroy();
    engine_.reset();
  }

  std::unique_ptr<CKVReportList> engine_;
  KVReportList list_;
  int selected_ = -1;

 private:
  View* Self() { return static_cast<View*>(this); }
  const View* Self() const { return static_cast<const View*>(this); }
};
