/*
 * Tests CKVItemList with a small record and a small list: first in memory, for order, cursor,
 * counts and ownership, then as bytes in a list file on a scratch device root. NoteList stores its
 * items through SerializeItems and adds a two-byte trailer, so the expected files end with one.
 * NoteItem does not store its name, so loaded items are checked by their value byte, by counts or
 * by saving them again. Names turns the whole array into one string with "~" before a tombstone,
 * which shows order and flags together.
 */
#include "CKVItemList.h"

#include <gtest/gtest.h>

#include <string>

#include "CKVArchive.h"
#include "platform/test_hooks.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"

namespace {

// A record with a name and one byte of its own; counts its destruction.
class NoteItem : public CKVItem {
 public:
  // The counter must outlive the item. The tests declare it before the list, which deletes its
  // items in its own destructor.
  explicit NoteItem(std::string name = "", int* destroyed = nullptr)
      : m_name(std::move(name)), m_destroyed(destroyed) {}
  ~NoteItem() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  const char* GetName() const override { return m_name.c_str(); }
  // An item takes 6 bytes in the file: 4 for the record id, 1 for the flags and 1 for the value.
  int Serialize(CKVArchive& archive) override {
    if (CKVItem::Serialize(archive) != 0) return 1;
    return archive.SerializeByte(m_value);
  }
  std::uint8_t m_value = 0;

 private:
  std::string m_name;
  int* m_destroyed;
};

class NoteList : public CKVItemList {
 public:
  NoteList() { SetTypeName("CNote"); }
  // 0x5A differs from the 0 of a new item, so a test can tell that the value really went through
  // the file.
  int CreateDefaults() override {
    auto* item = new NoteItem("default");
    item->m_value = 0x5A;
    return Add(item);
  }
  // The trailer follows even an empty list, so a file cut right after its items still fails to
  // load.
  int Serialize(CKVArchive& archive) override {
    if (SerializeItems(archive, [] { return new NoteItem(); }) != 0) return 1;
    return archive.SerializeWord(m_trailer);
  }
  std::uint16_t m_trailer = 0xBEEF;
};

// Goes by array position and not by a live walk, so a live item behind a tombstone would show up
// here.
std::string Names(CKVItemList& list) {
  std::string names;
  for (int i = 0; i < list.GetCount(true); ++i) {
    CKVItem* item = list.GetAtIncludingDeleted(i);
    names += std::string(item->IsDeleted() ? "~" : "") + item->GetName() + " ";
  }
  return names;
}

TEST(ItemListTest, AddKeepsLiveItemsBeforeTombstones) {
  NoteList list;
  auto* a = new NoteItem("a");
  auto* b = new NoteItem("b");
  auto* c = new NoteItem("c");
  list.Add(a);
  list.Add(b);
  list.Delete(a, true);
  // Goes to the end of the live items, ahead of the tombstone: "b ~a" becomes "b c ~a".
  list.Add(c);
  EXPECT_EQ(Names(list), "b c ~a ");
  EXPECT_EQ(list.GetNodeCount(), 3u);
  EXPECT_EQ(list.GetTombstoneCount(), 1u);
  EXPECT_EQ(list.GetCount(false), 2);
  EXPECT_EQ(list.GetAt(1), c);
  // The array has an item at 2, but the live prefix ends there.
  EXPECT_EQ(list.GetAt(2), nullptr);
  EXPECT_EQ(list.GetAtIncludingDeleted(2), a);
  EXPECT_EQ(a->GetFlags(), CKVItem::kDeleted | CKVItem::kModified);

  // Erasing takes one off the tombstone count and inserting it again adds one, so the count stays
  // at 1.
  list.Delete(a, true);  // already a tombstone
  EXPECT_EQ(list.GetTombstoneCount(), 1u);
  list.Delete(b, true);  // goes to the front of the tombstones
  EXPECT_EQ(Names(list), "c ~b ~a ");
  EXPECT_EQ(list.GetTombstoneCount(), 2u);
  EXPECT_EQ(list.Delete(c, false), 0);
  EXPECT_FALSE(c->IsDeleted());
  EXPECT_EQ(list.Delete(nullptr, true), 1);
}

TEST(ItemListTest, TombstonesAddedInOneStepStandWhereOneAddEachPutsThem) {
  NoteList one, block;
  std::vector<CKVItem*> blockItems;
  for (NoteList* list : {&one, &block}) {
    list->Add(new NoteItem("live"));
    auto* old = new NoteItem("old");
    list->Add(old);
    list->Delete(old, true);
  }
  for (const char* name : {"x", "y"}) {
    auto* item = new NoteItem(name);
    item->SetDeleted();
    blockItems.push_back(item);
  }
  // In reverse, as each Add lands ahead of the tombstones before it: y, then x, gives "~x ~y".
  for (const char* name : {"y", "x"}) {
    auto* item = new NoteItem(name);
    item->SetDeleted();
    one.Add(item);
  }
  block.AddTombstones(blockItems);
  EXPECT_EQ(Names(one), "live ~x ~y ~old ");
  EXPECT_EQ(Names(block), Names(one));
  EXPECT_EQ(block.GetTombstoneCount(), 3u);
  EXPECT_EQ(block.GetCount(false), 1);
}

TEST(ItemListTest, AddSortedIgnoresCaseAndPutsNewBeforeEqual) {
  NoteList list;
  list.AddSorted(new NoteItem("Cash"));
  list.AddSorted(new NoteItem("Bank"));
  // Equal to "Bank" when case is ignored, so the search stops there and the new item goes in
  // front.
  list.AddSorted(new NoteItem("bank"));
  auto* zed = new NoteItem("zed");
  list.Add(zed);
  list.Delete(zed, true);
  // By name it belongs after "zed", but that is a tombstone: the search ends with the live items
  // and "Zoo" stands before it.
  list.AddSorted(new NoteItem("Zoo"));
  EXPECT_EQ(Names(list), "bank Bank Cash Zoo ~zed ");
  EXPECT_EQ(list.AddSorted(nullptr), 1);
}

TEST(ItemListTest, WalksStopAtTheFirstTombstone) {
  NoteList list;
  auto* a = new NoteItem("a");
  auto* b = new NoteItem("b");
  list.Add(a);
  list.Add(b);
  list.Delete(a, true);
  EXPECT_EQ(list.GetFirst(false), b);
  EXPECT_EQ(list.GetNext(false), nullptr);
  EXPECT_EQ(list.GetNext(false), nullptr) << "the cursor was cleared";
  // The array now reads "b ~a", so a walk with tombstones goes one item further than the live one
  // above.
  EXPECT_EQ(list.GetFirst(true), b);
  EXPECT_EQ(list.GetNext(true), a);
  EXPECT_EQ(list.IndexOf(a, false), -1);
  EXPECT_EQ(list.IndexOf(a, true), 1);
  // On the stack and not added, so the list will not try to delete it.
  NoteItem stranger("x");
  EXPECT_EQ(list.IndexOf(&stranger, true), -1);

  list.Delete(b, true);
  // The array starts with a tombstone now, which a live walk takes as the end.
  EXPECT_EQ(list.GetFirst(false), nullptr);
}

TEST(ItemListTest, InsertRemoveAndRemoveAll) {
  int destroyed = 0;
  NoteList list;
  auto* a = new NoteItem("a", &destroyed);
  auto* b = new NoteItem("b", &destroyed);
  auto* c = new NoteItem("c", &destroyed);
  EXPECT_EQ(list.InsertAt(1, a), -1) << "positive index on an empty list";
  EXPECT_EQ(list.InsertAt(0, a), 1);
  // An index equal to the count appends; 9 below is past that and refused.
  EXPECT_EQ(list.InsertAt(1, c), 2);
  EXPECT_EQ(list.InsertAt(1, b), 3);
  EXPECT_EQ(list.InsertAt(9, b), -1);
  EXPECT_EQ(Names(list), "a b c ");

  list.Delete(c, true);
  EXPECT_EQ(list.Remove(c), 0);
  EXPECT_EQ(list.GetNodeCount(), 2u);
  EXPECT_EQ(list.GetTombstoneCount(), 0u);
  EXPECT_EQ(destroyed, 0) << "Remove does not delete";
  // Remove has handed the item back, so the test frees it. This is the first of the three
  // destructions counted below; RemoveAll adds those of a and b.
  delete c;
  NoteItem stranger("x");
  EXPECT_EQ(list.Remove(&stranger), 0);

  EXPECT_EQ(list.RemoveAll(true, true), 0);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(list.GetCount(true), 0);
  EXPECT_EQ(list.GetCount(false), 0);
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.RemoveAll(true, true), 1);
  EXPECT_EQ(list.Remove(a), 1);
}

// A reordering in one step keeps every item, counts the tombstones after
// the live ones and moves the version on.
TEST(ItemListTest, ReplaceAllReordersWithoutDeleting) {
  int destroyed = 0;
  NoteList list;
  auto* a = new NoteItem("a", &destroyed);
  auto* b = new NoteItem("b", &destroyed);
  auto* gone = new NoteItem("gone", &destroyed);
  // Flagged beforehand, because AddTombstones counts what it gets as tombstones without checking.
  gone->SetDeleted();
  list.Add(a);
  list.Add(b);
  list.AddTombstones({gone});
  const std::uint64_t version = list.GetVersion();
  // The 2 makes b and a the live items and leaves `gone` as the one tombstone.
  list.ReplaceAll({b, a, gone}, 2);
  EXPECT_EQ(Names(list), "b a ~gone ");
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetTombstoneCount(), 1u);
  EXPECT_EQ(list.GetAt(0), b);
  EXPECT_GT(list.GetVersion(), version);
  EXPECT_EQ(destroyed, 0);
}

TEST(ItemListTest, ListThatDoesNotOwnItsItemsNeverDeletesThem) {
  int destroyed = 0;
  // Lives on the stack and past the view, so its own destructor has not run when the counter is
  // checked.
  NoteItem kept("kept", &destroyed);
  {
    NoteList view;
    view.ClearOwnsItems();
    view.Add(&kept);
  }
  EXPECT_EQ(destroyed, 0);
}

// The test framework builds a new fixture for each test, so no list file is carried over from
// another one.
class ListFileTest : public ::testing::Test {
 protected:
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\Notes.lst";
};

TEST_F(ListFileTest, EmptyListIsTheCountAndTheTrailer) {
  NoteList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  // A count of 0, then the trailer 0xBEEF with its low byte first. Header words and type name are
  // left out for an empty list.
  EXPECT_EQ(ReadDeviceFile(path), ByteVector({0x00, 0x00, 0xEF, 0xBE}));
}

// 29 bytes: 13 of header, two items of 6 with a separator of 2 between them, and the trailer. The
// tombstone's flags 0xC4 are deleted 0x80, modified 0x40 and changed 0x04.
ByteVector LiveAndTombstoneFile(unsigned tombstoneRecordId = 77) {
  return ByteBuilder()
      .U16(2).U16(0xFFFF).U16(0x0100).U16(5).Text("CNote")
      .U32(0).U8(0x40).U8(0x11)           // live item
      .Bytes({0x01, 0x80})
      .U32(tombstoneRecordId).U8(0xC4).U8(0x22)  // tombstone
      .U16(0xBEEF);
}

TEST_F(ListFileTest, LiveItemAndTombstoneLayout) {
  NoteList list;
  auto* live = new NoteItem("live");
  auto* gone = new NoteItem("gone");
  live->m_value = 0x11;
  gone->m_value = 0x22;
  live->SetModified();
  list.Add(live);
  list.Add(gone);
  list.Delete(gone, true);
  // Adds 0x04 to the 0xC0 that Delete has set.
  gone->SetChanged();
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  // Record id 0, since a new item has none and a save does not give it one.
  EXPECT_EQ(ReadDeviceFile(path), LiveAndTombstoneFile(0));
}

TEST_F(ListFileTest, LoadThenSaveGivesTheSameBytes) {
  // Three tombstones: their order survives a load and a save.
  const ByteVector file = ByteBuilder()
                              .U16(4).U16(0x1234).U16(0).U16(5).Text("CNote")
                              .U32(1).U8(0x00).U8(1).Bytes({1, 0x80})
                              .U32(2).U8(0x80).U8(2).Bytes({1, 0x80})
                              .U32(3).U8(0x80).U8(3).Bytes({1, 0x80})
                              .U32(4).U8(0x80).U8(4)
                              .U16(0x0102);
  ASSERT_TRUE(WriteDeviceFile(path, file));
  NoteList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(list.GetNodeCount(), 4u);
  EXPECT_EQ(list.GetTombstoneCount(), 3u);
  // Neither word is a default, so this shows that the load takes them from the file and the save
  // gives them back.
  EXPECT_EQ(list.GetHeaderWord1(), 0x1234);
  EXPECT_EQ(list.GetHeaderWord2(), 0);
  EXPECT_EQ(list.m_trailer, 0x0102);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), file);
}

// A missing file gives the defaults as a load of their file gives them; the
// file itself comes with the next save.
TEST_F(ListFileTest, MissingFileGivesTheDefaultsThatTheSaveWrites) {
  NoteList list;
  // A missing file is no failure: the result is 0 and the save further down is allowed.
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  ASSERT_EQ(list.GetCount(true), 1);
  EXPECT_STREQ(list.GetAt(0)->GetName(), "") << "the defaults were read back as a load reads them";
  EXPECT_EQ(static_cast<NoteItem*>(list.GetAt(0))->m_value, 0x5A);
  EXPECT_FALSE(CKVFileAccess::Get().Exists(path));
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), ByteBuilder()
                                      .U16(1).U16(0xFFFF).U16(0x0100).U16(5).Text("CNote")
                                      .U32(0).U8(0).U8(0x5A).U16(0xBEEF).Get());
}

// Every truncation of a valid file fails the load and the file is never
// written back.
TEST_F(ListFileTest, TruncatedFilesFailAndAreNotOverwritten) {
  const ByteVector whole = LiveAndTombstoneFile();
  // Runs from an empty file to 28 of the 29 bytes, where just the second half of the trailer is
  // gone.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const ByteVector cut(whole.begin(), whole.begin() + size);
    ASSERT_TRUE(WriteDeviceFile(path, cut));
    NoteList list;
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 1) << "size " << size;
    EXPECT_TRUE(list.HasLoadFailed());
    // Refused because of the failed load, before an archive is opened.
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
    EXPECT_EQ(ReadDeviceFile(path), cut);
  }
}

TEST_F(ListFileTest, DamagedHeadersFail) {
  // A type name of 300 bytes is over the limit of 254, although the file does hold all of them.
  const ByteVector longName = ByteBuilder().U16(1).U16(0xFFFF).U16(0x0100).U16(300).Zeros(300)
                                  .U32(0).U8(0).U8(0).U16(0);
  // The count says three items, but the bytes of one follow, so reading runs out of data.
  const ByteVector tooManyItems = ByteBuilder().U16(3).U16(0xFFFF).U16(0x0100).U16(5).Text("CNote")
                                      .U32(0).U8(0).U8(1).U16(0);
  for (const ByteVector& file : {longName, tooManyItems}) {
    ASSERT_TRUE(WriteDeviceFile(path, file));
    NoteList list;
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 1);
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
    EXPECT_EQ(ReadDeviceFile(path), file);
  }
}

TEST_F(ListFileTest, BytesAfterTheLastRecordFailTheLoad) {
  ByteVector file = LiveAndTombstoneFile();
  // Every record still reads well; the one byte left over is what makes LoadFrom report a failure.
  file.push_back(0);
  ASSERT_TRUE(WriteDeviceFile(path, file));
  NoteList list;
  EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 1);
  EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
  EXPECT_EQ(ReadDeviceFile(path), file);
}

TEST_F(ListFileTest, ListTooLongForItsFileIsRefused) {
  ASSERT_TRUE(WriteDeviceFile(path, {0, 0, 0xEF, 0xBE}));
  NoteList list;
  // One more than the 65535 a file can count. In 16 bits the number would be 0 and the list would
  // look empty.
  for (int i = 0; i < 65536; ++i) list.Add(new NoteItem());
  EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
  EXPECT_EQ(ReadDeviceFile(path), ByteVector({0, 0, 0xEF, 0xBE}));
}

TEST_F(ListFileTest, FailedWriteIsReportedAndTheOldFileStays) {
  ASSERT_TRUE(WriteDeviceFile(path, {0, 0, 0xEF, 0xBE}));
  NoteList list;
  list.Add(new NoteItem("a"));
  KVTestFileAccess access;
  // The first write already fails, so the save must return 1 and leave the four old bytes as they
  // were.
  access.FailWriteNumber(1);
  EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
  EXPECT_EQ(ReadDeviceFile(path), ByteVector({0, 0, 0xEF, 0xBE}));
}

}  // namespace
