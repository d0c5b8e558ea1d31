/*
 * Checks the row source against a real model opened from test data, without any editor window. The
 * fixture opens the data, fetches its lists and adds three payees; Filled then builds a source
 * over one kind as the model stands at that moment. Tests that change the model therefore call
 * Filled or Fill after the change. Expected row numbers and ids come from the data set, such as
 * seven transaction types and a first category with a subcategory.
 */
#include "screens/lists/CListEditorSource.h"

#include <gtest/gtest.h>

#include "model/CKVAccountList.h"
#include "platform/test_hooks.h"
#include "resources/ProgramResources.h"
#include "resources/KoravelIds.h"

namespace {

const char kFolder[] = "\\My Documents\\Quillon\\Koravel\\";

class ListEditorSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    // The list pointers below are fetched from the opened data, so Open has to succeed first.
    ASSERT_EQ(data.Open(kFolder), 0);
    data.GetPayeeList(&payees);
    data.GetCurrencyList(&currencies);
    data.GetTransactionTypeList(&types);
    for (const char* name : {"Alice", "Bob", "Carol"}) payees->AddSorted(new CKVPayeeItem(name));
  }
  // The copy returned holds pointers to items of the fixture's data, which outlives the sources
  // made in a test.
  CListEditorSource Filled(ListEditorKind kind) {
    CListEditorSource source(&data, kind);
    source.Fill();
    return source;
  }
  // Declared before data, so the device root is in place before the model is built and is removed
  // after it.
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVPayeeList* payees = nullptr;
  CCurrencyList* currencies = nullptr;
  CTransactionTypeList* types = nullptr;
};

TEST_F(ListEditorSourceTest, ChecksBeforeEditAndDelete) {
  // The rows sit on the borders of the checks: payee 3 is one past the three added, type 6 is the
  // last built-in one and type 7 is one past the end. Category 0 is a parent and category 1 its
  // child, so both may be edited but only the child deleted. Currency 0 is the base.
  struct Case {
    ListEditorKind kind;
    int row;
    UINT editText;
    UINT deleteText;
  } cases[] = {
      {ListEditorKind::kPayees, -1, kSelectItemTextId, kSelectItemTextId},
      {ListEditorKind::kPayees, 3, kWrongPayeeIndexTextId, kWrongPayeeIndexTextId},
      {ListEditorKind::kPayees, 2, 0, 0},
      {ListEditorKind::kClasses, 5, kWrongClassIndexTextId, kWrongClassIndexTextId},
      {ListEditorKind::kTransactionTypes, 6, kBuiltInTypeTextId, kBuiltInTypeTextId},
      {ListEditorKind::kTransactionTypes, 7, kWrongTransactionTypeIndexTextId, kWrongTransactionTypeIndexTextId},
      {ListEditorKind::kCategories, -1, kSelectAnItemTextId, kSelectAnItemTextId},
      {ListEditorKind::kCategories, 0, 0, kDeleteParentCategoryTextId},
      {ListEditorKind::kCategories, 1, 0, 0},
      {ListEditorKind::kCurrencies, 0, 0, kDeleteBaseCurrencyTextId},
      {ListEditorKind::kCurrencies, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const CListEditorSource source = Filled(c.kind);
    LPARAM argument = -5;
    // Starts as true, so a refusal that failed to clear it would be noticed.
    bool post = true;
    EXPECT_EQ(source.CheckEdit(c.row, argument, post).textId, c.editText)
        << static_cast<int>(c.kind) << " row " << c.row;
    // Holds because no list in these cases is empty; an empty category list gives no message and
    // still opens nothing.
    EXPECT_EQ(post, c.editText == 0) << static_cast<int>(c.kind) << " row " << c.row;
    EXPECT_EQ(source.CheckDelete(c.row).textId, c.deleteText) << static_cast<int>(c.kind) << " row " << c.row;
  }
  LPARAM argument = 0;
  bool post = false;
  // Row 2 holds the currency with id 3, so a row passed by mistake would show as 2.
  Filled(ListEditorKind::kCurrencies).CheckEdit(2, argument, post);
  EXPECT_EQ(argument, 3) << "currencies are opened by id";
  Filled(ListEditorKind::kPayees).CheckEdit(2, argument, post);
  EXPECT_EQ(argument, 2) << "the others by row";
}

TEST_F(ListEditorSourceTest, EmptyListsSayTheyAreEmpty) {
  while (payees->GetCount() > 0) payees->DeleteAt(0);
  // The types are deleted directly in the model, which CheckDelete would refuse for the built-in
  // ones.
  CKVItemList* types_ = types;
  while (types_->GetCount() > 0) types_->Delete(types_->GetAt(0), true);
  CKVCategoryList* categories = nullptr;
  // Categories are deleted from the end of the list, so Fuel at row 1 goes before its parent Auto
  // at row 0.
  data.GetCategoryList(&categories);
  while (categories->GetCount() > 0) categories->Delete(categories->GetAt(categories->GetCount() - 1), true);
  struct Case {
    ListEditorKind kind;
    UINT text;
    UINT icon;
  } cases[] = {
      {ListEditorKind::kPayees, kNoPayeesTextId, MB_ICONINFORMATION},
      {ListEditorKind::kTransactionTypes, kNoTransactionTypesTextId, MB_ICONINFORMATION},
      {ListEditorKind::kCategories, kNoItemsTextId, MB_ICONINFORMATION},
  };
  for (const Case& c : cases) {
    const CListEditorSource source = Filled(c.kind);
    EXPECT_EQ(source.RowCount(), 0);
    // Row 0 does not exist either, so the expected text shows that emptiness is tested before the
    // row.
    EXPECT_EQ(source.CheckDelete(0).textId, c.text);
    EXPECT_EQ(source.CheckDelete(0).icon, c.icon);
  }
  LPARAM argument = 0;
  bool post = true;
  EXPECT_FALSE(Filled(ListEditorKind::kCategories).CheckEdit(0, argument, post)) << "Edit does nothing";
  EXPECT_FALSE(post);
  EXPECT_EQ(Filled(ListEditorKind::kPayees).CheckEdit(-1, argument, post).textId, kNoPayeesTextId)
      << "the empty list is said before the missing selection";
}

// The row selected after a delete is the kit's list editor's.
TEST_F(ListEditorSourceTest, DeletesLeaveTombstones) {
  struct Case {
    ListEditorKind kind;
    int row;
  } cases[] = {
      {ListEditorKind::kPayees, 0},  // the first: the next one moves up
      {ListEditorKind::kPayees, 1},  // a middle row
      {ListEditorKind::kPayees, 2},  // the last
      {ListEditorKind::kCurrencies, 5},
      {ListEditorKind::kCurrencies, 1},
  };
  for (const Case& c : cases) {
    // Every case deletes from a model of its own, so the row count and the tombstone count do not
    // carry over from the case before.
    CKVAccountList fresh;
    ASSERT_EQ(fresh.Open(kFolder), 0);
    CKVPayeeList* freshPayees = nullptr;
    fresh.GetPayeeList(&freshPayees);
    for (const char* name : {"Alice", "Bob", "Carol"}) freshPayees->AddSorted(new CKVPayeeItem(name));
    CListEditorSource source(&fresh, c.kind);
    source.Fill();
    const int before = source.RowCount();
    // The name of the following row is kept before the delete, because it should then be found at
    // the deleted row's number. It stays empty for the last row, which has none to move up.
    const std::u16string next = c.row + 1 < before ? source.RowTexts(c.row + 1)[0] : u"";
    ASSERT_TRUE(source.Delete(c.row));
    EXPECT_EQ(source.RowCount(), before - 1);
    if (!next.empty()) {
      EXPECT_EQ(source.RowTexts(c.row)[0], next);
    }
    // The first source erases its own row, so its count alone does not prove that the model
    // changed; a second source reads the list anew.
    CListEditorSource again(&fresh, c.kind);
    again.Fill();
    EXPECT_EQ(again.RowCount(), before - 1) << "the model lost the item";
    if (c.kind == ListEditorKind::kPayees) {
      EXPECT_EQ(freshPayees->GetTombstoneCount(), 1u);
    }
  }

  while (payees->GetCount() > 1) payees->DeleteAt(0);
  CListEditorSource only = Filled(ListEditorKind::kPayees);
  ASSERT_TRUE(only.Delete(0));
  EXPECT_EQ(only.RowCount(), 0) << "the only row";
  // The snapshot is empty now, so row 0 has no item and Delete returns false without touching the
  // list.
  EXPECT_FALSE(only.Delete(0));
}

TEST_F(ListEditorSourceTest, CurrencyRowsAndSetAsBase) {
  // Id 2 is row 1 and id 3 is row 2. The rate of 0.5 makes the later change of base visible, and
  // the account moved to id 3 makes that currency one in use.
  currencies->FindById(2)->SetRate(0.5);
  data.GetAccount(0)->SetCurrencyId(3);
  CListEditorSource source = Filled(ListEditorKind::kCurrencies);
  EXPECT_EQ(source.RowTexts(0), (std::vector<std::u16string>{u"$", u"1.0000000", u"Base"}));
  EXPECT_EQ(source.RowTexts(1)[1], u"0.5000000");
  EXPECT_EQ(source.RowTexts(1)[2], u"");
  EXPECT_EQ(source.CheckDelete(2).textId, kCurrencyInUseTextId) << "an account is held in it";

  ASSERT_TRUE(source.SetBase(1));
  // Read again before the rows are checked; the old base then shows 1 / 0.5 = 2, the new one 1.
  source.Fill();
  EXPECT_EQ(source.RowTexts(1), (std::vector<std::u16string>{u"\u00A3", u"1.0000000", u"Base"}));
  EXPECT_EQ(source.RowTexts(0)[1], u"2.0000000") << "the former base restated in the new one";
  EXPECT_EQ(source.RowTexts(0)[2], u"");
  // The base check comes before the check for accounts, so this message shows that row 0 has lost
  // its base mark.
  EXPECT_EQ(source.CheckDelete(0).textId, kCurrencyInUseTextId) << "no longer the base, still in use";
  EXPECT_EQ(source.CheckDelete(1).textId, kDeleteBaseCurrencyTextId);
  // Row 3 is neither the base nor held by an account, so nothing stands against deleting it.
  EXPECT_EQ(source.CheckDelete(3).textId, 0u);
  EXPECT_FALSE(source.SetBase(99));
}

TEST_F(ListEditorSourceTest, TypeAndCategoryRows) {
  const CListEditorSource types_ = Filled(ListEditorKind::kTransactionTypes);
  EXPECT_EQ(types_.RowTexts(0), (std::vector<std::u16string>{u"Check #", u"Withdrawal"}));
  // Row 2 is a type that is not a debit, the other branch from row 0.
  EXPECT_EQ(types_.RowTexts(2)[1], u"Deposit");
  const CListEditorSource categories = Filled(ListEditorKind::kCategories);
  const CategoryRow autoRow = categories.CategoryRowAt(0);
  // Row 1 carries its own name, not one joined with the parent's; the flag alone tells that it is
  // a subcategory.
  const CategoryRow fuel = categories.CategoryRowAt(1);
  EXPECT_EQ(autoRow.name, u"Auto");
  EXPECT_FALSE(autoRow.subCategory);
  EXPECT_EQ(autoRow.icon, 14);
  EXPECT_EQ(fuel.name, u"Fuel");
  EXPECT_TRUE(fuel.subCategory);
}

}  // namespace
