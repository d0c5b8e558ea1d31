// One transaction of an account register, also the template of a scheduled
// item: date, amount, type, payee, category or transfer, class, memo,
// status, check number, ten split lines and the data of a download.
#pragma once

#include <cstdint>
#include <new>

#include "CKVItem.h"
#include "CSplitArray.h"
#include "ItemUid.h"
#include "OutOfLineText.h"

class RecordPool;

class CTransaction : public CKVItem {
 public:
  using SplitLine = CSplitLine;

  enum Status : std::uint8_t { kUncleared = 0, kCleared = 1, kReconciled = 2, kVoid = 3 };
  enum Origin : std::uint8_t { kEntered = 0, kWaiting = 1, kAccepted = 2 };
  static constexpr std::uint8_t kNoSplitIndex = 255;
  static constexpr std::size_t kPayeeSize = 33;
  static constexpr std::size_t kMemoSize = 161;
  static constexpr std::size_t kFitIdSize = 256;
  // Fields 1 to 15 of the record as stored in the files.
  static constexpr std::size_t kHeadSize = 84;

  // What a register row reads (status, amount, type) comes first, within
  // the object's first cache line; the category and the payee share the
  // second, for a row's texts; the long texts come last, so a load that
  // writes only their first bytes leaves most of their lines alone.
  struct Record {
    ItemUid id = kNoItemUid;
    std::uint32_t date = 0;
    std::uint8_t statusFlags = 0;
    std::uint8_t splitIndex = 0;
    std::uint8_t currencyId = 0;
    std::uint8_t origin = 0;
    std::int64_t amount = 0;
    ItemUid type = kNoItemUid;
    std::uint32_t checkNumber = 0;
    std::int64_t downloadedAmount = 0;
    ItemUid category = kNoItemUid;
    ItemUid classId = kNoItemUid;
    CSplitArray splits;
    std::uint8_t spare2 = 0;
    // Each text ends at its first zero byte. A record made here is zero
    // throughout; one read from a file leaves the bytes after the zero
    // unset, so nothing may use them.
    char payee[kPayeeSize];
    std::uint8_t spare1 = 0;
    ItemUid transferLink = kNoItemUid;
    ItemUid matched = kNoItemUid;
    ItemUid payeeLookup = kNoItemUid;
    char memo[kMemoSize];
    OutOfLineText<kFitIdSize> fitId;

    Record() { ClearTexts(); }
    // For a load, which writes every text.
    struct TextsUnset {};
    explicit Record(TextsUnset) {}
    void ClearTexts();
  };

  CTransaction();
  // An empty transaction that a load then fills (no identifier generated).
  static CTransaction* CreateForLoad();
  // A new transaction as the default constructor makes it, in the pool of
  // loaded ones: a statement's downloads are made by the thousand.
  static CTransaction* CreateInPool();
  // Room in that pool for `count` more transactions, and for their FITIDs;
  // throws std::bad_alloc.
  static void ReservePool(std::size_t count);
  // A copy of a transaction's or a scheduled item's template record with a
  // new identifier, dated on the given day at the current time of day.
  CTransaction(const Record& source, std::uint32_t date);
  ~CTransaction() override = default;
  CTransaction(const CTransaction&) = delete;
  CTransaction& operator=(const CTransaction&) = delete;
  // Loaded and downloaded transactions live in a pool (see CreateForLoad);
  // the rest on the heap. Either goes with a plain delete.
  // The heap allocations that the class's delete pairs with. Defined out of
  // line, or the compiler takes them for the global ones and warns at every
  // delete that the pair does not match.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept;
  static void operator delete(void* memory);
  static void operator delete(void* memory, const std::nothrow_t& tag) noexcept;
  // The pool of loaded transactions.
  static RecordPool& LoadPool();

  const char* GetName() const override { return m_record.payee; }
  int Serialize(CKVArchive& archive) override;

  void CopyFrom(const CTransaction* other);

  const ItemUid& GetId() const { return m_record.id; }
  void SetId(const ItemUid& id);
  std::uint32_t GetDate() const { return m_record.date; }
  void SetDate(std::uint32_t date);
  std::int64_t GetAmount() const { return m_record.amount; }
  void SetAmount(std::int64_t amount);
  std::int64_t GetSignedAmount() const;
  std::uint32_t GetCheckNumber() const { return m_record.checkNumber; }
  void SetCheckNumber(std::uint32_t number);
  const ItemUid& GetCategoryId() const { return m_record.category; }
  void SetCategoryId(const ItemUid& id);
  bool IsSplit() const { return m_record.category == kSplitItemUid; }
  const ItemUid& GetClassId() const { return m_record.classId; }
  void SetClassId(const ItemUid& id);
  const ItemUid& GetTransferLink() const { return m_record.transferLink; }
  void SetTransferLink(const ItemUid& id);
  const ItemUid& GetTypeId() const { return m_record.type; }
  void SetTypeId(const ItemUid& id);
  bool IsDebitType() const { return IsDebitTypeUid(m_record.type); }
  bool HasNumberedType() const { return IsNumberedTypeUid(m_record.type); }
  std::int64_t GetDownloadedAmount() const { return m_record.downloadedAmount; }
  void SetDownloadedAmount(std::int64_t amount);

  std::uint8_t GetStatus() const { return m_record.statusFlags >> 6; }
  void SetStatus(std::uint8_t status);
  void SetReconciled() { SetStatus(kReconciled); }
  bool IsReconciled() const { return GetStatus() == kReconciled; }
  bool IsClearedOrReconciled() const { return GetStatus() == kCleared || GetStatus() == kReconciled; }
  bool IsVoid() const { return GetStatus() == kVoid; }
  bool GetReconcileMark() const { return (m_record.statusFlags & 0x01) != 0; }
  void SetReconcileMark(bool mark);

  std::uint8_t GetOrigin() const { return m_record.origin; }
  void SetOrigin(std::uint8_t origin);
  bool IsDownloadedWithFitId() const { return m_record.origin == kWaiting && !m_record.fitId.IsEmpty(); }
  bool IsDownloadedWithoutFitId() const { return m_record.origin == kWaiting && m_record.fitId.IsEmpty(); }
  bool MatchesFilter(std::uint32_t filter) const;

  const ItemUid& GetMatchedId() const { return m_record.matched; }
  void SetMatchedId(const ItemUid& id);
  const ItemUid& GetPayeeLookupId() const { return m_record.payeeLookup; }
  void SetPayeeLookupId(const ItemUid& id);
  std::uint8_t GetCurrencyId() const { return m_record.currencyId; }
  void SetCurrencyId(std::uint8_t id);

  void SetPayee(const char* payee);
  const char* GetMemo() const { return m_record.memo; }
  void SetMemo(const char* memo);
  const char* GetFitId() const { return m_record.fitId.Bytes(); }
  void SetFitId(const char* fitId);
  std::uint8_t GetSplitIndex() const { return m_record.splitIndex; }
  void SetSplitIndex(std::uint8_t index);
  bool IsSplitLineCounterpart() const {
    return !ItemUid::IsZero(m_record.transferLink) && m_record.splitIndex < kNoSplitIndex;
  }

  void GetSplits(CSplitArray& lines) const;
  void SetSplits(const CSplitArray& lines);
  const ItemUid& GetSplitCategoryId(int line) const { return m_record.splits[line].category; }
  const ItemUid& GetSplitClassId(int line) const { return m_record.splits[line].classId; }
  std::int64_t GetSplitAmount(int line) const { return m_record.splits[line].amount; }
  std::int64_t GetSplitSignedAmount(int line) const;
  const char* GetSplitMemo(int line) const { return m_record.splits[line].memo.c_str(); }
  const ItemUid& GetSplitTransferLink(int line) const { return m_record.splits[line].counterpart; }
  void SetSplitTransferLink(int line, const ItemUid& id);
  bool IsSplitLineUsed(int line) const { return m_record.splits[line].IsUsed(); }

  const Record& GetRecord() const { return m_record; }
  // Asks for the memory a register row reads (flags, status, amount, type)
  // ahead of reading it.
  void PrefetchRowFields() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&m_record.type);
  }
  // Asks for the category and the payee, what a row's texts look up.
  void PrefetchNameFields() const { __builtin_prefetch(&m_record.category); }
  // Asks for every field a sort or a row's texts read: the numbers, the
  // names and the start of the memo.
  void PrefetchListedFields() const {
    PrefetchRowFields();
    PrefetchNameFields();
    __builtin_prefetch(&m_record.memo);
  }

  // The 84 bytes of fields 1 to 15, shared by the account file and the
  // scheduled-item file.
  int SerializeHead(CKVArchive& archive);
  // Split index, origin and amounts within what the program writes; a
  // record outside them comes from a damaged file.
  bool HasFieldsInRange() const;

 protected:
  struct BlankRecord {};
  // A zero record without identifier or flags, for records built on this one.
  explicit CTransaction(BlankRecord) {}
  // A copy of a template record with a new identifier, dated at `date`
  // as given.
  struct DatedAsGiven {};
  CTransaction(const Record& source, std::uint32_t date, DatedAsGiven);
  // A record whose texts the load writes.
  explicit CTransaction(Record::TextsUnset unset) : m_record(unset) {}
  void Touch() {
    SetModified();
    SetChanged();
  }
  Record& MutableRecord() { return m_record; }
  void ClearRecord();

 private:
  // The head's bytes at `head`, and the texts with the split lines after
  // it; how many bytes each put.
  std::size_t EncodeHead(unsigned char* head) const;
  std::size_t EncodeTexts(unsigned char* to) const;
  void DecodeHead(const unsigned char* head);
  int LoadRecord(CKVArchive& archive);
  // Asks for the lines of the slot at `slot` that a load writes into.
  void PrefetchLoadedFields(const void* slot) const;

  Record m_record;
};
