// What the report and budget details screens share: the transactions of
// the model's detail row as lines, their list, the total under it, the
// selected line with its state block, and a hold on a line that opens its
// transaction in the editor.
#pragma once

#include <cstdint>
#include <string>

#include "model/FontSetting.h"
#include "platform/win32.h"
#include "screens/KVLayout.h"
#include "screens/KVTotalLabel.h"
#include "screens/planning/ReportDetailLines.h"
#include "screens/planning/ReportDetailList.h"
#include "shell/KVViewTable.h"

class CKVPreferences;

class ReportDetailPanel {
 public:
  // The lines of the model's detail row; none for the argument -1 or
  // without a row. `byPayee` is the screen's By when there is no row.
  void Build(LPARAM argument, bool byPayee, const CKVPreferences* settings);
  // The list at `list` and the total at `total`; false without the list.
  bool Create(HINSTANCE instance, HWND view, const RECT& list, const RECT& total, const KVLayout& layout,
              const FontSetting& font, COLORREF rowColour);
  void Move(const RECT& list, const RECT& total);
  void SetRowColour(COLORREF colour);
  void Destroy();

  // "<title>:<row name>", or the title alone without a row.
  std::u16string Title(UINT titleId) const;
  // The row's display name; empty without a row.
  const std::u16string& RowName() const { return rowName_; }
  int LineCount() const { return lines_.Count(); }
  int SelectedLine() const { return selected_; }
  std::int64_t Total() const { return lines_.Total(); }
  const ReportDetailLines& Lines() const { return lines_; }
  HWND ListWindow() const { return list_.Window(); }

  LRESULT OnNotify(HWND view, const NMHDR& header);
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& measure);
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);
  HBRUSH OnStaticColour(HDC dc, HWND control);
  void SaveState(ViewId id, void* block) const;
  void RestoreState(ViewId id, const void* block);

 private:
  void Select(int line);

  ReportDetailLines lines_;
  ReportDetailList list_;
  KVTotalLabel totalLabel_;
  std::u16string rowName_;
  bool byPayee_ = true;
  bool showDecimal_ = true;
  int selected_ = -1;
};
