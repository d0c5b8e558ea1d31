// What the register and the find results share: the filter drop-down and
// the owner-drawn, owner-data list of the account's transactions with
// their columns, widths, font, stripes in the account's colour, the
// selection and the rows behind them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/win32.h"
#include "screens/KVLayout.h"
#include "screens/KVReportList.h"
#include "screens/accounts/RegisterColumns.h"
#include "screens/accounts/RegisterRows.h"

class CKVAccount;
class CKVAccountList;
class CKVPreferences;

class RegisterListPane {
 public:
  enum Mode { kRegister = 0, kFindResults = 1 };
  static constexpr int kListId = 2;
  static constexpr int kFilterCount = 7;

  explicit RegisterListPane(Mode mode) : mode_(mode) {}
  ~RegisterListPane() { Destroy(); }
  RegisterListPane(const RegisterListPane&) = delete;
  RegisterListPane& operator=(const RegisterListPane&) = delete;

  // The rows of the current account under its stored filter; false (no
  // rows) when the data set, the account or the settings are missing.
  bool Fill(HWND view);
  // The filter drop-down and the list; false when the list cannot be made.
  bool CreateControls(HINSTANCE instance, HWND view, const RECT& filter, const RECT& list);
  void Place(const RECT& filter, const RECT& list);
  // Writes the column widths of the account, then frees the controls.
  void Destroy();

  HWND FilterCombo() const { return filterCombo_; }
  HWND List() const { return list_.Window(); }
  KVReportList& ListControl() { return list_; }
  const KVReportList& ListControl() const { return list_; }
  RegisterRows& Rows() { return rows_; }
  const RegisterColumns& Columns() const { return columns_; }
  // The person's widths by slot (0: none), and the list fitted to them.
  RegisterWidths PreferredWidths() const;
  void FitColumns(const RegisterWidths& preferred);
  CKVAccount* Account() const;
  CKVAccountList* DataSet() const;
  const std::u16string& AccountName() const { return accountName_; }
  const std::u16string& CurrencySymbol() const { return currencySymbol_; }
  bool ShowDecimals() const { return format_.showDecimals; }
  std::uint32_t Filter() const { return filter_; }
  int RowCount() const { return rows_.Count(); }

  int Selected() const { return selected_; }
  // Only for a row below the row count.
  void SetSelected(int row);
  // Marks the selected row selected and focused in the list.
  void ShowSelection();
  // The selected row when the list has the focus, else -1.
  int FocusedRow() const;

  // A new filter: the rows again (the find results search again), the
  // filter stored. False when it is the same one or the rows failed.
  bool SetFilter(std::uint32_t filter);
  // Sorts by the slot shown in the column (reversing the direction each
  // time); false for Balance or a failed sort.
  bool SortByColumn(int displayColumn);
  // The rows again (the running balances follow), the selection kept on
  // its index within them.
  void Refill();
  void SetRowColour(COLORREF colour);

  // The list's notifications both views answer alike: the cell texts it
  // asks for and the selection. False for the others.
  bool OnListNotify(const NMHDR& header, LRESULT& result);
  bool OnMeasureItem(MEASUREITEMSTRUCT& item);
  void DrawRow(const DRAWITEMSTRUCT& item);

 private:
  void LoadFormat(const CKVPreferences& settings, const CKVAccount& account);
  void CollectRows(CKVAccount& account);
  // What the texts of the date, payee, amount and balance ask of their
  // columns in the list's font, given to the columns.
  void MeasureNeeds();
  // An amount or balance column by its heading and the rows of `sample`.
  KVColumnTexts MeasureSample(int slot, const RegisterRows::MeasuredRows& sample);
  int NeedOf(int slot) const;
  // An amount slot's ordinary width (KVAmountWidths), else 0.
  int OrdinaryOf(int slot) const;
  void AddColumns();
  RegisterWidths StoredWidths() const;
  void SaveWidths() const;
  void ApplyListFont();
  void GiveCellText(NMLVDISPINFOW& info);
  void DrawCategoryIcon(const DRAWITEMSTRUCT& item, int row, int column);

  const Mode mode_;
  HWND view_ = nullptr;
  HWND filterCombo_ = nullptr;
  KVReportList list_;
  RegisterColumns columns_;
  RegisterRows rows_;
  RegisterTextFormat format_;
  KVLayout layout_;
  std::u16string accountName_;
  std::u16string currencySymbol_;
  std::uint32_t filter_ = 0;
  int selected_ = -1;
  std::array<KVColumnTexts, kRegisterSlotCount> measured_{};
  COLORREF rowColour_ = 0;
  HBITMAP strip_ = nullptr;
};
