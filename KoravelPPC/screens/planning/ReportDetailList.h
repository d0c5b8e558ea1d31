// The list of a details screen of a report or budget row: the status icon,
// for payee rows the category icon, then date, type or number, category or
// payee and the amount of each transaction, drawn by the view's owner
// drawing from the lines kept in an array.
#pragma once

#include "model/FontSetting.h"
#include "platform/win32.h"
#include "screens/KVLayout.h"
#include "screens/KVReportList.h"
#include "screens/planning/ReportDetailLines.h"

class ReportDetailList {
 public:
  static constexpr int kListId = 2;

  // The list with its columns for `lines` (which must outlive it); null
  // when the list cannot be made.
  HWND Create(HINSTANCE instance, HWND parent, const RECT& position, const ReportDetailLines& lines,
              bool byPayee, const KVLayout& layout, const FontSetting& font);
  void Destroy() { list_.Destroy(); }
  void Move(const RECT& position);
  KVReportList& List() { return list_; }
  HWND Window() const { return list_.Window(); }
  void SetRowColour(COLORREF colour) { rowColour_ = colour; }

  bool OnMeasureItem(MEASUREITEMSTRUCT& measure);
  bool OnDrawItem(const DRAWITEMSTRUCT& item) const;

 private:
  int IconColumns() const { return byPayee_ ? 2 : 1; }
  void AddColumns(int listWidth, const KVLayout& layout);
  KVListColumn TextColumn(UINT titleId, const ReportDetailLine* longest, std::u16string ReportDetailLine::*text) const;

  KVReportList list_;
  const ReportDetailLines* lines_ = nullptr;
  bool byPayee_ = true;
  COLORREF rowColour_ = 0;
};
