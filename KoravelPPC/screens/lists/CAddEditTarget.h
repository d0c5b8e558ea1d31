// The item that the common add/edit form adds or changes, over the model
// alone: what the form loads of it, and the save of each kind with its
// refusals.
#pragma once

#include <cstdint>
#include <string>

#include "model/ItemUid.h"
#include "platform/win32.h"

class CKVAccount;
class CKVAccountList;
class CKVItem;

enum AddEditKind : std::uint32_t {
  kAddEditPayee = 0,
  kAddEditClass = 1,
  kAddEditCurrency = 2,
  kAddEditCategory = 3,
  kAddEditTransactionType = 4,
  kAddEditFind = 5,
};

enum AddEditMode : std::uint32_t {
  kAddEditAdd = 0,
  kAddEditEdit = 1,
};

// What the form's controls hold at Done, names already narrow.
struct AddEditInput {
  std::string name;
  double rate = 0.0;             // currency
  ItemUid parent = kNoItemUid;   // category: the zero id for "None"
  std::int32_t icon = -1;        // category: -1 when none was chosen
  bool debit = false;            // new transaction type: "Withdrawal"
};

class CAddEditTarget {
 public:
  static constexpr int kBuiltInTypeCount = 7;
  static constexpr std::size_t kFindTextBytes = 31;
  static constexpr std::size_t kTypeNameChars = 15;

  // `argument`: the item's index among the live items of its list; for a
  // currency its id. `account`: where the find kind stores its text.
  CAddEditTarget(CKVAccountList* dataSet, AddEditKind kind, AddEditMode mode, int argument,
                 CKVAccount* account = nullptr);

  // Edit mode: the item is on its list (built-in types never are).
  bool Exists() const { return Item() != nullptr; }
  std::string Name() const;
  double Rate() const;
  ItemUid Parent() const;
  std::int32_t Icon() const;  // -1 when none
  bool IsDebitType() const;

  // 0 when stored; otherwise the text id of the refusal, and nothing changed.
  UINT Save(const AddEditInput& input);

 private:
  CKVItem* Item() const;
  bool NameUnchanged(const std::string& name) const;
  UINT SavePayee(const AddEditInput& input);
  UINT SaveClass(const AddEditInput& input);
  UINT SaveCurrency(const AddEditInput& input);
  UINT SaveCategory(const AddEditInput& input);
  UINT CheckCategoryParent(const AddEditInput& input) const;
  UINT SaveTransactionType(const AddEditInput& input);
  UINT SaveFind(const AddEditInput& input);

  CKVAccountList* m_dataSet;
  AddEditKind m_kind;
  AddEditMode m_mode;
  int m_argument;
  CKVAccount* m_account;
};
