// A report-style list view of a view: creation with its columns, the
// selection, the row count of an owner-data list, column widths kept in
// the settings, the list font and the tap-and-hold gesture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "screens/KVColumnFit.h"
#include "screens/KVListFont.h"

class CKVPreferences;

struct KVListColumn {
  UINT titleId = 0;  // string-table heading; 0 for `title`
  const WCHAR* title = nullptr;
  int width = 0;
  int format = LVCFMT_LEFT;
  int image = -1;  // with LVCFMT_IMAGE: the heading's image of the header image list
  // How the column is fitted to the list (KVColumnFit): a text column's
  // minimum 0 is the kit's readable width, an image's width 0 is `width`;
  // the list fills in the heading and the preference.
  KVColumnSpec fit{};
};

// What a column's texts ask of its width, each with the cell's padding:
// the widest, and an amount's ordinary one (KVColumnFit::Ordinary); 0
// without texts.
struct KVColumnTexts {
  int widest = 0;
  int ordinary = 0;
};

// What a list's notification asks of its view, read once.
struct KVListNotice {
  enum class Kind {
    kOther,
    kActivated,      // a row double-tapped or Enter: `row`
    kReached,        // a row became selected or focused: `row`, `selected`
    kColumnClicked,  // a heading tapped: `column`
    kHeld,           // a row tapped and held: `row`, `at`
    kTapped,         // a row tapped without a hold: `row`, `at`
  };
  Kind kind = Kind::kOther;
  int row = -1;
  int column = -1;
  POINT at{};
  bool selected = false;
};

class KVReportList {
 public:
  // Report view, single selection, border and vertical scroll bar.
  static constexpr DWORD kBaseStyle =
      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL;
  // Owner-drawn rows without texts of their own.
  static constexpr DWORD kOwnerDrawnData = LVS_OWNERDRAWFIXED | LVS_OWNERDATA;
  static constexpr DWORD kStandardExStyle =
      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT;

  KVReportList() = default;
  ~KVReportList() { Destroy(); }
  KVReportList(const KVReportList&) = delete;
  KVReportList& operator=(const KVReportList&) = delete;

  HWND Create(HINSTANCE instance, HWND parent, int controlId, const RECT& position,
              DWORD extraStyle, DWORD exStyle);
  void Destroy();
  HWND Window() const { return list_; }
  int ControlId() const { return controlId_; }
  // The report list that made the window, or null.
  static KVReportList* Of(HWND list);

  bool AddColumn(const KVListColumn& column);
  // The image list the headings of image columns draw from.
  void SetHeaderImages(HIMAGELIST images);
  int ColumnCount() const { return columns_; }
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  std::vector<std::int32_t> ColumnWidths() const;

  // Widths stored under the program's root key become the preference and
  // are fitted to the list; false (nothing changed) when the value cannot be
  // read. A missing width reads as 0 (no preference).
  bool LoadColumnWidths(const CKVPreferences* settings, const char16_t* valueName);
  // The preferred widths (PreferredWidths).
  bool SaveColumnWidths(CKVPreferences* settings, const char16_t* valueName) const;

  // The columns fitted to the width the list has now beside the scroll bar
  // its rows need (KVColumnFit), the preference given by column (0: none,
  // the column's default). The list fits them again whenever its rows come
  // to need the bar or no longer need it, and when it is placed.
  void FitColumns(const std::vector<std::int32_t>& preferred);
  // Likewise with the preference kept (PreferredWidths); before the first
  // fit the widths as they are are the preference.
  void FitColumns();
  // Widths by a view's own rule in place of the kit's fit, given the
  // width the columns share; fitted again when the kit would refit.
  using WidthRule = std::function<std::vector<int>(int available)>;
  void FitColumnsBy(WidthRule rule);
  // What to keep: a column resized since the last fit has its new width,
  // any other the preference it was fitted from (0 for none).
  std::vector<std::int32_t> PreferredWidths() const;
  // A column's texts (MeasureTexts, MeasureSample) or minimum changed;
  // fitted again when fitted before. An amount or date without texts
  // shares the list like a text column.
  void SetColumnTexts(int column, const KVColumnTexts& texts);
  void SetColumnMinimum(int column, int minimum);
  // The width a text column gives way to for ordinary amounts (0: the
  // kit's, a little below its minimum); fitted again when fitted before.
  void SetColumnLeast(int column, int least);
  // SetColumnTexts with MeasureTexts(texts, padding).
  void SetColumnTexts(int column, const std::vector<std::u16string>& texts, int padding);
  // What `texts` ask of a column in the list's font, with `padding`; empty
  // texts show nothing and ask nothing.
  KVColumnTexts MeasureTexts(const std::vector<std::u16string>& texts, int padding) const;
  // The same for a long column by a few of its texts, chosen without
  // measuring: the widest among `widest`, the ordinary one `ordinary`
  // (empty: none).
  KVColumnTexts MeasureSample(const std::vector<std::u16string>& widest, const std::u16string& ordinary,
                              int padding) const;
  // A width for `count` characters of the list's font guessed from its
  // metrics, without a text: a third of its average and widest together
  // for each.
  int CharactersWidth(int count) const;
  // The least width of a text column that keeps it readable: a word in the
  // list's font.
  int ReadableWidth() const;
  // The least width of a text column: two letters and "...".
  int LeastWidth() const;
  // The widest of the texts in the list's font, with `padding`; 0 without any.
  int TextNeed(const std::vector<std::u16string>& texts, int padding) const;
  // Each text's width in the list's font, with `padding`.
  std::vector<int> TextWidths(const std::vector<std::u16string>& texts, int padding) const;
  // The padding the list's own cells draw their texts within.
  static int CellPadding();
  // The width the columns share: the client area beside the vertical
  // scroll bar when the rows need it.
  int AvailableWidth() const;
  // Moves the list; its columns are fitted again when they were fitted.
  void Place(const RECT& position);
  // The columns as the last fit saw them (floors filled in); empty before
  // the first fit.
  const std::vector<KVColumnSpec>& FittedColumns() const { return fittedSpecs_; }

  // A row with a text a column at `row` (a list that keeps its texts) and
  // `data` as the row's item data.
  void InsertTextRow(int row, const std::vector<std::u16string>& texts, LPARAM data = 0);
  void DeleteRow(int row);
  // The list's rows become these, a text a column; every column but an
  // image one needs the width of its widest text (a text column's heading
  // among them), an amount's ordinary width that of its ordinary texts.
  void SetTextRows(const std::vector<std::vector<std::u16string>>& rows);
  void SetRowCount(int rows);
  int RowCount() const;
  // The vertical scroll bar's width when `rows` do not fit in one page, else 0.
  int ScrollBarWidthFor(int rows) const;
  int Selected() const;
  // Marks the row selected and focused and scrolls it into view.
  void Select(int row);
  void EnsureVisible(int row);
  bool HasFocus() const { return list_ != nullptr && GetFocus() == list_; }

  KVListFont& Font() { return font_; }
  const KVListFont& Font() const { return font_; }

  // The tap-and-hold notification of the list: true when the shell's
  // gesture recognition answers with the context-menu gesture.
  static bool IsContextGesture(HWND view, const NMRGINFO& info);
  // The row an LVN_ITEMCHANGED notification made selected or focused; -1
  // for any other change.
  static int ReachedRow(const NMHDR& itemChanged);
  // The notification `header` of a list of `view`; a tap asks the shell
  // whether the stylus is held.
  static KVListNotice ReadNotice(HWND view, const NMHDR& header);

 private:
  HWND list_ = nullptr;
  int controlId_ = 0;
  int columns_ = 0;
  KVListFont font_;
  bool RowsNeedBar() const;
  // Fits the preference again when the rows' need of the bar changed.
  void RefitForRows();
  void Refit();
  // Sets the widest text of the column's kind (an amount's ordinary width
  // too); true when that changed.
  static bool SetTexts(KVColumnSpec& spec, const KVColumnTexts& texts);
  // `measure` with a context of the list's font selected; false without one.
  template <class Measure>
  bool WithListFont(Measure measure) const;

  std::vector<KVColumnSpec> specs_;
  std::vector<std::u16string> headings_;
  std::vector<KVColumnSpec> fittedSpecs_;
  std::vector<std::int32_t> preferred_;
  std::vector<std::int32_t> fitted_;
  bool fittedWithBar_ = false;
  WidthRule rule_;
};
