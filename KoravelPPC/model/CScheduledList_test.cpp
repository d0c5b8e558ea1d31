#include "CScheduledList.h"

#include <gtest/gtest.h>

#include "KVTestSupport.h"
#include "platform/test_hooks.h"

namespace {

// One scheduled item typed from the 2550-byte file record.
ByteVector GoldenScheduledFile() {
  ByteBuilder b;
  b.U16(1).U16(0xFFFF).U16(0).U16(14).Text("CScheduledItem");
  b.U32(0).U8(0x40);
  b.Bytes({1, 2, 3, 4, 5, 6, 7, 8}).U32(1000).I64(5000).U32(0);   // id, date, amount, check
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 1}).Zeros(8).Zeros(8);             // split, class, link
  b.Bytes({0, 0, 0, 0, 0, 0, 0x80, 0x02}).I64(0);                  // type, downloaded
  b.U8(0x40).U8(255).U8(0).U8(0).Zeros(8).Zeros(8);                // flags .. look-up
  b.Field("Rent", 34).Field("monthly rent", 161).Field("", 256).U8(0);
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 120}).Zeros(8).I64(3000).Zeros(8).Field("part one", 162);
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 131}).Zeros(8).I64(2000).Zeros(8).Field("", 162);
  for (int i = 2; i < 10; ++i) b.Zeros(194);
  b.Zeros(40);
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 5});     // account
  b.U32(0xABCDEF01).U8(5).U8(0).U16(12).U8(2).U8(3);
  b.Bytes({1, 2, 3, 4, 5, 6, 7, 8}).U32(0x11111111).U32(0x22222222);  // reserved, kept
  b.U32(0);
  return b;
}

class ScheduledListTest : public ::testing::Test {
 protected:
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\ScheduledTransList.lst";
};

TEST_F(ScheduledListTest, GoldenFileLoadsAndSavesByteForByte) {
  const ByteVector golden = GoldenScheduledFile();
  ASSERT_EQ(golden.size(), 2u + 6 + 14 + 5 + 2550 + 4);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CScheduledList list;
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  CScheduledItem* item = list.GetScheduledAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->CTransaction::GetName(), "Rent");
  EXPECT_STREQ(item->GetName(), "");
  EXPECT_STREQ(item->GetMemo(), "monthly rent");
  EXPECT_EQ(item->GetAmount(), 5000);
  EXPECT_EQ(item->GetStatus(), CTransaction::kCleared);
  EXPECT_STREQ(item->GetSplitMemo(0), "part one");
  EXPECT_EQ(item->GetSplitAmount(1), 2000);
  EXPECT_EQ(item->GetAccount(), DefaultItemUid(5));
  EXPECT_EQ(item->GetNextDate(), 0xABCDEF01u);
  EXPECT_EQ(item->GetFrequency(), 5);
  EXPECT_EQ(item->GetRemainingCount(), 12);
  EXPECT_EQ(item->GetReminderType(), 2);
  EXPECT_EQ(item->GetReminderDays(), 3);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

TEST_F(ScheduledListTest, MissingFileGivesAnEmptyListAndTruncationFails) {
  CScheduledList empty;
  ASSERT_EQ(empty.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(empty.GetCount(true), 0);

  const ByteVector golden = GoldenScheduledFile();
  for (std::size_t size : {std::size_t{1}, std::size_t{30}, std::size_t{500}, golden.size() - 1}) {
    const ByteVector cut(golden.begin(), golden.begin() + size);
    ASSERT_TRUE(WriteDeviceFile(path, cut));
    CScheduledList list;
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeLoad), 1);
    EXPECT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 1);
    EXPECT_EQ(ReadDeviceFile(path), cut);
  }
}

TEST_F(ScheduledListTest, NewItemAndCopies) {
  CScheduledItem item;
  EXPECT_FALSE(ItemUid::IsZero(item.GetId()));
  EXPECT_EQ(item.GetFlags(), CKVItem::kModified);
  item.SetStatus(CTransaction::kCleared);
  item.SetPayee("Gym");
  item.SetNextDate(77);
  item.SetRemainingCount(0x10005);
  EXPECT_EQ(item.GetRemainingCount(), 5);
  CSplitArray lines;
  lines[0].memo = std::string(200, 'x');
  item.SetSplits(lines);

  CScheduledItem copy;
  copy.CopyFrom(item);
  EXPECT_EQ(copy.GetId(), item.GetId());
  EXPECT_EQ(copy.GetNextDate(), 77u);
  EXPECT_STREQ(copy.CTransaction::GetName(), "Gym");
  CScheduledItem schedule;
  schedule.CopySchedule(item);
  EXPECT_EQ(schedule.GetNextDate(), 77u);
  EXPECT_NE(schedule.GetId(), item.GetId());

  CScheduledList list;
  list.Add(new CScheduledItem());
  list.GetScheduledAt(0)->CopyFrom(item);
  ASSERT_EQ(list.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  CScheduledList loaded;
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(std::string(loaded.GetScheduledAt(0)->GetSplitMemo(0)), std::string(161, 'x'));
}

}  // namespace
