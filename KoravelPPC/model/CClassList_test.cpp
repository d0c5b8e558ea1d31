/*
 * Runs the class and currency lists against files on a scoped device root. Bytes built by hand are
 * loaded, checked through the look-ups and saved again, and the saved file must equal the original
 * byte for byte. Where a test writes no file first, the load succeeds and fills the list with its
 * defaults, which the look-up tests then build on. Currency items are also tested alone, for how
 * they cut text and when they mark themselves modified.
 */
#include "CClassList.h"

#include <gtest/gtest.h>

#include "CCurrencyList.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestSupport.h"

namespace {

class ReferenceListTest : public ::testing::Test {
 protected:
  // Default names and symbols come from the string table by number, so it has to be registered
  // before a load that falls back on the defaults.
  void SetUp() override { koravel::RegisterStringTable(); }
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\list.lst";
};

// The class file: header with word 2 = 0, each class as item part, the
// 50-byte record and a zero word; no trailer.
TEST_F(ReferenceListTest, ClassListFileLayout) {
  // The leading 2 counts the items. Each 50-byte record is 8 bytes of identifier, 33 of name, one
  // zero byte and 8 of budget. The second item carries the two bytes 01 80 in place of the class
  // name spelled out for the first. Its flag byte 0xC0 is the first item's 0x40 plus 0x80, the
  // deleted mark.
  const ByteVector golden = ByteBuilder()
                                .U16(2).U16(0xFFFF).U16(0).U16(10).Text("CClassItem")
                                .U32(0).U8(0x40).Bytes({0, 0, 0, 0, 0, 0, 0, 101})
                                .Field("Business", 33).U8(0).I64(2500).U32(0)
                                .Bytes({1, 0x80})
                                .U32(9).U8(0xC0).Bytes({0, 0, 0, 0, 0, 0, 0, 102})
                                .Field("Personal", 33).U8(0).I64(-1).U32(0);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CClassList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  // Without deleted items the count is 1, though the file holds two.
  EXPECT_EQ(list.GetCount(false), 1);
  EXPECT_EQ(list.GetBudget(DefaultItemUid(101)), 2500);
  char name[33];
  EXPECT_EQ(list.GetNameById(DefaultItemUid(102), name), 0) << "deleted classes are not found";
  EXPECT_STREQ(name, "");
  // Saving must write the deleted class too, otherwise the second half of the bytes would be
  // missing from the comparison.
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

TEST_F(ReferenceListTest, ClassDefaultsAndLookUps) {
  CClassList list;
  // No file exists yet, so this load creates the two default classes and still returns 0.
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  ASSERT_EQ(list.GetCount(true), 2);
  EXPECT_STREQ(list.GetAt(0)->GetName(), "Business");
  EXPECT_STREQ(list.GetAt(1)->GetName(), "Personal");
  ItemUid id;
  // The look-up ignores case: "business" finds the default class 101, so nothing is created even
  // though adding is allowed.
  EXPECT_EQ(*list.GetOrAddId(&id, "business", true), DefaultItemUid(101));
  EXPECT_EQ(list.GetCount(true), 2) << "an existing name creates nothing";
  EXPECT_TRUE(ItemUid::IsZero(*list.GetOrAddId(&id, "", true)));
  EXPECT_TRUE(ItemUid::IsZero(*list.GetOrAddId(&id, "Charity", false)));
  list.GetOrAddId(&id, "Charity", true);
  EXPECT_EQ(list.FindIndex(id), 1) << "sorted between Business and Personal";
  // With three classes index 5 is out of range and gives 1; index 1 is Charity, which the name
  // look-up then no longer finds.
  EXPECT_EQ(list.DeleteAt(5), 1);
  EXPECT_EQ(list.DeleteAt(1), 0);
  EXPECT_EQ(list.FindIdByName("Charity", &id), 0);
}

TEST_F(ReferenceListTest, NoClassBudgetIsNotStored) {
  CClassList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  // The zero identifier's budget lives in a member of the list, so 700 is readable here but a
  // second list loading the saved file starts at 0. An unknown class also reads as 0.
  list.SetBudget(kNoItemUid, 700);
  EXPECT_EQ(list.GetBudget(kNoItemUid), 700);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  CClassList again;
  ASSERT_EQ(again.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(again.GetBudget(kNoItemUid), 0);
  EXPECT_EQ(again.GetBudget(DefaultItemUid(999)), 0);
}

// The currency file: 14-byte records and a zero word, then the home id and
// the home-changed flag.
TEST_F(ReferenceListTest, CurrencyListFileLayout) {
  // The 14 bytes are one of id, five of symbol and eight of rate. The last two bytes of the file
  // are home id 3 and changed flag 1.
  const ByteVector golden = ByteBuilder()
                                .U16(1).U16(0xFFFF).U16(0).U16(13).Text("CCurrencyItem")
                                .U32(0).U8(0x40).U8(3).Field("AU$", 5)
                                .Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}).U32(0)  // 1.5
                                .U8(3).U8(1);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CCurrencyList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(list.GetHomeCurrencyId(), 3);
  EXPECT_TRUE(list.IsHomeChanged());
  ASSERT_NE(list.GetHomeCurrency(), nullptr);
  EXPECT_DOUBLE_EQ(list.GetHomeCurrency()->GetRate(), 1.5);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

TEST_F(ReferenceListTest, CurrencyDefaultsUseSingleByteSymbols) {
  CCurrencyList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  ASSERT_EQ(list.GetCount(true), 8);
  // Each symbol must fit four characters plus the terminator, and the pound, euro and yen signs
  // take one byte each in the narrow code page.
  const char* expected[] = {"$", "\xA3", "\x80", "\xA5", "DM", "F", "C$", "AU$"};
  const char* codes[] = {"USD", "GBP", "EUR", "JPY", "DEM", "FRF", "CAD", "AUD"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(list.GetCurrencyAt(i)->GetId(), i + 1);
    EXPECT_STREQ(list.GetCurrencyAt(i)->GetName(), expected[i]);
    EXPECT_EQ(list.GetCurrencyAt(i)->GetOfxCode(), codes[i]);
  }
  // A symbol of the user's own names a code only when it is one.
  CCurrencyItem own;
  // CHF passes as three capitals; "Fr." has a small letter and a dot, "chf" is in small letters
  // and "CHFX" has four characters.
  for (const auto& [symbol, code] : {std::pair{"CHF", "CHF"}, {"Fr.", ""}, {"chf", ""}, {"CHFX", ""}}) {
    own.SetName(symbol);
    EXPECT_EQ(own.GetOfxCode(), code) << symbol;
  }
  EXPECT_EQ(list.GetHomeCurrencyId(), 1);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  const ByteVector file = ReadDeviceFile(path);
  ASSERT_GE(file.size(), 2u);
  // The file ends with the home id, 1 by default, and the changed flag, still 0.
  EXPECT_EQ(file[file.size() - 2], 1);
  EXPECT_EQ(file[file.size() - 1], 0);
}

TEST_F(ReferenceListTest, CurrencyIdsAndHome) {
  CCurrencyList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  // The deleted currency 8 still counts as the highest id, so the next one is 9.
  list.Delete(list.FindById(8), true);
  EXPECT_EQ(list.GetFreeId(), 9) << "a deleted currency keeps its id";
  // Currency 1 is already home, so the flag stays clear; only the switch to 2 sets it.
  list.SetHomeCurrency(list.FindById(1));
  EXPECT_FALSE(list.IsHomeChanged());
  list.SetHomeCurrency(list.FindById(2));
  EXPECT_TRUE(list.IsHomeChanged());
  EXPECT_EQ(list.GetListImage(list.FindById(2)), 3);
  EXPECT_EQ(list.GetListImage(list.FindById(1)), 4);
  EXPECT_EQ(list.NameExists("DM"), 1);
  EXPECT_EQ(list.NameExists("dm"), 0);

  CCurrencyList full;
  // Ids 1 to 250 use up the range, so there is no free id until 17 is taken out. Remove only
  // detaches the item, hence the delete by the test.
  for (unsigned id = 1; id <= 250; ++id) {
    auto* item = new CCurrencyItem();
    item->SetId(static_cast<std::uint8_t>(id));
    full.Add(item);
  }
  EXPECT_EQ(full.GetFreeId(), 0);
  CCurrencyItem* seventeen = full.FindById(17);
  full.Remove(seventeen);
  delete seventeen;
  EXPECT_EQ(full.GetFreeId(), 17);

  CCurrencyItem item;
  // Five characters are cut to four to leave room for the terminator.
  item.SetName("ABCDE");
  EXPECT_STREQ(item.GetName(), "ABCD");
  EXPECT_EQ(item.GetFlags(), CKVItem::kModified);
  CCurrencyItem same;
  // A new item's rate is already 1.0.
  same.SetRate(1.0);
  EXPECT_EQ(same.GetFlags(), 0) << "an unchanged value does not mark the item";
}

TEST_F(ReferenceListTest, OverLongClassNameIsFoundAgainInsteadOfAddedTwice) {
  CClassList classes;
  // Names are kept to 32 characters, so the second call has to compare the cut form to find the
  // first class. The last look-up shares just those 32 characters and still matches.
  const std::string longName = "Household renovation of the kitchen and bath";  // 44 characters
  ItemUid first, second;
  classes.GetOrAddId(&first, longName.c_str(), true);
  classes.GetOrAddId(&second, longName.c_str(), true);
  EXPECT_EQ(classes.GetCount(), 1);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(classes.GetClassAt(0)->GetName(), longName.substr(0, 32).c_str());
  ItemUid found;
  EXPECT_EQ(classes.FindIdByName((longName.substr(0, 32) + "else").c_str(), &found), 1)
      << "what would be stored is what is looked up";
}

}  // namespace
