// Root of every stored record: a record id kept for the desktop side and a
// flag byte (deleted, modified, changed).
#pragma once

#include <cstdint>

class CKVArchive;

class CKVItem {
 public:
  static constexpr std::uint8_t kDeleted = 0x80;
  static constexpr std::uint8_t kModified = 0x40;
  static constexpr std::uint8_t kChanged = 0x04;

  CKVItem() = default;
  virtual ~CKVItem() = default;
  virtual const char* GetName() const = 0;
  // Reads or writes the item part: record id, flags. 0 or the archive's error.
  virtual int Serialize(CKVArchive& archive);

  std::uint8_t GetFlags() const { return m_flags; }
  std::uint32_t GetRecordId() const { return m_recordId; }
  bool IsDeleted() const { return (m_flags & kDeleted) != 0; }
  void SetModified() {
    m_flags |= kModified;
    ++s_edits;
  }
  void SetChanged() { m_flags |= kChanged; }
  void SetDeleted() {
    if (!IsDeleted()) ++s_deletions;
    m_flags |= kDeleted;
    ++s_edits;
  }

  // Counters over every item of the program (the model runs on one
  // thread): lists and the views built on them compare them with what they
  // saw to learn that an item they hold changed in place.
  // Items that became tombstones.
  static std::uint64_t GetDeletionCount() { return s_deletions; }
  // Edits of any item: every setter marks its item modified.
  static std::uint64_t GetEditCount() { return s_edits; }

 protected:
  // For changes that leave the flags as they are.
  static void CountEdit() { ++s_edits; }
  CKVItem(const CKVItem&) = default;
  CKVItem& operator=(const CKVItem&) = default;

 private:
  static inline std::uint64_t s_deletions = 0;
  static inline std::uint64_t s_edits = 0;
  std::uint32_t m_recordId = 0;
  std::uint8_t m_flags = 0;
};
