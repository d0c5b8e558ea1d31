/*
 * Checks the save rules of the add/edit item directly against an opened account list, with no
 * window involved. The fixture opens the data set and fetches its lists. Each save then goes
 * through a short-lived target, and the test compares the returned text id before it looks at what
 * the lists hold. Rows of a case table share one data set and run in order, so an accepted row
 * changes what later rows meet. The last test replaces fixed rows with a seeded random run and
 * checks the category tree after each step.
 */
#include "screens/lists/CAddEditTarget.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "resources/KoravelIds.h"
#include "resources/KoravelStringTable.h"

namespace {

const char kFolder[] = "\\My Documents\\Quillon\\Koravel\\";

class AddEditTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    // A failed open ends the set-up here, and the test framework then skips the test body, so no
    // test goes on with null list pointers.
    ASSERT_EQ(data.Open(kFolder), 0);
    data.GetPayeeList(&payees);
    data.GetClassList(&classes);
    data.GetCurrencyList(&currencies);
    data.GetCategoryList(&categories);
    data.GetTransactionTypeList(&types);
    // Sorting puts Alice at index 0 and Bob at index 1, which the payee rows that edit item 0 rely
    // on.
    payees->AddSorted(new CKVPayeeItem("Alice"));
    payees->AddSorted(new CKVPayeeItem("Bob"));
  }
  // Builds a fresh target for each save and passes no account, so the find kind, which needs one,
  // constructs its target itself.
  UINT Save(AddEditKind kind, AddEditMode mode, int argument, const AddEditInput& input) {
    return CAddEditTarget(&data, kind, mode, argument).Save(input);
  }
  // Takes "Parent:Child" or a top-level name. The false argument makes this a pure lookup: a path
  // that does not exist gives a negative index instead of a new category, and the check for
  // "Auto:Payment" after its move depends on that.
  int CategoryIndex(const char* text) {
    ItemUid id;
    return categories->IndexOfUid(*categories->FindOrAddByText(&id, text, false));
  }
  ItemUid CategoryUid(const char* text) {
    ItemUid id;
    return *categories->FindOrAddByText(&id, text, false);
  }

  // Declared ahead of the account list, so it is constructed first and destroyed last. The list
  // therefore never outlives the root it was opened under.
  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  CKVPayeeList* payees = nullptr;
  CClassList* classes = nullptr;
  CCurrencyList* currencies = nullptr;
  CKVCategoryList* categories = nullptr;
  CTransactionTypeList* types = nullptr;
};

// Row order matters. Renaming payee 0 to "Bob" meets payee 1 and is refused, while "ALICE" matches
// only the item being edited and is stored. Class 0 then becomes "BUSINESS", and "business" for
// class 1 is still refused because the comparison ignores case. Types 0 to 6 are built in, so
// editing 3 gives the built-in refusal, while 7 is past the end and counts as gone.
TEST_F(AddEditTargetTest, NamedKindsRefuseDuplicatesButNotAChangeOfCase) {
  struct Case {
    AddEditKind kind;
    AddEditMode mode;
    int argument;
    const char* name;
    UINT expected;
  } cases[] = {
      {kAddEditPayee, kAddEditAdd, 0, "alice", kPayeeExistsTextId},
      {kAddEditPayee, kAddEditAdd, 0, "", kInvalidNameTextId},
      {kAddEditPayee, kAddEditAdd, 0, " \t ", kInvalidNameTextId},
      {kAddEditPayee, kAddEditAdd, 0, " Alice ", kPayeeExistsTextId},
      {kAddEditClass, kAddEditAdd, 0, "  Trail\t", 0},
      {kAddEditPayee, kAddEditEdit, 0, "Bob", kPayeeExistsTextId},
      {kAddEditPayee, kAddEditEdit, 0, "ALICE", 0},
      {kAddEditPayee, kAddEditEdit, 7, "Carol", kItemGoneTextId},
      {kAddEditClass, kAddEditAdd, 0, "Business", kClassExistsTextId},
      {kAddEditClass, kAddEditEdit, 0, "BUSINESS", 0},
      {kAddEditClass, kAddEditEdit, 1, "business", kClassExistsTextId},
      {kAddEditTransactionType, kAddEditAdd, 0, "atm", kTransactionTypeExistsTextId},
      {kAddEditTransactionType, kAddEditEdit, 3, "Mine", kBuiltInTypeTextId},
      {kAddEditTransactionType, kAddEditEdit, 7, "Mine", kItemGoneTextId},
  };
  for (const Case& c : cases) {
    AddEditInput input;
    input.name = c.name;
    EXPECT_EQ(Save(c.kind, c.mode, c.argument, input), c.expected) << c.kind << " " << c.name;
  }
  EXPECT_STREQ(payees->GetAt(0)->GetName(), "ALICE");
  // Still the two payees of the set-up: the refused adds left nothing behind.
  EXPECT_EQ(payees->GetCount(), 2);
  EXPECT_STREQ(classes->GetAt(0)->GetName(), "BUSINESS");
  EXPECT_NE(classes->FindByName("Trail"), nullptr) << "blanks at either end are dropped";
  EXPECT_EQ(types->GetCount(), 7);
}

// Adds one or more items of several kinds and checks the position, the cut of long names and the
// stored fields. One input is reused throughout, so a field keeps its last value until it is set
// again.
TEST_F(AddEditTargetTest, NewItemsGoWhereTheirListKeepsThem) {
  AddEditInput input;
  input.name = "Aaron";
  ASSERT_EQ(Save(kAddEditPayee, kAddEditAdd, 0, input), 0);
  EXPECT_STREQ(payees->GetAt(0)->GetName(), "Aaron") << "payees by name";
  input.name = "Zeta";
  ASSERT_EQ(Save(kAddEditClass, kAddEditAdd, 0, input), 0);
  EXPECT_STREQ(classes->GetAt(classes->GetCount() - 1)->GetName(), "Zeta");

  // This name has 16 characters, one more than a type name holds, so the save succeeds and drops
  // the final "b" instead of refusing.
  input.name = "Sixteen chars ab";
  input.debit = true;
  ASSERT_EQ(Save(kAddEditTransactionType, kAddEditAdd, 0, input), 0);
  input.name = "Second";
  ASSERT_EQ(Save(kAddEditTransactionType, kAddEditAdd, 0, input), 0);
  // The second type was still saved with debit set; from here on the third one becomes a credit
  // type.
  input.debit = false;
  input.name = "Third";
  ASSERT_EQ(Save(kAddEditTransactionType, kAddEditAdd, 0, input), 0);
  // The seven built-in types take indexes 0 to 6, so the new ones follow at 7, 8 and 9 in the
  // order they were added.
  const CTransactionTypeItem* first = types->GetTypeAt(7);
  const CTransactionTypeItem* second = types->GetTypeAt(8);
  const CTransactionTypeItem* third = types->GetTypeAt(9);
  // Checking the highest index is enough before the pointers are used, because a list that reaches
  // 9 also holds 7 and 8.
  ASSERT_NE(third, nullptr);
  EXPECT_STREQ(first->GetName(), "Sixteen chars a") << "type names hold 15 characters";
  EXPECT_EQ(first->GetKind(), CTransactionTypeItem::kDebit);
  EXPECT_EQ(third->GetKind(), CTransactionTypeItem::kCredit);
  EXPECT_NE(first->GetUid(), second->GetUid());
  for (const CTransactionTypeItem* type : {first, second, third})
    EXPECT_FALSE(IsNumberedTypeUid(type->GetUid())) << type->GetName() << " is no check type";

  input.name = "Vet";
  input.parent = CategoryUid("Medical");
  input.icon = 24;
  ASSERT_EQ(Save(kAddEditCategory, kAddEditAdd, 0, input), 0);
  const int vet = CategoryIndex("Medical:Vet");
  // A sub-category is stored behind its parent in the same flat list, so the new one is expected
  // at the very next index.
  EXPECT_EQ(vet, CategoryIndex("Medical") + 1);
  EXPECT_EQ(categories->GetCategoryAt(vet)->GetIcon(), 24);
  input.name = "Pets";
  // The parent and icon of the previous category have to be cleared, or "Pets" would also land
  // under "Medical".
  input.parent = kNoItemUid;
  input.icon = -1;
  ASSERT_EQ(Save(kAddEditCategory, kAddEditAdd, 0, input), 0);
  // The form's -1 is read back from the item as 65535, which is -1 cut to 16 unsigned bits.
  EXPECT_EQ(categories->GetCategoryAt(CategoryIndex("Pets"))->GetIcon(), 65535) << "no icon chosen";
}

// For currencies the argument is the id, not an index. Id 1 must keep the rate 1, though its
// symbol may change. Symbols are compared with case, unlike the other names: "DM" is taken, but
// "dm" can be added beside it. After that, id 5 may not become "dm", while "Dm" is still free.
// Rates of zero or below are refused when adding and when editing.
TEST_F(AddEditTargetTest, CurrencySymbolsRatesAndIds) {
  struct Case {
    AddEditMode mode;
    int id;
    const char* symbol;
    double rate;
    UINT expected;
  } cases[] = {
      {kAddEditEdit, 1, "$", 1.5, kBaseRateTextId},
      {kAddEditEdit, 1, "$", 1.000000000, 0},
      {kAddEditEdit, 1, "US$", 1.0, 0},
      {kAddEditAdd, 0, "DM", 0.5, kCurrencyExistsTextId},
      {kAddEditAdd, 0, "dm", 0.5, 0},
      {kAddEditEdit, 5, "dm", 0.5, kCurrencyExistsTextId},
      {kAddEditEdit, 5, "Dm", 0.5, 0},
      {kAddEditAdd, 0, "CHF", 0.0, kRateAboveZeroTextId},
      {kAddEditAdd, 0, "CHF", -1.0, kRateAboveZeroTextId},
      {kAddEditEdit, 2, "GBP", 0.0, kRateAboveZeroTextId},
      {kAddEditEdit, 99, "X", 1.0, kItemGoneTextId},
      {kAddEditAdd, 0, "", 1.0, kInvalidNameTextId},
  };
  for (const Case& c : cases) {
    AddEditInput input;
    input.name = c.symbol;
    input.rate = c.rate;
    EXPECT_EQ(Save(kAddEditCurrency, c.mode, c.id, input), c.expected) << c.symbol << " " << c.rate;
  }
  EXPECT_STREQ(currencies->FindById(1)->GetName(), "US$");
  EXPECT_STREQ(currencies->FindById(5)->GetName(), "Dm");
  EXPECT_STREQ(currencies->FindById(9)->GetName(), "dm") << "the next id";
  // The refused row for id 2 carried the rate 0.0; the old rate is still there, so a refusal
  // changes nothing.
  EXPECT_DOUBLE_EQ(currencies->FindById(2)->GetRate(), 1.0);

  // Uses up the ids from 10 to the highest one, after the table's "dm" took 9. The counter is
  // wider than a byte, so it can step past kMaxId and end the loop whatever byte value that is.
  for (unsigned id = 10; id <= CCurrencyList::kMaxId; ++id) {
    auto* filler = new CCurrencyItem();
    filler->SetId(static_cast<std::uint8_t>(id));
    currencies->Add(filler);
  }
  AddEditInput last;
  last.name = "CHF";
  last.rate = 0.9;
  // With no id left the add must be refused; counting on past the end of a byte would wrap to 0.
  EXPECT_EQ(Save(kAddEditCurrency, kAddEditAdd, 0, last), kNoFreeCurrencyIdTextId);
  EXPECT_EQ(currencies->FindById(0), nullptr) << "no currency gets the id 0";
}

// Names are compared among siblings only and without case. "Fuel" is taken under Auto but free at
// top level and under Travel. Travel has sub-categories, so moving it below Auto would create a
// third level and is refused. "Auto:Insurance" cannot move up because that name already exists at
// top level. Changing "Tax" to "tax" meets only itself and is stored.
TEST_F(AddEditTargetTest, CategoryParentsNamesAndDuplicates) {
  struct Case {
    const char* item;  // null: a new category
    const char* name;
    const char* parent;  // null: top level
    UINT expected;
  } cases[] = {
      {nullptr, "Fuel", "Auto", kCategoryExistsTextId},
      {nullptr, "FUEL", "Auto", kCategoryExistsTextId},
      {nullptr, "Fuel", nullptr, 0},
      {nullptr, "Fuel", "Travel", 0},
      {nullptr, "Car:Tires", nullptr, kCategoryColonTextId},
      {"Tax", "Tax", "Tax", kOwnParentTextId},
      {"Travel", "Travel", "Auto", kParentDemotedTextId},
      {"Auto:Insurance", "Insurance", nullptr, kCategoryExistsTextId},
      {"Auto:Payment", "Payment", "Utilities", 0},
      {"Tax", "tax", nullptr, 0},
      {"Travel:Meals", "Lodging", "Travel", kCategoryExistsTextId},
  };
  for (const Case& c : cases) {
    const bool edit = c.item != nullptr;
    AddEditInput input;
    input.name = c.name;
    // Ids and indexes are looked up again for each row, because an accepted add or move shifts the
    // positions of the categories after it.
    input.parent = c.parent != nullptr ? CategoryUid(c.parent) : kNoItemUid;
    EXPECT_EQ(Save(kAddEditCategory, edit ? kAddEditEdit : kAddEditAdd, edit ? CategoryIndex(c.item) : 0, input),
              c.expected)
        << (c.item ? c.item : "new") << " -> " << (c.parent ? c.parent : "top") << ":" << c.name;
  }
  // A changed parent moves the category: it is found under the new path and no longer under the
  // old one.
  EXPECT_GE(CategoryIndex("Utilities:Payment"), 0);
  EXPECT_LT(CategoryIndex("Auto:Payment"), 0);
  EXPECT_STREQ(categories->GetCategoryAt(CategoryIndex("tax"))->GetName(), "tax");
}

TEST_F(AddEditTargetTest, EditingLoadsTheItem) {
  const CAddEditTarget meals(&data, kAddEditCategory, kAddEditEdit, CategoryIndex("Travel:Meals"));
  EXPECT_EQ(meals.Name(), "Meals");
  EXPECT_EQ(meals.Parent(), CategoryUid("Travel"));
  EXPECT_EQ(meals.Icon(), 54);
  // The rate is changed on the list item itself, and a target built afterwards has to read it from
  // there.
  currencies->FindById(3)->SetRate(0.25);
  EXPECT_DOUBLE_EQ(CAddEditTarget(&data, kAddEditCurrency, kAddEditEdit, 3).Rate(), 0.25);
  EXPECT_TRUE(CAddEditTarget(&data, kAddEditTransactionType, kAddEditEdit, 7).Name().empty());
  EXPECT_FALSE(CAddEditTarget(&data, kAddEditTransactionType, kAddEditEdit, 0).Exists())
      << "built-in types are not edited";
  // An id is stored in one byte, so 300 can belong to no currency.
  EXPECT_FALSE(CAddEditTarget(&data, kAddEditCurrency, kAddEditEdit, 300).Exists());
}

TEST_F(AddEditTargetTest, FindTextIsCutToThirtyOneBytes) {
  CKVAccount* account = data.GetAccount(0);
  ASSERT_NE(account, nullptr);
  AddEditInput input;
  // One byte more than the 31 that are kept; a search text that is too long is shortened, not
  // refused.
  input.name = std::string(32, 'x');
  EXPECT_EQ(CAddEditTarget(&data, kAddEditFind, kAddEditEdit, 0, account).Save(input), 0);
  EXPECT_EQ(std::string(account->GetFindText()), std::string(31, 'x'));
  EXPECT_EQ(CAddEditTarget(&data, kAddEditFind, kAddEditEdit, 0, nullptr).Save(input), 0u)
      << "without an account nothing is stored, and the find goes on";
  input.name.clear();
  EXPECT_EQ(CAddEditTarget(&data, kAddEditFind, kAddEditEdit, 0, account).Save(input), kInvalidNameTextId);
}

// After any run of adds, renames, parent changes and deletes the list is in
// tree order with two levels and no two siblings of one name.
TEST_F(AddEditTargetTest, RandomEditsKeepTheCategoryTree) {
  // A fixed seed and plain modulo make the run the same each time, so the step number in a failure
  // message can be reproduced.
  std::mt19937 random(31);
  // Several names differ only in case, such as "a" and "A", so the run keeps trying duplicates
  // that have to be refused.
  const char* names[] = {"a", "B", "c", "A", "d", "Ee", "b", "f"};
  int saved = 0;
  for (int step = 0; step < 400; ++step) {
    const int count = categories->GetCount();
    const int index = count > 0 ? static_cast<int>(random() % count) : 0;
    AddEditInput input;
    input.name = names[random() % std::size(names)];
    // Gives -1 for top level or any valid index: with 10 categories the range is -1 to 9. The pick
    // may be a sub-category or the edited item itself, which the save has to refuse.
    const int parentIndex = static_cast<int>(random() % (count + 1)) - 1;
    input.parent = parentIndex >= 0 ? categories->GetCategoryAt(parentIndex)->GetUid() : kNoItemUid;
    switch (random() % 4) {
      case 0: saved += Save(kAddEditCategory, kAddEditAdd, 0, input) == 0; break;
      case 1: saved += Save(kAddEditCategory, kAddEditEdit, index, input) == 0; break;
      // Keeps the name and changes only the parent, so moves are tried without a rename.
      case 2: {
        const CKVCategoryItem* item = categories->GetCategoryAt(index);
        if (item == nullptr) break;
        input.name = item->GetName();
        saved += Save(kAddEditCategory, kAddEditEdit, index, input) == 0;
        break;
      }
      default: {
        CKVCategoryItem* item = categories->GetCategoryAt(index);
        // A category with sub-categories is not deleted, so the run does not itself leave children
        // without a parent.
        if (item != nullptr && categories->GetChildCode(item->GetUid()) != CKVCategoryList::kYes)
          categories->Delete(item, true);
      }
    }
    const CKVCategoryItem* parent = nullptr;
    // Walks the flat list until the index runs past its end, with the latest top-level item
    // remembered as the parent that following sub-categories must name.
    for (int i = 0; const CKVCategoryItem* item = categories->GetCategoryAt(i); ++i) {
      const CKVCategoryItem* previous = i > 0 ? categories->GetCategoryAt(i - 1) : nullptr;
      if (item->IsTopLevel()) {
        if (parent != nullptr) {
          // Strictly less, ignoring case, proves order and uniqueness at once: "a" followed by "A"
          // compares as 0 and fails.
          ASSERT_LT(platform::CompareNoCase1252(parent->GetName(), item->GetName()), 0)
              << "step " << step << ": top level in name order, one of each name";
        }
        parent = item;
        continue;
      }
      ASSERT_NE(parent, nullptr) << "step " << step << ": a sub-category before any parent";
      ASSERT_EQ(item->GetParent(), parent->GetUid()) << "step " << step << ": under its parent";
      ASSERT_NE(item->GetParent(), item->GetUid());
      // The first child comes directly after its parent and has no earlier sibling to be compared
      // with.
      if (previous != parent) {
        ASSERT_LT(platform::CompareNoCase1252(previous->GetName(), item->GetName()), 0)
            << "step " << step << ": siblings in name order, one of each name";
      }
    }
  }
  // Refusals are normal in this run and are not counted; without this bound a run that stored
  // nothing would pass as well.
  EXPECT_GT(saved, 50) << "the run changes the tree";
}

}  // namespace
