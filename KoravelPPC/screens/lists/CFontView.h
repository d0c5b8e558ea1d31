// The font view: a face, a size of 8 to 16 and the style of one of the
// stored font choices, by the view's id: the default font (the accounts
// summary), the current account's register font, the report font (in
// "Report Data") or the budget font (in "Budget Setting"). Done writes the
// choice; the rest of a record is written back as it was read.
#pragma once

#include <array>

#include "model/FontSetting.h"
#include "model/ReportDataRecord.h"
#include "model/ViewSettingRecord.h"
#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVView.h"

class CFontView : public KVView<CFontView> {
 public:
  static constexpr KVViewSpec kSpec{u"FontView", kAddEditMenuId, kFontTitleId, KVSeparator::kAt20Or32SquareAt28};
  enum Mode { kDefaultFont, kAccountFont, kReportFont, kBudgetFont, kModeCount };
  enum Control { kFace, kSize, kBold, kItalic, kStrikethrough, kUnderlined, kControlCount };
  static constexpr int kFirstControlId = 100;
  static constexpr int kSmallestSize = 8;
  static constexpr int kSizeCount = 9;

  HWND Create(HINSTANCE instance, ViewId id, LPARAM argument);
  HWND ControlAt(Control control) const { return controls_[control]; }
  static Mode ModeOf(ViewId id);

 private:
  friend class KVViewSingleton<CFontView>;
  friend class KVView<CFontView>;
  CFontView() = default;

  void Load();
  bool CreateControls();
  void Place(const RECT& client);
  void FillFaces();
  void Apply();
  FontSetting Chosen() const;
  void Save();

  void OnLayout(const RECT& client, bool inputPanelUp);
  void OnMenuCommand(UINT id);
  void OnKey(UINT key);

  Mode mode_ = kDefaultFont;
  FontSetting loaded_;
  ReportDataRecord reportData_;
  ViewSettingRecord budgetSetting_;
  std::array<HWND, kControlCount> controls_{};
  std::array<HWND, 3> labels_{};
  KVForm form_;
};
