/*
 * Checks the payee list, the payee look-up rules and the memorising of transactions. The file
 * tests build the expected bytes by hand, load them, and save them again to compare the whole
 * file. The others work in memory and cover copying to forms, sorted insertion and names longer
 * than the field.
 */
#include "CKVPayeeList.h"

#include <gtest/gtest.h>

#include "CKVPayeeLookUpList.h"
#include "CScheduledItem.h"
#include "CTransaction.h"
#include "platform/test_hooks.h"
#include "testing/KVTestSupport.h"

namespace {

class PayeeListTest : public ::testing::Test {
 protected:
  // The framework makes a new fixture for each test, so the root is set up anew each time.
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\PayeesList.lst";
};

TEST_F(PayeeListTest, MissingFileGivesAnEmptyList) {
  CKVPayeeList payees;
  ASSERT_EQ(payees.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  EXPECT_EQ(payees.GetCount(true), 0);
  ASSERT_EQ(payees.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  // An empty list is saved as its two-byte count alone, without header words or type name.
  EXPECT_EQ(ReadDeviceFile(path), ByteVector({0, 0}));
}

// The 484-byte record is stored raw: bytes after a name's terminator stay.
TEST_F(PayeeListTest, PayeeFileLayoutRoundTrips) {
  ByteBuilder b;
  // One item, the two header words the list's constructor sets, then the type name after its
  // length of 10.
  b.U16(1).U16(0xFFFF).U16(0x0100).U16(10).Text("CPayeeItem");
  b.U32(3).U8(0x40).Zeros(8);
  // Four letters, the terminator and four more letters make 9 bytes, and 24 zeros fill the field
  // to 33.
  b.Text("ACME").U8(0).Text("junk").Zeros(33 - 9);  // name with bytes after its end
  b.U8(0).I64(4200).Bytes({0, 0, 0, 0, 0, 0, 0x80, 0x02});
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 119}).Bytes({0, 0, 0, 0, 0, 0, 0, 101}).I64(10000);
  b.Field("weekly shop", 161).U8(0);
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 119}).Zeros(8).I64(4000);
  // The nine unused lines, each with two identifiers and an amount of 8 bytes.
  b.Zeros(9 * 24);
  b.U32(0);
  const ByteVector golden = b;
  // The count, the header with its type name, the base part, the record and the closing dword: 511
  // bytes in all.
  ASSERT_EQ(golden.size(), 2u + 6 + 10 + 5 + 484 + 4);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CKVPayeeList payees;
  ASSERT_EQ(payees.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  CKVPayeeItem* acme = payees.FindByName("acme");
  ASSERT_NE(acme, nullptr);
  EXPECT_EQ(acme->GetAmount(), 4200);
  EXPECT_EQ(payees.GetBudgetAmount("ACME"), 10000);
  EXPECT_STREQ(acme->GetMemo(), "weekly shop");
  EXPECT_EQ(acme->GetLine(0).amount, 4000);
  ASSERT_EQ(payees.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  // Equal only if the bytes after the name's terminator also survive loading and saving.
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

TEST_F(PayeeListTest, MemorizeAndApply) {
  CTransaction source;
  source.SetPayee("A very long payee name, longer than 32");
  source.SetAmount(1999);
  source.SetTypeId(kWithdrawalTypeUid);
  source.SetCategoryId(kSplitItemUid);
  source.SetClassId(DefaultItemUid(102));
  source.SetMemo("memo");
  CSplitArray lines;
  lines[2].category = DefaultItemUid(119);
  lines[2].amount = 1999;
  lines[2].memo = "line memo";
  source.SetSplits(lines);

  CKVPayeeItem payee;
  payee.Memorize(source);
  // The first 32 characters, ending in the "t" of "than".
  EXPECT_STREQ(payee.GetName(), "A very long payee name, longer t");

  CTransaction target;
  payee.ApplyToTransaction(&target);
  EXPECT_EQ(target.GetAmount(), 1999);
  EXPECT_EQ(target.GetTypeId(), kWithdrawalTypeUid);
  EXPECT_TRUE(target.IsSplit());
  EXPECT_EQ(target.GetClassId(), DefaultItemUid(102));
  EXPECT_STREQ(target.GetMemo(), "memo");
  EXPECT_EQ(target.GetSplitCategoryId(2), DefaultItemUid(119));
  EXPECT_EQ(target.GetSplitAmount(2), 1999);
  EXPECT_STREQ(target.GetSplitMemo(2), "") << "split memos are not memorised";
  EXPECT_EQ(payee.ApplyToTransaction(nullptr), 0);

  CScheduledItem scheduled;
  // Set beforehand, so that the checks at the end can tell whether applying the payee changes
  // them.
  scheduled.SetNextDate(12345);
  scheduled.SetFrequency(5);
  payee.ApplyToScheduledItem(&scheduled);
  EXPECT_EQ(scheduled.GetAmount(), 1999);
  EXPECT_TRUE(scheduled.IsSplit());
  EXPECT_STREQ(scheduled.GetMemo(), "memo");
  EXPECT_EQ(scheduled.GetSplitCategoryId(2), DefaultItemUid(119));
  EXPECT_STREQ(scheduled.GetSplitMemo(2), "");
  EXPECT_EQ(scheduled.GetNextDate(), 12345u) << "the schedule is left alone";
  EXPECT_EQ(scheduled.GetFrequency(), 5);
}

TEST_F(PayeeListTest, SetBudgetAmountCreatesTheMissingPayeeInOrder) {
  CKVPayeeList payees;
  payees.SetBudgetAmount("Zed", 1);
  payees.SetBudgetAmount("bob", 2);
  // Finds "bob" and changes its budget; the name keeps the case it was first given.
  payees.SetBudgetAmount("Bob", 3);
  ASSERT_EQ(payees.GetCount(true), 2);
  // "bob" comes before "Zed" although it was added later. An order by plain byte values would put
  // the capital Z first.
  EXPECT_STREQ(payees.GetAt(0)->GetName(), "bob");
  EXPECT_EQ(payees.GetBudgetAmount("BOB"), 3);
  EXPECT_EQ(payees.GetBudgetAmount("nobody"), 0);
  EXPECT_EQ(payees.DeleteAt(0), 0);
  EXPECT_EQ(payees.FindByName("bob"), nullptr);
}

TEST_F(PayeeListTest, LookUpFileAndCaseSensitiveRules) {
  // The record after the base part has an identifier and two 33-byte fields, the downloaded name
  // and the payee name.
  const ByteVector golden = ByteBuilder()
                                .U16(1).U16(0xFFFF).U16(0x0100).U16(16).Text("CPayeeLookupItem")
                                .U32(0).U8(0x40).Bytes({9, 8, 7, 6, 5, 4, 3, 2})
                                .Field("ACME CORP 123", 33).Field("ACME", 33).U32(0);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CKVPayeeLookUpList rules;
  ASSERT_EQ(rules.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  CKVPayeeLookUpItem* rule = rules.FindByDownloadedName("ACME CORP 123");
  ASSERT_NE(rule, nullptr);
  EXPECT_STREQ(rule->GetPayeeName(), "ACME");
  // Unlike payee names, downloaded names must match in case.
  EXPECT_EQ(rules.FindByDownloadedName("acme corp 123"), nullptr);
  ASSERT_EQ(rules.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);

  CKVPayeeLookUpItem* added = rules.Add("SHOP", "");
  EXPECT_STREQ(added->GetPayeeName(), "");
  // A rule made by Add gets an identifier of its own.
  EXPECT_FALSE(ItemUid::IsZero(added->GetUid()));
  EXPECT_EQ(rules.GetAt(1), added);
}

TEST_F(PayeeListTest, OverLongNamesAreFoundAgainInsteadOfAddedTwice) {
  const std::string longName = "A payee whose name is far too long for the field";
  CKVPayeeList payees;
  payees.SetBudgetAmount(longName.c_str(), 100);
  // The second call must find the payee stored under the cut name: one item remains and its budget
  // becomes 200.
  payees.SetBudgetAmount(longName.c_str(), 200);
  EXPECT_EQ(payees.GetCount(), 1);
  EXPECT_EQ(payees.GetBudgetAmount(longName.c_str()), 200);

  CKVPayeeLookUpList rules;
  const std::string downloaded = "POS PURCHASE 0042 SUPERMARKET NORTH BRANCH";
  rules.Add(downloaded.c_str(), "Grocer");
  const CKVPayeeLookUpItem* rule = rules.FindByDownloadedName(downloaded.c_str());
  ASSERT_NE(rule, nullptr) << "a second download of the text finds its rule";
  EXPECT_STREQ(rule->GetPayeeName(), "Grocer");
  // The stored name has 32 characters, so 31 of them are no match: names are compared whole, not
  // by their beginning.
  EXPECT_EQ(rules.FindByDownloadedName(downloaded.substr(0, 31).c_str()), nullptr);
}

}  // namespace
