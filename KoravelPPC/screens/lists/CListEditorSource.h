// The rows of one list editor over its model list, and what the editor
// may do to them: the checks before Edit and Delete with their messages,
// the delete itself, the selection afterwards and Set as Base. Plain code
// over the model; the editor view shows what it says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

class CKVAccountList;
class CKVItem;
class CKVItemList;

enum class ListEditorKind { kPayees, kClasses, kCategories, kCurrencies, kTransactionTypes };

// A message to show: a string-table text and its icon; no text for none.
struct ListEditorMessage {
  UINT textId = 0;
  UINT icon = 0;
  explicit operator bool() const { return textId != 0; }
};

// One row of the categories editor, drawn by the view.
struct CategoryRow {
  bool subCategory = false;
  std::uint16_t icon = 0;
  std::u16string name;  // the own name, at most 31 characters
};

class CListEditorSource {
 public:
  static constexpr int kBuiltInTypeCount = 7;
  static constexpr int kCategoryNameChars = 31;

  CListEditorSource(CKVAccountList* dataSet, ListEditorKind kind);

  ListEditorKind Kind() const { return m_kind; }
  // Variant B (categories, currencies) opens on row 0 and refills after a
  // delete; the others open without a selection.
  bool KeepsRowSelected() const;

  // One walk over the list's live items; the rows then map to the items.
  void Fill();
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // Column texts of a row (one, two or three columns).
  std::vector<std::u16string> RowTexts(int row) const;
  CategoryRow CategoryRowAt(int row) const;

  // Before Edit: a message, or none and `argument` set to what the form
  // takes (the row, or a currency's id). `post` false: nothing to open.
  ListEditorMessage CheckEdit(int row, LPARAM& argument, bool& post) const;
  // What the form opens with for a row: the row, or a currency's id.
  LPARAM EditArgument(int row) const;
  // Before the delete question.
  ListEditorMessage CheckDelete(int row) const;
  // Marks the item at the row deleted; false when there is none. The rows
  // are read again.
  bool Delete(int row);
  // Makes the row's currency the base currency; false when there is none.
  bool SetBase(int row);

 private:
  CKVItemList* List() const;
  ListEditorMessage CheckRow(int row) const;
  CKVItem* ItemAt(int row) const;

  CKVAccountList* m_dataSet;
  ListEditorKind m_kind;
  std::vector<CKVItem*> m_rows;
};
