/*
 * Checks the transaction type list through real saves and loads under a scoped device root. Each
 * test starts by loading a path that has no file yet, which yields the built-in types. The tests
 * then compare the saved bytes, look types up by name and identifier, and follow user-made types
 * through a save and a second load.
 */
#include "CTransactionTypeList.h"

#include <gtest/gtest.h>

#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestSupport.h"

namespace {

class TransactionTypeListTest : public ::testing::Test {
 protected:
  // The built-in names are read from the string table, so it must be registered before a list is
  // loaded.
  void SetUp() override { koravel::RegisterStringTable(); }
  platform::test::ScopedDeviceRoot root;
  const std::string path = "\\My Documents\\TransTypes.lst";
};

// Builds one expected record: the zero word and closing byte at its end mirror what
// CTransactionTypeItem::Serialize puts after the name.
ByteVector TypeRecord(unsigned byte6, unsigned byte7, const char* name) {
  return ByteBuilder().U32(0).U8(0x40).Bytes({0, 0, 0, 0, 0, 0, byte6, byte7}).Field(name, 33).U32(0).U8(0);
}

TEST_F(TransactionTypeListTest, DefaultsFileByteForByte) {
  CTransactionTypeList types;
  ASSERT_EQ(types.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  ASSERT_EQ(types.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  ByteBuilder expected;
  // The count of types, the two header words, then the type name preceded by its length, 16.
  expected.U16(7).U16(0xFFFF).U16(0).U16(16).Text("CTransactionType");
  expected.Append(TypeRecord(0xC0, 0x01, "Check #")).Bytes({1, 0x80});
  expected.Append(TypeRecord(0x80, 0x02, "Withdrawal")).Bytes({1, 0x80});
  expected.Append(TypeRecord(0x00, 0x03, "Deposit")).Bytes({1, 0x80});
  expected.Append(TypeRecord(0x80, 0x04, "Charge")).Bytes({1, 0x80});
  expected.Append(TypeRecord(0x00, 0x05, "Payment")).Bytes({1, 0x80});
  expected.Append(TypeRecord(0x80, 0x06, "ATM")).Bytes({1, 0x80});
  // The last record has no separator bytes after it, unlike the six before.
  expected.Append(TypeRecord(0x80, 0x07, "EFT"));
  EXPECT_EQ(ReadDeviceFile(path), expected.Get());
  EXPECT_EQ(types.GetCount(true), 7);
}

TEST_F(TransactionTypeListTest, LookUpsAndKinds) {
  CTransactionTypeList types;
  ASSERT_EQ(types.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  ItemUid id;
  // The name is stored as "Check #", so this also shows that the lookup ignores case.
  ASSERT_EQ(types.FindIdByName("check #", &id), 1);
  EXPECT_EQ(id, kCheckTypeUid);
  EXPECT_STREQ(types.GetNameById(DefaultItemUid(0x1234)), "");
  EXPECT_STREQ(types.GetNameById(kAtmTypeUid), "ATM");
  EXPECT_EQ(types.GetTypeAt(4)->GetKind(), CTransactionTypeItem::kCredit);  // Payment
  EXPECT_EQ(types.GetTypeAt(6)->GetKind(), CTransactionTypeItem::kDebit);   // EFT

  CTransactionTypeItem check("Check", kCheckTypeUid);
  check.SetDebit(false);
  // Clearing the debit bit takes 0xC0 to 0x40, which leaves the numbered bit set.
  EXPECT_EQ(check.GetUid().bytes[6], 0x40) << "stays numbered";
  EXPECT_EQ(check.GetKind(), CTransactionTypeItem::kCredit);
}

TEST_F(TransactionTypeListTest, TypesMadeByTheUserGetIdentifiersOfTheirOwn) {
  CTransactionTypeList types;
  ASSERT_EQ(types.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  const struct {
    const char* name;
    bool debit;
  } made[] = {{"Fee", true}, {"Levy", true}, {"Refund", false}, {"Rebate", false}};
  for (const auto& m : made) {
    auto* type = new CTransactionTypeItem();
    type->SetName(m.name);
    // The type has no identifier yet, so this call generates one before setting its direction, for
    // credit types as well.
    type->SetDebit(m.debit);
    types.Add(type);
  }
  for (const auto& m : made) {
    ItemUid id;
    ASSERT_EQ(types.FindIdByName(m.name, &id), 1);
    EXPECT_FALSE(ItemUid::IsZero(id)) << m.name;
    EXPECT_EQ(IsDebitTypeUid(id), m.debit) << m.name;
    EXPECT_FALSE(IsNumberedTypeUid(id)) << m.name;
    // If Levy had been given Fee's identifier, this lookup would return "Fee" for it.
    EXPECT_STREQ(types.GetNameById(id), m.name) << "no other type carries the identifier";
    EXPECT_FALSE(id.bytes[0] == 0 && id.bytes[1] == 0 && id.bytes[2] == 0 && id.bytes[3] == 0 &&
                 id.bytes[4] == 0 && id.bytes[5] == 0)
        << "not taken for a built-in type";
  }

  // Indexes 0 to 6 are the built-in types, so the first added one is at 7.
  CTransactionTypeItem* fee = types.GetTypeAt(7);
  const ItemUid before = fee->GetUid();
  fee->SetDebit(false);
  ItemUid expected = before;
  SetDebitTypeUid(expected, false);
  EXPECT_EQ(fee->GetUid(), expected) << "changing the direction later keeps the rest of the identifier";

  ASSERT_EQ(types.LoadSave(path.c_str(), CKVItemList::kModeSave), 0);
  CTransactionTypeList loaded;
  ASSERT_EQ(loaded.LoadSave(path.c_str(), CKVItemList::kModeLoad), 0);
  ItemUid id;
  ASSERT_EQ(loaded.FindIdByName("Rebate", &id), 1);
  // Rebate was added fourth, at index 7 + 3 = 10; its generated identifier must come back from the
  // file unchanged.
  EXPECT_EQ(id, types.GetTypeAt(10)->GetUid());
}

}  // namespace
