/*
 * Exercises the category list against the default categories, which the fixture loads into a fresh
 * device root before each test. The tests look categories up by default id or by text, change the
 * list, then compare the whole tree as text or ask the list again. One test writes a file by hand
 * and checks that loading and saving it gives back the same bytes. Default ids and the default
 * tree are the shared ground, so a change to the defaults shows up in several tests at once.
 */
#include "CKVCategoryList.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestSupport.h"

namespace {

// Writes one name to a line, with sub-categories indented by two spaces, so a single string
// comparison checks both order and level. The walk ends at the first index that yields null, and
// deleted categories do not appear in it.
std::string TreeOrder(const CKVCategoryList& list) {
  std::string names;
  for (int i = 0; CKVCategoryItem* item = list.GetCategoryAt(i); ++i)
    names += (item->IsTopLevel() ? "" : "  ") + std::string(item->GetName()) + "\n";
  return names;
}

class CategoryListTest : public ::testing::Test {
 protected:
  // The device root is new and holds no list file yet, so this load has to succeed without one and
  // leave the default categories in the list.
  void SetUp() override {
    koravel::RegisterStringTable();
    ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  }
  // Looks up without adding, so a miss gives the zero id and leaves the list as it was.
  ItemUid Find(const char* text) {
    ItemUid id;
    return *list.FindOrAddByText(&id, text, false);
  }
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\CategoriesList.lst";
  CKVCategoryList list;
};

// "Insurance" stands twice, once under Auto and once at the top, so names alone do not identify a
// category. The tree has 30 entries in all, a number the sort test uses again.
TEST_F(CategoryListTest, DefaultsAreInTreeOrder) {
  EXPECT_EQ(TreeOrder(list),
            "Auto\n  Fuel\n  Insurance\n  Payment\nClothing\nDining\nEducation\nEntertainment\n"
            "Gifts\nGroceries\nHousehold\nInsurance\nMedical\nMisc\nRecreation\nSalary\n"
            "Subscriptions\nTax\nTravel\n  Air Transportation\n  Ground Transportation\n  Lodging\n"
            "  Meals\nUtilities\n  Cable TV\n  Electric\n  Gas\n  Telephone\n  Water\nVacation\n");
  const CKVCategoryItem* gas = list.FindByUid(DefaultItemUid(142));
  ASSERT_NE(gas, nullptr);
  EXPECT_EQ(gas->GetIcon(), 59);
  EXPECT_EQ(gas->GetFullName(list), "Utilities:Gas");
  EXPECT_EQ(list.FindByUid(DefaultItemUid(140))->GetFullName(list), "Utilities");
}

TEST_F(CategoryListTest, InsertsKeepTheTree) {
  ItemUid auto_ = Find("Auto");
  list.AddSorted(new CKVCategoryItem("Brakes", auto_));
  list.AddSorted(new CKVCategoryItem("auto parts"));
  // "Brakes" goes in front of "Fuel" within Auto, while "auto parts" has to come after the whole
  // Auto group and not between Auto and its sub-categories. rfind with position 0 matches at the
  // start of the text only.
  EXPECT_EQ(TreeOrder(list).rfind("Auto\n  Brakes\n  Fuel\n  Insurance\n  Payment\nauto parts\nClothing\n", 0), 0u)
      << TreeOrder(list);
}

TEST_F(CategoryListTest, TextLookUps) {
  EXPECT_EQ(Find("Travel:Meals"), DefaultItemUid(150));
  EXPECT_EQ(Find("travel:meals"), DefaultItemUid(150));
  EXPECT_TRUE(ItemUid::IsZero(Find("Travel:Tips")));
  // The top-level Insurance is at index 11; the one under Auto, met earlier at index 2, must be
  // passed over.
  EXPECT_EQ(list.FindTopLevelIndex("Insurance"), list.IndexOfUid(DefaultItemUid(121)));

  ItemUid tips;
  list.FindOrAddByText(&tips, "Travel:Tips", true);
  // "Tips" sorts after "Meals", the last of the Travel group, so it takes the very next position.
  EXPECT_EQ(list.IndexOfUid(tips), list.IndexOfUid(DefaultItemUid(150)) + 1);

  ItemUid tools;
  // Neither part exists, so both are made. The text splits at the first colon: "Home" becomes the
  // parent and "Garden:Tools" the name of the child.
  list.FindOrAddByText(&tools, "Home:Garden:Tools", true);
  const CKVCategoryItem* item = list.FindByUid(tools);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->GetName(), "Garden:Tools");
  EXPECT_EQ(item->GetFullName(list), "Home:Garden:Tools");

  // The parent names "None" and null both ask at the top level, where Tax stands.
  EXPECT_EQ(list.NameExists("None", "Tax"), 1);
  EXPECT_EQ(list.NameExists(nullptr, "tax"), 1);
  EXPECT_EQ(list.NameExists("Auto", "Tax"), 0);
  EXPECT_EQ(list.NameExists("Auto", "fuel"), 1);
}

TEST_F(CategoryListTest, CodesAndBudgets) {
  EXPECT_EQ(list.GetChildCode(DefaultItemUid(139)), CKVCategoryList::kYes);
  EXPECT_EQ(list.GetChildCode(DefaultItemUid(131)), CKVCategoryList::kNo);
  // The zero id counts as having no children, although top-level categories carry it as their
  // parent.
  EXPECT_EQ(list.GetChildCode(kNoItemUid), CKVCategoryList::kNo);
  EXPECT_EQ(list.GetExistsCode(DefaultItemUid(131)), CKVCategoryList::kYes);
  EXPECT_EQ(list.CompareOrder(DefaultItemUid(108), DefaultItemUid(107)), -1);
  EXPECT_EQ(list.CompareOrder(DefaultItemUid(107), DefaultItemUid(108)), 1);

  // The budget for no category starts at 0, so setting 0 again does not mark it as changed, while
  // 900 does.
  list.SetBudget(kNoItemUid, 0);
  EXPECT_FALSE(list.IsNoneBudgetChanged());
  list.SetBudget(kNoItemUid, 900);
  EXPECT_TRUE(list.IsNoneBudgetChanged());
  list.SetBudget(DefaultItemUid(131), 300);
  EXPECT_EQ(list.GetBudget(DefaultItemUid(131)), 300);
  EXPECT_EQ(list.GetBudget(DefaultItemUid(999)), 0);
}

TEST_F(CategoryListTest, ParentsKeepTheTreeAtTwoLevels) {
  const CKVCategoryItem* travel = list.FindByUid(DefaultItemUid(139));  // has sub-categories
  const CKVCategoryItem* tax = list.FindByUid(DefaultItemUid(131));
  const CKVCategoryItem* meals = list.FindByUid(DefaultItemUid(150));
  struct Case {
    const CKVCategoryItem* item;
    ItemUid parent;
    bool allowed;
    const char* what;
  } cases[] = {
      {tax, kNoItemUid, true, "top level"},
      {tax, DefaultItemUid(108), true, "under another top-level category"},
      {tax, DefaultItemUid(131), false, "under itself"},
      {travel, DefaultItemUid(108), false, "a parent demoted: a third level"},
      {travel, kNoItemUid, true, "a parent stays at the top"},
      {meals, DefaultItemUid(140), true, "a sub-category moves"},
      {tax, DefaultItemUid(150), false, "under a sub-category"},
      {nullptr, DefaultItemUid(139), true, "a new one under a top-level category"},
      {nullptr, DefaultItemUid(150), false, "a new one under a sub-category"},
      {nullptr, DefaultItemUid(999), false, "under a category that does not exist"},
  };
  // One loop runs all the rows, and the text of a row names the case that failed.
  for (const Case& c : cases) EXPECT_EQ(list.CanTakeParent(c.item, c.parent), c.allowed) << c.what;
  // The pair allowed in the second row is refused once the parent is deleted. Only category 108
  // goes, so the tax pointer stays usable.
  list.Delete(list.FindByUid(DefaultItemUid(108)), true);
  EXPECT_FALSE(list.CanTakeParent(tax, DefaultItemUid(108))) << "under a deleted category";
}

TEST_F(CategoryListTest, FileWithTrailerRoundTrips) {
  // A one-category file typed from the layout, with the trailer.
  const ByteVector golden = ByteBuilder()
                                .U16(1).U16(0xFFFF).U16(0x0100).U16(13).Text("CCategoryItem")
                                .U32(5).U8(0x40).Bytes({0, 0, 0, 0, 0, 0, 0, 200})
                                .Field("Pets", 33).Bytes({0, 0, 0, 0, 0, 0, 0, 108}).U8(0)
                                .I64(1500).U16(65535).U32(0)
                                .U16(0).I64(-700).U8(1).U32(0).U32(0);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CKVCategoryList loaded;
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  // The file's single category stands alone; the defaults are not mixed in.
  ASSERT_EQ(loaded.GetCount(true), 1);
  EXPECT_EQ(loaded.GetBudget(kNoItemUid), -700);
  EXPECT_TRUE(loaded.IsNoneBudgetChanged());
  // The largest 16-bit icon number must come back as 65535 and not as -1.
  EXPECT_EQ(loaded.GetCategoryAt(0)->GetIcon(), 65535);
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

TEST_F(CategoryListTest, SortKeepsTombstonesBehind) {
  list.Delete(list.FindByUid(DefaultItemUid(131)), true);
  list.Sort();
  // Passing true counts deleted entries too, so the total stays 30 and the deleted Tax takes the
  // last index, 29.
  EXPECT_EQ(list.GetCount(true), 30);
  EXPECT_EQ(list.GetTombstoneCount(), 1u);
  EXPECT_EQ(list.GetAtIncludingDeleted(29), list.CKVNamedList::GetAtIncludingDeleted(29));
  EXPECT_TRUE(list.GetAtIncludingDeleted(29)->IsDeleted());
  EXPECT_EQ(TreeOrder(list).find("Tax"), std::string::npos);
  EXPECT_EQ(TreeOrder(list).substr(0, 14), "Auto\n  Fuel\n  ");
}

TEST_F(CategoryListTest, OverLongTextsAreFoundAgainInsteadOfAddedTwice) {
  const std::string parent(40, 'P');
  const std::string child(45, 'c');
  const std::string text = parent + ":" + child;
  const int before = list.GetCount();
  ItemUid first, second, top;
  list.FindOrAddByText(&first, text.c_str(), true);
  list.FindOrAddByText(&second, text.c_str(), true);
  list.FindOrAddByText(&top, parent.c_str(), true);
  // Three calls make only two categories. A stored name holds 32 characters, so the look-ups have
  // to cut the 40 and 45 character texts in the same way to find what the first call made.
  EXPECT_EQ(list.GetCount(), before + 2);
  EXPECT_EQ(first, second);
  EXPECT_EQ(list.GetNameByUid(first), child.substr(0, 32));
  EXPECT_EQ(list.FindByUid(first)->GetParent(), top);
  EXPECT_EQ(list.NameExists(parent.c_str(), child.c_str()), 1);
}

TEST_F(CategoryListTest, NamelessPartsAreNeverMade) {
  const int before = list.GetCount();
  ItemUid id;
  EXPECT_TRUE(ItemUid::IsZero(*list.FindOrAddByText(&id, "", true)));
  EXPECT_TRUE(ItemUid::IsZero(*list.FindOrAddByText(&id, ":Tips", true)));
  // An empty child part means the parent itself: "Travel:" finds Travel, and "Hobby:" makes Hobby
  // and nothing below it, which is the one category added here.
  EXPECT_EQ(*list.FindOrAddByText(&id, "Travel:", true), DefaultItemUid(139));
  EXPECT_FALSE(ItemUid::IsZero(*list.FindOrAddByText(&id, "Hobby:", true)));
  EXPECT_EQ(list.GetNameByUid(id), std::string("Hobby"));
  EXPECT_EQ(list.GetCount(), before + 1);
}

}  // namespace
