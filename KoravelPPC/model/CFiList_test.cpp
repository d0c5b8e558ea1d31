/*
 * Checks the bytes of the list's file and the rules for entries in memory. Expected files are
 * built field by field and compared whole, and loaded lists are saved again to show that nothing
 * shifts on the way. Other tests cover replaced and removed entries, overlong names, and files
 * that are absent or cut short.
 */
#include "CFiList.h"

#include <gtest/gtest.h>

#include "platform/test_hooks.h"
#include "testing/KVTestSupport.h"
#include "testing/ModelTestData.h"

namespace {

// The test framework builds a new fixture for each test, so each one gets its own device root and
// no list file is carried over.
class FiListTest : public ::testing::Test {
 protected:
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\FiList.lst";
};

TEST_F(FiListTest, EntriesInNameOrderWithTheTrailer) {
  CFiList list;
  list.OnAddFi(1, "B");
  list.OnAddFi(2, "A");
  list.OnChangeNumber(9);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  // The header is the count 2, two words and the class name with its length 7. Each entry is a
  // uid, a length byte and the name, with 01 80 between them. The trailer holds the change number
  // 9 between two zero fields. "A" comes first although it was added second.
  const ByteVector expected = ByteBuilder()
                                  .U16(2).U16(0xFFFF).U16(0).U16(7).Text("CFiItem")
                                  .U32(2).U8(1).Text("A").Bytes({1, 0x80}).U32(1).U8(1).Text("B")
                                  .U16(0).U32(9).U32(0);
  EXPECT_EQ(ReadDeviceFile(path), expected);

  CFiList loaded;
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(loaded.GetChangeNumber(), 9u);
  ASSERT_NE(loaded.FindById(1), nullptr);
  EXPECT_STREQ(loaded.FindById(1)->GetName(), "B");
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), expected);
}

// Three entries whose names differ only in case: each load keeps their
// order, so every save writes the file that was read.
TEST_F(FiListTest, NamesEqualButForCaseKeepTheirOrder) {
  const ByteVector file = ReadFileBytes(platform::test::TestDataPath("lists/filist-names-equal-but-for-case.lst"));
  ASSERT_FALSE(file.empty());
  ASSERT_TRUE(WriteDeviceFile(path, file));
  // The second round reads what the first one saved, so an order that drifted by one load would
  // show up.
  for (int round = 0; round < 2; ++round) {
    CFiList list;
    ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
    EXPECT_EQ(list.GetFiAt(0)->GetUid(), 4u);
    EXPECT_EQ(list.GetFiAt(2)->GetUid(), 5u);
    ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
    EXPECT_EQ(ReadDeviceFile(path), file) << "round " << round;
  }
}

TEST_F(FiListTest, EmptyListStillHasItsTrailerAndEntryRecord) {
  CFiList list;
  // Nothing has been written at this path yet, and loading still succeeds with an empty list.
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  // With no entries the class name and its words are left out: a 2-byte count and the 10-byte
  // trailer make 12 bytes.
  EXPECT_EQ(ReadDeviceFile(path), ByteBuilder().U16(0).U16(0).U32(0).U32(0).Get());

  CFiList one;
  one.OnAddFi(7, "Bank");
  ASSERT_EQ(one.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  const ByteVector file = ReadDeviceFile(path);
  // The entry starts after four words and the 7-byte class name, 8 + 7 = 15. It takes 4 + 1 + 4 =
  // 9 bytes, so it ends at 24.
  EXPECT_EQ(ByteVector(file.begin() + 15, file.begin() + 24),
            ByteBuilder().U32(7).U8(4).Text("Bank").Get());
}

// Replaced and removed institutions are not written, so they cannot come
// back as live entries.
TEST_F(FiListTest, DeletedEntriesStayOutOfTheFile) {
  CFiList list;
  list.OnAddFi(5, "Old Name");
  list.OnModifyFi(5, "New Name");
  list.OnAddFi(6, "Gone");
  list.OnDeleteFi(6);
  EXPECT_EQ(list.OnDeleteFi(99), 0);
  EXPECT_EQ(list.GetCount(false), 1);
  EXPECT_EQ(list.FindByName("Old Name"), nullptr);
  EXPECT_EQ(list.FindByName("new name"), nullptr) << "names compare with case";
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  CFiList loaded;
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(loaded.GetCount(true), 1);
  EXPECT_STREQ(loaded.FindById(5)->GetName(), "New Name");
}

TEST_F(FiListTest, LongNamesAreCutTo255Bytes) {
  CFiList list;
  // The length is stored in one byte, so 255 is the longest name an entry can hold.
  list.OnAddFi(3, std::string(300, 'n').c_str());
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  CFiList loaded;
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(std::string(loaded.FindById(3)->GetName()), std::string(255, 'n'));
  EXPECT_EQ(loaded.GetChangeNumber(), 0u);
}

TEST_F(FiListTest, TruncatedFileFailsAndStays) {
  const ByteVector whole = ByteBuilder().U16(1).U16(0xFFFF).U16(0).U16(7).Text("CFiItem")
                               .U32(2).U8(4).Text("Bank").U16(0).U32(9).U32(0);
  // The whole file is 15 + 9 + 10 = 34 bytes, and each shorter length from 0 to 33 must fail. An
  // empty file is therefore an error, while an absent one is not.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const ByteVector cut(whole.begin(), whole.begin() + size);
    ASSERT_TRUE(WriteDeviceFile(path, cut));
    CFiList list;
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 1) << size;
    // After a failed load the list refuses to save, so what is left of the user's file is not
    // overwritten by an incomplete list.
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
    EXPECT_EQ(ReadDeviceFile(path), cut);
  }
}

TEST(FiItemTest, LastError) {
  CFiItem item(1, "X");
  EXPECT_EQ(item.GetLastError(), 0);
  item.SetLastError(1223, nullptr);
  EXPECT_EQ(item.GetLastError(), 1223);
  // Without a text the message is an empty string, not null.
  EXPECT_STREQ(item.GetLastErrorMessage(), "");
}

}  // namespace
