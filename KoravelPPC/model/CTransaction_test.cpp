#include "CTransaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CKVArchive.h"
#include "platform/test_hooks.h"
#include "testing/KVTestSupport.h"

namespace {

const char* const kPath = "\\My Documents\\txn.bin";

// Bytes not listed keep the value they have in kNoItemUid. The list must not be longer than
// uid.bytes, as the index runs on with the list.
ItemUid Uid(std::initializer_list<unsigned> bytes) {
  ItemUid uid = kNoItemUid;
  int i = 0;
  for (unsigned b : bytes) uid.bytes[i++] = static_cast<std::uint8_t>(b);
  return uid;
}

// Amounts are set as positive numbers and the type alone decides the sign. The credit type here
// has 0x40 in byte 6 and reads as +1234, while the golden record's type has 0xC0 there and reads
// as negative: the two differ in bit 0x80.
TEST(TransactionTest, SignFollowsTheTypesDebitBit) {
  struct Case {
    ItemUid type;
    std::int64_t expected;
  };
  const Case cases[] = {
      {kWithdrawalTypeUid, -1234},
      {kDepositTypeUid, 1234},
      {Uid({0, 0, 0, 0, 0, 0, 0x40, 9}), 1234},  // numbered credit type
      {kCheckTypeUid, -1234},
  };
  for (const Case& c : cases) {
    CTransaction t;
    t.SetTypeId(c.type);
    t.SetAmount(1234);
    EXPECT_EQ(t.GetSignedAmount(), c.expected);
    CSplitArray lines;
    // The line is given an amount and nothing else, so its sign can come only from the type of the
    // transaction that holds it.
    lines[3].amount = 1234;
    t.SetSplits(lines);
    EXPECT_EQ(t.GetSplitSignedAmount(3), c.expected);
  }
}

TEST(TransactionTest, NewTransactionAndSetters) {
  CTransaction t;
  EXPECT_FALSE(ItemUid::IsZero(t.GetId()));
  EXPECT_EQ(t.GetSplitIndex(), 255);
  EXPECT_EQ(t.GetFlags(), CKVItem::kModified | CKVItem::kChanged);
  t.SetPayee("A payee name that is much longer than thirty-two characters");
  // The payee is cut to its first 32 characters, which here end exactly after "longer".
  EXPECT_STREQ(t.GetName(), "A payee name that is much longer");
  t.SetMemo(std::string(200, 'm').c_str());
  EXPECT_EQ(std::string(t.GetMemo()), std::string(160, 'm'));
  t.SetFitId(std::string(300, 'f').c_str());
  EXPECT_EQ(std::string(t.GetFitId()).size(), 255u);
}

TEST(TransactionTest, StatusAndFilters) {
  CTransaction t;
  // The tick has to be set first, so that SetStatus finds one to clear.
  t.SetReconcileMark(true);
  t.SetStatus(CTransaction::kCleared);
  EXPECT_FALSE(t.GetReconcileMark()) << "setting a status clears the tick";
  EXPECT_TRUE(t.IsClearedOrReconciled());

  struct Case {
    std::uint8_t status;
    std::uint8_t origin;
    const char* fitId;
    const char* matches;  // filters 0-7 that match, as digits
  };
  // Read by column, filter 0 takes every row, 1 reconciled, 2 uncleared or cleared, 3 cleared or
  // reconciled, 4 uncleared or void. Filters 5 and 6 need origin 1 and part on the FITID: 5 with
  // one, 6 without.
  const Case cases[] = {
      {CTransaction::kUncleared, 0, "", "024"},
      {CTransaction::kCleared, 0, "", "023"},
      {CTransaction::kReconciled, 0, "", "013"},
      {CTransaction::kVoid, 0, "", "04"},
      {CTransaction::kUncleared, 1, "F1", "0245"},
      {CTransaction::kUncleared, 1, "", "0246"},
  };
  for (const Case& c : cases) {
    CTransaction t2;
    t2.SetStatus(c.status);
    t2.SetOrigin(c.origin);
    t2.SetFitId(c.fitId);
    std::string matches;
    // Filter 7 is tried although no row expects it, so a match there would show up as an extra
    // digit.
    for (int filter = 0; filter < 8; ++filter)
      if (t2.MatchesFilter(filter)) matches += static_cast<char>('0' + filter);
    EXPECT_EQ(matches, c.matches) << "status " << int(c.status) << " origin " << int(c.origin);
  }
}

TEST(TransactionTest, SplitLinesInUse) {
  CTransaction t;
  CSplitArray lines;
  // A memo alone does not make a line used; an amount or a category does. The memo must still be
  // stored, which ALineWithOneFieldSurvivesLoadAndSave checks.
  lines[0].memo = "memo only";
  lines[1].amount = 5;
  lines[2].category = Uid({1});
  t.SetSplits(lines);
  EXPECT_FALSE(t.IsSplitLineUsed(0));
  EXPECT_TRUE(t.IsSplitLineUsed(1));
  EXPECT_TRUE(t.IsSplitLineUsed(2));
  // The transaction counts as split through its own category, not through the lines filled above.
  t.SetCategoryId(kSplitItemUid);
  EXPECT_TRUE(t.IsSplit());
}

TEST(TransactionTest, CopyFromTakesTheRecordButNotTheItemPart) {
  CTransaction source;
  source.SetPayee("Shop");
  CSplitArray lines;
  lines[0].memo = "line";
  source.SetSplits(lines);
  CTransaction copy;
  // CopyFrom takes over the id as well, unlike the constructor that copies a template and makes a
  // new one.
  copy.CopyFrom(&source);
  EXPECT_EQ(copy.GetId(), source.GetId());
  EXPECT_STREQ(copy.GetSplitMemo(0), "line");
  // A null source leaves the copy as it was, so the payee from the first call is still there.
  copy.CopyFrom(nullptr);
  EXPECT_STREQ(copy.GetName(), "Shop");
}

TEST(TransactionTest, CopyOfATemplateGetsANewIdAndTheDay) {
  platform::test::ScopedDeviceRoot root;
  // The expected date includes a time of day taken from the clock, so both the zone and the clock
  // are pinned. The third field of SYSTEMTIME is the day of the week: this is 14 March 2026,
  // 15:30:45.
  platform::test::SetTimeZone("UTC");
  SYSTEMTIME now{2026, 3, 0, 14, 15, 30, 45, 0};
  platform::test::SetFixedSystemTime(now);
  CTransaction source;
  source.SetPayee("Rent");
  CSplitArray lines;
  lines[1].memo = "part";
  source.SetSplits(lines);
  // 2026-01-02 00:00:00 as seconds since 1904.
  const std::uint32_t day = 3850156800u;
  CTransaction copy(source.GetRecord(), day);
  EXPECT_NE(copy.GetId(), source.GetId());
  EXPECT_STREQ(copy.GetName(), "Rent");
  EXPECT_STREQ(copy.GetSplitMemo(1), "part");
  // The day comes from the argument and the time from the clock: 3850156800 + 55845 is 2 January
  // 2026 at 15:30:45, not a moment on 14 March.
  EXPECT_EQ(copy.GetDate(), day + 15 * 3600 + 30 * 60 + 45);
  EXPECT_EQ(copy.GetFlags(), CKVItem::kModified | CKVItem::kChanged);
  // Unlike the device root, these two settings are not undone at the end of the scope, and would
  // carry over into later tests.
  platform::test::SetFixedSystemTime(std::nullopt);
  platform::test::SetTimeZone("");
}

class TransactionFileTest : public ::testing::Test {
 protected:
  // The bytes are copied out of the archive before it goes out of scope. The checks are EXPECT and
  // not ASSERT because a fatal assertion can only return from a void function.
  ByteVector Save(CTransaction& t) {
    CKVArchive archive(kPath, CKVArchive::kSave);
    EXPECT_EQ(archive.Open(), 0);
    EXPECT_EQ(t.Serialize(archive), 0);
    return ByteVector(archive.GetOutput().begin(), archive.GetOutput().end());
  }
  // Loads a transaction from the bytes; the load's result.
  int Load(const ByteVector& bytes, CTransaction& t) {
    EXPECT_TRUE(WriteDeviceFile(kPath, bytes));
    CKVArchive archive(kPath, CKVArchive::kLoad);
    EXPECT_EQ(archive.Open(), 0);
    // A failure counts whether Serialize reports it or only the archive has noted it, so a read
    // past the end is caught either way.
    return t.Serialize(archive) != 0 || archive.HasFailed() ? 1 : 0;
  }
  platform::test::ScopedDeviceRoot root;
};

// The file form of a transaction with payee, memo, FITID and one split memo,
// typed field by field.
ByteVector GoldenTransaction() {
  // Nearly every field has a value of its own, so two fields read in the wrong order cannot pass.
  // The record takes 440 bytes: the 426 of an empty one and 14 characters of text.
  ByteBuilder b;
  b.U32(0x01020304).U8(0x44);                         // record id, flags
  b.Bytes({1, 2, 3, 4, 5, 6, 7, 8});                   // id
  b.U32(0xBCDEF012);                                   // date
  b.I64(123456);                                       // amount
  b.U32(1001);                                         // check number
  b.Bytes({0, 0, 0, 0, 0, 0, 0, 1});                   // category: split
  b.Bytes({0xC1, 0, 0, 0, 0, 0, 0, 0});                // class
  b.Bytes({0xA1, 0, 0, 0, 0, 0, 0, 0});                // transfer link
  b.Bytes({0, 0, 0, 0, 0, 0, 0xC0, 0x01});             // type "Check #"
  b.I64(-5);                                           // downloaded amount
  // The status byte 0x81 holds two things: it loads as kReconciled and also as a set reconcile
  // tick.
  b.U8(0x81).U8(0xFF).U8(3).U8(1);                     // status, split index, currency, origin
  b.Bytes({0xB1, 0, 0, 0, 0, 0, 0, 0});                // matched
  b.Bytes({0xD1, 0, 0, 0, 0, 0, 0, 0});                // payee look-up
  // Each text is a one-byte count followed by that many characters, which is why no stored text
  // can pass 255.
  b.U8(4).Text("ACME").U8(2).Text("hi").U8(3).Text("F77");
  b.Bytes({0xE1, 0, 0, 0, 0, 0, 0, 0}).Bytes({0xE2, 0, 0, 0, 0, 0, 0, 0}).I64(60000)
      .Bytes({0xE3, 0, 0, 0, 0, 0, 0, 0}).U8(5).Text("split");
  // All ten lines are always written, with no count of them: an empty line is 32 zero bytes and a
  // zero memo count.
  for (int i = 1; i < 10; ++i) b.Zeros(32).U8(0);
  b.U32(0);
  return b;
}

TEST_F(TransactionFileTest, EmptyTransactionIs426Bytes) {
  CTransaction t;
  // Five bytes of record id and flags, 84 of fixed fields, three empty text counts, ten lines of
  // 33 bytes and a closing 32-bit word: 5 + 84 + 3 + 330 + 4 = 426.
  EXPECT_EQ(Save(t).size(), 5u + 84u + 3u + 10u * 33u + 4u);
}

TEST_F(TransactionFileTest, GoldenRecordLoadsAndSavesByteForByte) {
  const ByteVector golden = GoldenTransaction();
  CTransaction t;
  ASSERT_EQ(Load(golden, t), 0);
  EXPECT_STREQ(t.GetName(), "ACME");
  EXPECT_STREQ(t.GetMemo(), "hi");
  EXPECT_STREQ(t.GetFitId(), "F77");
  EXPECT_EQ(t.GetAmount(), 123456);
  // The file holds the amount as +123456; the minus comes from the check type.
  EXPECT_EQ(t.GetSignedAmount(), -123456);
  EXPECT_EQ(t.GetCheckNumber(), 1001u);
  EXPECT_EQ(t.GetStatus(), CTransaction::kReconciled);
  EXPECT_TRUE(t.GetReconcileMark());
  EXPECT_TRUE(t.IsSplit());
  EXPECT_EQ(t.GetSplitAmount(0), 60000);
  EXPECT_STREQ(t.GetSplitMemo(0), "split");
  EXPECT_EQ(t.GetRecordId(), 0x01020304u);
  // The comparison covers the record id and the flags byte 0x44 too, so neither loading nor saving
  // may change them.
  EXPECT_EQ(Save(t), golden);
}

// A line that holds a single field, on a later line of an otherwise
// unsplit transaction, is kept through a load and a save.
TEST_F(TransactionFileTest, ALineWithOneFieldSurvivesLoadAndSave) {
  const std::vector<std::function<void(CSplitLine&)>> fills = {
      [](CSplitLine& line) { line.memo = "note"; },
      [](CSplitLine& line) { line.classId = Uid({0xC7}); },
      [](CSplitLine& line) { line.counterpart = Uid({0xA7}); },
      [](CSplitLine& line) { line.amount = -3; },
  };
  for (std::size_t i = 0; i < fills.size(); ++i) {
    CTransaction source;
    CSplitArray lines;
    fills[i](lines[7]);
    source.SetSplits(lines);
    const ByteVector saved = Save(source);
    CTransaction loaded;
    ASSERT_EQ(Load(saved, loaded), 0) << i;
    CSplitArray back;
    loaded.GetSplits(back);
    EXPECT_EQ(back[7].memo, lines[7].memo) << i;
    EXPECT_EQ(back[7].classId, lines[7].classId) << i;
    EXPECT_EQ(back[7].counterpart, lines[7].counterpart) << i;
    EXPECT_EQ(back[7].amount, lines[7].amount) << i;
    EXPECT_EQ(Save(loaded), saved) << i;
  }
  CTransaction plain;
  CTransaction loaded;
  ASSERT_EQ(Load(Save(plain), loaded), 0);
  // Saving plain a second time must give the same bytes as the first, so a save may not alter the
  // transaction.
  EXPECT_EQ(Save(loaded), Save(plain));
  EXPECT_FALSE(loaded.IsSplitLineUsed(9));
  EXPECT_STREQ(loaded.GetSplitMemo(9), "");
}

// Every text at its longest and every line with a memo past what a count
// holds: the record is as long as a record gets, and loads back the same.
TEST_F(TransactionFileTest, ARecordAtItsLongestSavesWholeAndLoadsBack) {
  CTransaction source;
  source.SetPayee(std::string(80, 'p').c_str());
  source.SetMemo(std::string(400, 'm').c_str());
  source.SetFitId(std::string(400, 'f').c_str());
  CSplitArray lines;
  for (int i = 0; i < CSplitArray::kLineCount; ++i) {
    // Lengths run from 300 to 309 and letters from a to j, so each line can be told from its
    // neighbours after loading.
    lines[i].memo = std::string(300 + i, static_cast<char>('a' + i));
    lines[i].amount = -1 - i;
  }
  source.SetSplits(lines);
  const ByteVector saved = Save(source);
  const std::size_t payee = CTransaction::kPayeeSize - 1, memo = CTransaction::kMemoSize - 1;
  // However large the field in memory is, the one-byte count limits what is stored to 255.
  const std::size_t fitId = std::min<std::size_t>(CTransaction::kFitIdSize - 1, 255);
  // With 32, 160 and 255 characters of text and ten memos of 255 this comes to 3423 bytes.
  EXPECT_EQ(saved.size(), 5u + 84u + 3u + payee + memo + fitId + 10u * (33u + 255u) + 4u);
  CTransaction loaded;
  ASSERT_EQ(Load(saved, loaded), 0);
  EXPECT_EQ(Save(loaded), saved);
  EXPECT_EQ(std::string(loaded.GetSplitMemo(9)), std::string(255, 'j'));
}

TEST_F(TransactionFileTest, OverlongTextsAreCutToTheirFields) {
  ByteBuilder b;
  // Record id, flags and all 84 bytes of fixed fields are zero; only the texts matter here.
  b.U32(0).U8(0).Zeros(84);
  // The loader must keep 32 characters but still read past all 40. If it stopped at 32, the next
  // "p" would be taken for the memo's count and the memo check below would fail.
  b.U8(40).Text(std::string(40, 'p'));     // payee longer than 32
  b.U8(200).Text(std::string(200, 'm'));   // memo longer than 160
  b.U8(0);
  for (int i = 0; i < 10; ++i) b.Zeros(32).U8(0);
  b.U32(0);
  CTransaction t;
  ASSERT_EQ(Load(b, t), 0);
  EXPECT_EQ(std::string(t.GetName()), std::string(32, 'p'));
  EXPECT_EQ(std::string(t.GetMemo()), std::string(160, 'm'));
}

TEST_F(TransactionFileTest, EveryTruncationFailsWithoutOverRead) {
  const ByteVector golden = GoldenTransaction();
  // Every length from 0 to 439 is tried, including those that break off inside the closing word,
  // so even that word has to be read for a load to succeed.
  for (std::size_t size = 0; size < golden.size(); ++size) {
    CTransaction t;
    EXPECT_EQ(Load(ByteVector(golden.begin(), golden.begin() + size), t), 1) << "size " << size;
  }
}

}  // namespace
