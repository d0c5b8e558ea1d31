// The list editors of the built program, reached from the accounts
// summary's Menu > List: adding, renaming (also by tap and hold) and
// deleting items at both screen sizes, and what the list files and the
// settings keep of it once the program has ended.
#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccountList.h"
#include "model/CKVPreferences.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/EndToEndProgram.h"

namespace {

using namespace e2e;

constexpr int kNameField = 1001;
constexpr int kHomeMenuItems = 5;  // About, Accounts, Settings, List, Exit
constexpr int kHomeListItem = 3;
constexpr int kListMenuItems = 6;  // the five editors, then scheduled transactions

enum Editor { kPayees = 0, kCategories = 1, kClasses = 2, kCurrencies = 3, kTypes = 4 };

class ListEditorsEndToEndTest : public ::testing::Test {
 protected:
  // Home menu, List, the editor.
  static void OpenEditor(const Koravel& program, Editor editor, const std::string& windowClass) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(kHomeListItem, kHomeMenuItems));
    ASSERT_TRUE(program.ChooseMenuItem(editor, kListMenuItems));
    ASSERT_TRUE(program.WaitForWindow(windowClass + " \"")) << program.Tree();
  }
  // The editor's Menu and its item.
  static void EditorMenu(const Koravel& program, int item, int count) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(item, count));
  }
  // New, the name typed, Done: back on the editor.
  static void Add(const Koravel& program, const std::string& windowClass, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 0, 3));
    ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
    ASSERT_TRUE(program.Do("text " + name));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow(windowClass + " \"")) << program.Tree();
  }
  static std::optional<Box> RowPoint(const Koravel& program, int row) { return e2e::RowPoint(program.Tree(), row); }
  static std::vector<std::string> Rows(const std::string& tree) { return ListRows(tree); }
  static void Screenshot(const Koravel& program, const std::string& name) {
    EXPECT_TRUE(program.Screenshot(name).has_value()) << name;
  }
  // Done on an editor, then the saving exit from the home menu.
  static void DoneAndExit(Koravel& program) {
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));
    ASSERT_NO_FATAL_FAILURE(ExitFromHome(program));
  }
  // The saving exit from the home menu.
  static void ExitFromHome(Koravel& program) {
    ASSERT_TRUE(program.Do("softkey right"));
    ASSERT_TRUE(program.ChooseMenuItem(4, kHomeMenuItems));
    ASSERT_EQ(0, program.WaitForExit());
  }

  platform::test::ScopedDeviceRoot root_;
};

class ListEditorsScreenTest : public ListEditorsEndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListEditorsScreenTest, PayeesAddedRenamedByHoldAndDeletedReachTheirFile) {
  const std::string size = std::string(GetParam()).substr(0, 3);
  Koravel program(GetParam());
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(OpenEditor(program, kPayees, "EditPayees"));
  for (const char* name : {"Grocer", "Bakery", "Cinema"}) ASSERT_NO_FATAL_FAILURE(Add(program, "EditPayees", name));
  EXPECT_EQ(Rows(program.Tree()), (std::vector<std::string>{"row 0 \"Bakery\"", "row 1 \"Cinema\"", "row 2 \"Grocer\""}));
  Screenshot(program, "payees-" + size);

  // Edit without a selection is refused.
  ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 1, 3));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));

  // Tap and hold on the second row opens its form.
  std::optional<Box> cinema = RowPoint(program, 1);
  ASSERT_TRUE(cinema.has_value());
  ASSERT_TRUE(program.Do("hold " + std::to_string(cinema->x()) + " " + std::to_string(cinema->y())));
  ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
  EXPECT_EQ(WindowText(program.Tree(), "EDIT", kNameField).value_or(""), "Cinema");
  Screenshot(program, "payee-form-" + size);
  ASSERT_TRUE(program.Do("key end"));
  ASSERT_TRUE(program.Do("text s"));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("EditPayees \""));
  EXPECT_NE(program.Tree().find("row 1 \"Cinemas\" selected"), std::string::npos) << program.Tree();

  // A name the files cannot hold is refused, and so is a duplicate; the
  // form stays.
  ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 0, 3));
  ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
  ASSERT_TRUE(program.Do("text \u6771\u4eac\u30b9\u30c8\u30a2"));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
  Screenshot(program, "payee-refused-" + size);
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
  ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(program.Do("key backspace"));
  ASSERT_TRUE(program.Do("text bakery"));
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
  ASSERT_TRUE(program.Do("softkey right"));  // Cancel
  ASSERT_TRUE(program.WaitForWindow("EditPayees \""));

  // Delete the selected row after Yes.
  ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 2, 3));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\""));
  ASSERT_TRUE(program.TapWindow("BUTTON \"Yes\""));
  EXPECT_EQ(Rows(program.Tree()), (std::vector<std::string>{"row 0 \"Bakery\"", "row 1 \"Grocer\""}));

  ASSERT_NO_FATAL_FAILURE(DoneAndExit(program));

  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  CKVPayeeList* payees = nullptr;
  data.GetPayeeList(&payees);
  ASSERT_EQ(payees->GetCount(), 2);
  EXPECT_STREQ(payees->GetAt(0)->GetName(), "Bakery");
  EXPECT_STREQ(payees->GetAt(1)->GetName(), "Grocer");
  ASSERT_EQ(payees->GetTombstoneCount(), 1u);
  EXPECT_STREQ(payees->GetAtIncludingDeleted(2)->GetName(), "Cinemas");
}

TEST_P(ListEditorsScreenTest, ANewCategoryTakesItsParentAndTheIconPickedOnTheWay) {
  const std::string size = std::string(GetParam()).substr(0, 3);
  Koravel program(GetParam());
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(OpenEditor(program, kCategories, "EditCategories"));
  Screenshot(program, "categories-" + size);
  ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 0, 3));
  ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
  ASSERT_TRUE(program.Do("text Vet"));
  // The parent list: None, then the top-level categories; Medical is the tenth.
  std::optional<std::string> combo = ControlLine(program.Tree(), "COMBOBOX", 1002);
  ASSERT_TRUE(combo.has_value());
  std::optional<Box> box = BoxOf(*combo);
  ASSERT_TRUE(box && program.Tap(box->x(), box->y()));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(program.Do("key down"));
  ASSERT_TRUE(program.Do("key enter"));

  // Menu, Icon: the picker opens on cell 0; Down, Down, Right goes one
  // column on: 7 cells a column on the small screen, 4 on the large one.
  const int picked = size == "240" ? 2 + 7 : 2 + 4;
  ASSERT_TRUE(program.Do("softkey right"));
  ASSERT_TRUE(program.ChooseMenuItem(0, 2));
  ASSERT_TRUE(program.WaitForWindow("ChooseIconView \""));
  for (const char* key : {"down", "down", "right"}) ASSERT_TRUE(program.Do(std::string("key ") + key));
  Screenshot(program, "icons-" + size);
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
  EXPECT_EQ(WindowText(program.Tree(), "EDIT", kNameField).value_or(""), "Vet") << "the name kept";
  Screenshot(program, "category-form-" + size);
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("EditCategories \""));
  ASSERT_NO_FATAL_FAILURE(DoneAndExit(program));

  koravel::RegisterStringTable();
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kDataFolder.c_str()));
  CKVCategoryList* categories = nullptr;
  data.GetCategoryList(&categories);
  ItemUid vet;
  categories->FindOrAddByText(&vet, "Medical:Vet", false);
  const CKVCategoryItem* item = categories->FindByUid(vet);
  ASSERT_NE(item, nullptr) << "Vet under Medical";
  EXPECT_EQ(item->GetIcon(), picked);
  EXPECT_EQ(categories->IndexOfUid(vet), categories->IndexOfUid(categories->FindByName("Medical")->GetUid()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ListEditorsScreenTest, ::testing::Values("240x320@96", "480x640@192"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 3);
                         });

// Currencies: a new one, made the base (the others restated in it), and a
// column widened by dragging its divider, which the next start shows again.
TEST_F(ListEditorsEndToEndTest, CurrencySetAsBaseAndColumnWidthsKeptOverARestart) {
  int widened = 0;
  {
    Koravel program("240x320@96");
    ASSERT_TRUE(program.WaitUntilUp());
    ASSERT_NO_FATAL_FAILURE(OpenEditor(program, kCurrencies, "EditCurrencies"));
    ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 0, 4));
    ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
    ASSERT_TRUE(program.Do("text CHF"));
    ASSERT_TRUE(program.Do("key tab"));
    ASSERT_TRUE(program.Do("text 0.5"));
    ASSERT_TRUE(program.Do("softkey left"));
    ASSERT_TRUE(program.WaitForWindow("EditCurrencies \"")) << program.Tree();
    std::optional<Box> chf = RowPoint(program, 0);
    ASSERT_TRUE(chf && program.Tap(chf->x(), chf->y()));
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(program.Do("key down"));
    ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 3, 4));  // Set as Base
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\""));
    ASSERT_TRUE(program.TapWindow("BUTTON \"Yes\""));
    const std::string tree = program.Tree();
    EXPECT_NE(tree.find("row 0 \"$\" \"2.0000000\" \"\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("row 8 \"CHF\" \"1.0000000\" \"Base\""), std::string::npos) << tree;

    // The base cannot be deleted; another goes, and the one before it is
    // selected.
    ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 2, 4));
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\""));
    ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
    std::optional<Box> pound = RowPoint(program, 1);
    ASSERT_TRUE(pound && program.Tap(pound->x(), pound->y()));
    ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 2, 4));
    ASSERT_TRUE(program.WaitForWindow("BUTTON \"Yes\""));
    ASSERT_TRUE(program.TapWindow("BUTTON \"Yes\""));
    const std::vector<std::string> left = Rows(program.Tree());
    ASSERT_EQ(8u, left.size());
    EXPECT_EQ(left[0].rfind("row 0 \"$\"", 0), 0u) << left[0];
    EXPECT_NE(left[0].find(" selected"), std::string::npos) << left[0];
    EXPECT_EQ(left[1].rfind("row 1 \"\u20AC\"", 0), 0u) << left[1];

    std::optional<Box> header = FindWindow(program.Tree(), "SysHeader32 ");
    ASSERT_TRUE(header.has_value());
    const int divider = header->left + 78;
    ASSERT_TRUE(program.Do("drag " + std::to_string(divider) + " " + std::to_string(header->y()) + " " +
                           std::to_string(divider + 30) + " " + std::to_string(header->y())));
    const std::string dragged = program.Tree();
    ASSERT_NE(dragged.find("column 0 \"Currency\" width="), std::string::npos);
    widened = std::stoi(dragged.substr(dragged.find("column 0 \"Currency\" width=") + 26));
    EXPECT_GT(widened, 78);
    ASSERT_NO_FATAL_FAILURE(DoneAndExit(program));
  }
  Koravel again("240x320@96");
  ASSERT_TRUE(again.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(OpenEditor(again, kCurrencies, "EditCurrencies"));
  // The widened column is kept as the preference, and the columns fit the list.
  const std::string tree = again.Tree();
  auto width = [&](const std::string& column) {
    const std::size_t at = tree.find(column + " width=");
    return at == std::string::npos ? -1 : std::stoi(tree.substr(at + column.size() + 7));
  };
  const int currency = width("column 0 \"Currency\""), conversion = width("column 1 \"Conversion\"");
  EXPECT_GT(currency, conversion) << tree;
  EXPECT_LE(currency + conversion + width("column 2 \"Base\""), 238) << tree;
  EXPECT_EQ(0, again.Stop());
}

// Built-in transaction types are neither edited (also when held) nor
// deleted; a held class opens its form.
// The back key leaves every editor for home, with the second row chosen by
// a tap, and its add/edit form for the editor with the focus in each field
// the Tab key reaches, a name typed or not: nothing is added.
TEST_F(ListEditorsEndToEndTest, TheBackKeyLeavesEveryEditorAndItsFormWhereverTheFocusIs) {
  Koravel program("240x320@96");
  ASSERT_TRUE(program.WaitUntilUp());
  const std::pair<Editor, std::string> editors[] = {{kPayees, "EditPayees"},
                                                    {kCategories, "EditCategories"},
                                                    {kClasses, "EditClasses"},
                                                    {kCurrencies, "EditCurrencies"},
                                                    {kTypes, "EditTransactionType"}};
  for (const auto& [editor, windowClass] : editors) {
    SCOPED_TRACE(windowClass);
    ASSERT_NO_FATAL_FAILURE(OpenEditor(program, editor, windowClass));
    const std::vector<std::string> rows = Rows(program.Tree());
    std::optional<Box> second = RowPoint(program, 1);
    ASSERT_TRUE(second && program.Tap(second->x(), second->y()));
    ASSERT_TRUE(program.Do("key back"));
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \"")) << program.Tree();
    ASSERT_NO_FATAL_FAILURE(OpenEditor(program, editor, windowClass));
    for (int tabs = 0; tabs < 4; ++tabs) {
      ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 0, editor == kCurrencies ? 4 : 3));  // New
      ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
      ASSERT_TRUE(program.Do("text Nobody"));
      for (int i = 0; i < tabs; ++i) ASSERT_TRUE(program.Do("key tab"));
      ASSERT_TRUE(program.Do("key back"));
      ASSERT_TRUE(program.WaitForWindow(windowClass + " \"")) << tabs << " tabs\n" << program.Tree();
    }
    EXPECT_EQ(rows.size(), Rows(program.Tree()).size());
    EXPECT_EQ(std::string::npos, program.Tree().find("Nobody"));
    ASSERT_TRUE(program.Do("key back"));
    ASSERT_TRUE(program.WaitForWindow("AccountsSummary \"")) << program.Tree();
  }
  EXPECT_EQ(0, program.Stop());
}

TEST_F(ListEditorsEndToEndTest, BuiltInTypesRefuseAndAHeldClassOpensItsForm) {
  Koravel program("240x320@96");
  ASSERT_TRUE(program.WaitUntilUp());
  ASSERT_NO_FATAL_FAILURE(OpenEditor(program, kTypes, "EditTransactionType"));
  std::optional<Box> check = RowPoint(program, 0);
  ASSERT_TRUE(check && program.Tap(check->x(), check->y()));
  ASSERT_NO_FATAL_FAILURE(EditorMenu(program, 2, 3));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << program.Tree();
  EXPECT_FALSE(FindWindow(program.Tree(), "BUTTON \"Yes\"").has_value()) << "no delete question";
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
  EXPECT_NE(program.Tree().find("row 0 \"Check #\" \"Withdrawal\""), std::string::npos);
  ASSERT_TRUE(program.Do("hold " + std::to_string(check->x()) + " " + std::to_string(check->y())));
  ASSERT_TRUE(program.WaitForWindow("BUTTON \"OK\"")) << "a held built-in type refuses too";
  ASSERT_TRUE(program.TapWindow("BUTTON \"OK\""));
  EXPECT_FALSE(FindWindow(program.Tree(), "CommonAddEdit \"").has_value());
  ASSERT_TRUE(program.Do("softkey left"));
  ASSERT_TRUE(program.WaitForWindow("AccountsSummary \""));

  ASSERT_NO_FATAL_FAILURE(OpenEditor(program, kClasses, "EditClasses"));
  std::optional<Box> first = RowPoint(program, 0);
  ASSERT_TRUE(first && program.Do("hold " + std::to_string(first->x()) + " " + std::to_string(first->y())));
  ASSERT_TRUE(program.WaitForWindow("CommonAddEdit \""));
  EXPECT_FALSE(WindowText(program.Tree(), "EDIT", kNameField).value_or("").empty());
  EXPECT_EQ(0, program.Stop());
}

}  // namespace
