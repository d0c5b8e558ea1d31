// The five list editors, one view written once: payees, classes,
// categories, currencies and transaction types. Each shows the live items
// of its list, opens the common add/edit form with New and Edit (or a
// tap-and-hold on a row), deletes the selected item after a question and
// goes back with Done or the back key. What tells them apart is data
// (ListEditorMember) and the rows of CListEditorSource.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVListEditor.h"
#include "screens/KVReportList.h"
#include "screens/KVView.h"
#include "screens/lists/CListEditorSource.h"
#include "shell/KVViewTable.h"

struct ListEditorMember {
  ListEditorKind kind;
  ViewId viewId;
  const char16_t* className;
  UINT titleId;
  UINT menuId;
  int listId;
  UINT doneCommand;
  UINT newCommand;
  UINT editCommand;
  UINT deleteCommand;
  UINT columnTitles[3];
  int columnCount;
  const char16_t* widthsValue;  // null: the widths follow the screen
  int numberColumn = -1;         // a column of numbers (rates), fitted as amounts are
};

// The editors' state block: a flag, then the selected row.
struct ListEditorState {
  std::uint32_t filled;
  std::int32_t selectedRow;
};

inline constexpr ListEditorMember kListEditorMembers[] = {
    {ListEditorKind::kPayees, kEditPayeesView, u"EditPayees", kEditPayeesTitleId, kListEditorMenuId, 2, kListDoneCommand,
     kListNewCommand, kListEditCommand, kListDeleteCommand, {kPayeesColumnId}, 1, nullptr},
    {ListEditorKind::kClasses, kEditClassesView, u"EditClasses", kEditClassesTitleId, kListEditorMenuId, 2, kListDoneCommand,
     kListNewCommand, kListEditCommand, kListDeleteCommand, {kClassesColumnId}, 1, nullptr},
    {ListEditorKind::kCategories, kEditCategoriesView, u"EditCategories", kEditCategoriesTitleId, kListEditorMenuId, 10549,
     kListDoneCommand, kListNewCommand, kListEditCommand, kListDeleteCommand, {kCategoriesColumnId}, 1, nullptr},
    {ListEditorKind::kCurrencies, kEditCurrenciesView, u"EditCurrencies", kEditCurrenciesTitleId, kCurrencyEditorMenuId, 10547,
     kCurrencyDoneCommand, kCurrencyNewCommand, kCurrencyEditCommand, kCurrencyDeleteCommand,
     {kCurrencyColumnId, kConversionColumnId, kBaseTextId}, 3, u"editCurrencyColumnWidth", 1},
    {ListEditorKind::kTransactionTypes, kEditTransactionTypesView, u"EditTransactionType", kEditTransactionTypesTitleId,
     kListEditorMenuId, 2, kListDoneCommand, kListNewCommand, kListEditCommand, kListDeleteCommand,
     {kTransactionColumnId, kTypeColumnId}, 2, u"editTransTypeColumnWidth"},
};

constexpr const ListEditorMember& ListEditorMemberOf(ListEditorKind kind) {
  return kListEditorMembers[static_cast<int>(kind)];
}

template <ListEditorKind Kind>
class CListEditorView : public KVView<CListEditorView<Kind>> {
  using Base = KVView<CListEditorView<Kind>>;

 public:
  static constexpr const ListEditorMember& Member() { return ListEditorMemberOf(Kind); }
  static constexpr KVViewSpec kSpec{Member().className, Member().menuId, Member().titleId};

  HWND Create(HINSTANCE instance);
  void SaveState(void* block) const;
  void RestoreState(const void* block);

  HWND GetList() const { return list_.Window(); }
  int GetRowCount() const { return source_.RowCount(); }
  int GetSelectedRow() const { return editor_.SelectedRow(); }

 private:
  friend class KVViewSingleton<CListEditorView>;
  friend class KVView<CListEditorView>;
  CListEditorView() : source_(nullptr, Kind) {}

  void AttachEditor();
  KVListEditor::Verdict Check(int row, KVListEditor::Action action) const;
  bool CreateList();
  void PlaceList();
  void Fill();
  void SetBase();

  void OnDestroy();
  void OnLayout(const RECT&, bool) { PlaceList(); }
  void OnMenuCommand(UINT id);
  LRESULT OnNotify(const NMHDR& header) { return editor_.OnNotify(header); }
  void OnBackKey();
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item);

  KVReportList list_;
  CListEditorSource source_;
  KVListEditor editor_;
  HBITMAP strip_ = nullptr;
};

using CEditPayeesView = CListEditorView<ListEditorKind::kPayees>;
using CEditClassesView = CListEditorView<ListEditorKind::kClasses>;
using CEditCategoriesView = CListEditorView<ListEditorKind::kCategories>;
using CEditCurrenciesView = CListEditorView<ListEditorKind::kCurrencies>;
using CEditTransactionTypeView = CListEditorView<ListEditorKind::kTransactionTypes>;
