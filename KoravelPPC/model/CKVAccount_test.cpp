/*
 * Exercises the account model in two stages: how an account is stored in its .kvd file, and how
 * its register keeps balances and order. The file tests build the expected bytes by hand, write
 * them to a device folder, load them into an account, save it again and compare the whole file.
 * They cover both forms of the deleted section, enciphered credentials, damaged input, failed
 * writes and renames. The register tests insert, sort, delete and adjust transactions, then
 * recompute the balances independently and compare. Loads, saves and most changes report 0 for
 * success, so most steps assert that code first.
 */
#include "CKVAccount.h"

#include "AccountRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <limits>
#include <set>

#include "Amounts.h"
#include "CKVAccountList.h"
#include "CKVCipher.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVRegisterChecks.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"
#include "testing/ModelTestData.h"

namespace {

// The trailing backslash matters, because the tests append a file name such as Empty.kvd directly
// to it.
const char* const kFolder = "\\My Documents\\Data\\";

// A record with a distinct value in every field, typed from the layout.
ByteVector GoldenRecord() {
  // The record comes to 360 bytes. Bytes such as 0xA1, 0xB1 and 0xC1 sit in places that these
  // tests read through no getter. They are nonzero so that a load and save that dropped or cleared
  // them would show up when whole files are compared.
  ByteBuilder b;
  b.U32(9).Field("Checking", 26).U8(0).U8(0xA1);             // 0 format, 4 name, 30 type, 31
  b.I64(10000).I64(12000).I64(15000).U8(1);                  // 32, 40, 48, 56 in total
  b.Field("12345678", 21).Field("First Bank", 34);           // 57 number, 78 bank
  b.U32(1001).Bytes({0xB1, 0xB2, 0xB3, 0xB4});                // 112 last check, 116
  // The id is the eight bytes from 120 with 5 in the last one, which the round trip test expects
  // to read back as DefaultItemUid(5).
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 5}).Bytes({0xC1, 0xC2});      // 120 id, 128
  b.U16(2).U8(0xC3).U8(1).Zeros(21).U8(0xC4);                 // 130 icon, 132, 133 currency, 134
  b.U32(0x1FFF).Zeros(11).U8(0xD1);                            // 156 mask, 160
  b.U8(1).U8(0xD2).Field("user42", 33).Field("secret", 40).U8(0xD3);  // 172..247
  b.U32(77).Field("021000021", 10).Field("20261201120000", 66);       // 248 FI, 252, 262
  b.I64(5000).U32(0xBB000000).I64(100).I64(200).U32(0xCC000000);      // 328..359
  return b;
}

// Wraps the record in the rest of the fixed part: 2 bytes before it, 16 zero bytes after it, then
// 7 bytes for colour, sort key and direction, 385 in all. The caller supplies the register and the
// deleted section. The colour differs from the default of a new account, so a load that ignored it
// would not save the same file.
ByteVector AccountFile(const ByteVector& lists) {
  return ByteBuilder()
      .U16(0).Append(GoldenRecord()).U16(0).U16(0).U32(0).U32(0).U32(0)
      .U32(RGB(255, 255, 210)).U16(2).U8(1)
      .Append(lists);
}

// Gives one stored transaction named "Pay" with ten empty splits, 429 bytes long: 4, the flag
// byte, 84 bytes starting with the id, 6 for the texts, ten times 33, and 4. Register entries are
// built with flags 0x44 and deleted ones with 0xC4, which adds bit 0x80.
ByteVector TransactionBytes(unsigned idByte, unsigned flags) {
  ByteBuilder b;
  b.U32(0).U8(flags).Bytes({idByte, 0, 0, 0, 0, 0, 0, 0}).Zeros(84 - 8);
  b.U8(3).Text("Pay").U8(0).U8(0);
  for (int i = 0; i < 10; ++i) b.Zeros(32).U8(0);
  b.U32(0);
  return b;
}

// This 18-byte header, 6 bytes plus the 12 letters of the class name, stands before the first
// transaction in a file. Later ones carry only the two bytes {1, 0x80}, so the order of entries
// decides which of them needs it.
const ByteVector kTxnHeader = ByteBuilder().U16(0xFFFF).U16(0x0100).U16(12).Text("CTransaction");

// Gives each file test a device root of its own, an opened account list and a cipher that starts
// without a key, so credentials are plain until a test sets one.
class AccountFileTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on with a folder that
  // did not open.
  void SetUp() override {
    koravel::RegisterStringTable();
    ASSERT_EQ(data.Open(kFolder), 0);
    data.SetCipher(&cipher);
    path = std::string(kFolder) + "Golden.kvd";
  }
  platform::test::ScopedDeviceRoot root;
  // Declared before data because data is handed its address. Members are destroyed in reverse
  // order, so the cipher outlives the list that points to it.
  CKVCipher cipher;
  CKVAccountList data;
  std::string path;
};

TEST_F(AccountFileTest, EmptyAccountIs389Bytes) {
  CKVAccount account(&data);
  account.SetName("Empty");
  ASSERT_EQ(account.Save(), 0);
  const ByteVector file = ReadDeviceFile(std::string(kFolder) + "Empty.kvd");
  // 389 is the 385-byte fixed part plus two 2-byte zero counts, one for the register and one for
  // the deleted list.
  ASSERT_EQ(file.size(), 389u);
  // The first three bytes are 237, 243 and 254, the default register colour, followed by sort key
  // 2 and ascending order, low byte first.
  EXPECT_EQ(ByteVector(file.end() - 11, file.end()),
            ByteVector({0xED, 0xF3, 0xFE, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}))
      << "colour, sort key and direction, then the two empty lists";
  EXPECT_EQ(file[2], 9) << "format number";
}

// No key is set, so the credentials are read and written as plain text, and the saved file can be
// compared with the hand-made bytes.
TEST_F(AccountFileTest, EmptyListsFormRoundTrips) {
  const ByteVector golden = AccountFile(ByteBuilder().U16(0).U16(0));
  ASSERT_EQ(golden.size(), 389u);
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CKVAccount account(&data);
  account.SetName("Golden");
  ASSERT_EQ(account.Load(path.c_str()), 0);
  EXPECT_EQ(account.GetOpeningBalance(), 10000);
  EXPECT_EQ(account.GetCurrentBalance(), 15000);
  EXPECT_STREQ(account.GetBankName(), "First Bank");
  EXPECT_STREQ(account.GetSavedPassword(), "secret");
  EXPECT_EQ(account.GetFiId(), 77u);
  EXPECT_EQ(account.GetId(), DefaultItemUid(5));
  EXPECT_EQ(account.GetSortKey(), 2);
  ASSERT_EQ(account.Save(path.c_str()), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

// The register holds two transactions, so the class header has already been written when the
// deleted section begins. The deleted entry therefore follows its count with just the short tag
// {1, 0x80}. Saving must choose the same form again for the bytes to match.
TEST_F(AccountFileTest, RegisterWithDeletedTransactionsUsesTheHeaderlessForm) {
  const ByteVector golden = AccountFile(ByteBuilder()
                                            .U16(2).Append(kTxnHeader)
                                            .Append(TransactionBytes(1, 0x44)).Bytes({1, 0x80})
                                            .Append(TransactionBytes(2, 0x44))
                                            .U16(1).Bytes({1, 0x80}).Append(TransactionBytes(3, 0xC4)));
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CKVAccount account(&data);
  ASSERT_EQ(account.Load(path.c_str()), 0);
  EXPECT_EQ(account.GetTransactionCount(0), 2);
  EXPECT_EQ(account.GetDeletedTransactions().GetCount(true), 1);
  EXPECT_STREQ(account.GetTransaction(0, 1)->GetName(), "Pay");
  ASSERT_EQ(account.Save(path.c_str()), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

// With a register count of 0 no earlier entry has introduced the class, so the first deleted
// transaction must carry the full header itself.
TEST_F(AccountFileTest, EmptyRegisterKeepsTheDeletedListInListForm) {
  const ByteVector golden = AccountFile(
      ByteBuilder().U16(0).U16(1).Append(kTxnHeader).Append(TransactionBytes(3, 0xC4)));
  ASSERT_TRUE(WriteDeviceFile(path, golden));
  CKVAccount account(&data);
  ASSERT_EQ(account.Load(path.c_str()), 0);
  EXPECT_EQ(account.GetTransactionCount(0), 0);
  EXPECT_EQ(account.GetDeletedTransactions().GetCount(true), 1);
  ASSERT_EQ(account.Save(path.c_str()), 0);
  EXPECT_EQ(ReadDeviceFile(path), golden);
}

// The new transaction has no name, so it takes 426 bytes instead of the 429 of one named "Pay".
// Both counts are already part of the 389, so the file grows by the header and the transaction, 18
// + 426, to 833 bytes. The last two bytes are the deleted count, written even when it is 0.
TEST_F(AccountFileTest, RegisterWithoutDeletedEndsWithAZeroCount) {
  CKVAccount account(&data);
  account.SetName("Txns");
  account.GetRegister().Add(new CTransaction());
  ASSERT_EQ(account.Save(), 0);
  const ByteVector file = ReadDeviceFile(std::string(kFolder) + "Txns.kvd");
  ASSERT_EQ(file.size(), 389u - 2 + 2 + 6 + 12 + 426);
  EXPECT_EQ(file[file.size() - 2], 0);
  EXPECT_EQ(file[file.size() - 1], 0);
}

// Tombstones are kept until the file cannot hold one more: then a save
// keeps the newest and drops the oldest, in both forms of the section, and
// the file reads back whole.
TEST_F(AccountFileTest, DeletedTransactionsPastWhatTheFileHoldsKeepTheNewest) {
  constexpr std::int64_t kNewest = 999'999;
  // Keeping one live transaction in the register selects the headerless form; with an empty
  // register the same tombstones go out in list form. The limit has to hold for both.
  for (const bool registerKept : {true, false}) {
    SCOPED_TRACE(registerKept ? "headerless form" : "list form");
    CKVAccount account(&data);
    account.SetName("Years");
    // Loaded as a full file holds them: the newest first, amount 1 the oldest.
    std::vector<CKVItem*> tombstones;
    for (std::uint32_t i = 0; i < CKVItemList::kMaxFileItems; ++i) {
      CTransaction* t = CTransaction::CreateForLoad();
      // Amounts double as ages: the first entry gets kMaxFileItems and the last gets 1, so the
      // survivors can be told apart after loading.
      t->SetAmount(CKVItemList::kMaxFileItems - i);
      t->SetDeleted();
      tombstones.push_back(t);
    }
    CKVTxnList& deleted = account.GetDeletedTransactions();
    deleted.AddTombstones(tombstones);
    if (registerKept) account.InsertTransaction(new CTransaction());
    auto* last = new CTransaction();
    last->SetAmount(kNewest);
    ASSERT_EQ(0, account.InsertTransaction(last));
    ASSERT_EQ(0, account.DeleteTransaction(last, false));
    // Deleting in memory goes one past the limit without trimming, so it is the save that has to
    // drop an entry.
    ASSERT_EQ(CKVItemList::kMaxFileItems + 1, deleted.GetNodeCount());
    ASSERT_EQ(0, account.Save()) << "the save is not refused";

    CKVAccount loaded(&data);
    ASSERT_EQ(0, loaded.Load((std::string(kFolder) + "Years.kvd").c_str()));
    CKVTxnList& kept = loaded.GetDeletedTransactions();
    ASSERT_EQ(CKVItemList::kMaxFileItems, kept.GetNodeCount());
    // The transaction deleted last stands at index 0. At the other end amount 2 is now the oldest,
    // which shows that exactly the entry with amount 1 was left out.
    EXPECT_EQ(kNewest, static_cast<CTransaction*>(kept.GetAtIncludingDeleted(0))->GetAmount());
    EXPECT_EQ(2, static_cast<CTransaction*>(kept.GetAtIncludingDeleted(kept.GetNodeCount() - 1))->GetAmount())
        << "the oldest went";
    EXPECT_EQ(registerKept ? 1 : 0, loaded.GetTransactionCount(0));
  }
}

TEST_F(AccountFileTest, CredentialsAreEncipheredInWholeBlocks) {
  ASSERT_TRUE(WriteDeviceFile(path, AccountFile(ByteBuilder().U16(0).U16(0))));
  CKVAccount account(&data);
  ASSERT_EQ(account.Load(path.c_str()), 0);
  // The key is set only after the load, because the file on disk still holds plain credentials.
  // The save that follows is the first one to encipher them.
  cipher.SetKey("app password", 12);
  ASSERT_EQ(account.Save(path.c_str()), 0);
  const ByteVector plain = AccountFile(ByteBuilder().U16(0).U16(0));
  const ByteVector file = ReadDeviceFile(path);
  ASSERT_EQ(file.size(), plain.size());
  // Offset 174 in the record plus the 2 bytes before it gives 176. The two credential fields take
  // 33 + 40 = 73 bytes, of which the first 72 are enciphered. The one left over, record byte 246,
  // is the last byte of the password field and must come out unchanged.
  const std::size_t start = 2 + 174;
  EXPECT_NE(ByteVector(file.begin() + start, file.begin() + start + 72),
            ByteVector(plain.begin() + start, plain.begin() + start + 72));
  EXPECT_EQ(file[start + 72], plain[start + 72]) << "byte 246 stays plain";
  EXPECT_EQ(ByteVector(file.begin(), file.begin() + start), ByteVector(plain.begin(), plain.begin() + start));
  EXPECT_EQ(ByteVector(file.begin() + start + 73, file.end()), ByteVector(plain.begin() + start + 73, plain.end()));

  CKVAccount again(&data);
  ASSERT_EQ(again.Load(path.c_str()), 0);
  EXPECT_STREQ(again.GetSavedPassword(), "secret");
  EXPECT_STREQ(again.GetCustomerId(), "user42");
}

// Credentials enciphered under a key the program does not hold (none, or
// another one) are written back byte for byte; a changed text is written anew.
TEST_F(AccountFileTest, CredentialsItCannotDecipherAreWrittenBackUnchanged) {
  ASSERT_TRUE(WriteDeviceFile(path, AccountFile(ByteBuilder().U16(0).U16(0))));
  {
    CKVAccount account(&data);
    ASSERT_EQ(account.Load(path.c_str()), 0);
    cipher.SetKey("app password", 12);
    ASSERT_EQ(account.Save(path.c_str()), 0);
  }
  const ByteVector enciphered = ReadDeviceFile(path);
  // The cast gives both list elements the type const char*. Without it the loop could not deduce
  // one element type from nullptr and a string literal.
  for (const char* key : {static_cast<const char*>(nullptr), "another one"}) {
    if (key != nullptr) cipher.SetKey(key, std::strlen(key));
    else cipher.ClearKey();
    CKVAccount account(&data);
    ASSERT_EQ(account.Load(path.c_str()), 0);
    // The balance is set to the value it already has, so the account is touched but the saved
    // bytes must still equal the enciphered file.
    account.SetOpeningBalance(account.GetOpeningBalance());
    ASSERT_EQ(account.Save(path.c_str()), 0);
    EXPECT_EQ(ReadDeviceFile(path), enciphered) << (key != nullptr ? key : "no key");
  }
  cipher.SetKey("app password", 12);
  CKVAccount account(&data);
  ASSERT_EQ(account.Load(path.c_str()), 0);
  EXPECT_STREQ(account.GetSavedPassword(), "secret");
  // With the right key back, only the password is replaced. The customer id shares the enciphered
  // stretch, so it is read back as well to show that writing one text anew does not spoil the
  // other.
  account.SetSavedPassword("changed");
  ASSERT_EQ(account.Save(path.c_str()), 0);
  CKVAccount again(&data);
  ASSERT_EQ(again.Load(path.c_str()), 0);
  EXPECT_STREQ(again.GetSavedPassword(), "changed");
  EXPECT_STREQ(again.GetCustomerId(), "user42");
}

// A loaded record holds the saved password once, and a new one leaves
// nothing of the old one behind.
TEST(AccountRecordSecrets, TheSavedPasswordIsHeldOnceAndANewOneWipesTheOld) {
  AccountRecord source;
  source.SetCustomerId("user42");
  source.SetSavedPassword("secret123");
  unsigned char bytes[AccountRecord::kSize] = {};
  source.Encode(bytes);
  AccountRecord record;
  record.Decode(bytes);
  // Counts how often a text occurs in the raw bytes of the record object itself. The search
  // resumes one byte after each hit, so overlapping copies count too. Memory the record might
  // point to is not searched.
  const auto held = [&](const std::string& text) {
    const auto* begin = reinterpret_cast<const char*>(&record);
    const std::string memory(begin, begin + sizeof record);
    int count = 0;
    for (std::size_t at = memory.find(text); at != std::string::npos; at = memory.find(text, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(1, held("secret123"));
  record.SetSavedPassword("new");
  EXPECT_STREQ("new", record.savedPassword);
  // Writing "new" and its terminator covers only the first four characters of "secret123". The
  // tail "t123" would survive a plain string copy, so finding none of it shows that the rest of
  // the field was cleared.
  EXPECT_EQ(0, held("t123"));
  EXPECT_EQ(1, held("user42"));
}

// Truncation at every byte of a file with transactions and a deleted
// section: the load fails and the file is never saved over.
TEST_F(AccountFileTest, DamagedFilesFailAndAreNeverOverwritten) {
  const ByteVector golden = AccountFile(ByteBuilder()
                                            .U16(1).Append(kTxnHeader).Append(TransactionBytes(1, 0x44))
                                            .U16(1).Bytes({1, 0x80}).Append(TransactionBytes(3, 0xC4)));
  // The golden file is 1267 bytes long. Below 400 each length is tried, which covers the 385-byte
  // fixed part and the start of the register; from there the length grows by 7 at a time.
  for (std::size_t size = 0; size < golden.size(); size += (size < 400 ? 1 : 7)) {
    const ByteVector cut(golden.begin(), golden.begin() + size);
    ASSERT_TRUE(WriteDeviceFile(path, cut));
    CKVAccount account(&data);
    // Save is called without a path below, so the name has to lead it to Golden.kvd, the very file
    // that was cut. Otherwise the check that the file is untouched would prove nothing.
    account.SetName("Golden");
    EXPECT_EQ(account.Load(path.c_str()), 1) << "size " << size;
    EXPECT_EQ(account.Save(), 1);
    EXPECT_EQ(ReadDeviceFile(path), cut);
  }
  ByteVector longText = golden;
  // The last 33 bytes before the final 4-byte number are the tenth split, whose closing byte is
  // the length of its memo. That byte is fifth from the end, so only 4 bytes follow the claimed
  // 255.
  longText[longText.size() - 5] = 0xFF;  // the last split memo claims 255 bytes that are not there
  ASSERT_TRUE(WriteDeviceFile(path, longText));
  CKVAccount account(&data);
  EXPECT_EQ(account.Load(path.c_str()), 1);
}

// Each fixture differs from good.kvd in one field set beyond what the
// program writes (or in a byte after the last record).
TEST_F(AccountFileTest, FieldsOutOfRangeFailTheLoad) {
  const ByteVector good = ReadFileBytes(platform::test::TestDataPath("damaged/good.kvd"));
  ASSERT_FALSE(good.empty());
  ASSERT_TRUE(WriteDeviceFile(path, good));
  CKVAccount loaded(&data);
  // The undamaged file must load first. This ties each failure below to the one changed field and
  // not to something the fixtures have in common.
  ASSERT_EQ(loaded.Load(path.c_str()), 0);
  EXPECT_EQ(loaded.GetTransactionCount(0), 1);
  for (const char* fixture : {"split-index-10.kvd", "split-index-200.kvd", "amount-beyond-range.kvd",
                              "origin-3.kvd", "account-type-8.kvd", "online-flag-2.kvd", "sort-key-9.kvd",
                              "trailing-byte.kvd"}) {
    SCOPED_TRACE(fixture);
    const ByteVector damaged = ReadFileBytes(platform::test::TestDataPath(std::string("damaged/") + fixture));
    // An empty file fails to load as well, so an empty fixture would pass the test without
    // checking its field.
    ASSERT_FALSE(damaged.empty());
    ASSERT_TRUE(WriteDeviceFile(path, damaged));
    CKVAccount account(&data);
    account.SetName("Golden");
    EXPECT_EQ(account.Load(path.c_str()), 1);
    EXPECT_TRUE(account.HasLoadFailed());
    EXPECT_EQ(account.Save(), 1);
    EXPECT_EQ(ReadDeviceFile(path), damaged);
  }
}

TEST_F(AccountFileTest, FailedSaveKeepsTheOldFile) {
  CKVAccount account(&data);
  account.SetName("Safe");
  ASSERT_EQ(account.Save(), 0);
  const ByteVector before = ReadDeviceFile(std::string(kFolder) + "Safe.kvd");
  // The added transaction makes the account differ from the file, 833 bytes against 389, so a save
  // that reached the disk could not go unnoticed.
  account.GetRegister().Add(new CTransaction());
  KVTestFileAccess access;
  // The first write of the second save fails. Save has to report 1 and leave the earlier file
  // whole, not cut short or half replaced.
  access.FailWriteNumber(1);
  EXPECT_EQ(account.Save(), 1);
  EXPECT_EQ(ReadDeviceFile(std::string(kFolder) + "Safe.kvd"), before);
}

TEST_F(AccountFileTest, NamesThatCannotNameAFileAreRefused) {
  // The last name has 26 characters. The name field is 26 bytes with its terminator, so 25 is the
  // longest that fits. The others contain a path or wildcard character or are empty. Dots and
  // spaces inside a name are allowed, as the last check shows.
  for (const char* name : {"a\\b", "..\\x", "a/b", "c:d", "what?", "", "12345678901234567890123456"}) {
    CKVAccount account(&data);
    account.SetName(name);
    std::string built;
    EXPECT_EQ(account.BuildFileName(name, built), 1) << name;
  }
  EXPECT_TRUE(CKVAccount::IsValidName("Joint . Account"));
}

TEST_F(AccountFileTest, RenameMovesTheFileAndRefusesAnExistingName) {
  CKVAccount first(&data);
  first.SetName("First");
  CKVAccount second(&data);
  second.SetName("Second");
  ASSERT_EQ(first.Save(), 0);
  ASSERT_EQ(second.Save(), 0);
  // Both accounts are saved beforehand, so Second.kvd already exists. A refused rename must leave
  // the name in memory as it was, or a later save would go to the other account's file.
  EXPECT_NE(first.Rename("Second"), 0);
  EXPECT_STREQ(first.GetName(), "First");
  EXPECT_EQ(first.Rename("Third"), 0);
  EXPECT_STREQ(first.GetName(), "Third");
  EXPECT_FALSE(CKVFileAccess::Get().Exists(std::string(kFolder) + "First.kvd"));
  EXPECT_TRUE(CKVFileAccess::Get().Exists(std::string(kFolder) + "Third.kvd"));
}

TEST(AccountTest, NewAndDefaultAccounts) {
  koravel::RegisterStringTable();
  // The account is made without a list, so its defaults have to come from the account alone.
  CKVAccount account(nullptr);
  EXPECT_EQ(account.GetRecord().formatNumber, 9u);
  EXPECT_EQ(account.GetType(), kChecking);
  EXPECT_TRUE(account.IsInTotal());
  EXPECT_EQ(account.GetCurrencyId(), 1);
  EXPECT_EQ(account.GetIcon(), 2);
  EXPECT_EQ(account.GetSortKey(), 2);
  EXPECT_TRUE(account.IsSortAscending());
  EXPECT_EQ(account.GetRegisterColor(), RGB(237, 243, 254));
  EXPECT_FALSE(ItemUid::IsZero(account.GetId()));

  const char* names[] = {"Checking", "Savings", "Master Card", "American Express", "Visa"};
  for (int i = 0; i < 5; ++i) {
    CKVAccount preset(nullptr);
    ASSERT_EQ(preset.InitFromDefault(i), 0);
    EXPECT_STREQ(preset.GetName(), names[i]);
    // The presets have fixed ids that follow their order, from 5 for Checking to 9 for Visa.
    EXPECT_EQ(preset.GetId(), DefaultItemUid(static_cast<std::uint16_t>(5 + i)));
  }
  CKVAccount card(nullptr);
  card.InitFromDefault(2);
  EXPECT_EQ(card.GetType(), kCredit);
  EXPECT_EQ(card.GetIcon(), 5);
  EXPECT_EQ(card.GetDefaultTypeId(), kChargeTypeUid);
  EXPECT_EQ(card.GetLabel(), "[Master Card]");
  EXPECT_EQ(CKVAccount::GetDefaultIcon(7), 14);
  // A type number outside the known ones gets the same icon as type 7.
  EXPECT_EQ(CKVAccount::GetDefaultIcon(99), 14);

  card.SetInTotal(true);
  EXPECT_EQ(card.GetChangeMask() & CKVAccount::kInTotalChanged, 0u) << "unchanged value";
  // The password field is 40 bytes, so 60 characters are cut to 39 to leave room for the
  // terminator.
  card.SetSavedPassword(std::string(60, 'p').c_str());
  EXPECT_EQ(std::string(card.GetSavedPassword()).size(), 39u);
  EXPECT_NE(card.GetChangeMask() & CKVAccount::kSavedPasswordChanged, 0u);
}

// Register operations. Check() holds after every step: stored balances
// equal recomputed ones, the register is in its sort order, and every
// transaction made stands in exactly one of register and deleted list.
class RegisterTest : public ::testing::Test {
 protected:
  // Builds a transaction and notes it in made without putting it in the register. Check expects
  // each noted transaction in one of the two lists, so it must be inserted before the next Check.
  CTransaction* Make(std::int64_t amount, std::uint32_t date, std::uint8_t status = CTransaction::kUncleared,
                     const ItemUid& type = kDepositTypeUid) {
    auto* t = new CTransaction();
    t->SetAmount(amount);
    t->SetDate(date);
    t->SetStatus(status);
    t->SetTypeId(type);
    made.insert(t);
    return t;
  }
  CTransaction* Insert(std::int64_t amount, std::uint32_t date, std::uint8_t status = CTransaction::kUncleared,
                       const ItemUid& type = kDepositTypeUid) {
    CTransaction* t = Make(amount, date, status, type);
    EXPECT_EQ(account.InsertTransaction(t), 0);
    return t;
  }
  void Check(const char* step) {
    SCOPED_TRACE(step);
    // The sums are kept in 128 bits, so they stay exact where 64 bits would overflow. Only the
    // finished sum is brought to the ends of the range for comparison; limiting it after each step
    // would give another result once large amounts cancel.
    __int128 current = account.GetOpeningBalance();
    __int128 cleared = current;
    CKVTxnList& reg = account.GetRegister();
    CKVTxnList& deleted = account.GetDeletedTransactions();
    // The loop ends when GetTransactionAt gives null for the first index past the end.
    for (int i = 0; CTransaction* t = reg.GetTransactionAt(i); ++i) {
      EXPECT_FALSE(t->IsDeleted());
      if (i > 0) {
        // Comparing neighbours is enough to prove the whole order. Equal rows are accepted, since
        // only a result above 0 fails.
        EXPECT_LE(account.CompareTransactions(account.GetSortKey(), account.IsSortAscending(),
                                              reg.GetTransactionAt(i - 1), t), 0) << "row " << i;
      }
      if (t->IsVoid()) continue;
      current += t->GetSignedAmount();
      if (t->IsClearedOrReconciled()) cleared += t->GetSignedAmount();
    }
    EXPECT_EQ(account.GetCurrentBalance(), HeldAtTheEnds(current));
    EXPECT_EQ(account.GetClearedBalance(), HeldAtTheEnds(cleared));
    EXPECT_EQ(reg.GetCount(true), reg.GetCount()) << "no tombstones in the register";
    EXPECT_EQ(static_cast<int>(deleted.GetTombstoneCount()), deleted.GetCount(true));
    for (CTransaction* t : made) {
      const bool live = reg.IndexOf(t, true) >= 0;
      const bool gone = deleted.IndexOf(t, true) >= 0;
      EXPECT_NE(live, gone) << "in exactly one list";
      EXPECT_EQ(gone, t->IsDeleted());
    }
    // Catches a transaction that stands in a list but was not made through Make, which the loop
    // above cannot see. A test that inserts its own transactions therefore cannot call Check.
    EXPECT_EQ(reg.GetCount(true) + deleted.GetCount(true), static_cast<int>(made.size()));
  }

  platform::test::ScopedDeviceRoot root;
  CKVAccountList data;
  // Declared after data, whose address it keeps, so the account is destroyed first.
  CKVAccount account{&data};
  // Plain pointers that free nothing. Check reads them even after a delete, so a deleted
  // transaction must stay allocated in the deleted list as long as the account lives.
  std::set<CTransaction*> made;
};

TEST_F(RegisterTest, BalancesAndOrderHoldThroughInsertResortAndDelete) {
  account.SetOpeningBalance(1000);
  account.RecalcBalances();
  Insert(500, 30, CTransaction::kCleared);
  Check("cleared deposit");
  CTransaction* voided = Insert(9999, 10, CTransaction::kVoid);
  EXPECT_EQ(account.GetCurrentBalance(), 1500) << "a void transaction changes no balance";
  Check("void");
  Insert(200, 20, CTransaction::kReconciled, kWithdrawalTypeUid);
  CTransaction* open = Insert(70, 20, CTransaction::kUncleared, kCheckTypeUid);
  Check("withdrawal and check");
  EXPECT_EQ(account.GetCurrentBalance(), 1000 + 500 - 200 - 70);
  EXPECT_EQ(account.GetClearedBalance(), 1000 + 500 - 200);
  // Date 10 is the earliest, so the default ascending order puts the void row first although it
  // was inserted second.
  EXPECT_EQ(account.GetTransaction(0, 0), voided);

  account.SetSortKey(8);
  account.SetSortAscending(false);
  account.Resort();
  Check("amount descending");
  EXPECT_EQ(account.GetTransaction(0, 0), voided);
  // Descending by signed amount the rows are 9999, 500, -70 and -200. The void row takes its place
  // by amount even though it counts in no balance.
  EXPECT_EQ(account.GetTransaction(0, 3)->GetSignedAmount(), -200);

  // There are four rows, 0 to 3, so 4 is the first index past the end.
  EXPECT_EQ(account.DeleteTransactionAt(4), 1);
  EXPECT_EQ(account.DeleteTransactionAt(-1), 1);
  ASSERT_EQ(account.DeleteTransactionAt(0), 0);
  Check("void deleted");
  EXPECT_NE(voided->GetFlags() & CKVItem::kModified, 0);

  const std::int64_t before = account.GetCurrentBalance();
  // With true the amount moves into the opening balance: 1000 - 70 = 930, and 930 + 500 - 200 is
  // still 1230. With false, as below, the 500 simply disappears and 730 remains.
  ASSERT_EQ(account.DeleteTransaction(open, true), 0);
  Check("deleted keeping the balance");
  EXPECT_EQ(account.GetCurrentBalance(), before);
  EXPECT_EQ(account.GetOpeningBalance(), 1000 - 70);
  EXPECT_EQ(account.DeleteTransaction(open, false), 1) << "no longer in the register";
  EXPECT_EQ(account.DeleteTransaction(nullptr, false), 1);

  CTransaction* first = account.GetTransaction(0, 0);
  ASSERT_EQ(account.DeleteTransaction(first, false), 0);
  Check("deleted dropping the amount");
  EXPECT_EQ(account.GetCurrentBalance(), 930 - 200);
  EXPECT_EQ(account.GetDeletedTransactions().GetCount(true), 3);
}

TEST_F(RegisterTest, FindUnlinkAndDeleteById) {
  Insert(10, 1, CTransaction::kCleared);
  CTransaction* linked = Insert(20, 2);
  CTransaction* target = Insert(30, 3, CTransaction::kCleared);
  linked->SetTransferLink(target->GetId());
  EXPECT_EQ(account.FindTransactionIndex(0, target->GetId()), 2);
  // The first argument chooses which rows are counted. Among all rows the target is third, index
  // 2; among the cleared ones, 10 and 30, it is second, index 1.
  EXPECT_EQ(account.FindTransactionIndex(3, target->GetId()), 1) << "row among the cleared";
  EXPECT_EQ(account.FindTransactionIndex(2, ItemUid{{9, 9}}), -1);
  EXPECT_TRUE(CKVAccount::HasTransferLink(linked));
  // With true the call clears the link, while with false it deletes the transaction. Repeating the
  // delete gives 1 because the id is no longer found.
  ASSERT_EQ(account.DeleteOrUnlink(linked->GetId(), true), 0);
  EXPECT_FALSE(CKVAccount::HasTransferLink(linked));
  Check("unlinked");
  ASSERT_EQ(account.DeleteOrUnlink(target->GetId(), false), 0);
  Check("deleted by id");
  EXPECT_EQ(account.DeleteOrUnlink(target->GetId(), false), 1);
  EXPECT_EQ(account.ClearTransferLink(target->GetId()), 1);
  EXPECT_EQ(account.InsertTransaction(nullptr), 1);
}

TEST_F(RegisterTest, RunningBalanceFollowsTheListDirection) {
  account.SetOpeningBalance(1000);
  account.RecalcBalances();
  const std::uint8_t statuses[] = {1, 0, 0, 1, 0, 3, 0, 1, 0, 0};
  // The amounts are powers of two, so each sum shows exactly which rows went into it. All ten make
  // 1023, and the void one is 32.
  for (int i = 0; i < 10; ++i) Insert(1 << i, 100 + i, statuses[i]);
  Check("ten");
  // Cleared: 1, 8 and 128.
  EXPECT_EQ(account.GetBalance(3), 1000 + 137);
  EXPECT_EQ(account.GetBalanceByKind(1), 1000 + 137);
  EXPECT_EQ(account.GetBalance(2), 1023 - 32) << "no opening balance, void left out";
  EXPECT_EQ(account.GetRunningBalance(3, 0), 1001);
  EXPECT_EQ(account.GetRunningBalance(3, 2), 1137);
  EXPECT_EQ(account.GetRunningBalance(0, 9), account.GetCurrentBalance());
  EXPECT_EQ(account.GetRunningBalance(4, 1), 2 + 4) << "void rows count as rows";
  // The rows of kind 4 begin 2, 4, 16 and the void 32. Row 3 is the void one, so it takes up an
  // index but adds nothing, and the balance stays at 22. Unlike kind 3, this kind leaves out the
  // opening balance.
  EXPECT_EQ(account.GetRunningBalance(4, 3), 2 + 4 + 16);
  EXPECT_EQ(account.GetRunningBalance(3, -1), 0);

  account.SetSortAscending(false);
  account.Resort();
  Check("descending");
  // The balance builds up from the oldest row whichever way the list is shown, so in descending
  // order the top row carries the full 1137 and the bottom one 1001.
  EXPECT_EQ(account.GetRunningBalance(3, 0), 1137) << "top row of a descending list";
  EXPECT_EQ(account.GetRunningBalance(3, 2), 1001);
}

// Balances of amounts at the edge of what an amount field admits stay
// at the ends of the range instead of wrapping round.
TEST_F(RegisterTest, BalancesOfLargeAmountsStopAtTheEndsOfTheRange) {
  constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
  account.SetOpeningBalance(kMaxAmount);
  account.RecalcBalances();
  Insert(kMaxAmount, 1, CTransaction::kCleared);
  Insert(kMaxAmount, 2, CTransaction::kCleared);
  EXPECT_EQ(account.GetCurrentBalance(), kTop);
  EXPECT_EQ(account.GetClearedBalance(), kTop);
  EXPECT_EQ(account.GetBalance(3), kTop);
  EXPECT_EQ(account.GetBalanceByKind(1), kTop);
  EXPECT_EQ(account.GetRunningBalance(0, 1), kTop);
  account.SetInTotal(true);
  data.AddSorted(&account);
  EXPECT_EQ(data.GetTotalBalance(0), kTop);
  // The account is a member of the fixture, so it is taken out of the list again before the
  // fixture is torn down.
  data.RemoveAll(true, false);
  // -kMaxAmount needs an opening balance of -3 kMaxAmount: refused.
  const std::uint32_t mask = account.GetChangeMask();
  EXPECT_EQ(account.AdjustBalance(0, -kMaxAmount), CKVAccount::kAmountOutOfRange);
  EXPECT_EQ(account.GetOpeningBalance(), kMaxAmount);
  EXPECT_EQ(account.GetCurrentBalance(), kTop);
  EXPECT_EQ(account.GetChangeMask(), mask);
  // The register adds up to exactly 2 kMaxAmount, so the opening balance becomes kMaxAmount - 2
  // kMaxAmount = -kMaxAmount, which is still in range. Taking the difference from the balance held
  // at kTop would not give this.
  EXPECT_EQ(account.AdjustBalance(0, kMaxAmount), 0);
  EXPECT_EQ(account.GetOpeningBalance(), -kMaxAmount);
  EXPECT_EQ(account.GetCurrentBalance(), kMaxAmount);
  EXPECT_EQ(account.GetClearedBalance(), kMaxAmount) << "exactly 3 kMaxAmount less 2 kMaxAmount";
  Check("adjusted from beyond the range");
}

// +max, +max, -max, -max balance to 0 whatever order they come in and
// are listed in: every balance of the register, the reconcile difference
// and the opening balance a purge leaves.
TEST_F(RegisterTest, TheLargestAmountsThatCancelBalanceToZeroInEveryOrder) {
  // Must start sorted: next_permutation returns false after the last order, so only from here does
  // the loop visit all 24. With two sort keys and two directions that makes 96 registers.
  int order[] = {0, 1, 2, 3};
  do {
    for (const std::uint16_t key : {std::uint16_t{2}, std::uint16_t{8}})
      for (const bool ascending : {true, false}) {
        SCOPED_TRACE("key " + std::to_string(key) + (ascending ? " ascending" : " descending"));
        CKVAccount fresh{&data};
        fresh.SetSortKey(key);
        fresh.SetSortAscending(ascending);
        for (const int i : order) {
          auto* t = new CTransaction();
          t->SetAmount(kMaxAmount);
          // The dates follow i and not the order of insertion. Summed by date the balance passes
          // through kMaxAmount, 2 kMaxAmount and kMaxAmount before it reaches 0, so a sum limited
          // along the way would end below 0.
          t->SetDate(static_cast<std::uint32_t>(100 + i));
          t->SetStatus(CTransaction::kCleared);
          t->SetTypeId(i < 2 ? kDepositTypeUid : kWithdrawalTypeUid);
          ASSERT_EQ(fresh.InsertTransaction(t), 0);
        }
        EXPECT_EQ(fresh.GetCurrentBalance(), 0);
        EXPECT_EQ(fresh.GetClearedBalance(), 0);
        EXPECT_EQ(fresh.GetBalance(3), 0);
        EXPECT_EQ(fresh.GetBalanceByKind(1), 0);
        // The complete balance stands on the last row when ascending and on the top row when
        // descending.
        EXPECT_EQ(fresh.GetRunningBalance(0, ascending ? 3 : 0), 0);
        // The statement date lies after the dates 100 to 103, and marking each reconcile item then
        // has to bring the difference to 0.
        fresh.SetStatementDate(1000);
        for (int row = 0; row < fresh.GetReconcileItemCount(); ++row)
          fresh.SetReconcileItemMark(*fresh.GetReconcileItem(row), true, row);
        EXPECT_EQ(fresh.GetReconcileDifference(), 0);
        fresh.SetStatementDate(0);
        ASSERT_EQ(fresh.Purge(1, 0), 0);
        EXPECT_EQ(fresh.GetOpeningBalance(), 0) << "purged in one sum";
        EXPECT_EQ(fresh.GetCurrentBalance(), 0);
      }
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

// A balance held at the end of the range when saved is summed again from
// the register when loaded, so a later change starts from the exact one.
TEST_F(RegisterTest, ABalanceSavedAtTheEndOfTheRangeLoadsExact) {
  koravel::RegisterStringTable();
  // This fixture does not open the list by itself, so the test opens it before anything can be
  // saved.
  ASSERT_EQ(data.Open("\\My Documents\\Data\\"), 0);
  auto* saved = new CKVAccount(&data);
  saved->SetName("Held");
  ASSERT_EQ(data.AddAccount(saved), 0);
  for (int i = 0; i < 3; ++i) {
    auto* t = new CTransaction();
    t->SetAmount(kMaxAmount);
    t->SetDate(static_cast<std::uint32_t>(100 + i));
    t->SetTypeId(kDepositTypeUid);
    ASSERT_EQ(saved->InsertTransaction(t), 0);
  }
  ASSERT_EQ(saved->GetCurrentBalance(), std::numeric_limits<std::int64_t>::max());
  ASSERT_EQ(saved->Save(), 0);
  CKVAccount loaded(&data);
  ASSERT_EQ(loaded.Load("\\My Documents\\Data\\Held.kvd"), 0);
  // The exact balance is 3 kMaxAmount, so after one withdrawal it is still beyond the range and
  // after the second it is kMaxAmount. Had loading started from the held maximum, the two
  // withdrawals would lead to a different value.
  auto* withdrawal = new CTransaction();
  withdrawal->SetAmount(kMaxAmount);
  withdrawal->SetTypeId(kWithdrawalTypeUid);
  ASSERT_EQ(loaded.InsertTransaction(withdrawal), 0);
  EXPECT_EQ(loaded.GetCurrentBalance(), std::numeric_limits<std::int64_t>::max()) << "2 max is still beyond";
  auto* another = new CTransaction();
  another->SetAmount(kMaxAmount);
  another->SetTypeId(kWithdrawalTypeUid);
  ASSERT_EQ(loaded.InsertTransaction(another), 0);
  EXPECT_EQ(loaded.GetCurrentBalance(), kMaxAmount);
}

TEST_F(RegisterTest, AdjustBalanceMovesTheDifferenceIntoTheOpeningBalance) {
  account.SetOpeningBalance(100);
  account.RecalcBalances();
  Insert(50, 1, CTransaction::kCleared);
  Insert(25, 2);
  const std::uint32_t mask = account.GetChangeMask();
  EXPECT_EQ(account.AdjustBalance(0, account.GetCurrentBalance()), 0);
  EXPECT_EQ(account.GetOpeningBalance(), 100);
  EXPECT_EQ(account.GetChangeMask(), mask) << "same value changes nothing";
  // The current balance is 175, so reaching 200 adds 25 to the opening balance. The cleared
  // balance rises by the same 25, from 150 to 175.
  EXPECT_EQ(account.AdjustBalance(0, 200), 0);
  EXPECT_EQ(account.GetOpeningBalance(), 125);
  EXPECT_EQ(account.GetClearedBalance(), 175);
  Check("current adjusted");
  // Kind 1 aims at the cleared balance: from 175 to 100 is -75, which takes the opening balance
  // from 125 to 50 and the current one from 200 to 125.
  EXPECT_EQ(account.AdjustBalance(1, 100), 0);
  EXPECT_EQ(account.GetOpeningBalance(), 50);
  EXPECT_EQ(account.GetCurrentBalance(), 125);
  Check("cleared adjusted");
  // A kind that names no adjustable balance is reported as success and changes nothing.
  EXPECT_EQ(account.AdjustBalance(7, 0), 0);
  EXPECT_EQ(account.GetCurrentBalance(), 125);
}

}  // namespace
