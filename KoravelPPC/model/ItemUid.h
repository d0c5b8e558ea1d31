// The 8-byte identifier of every stored record. It is an opaque byte string:
// compared and copied bytewise, written to files as its 8 bytes in order.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

struct ItemUid {
  std::uint8_t bytes[8];

  // Writes a new identifier: bytes 0-1 the run value, 2-3 the generation
  // counter, 4-7 the millisecond tick count, each little-endian.
  static void Generate(ItemUid& out);
  static void Clear(ItemUid& uid);
  static void Copy(ItemUid& destination, const ItemUid& source);
  static bool Equals(const ItemUid& a, const ItemUid& b) { return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0; }
  // Bytewise comparison (unsigned bytes, first difference decides); only
  // the sign of the result means anything.
  static std::int16_t Compare(const ItemUid& a, const ItemUid& b);
  static bool IsZero(const ItemUid& uid) {
    std::uint64_t value;
    std::memcpy(&value, uid.bytes, sizeof value);
    return value == 0;
  }

  // Forgets the run's generator state, so that the next Generate seeds
  // again as at the start of a run. For tests.
  static void ResetGenerator();

  friend bool operator==(const ItemUid& a, const ItemUid& b) { return Equals(a, b); }
};
static_assert(sizeof(ItemUid) == 8, "ItemUid is stored as 8 bytes");

// For hashed containers keyed by identifier.
struct ItemUidHash {
  std::size_t operator()(const ItemUid& uid) const {
    std::uint64_t value = 0;
    std::memcpy(&value, uid.bytes, sizeof value);
    return std::hash<std::uint64_t>()(value);
  }
};

// Six zero bytes, then n >> 8 and n & 0xFF: the identifier of a built-in
// record.
void MakeDefaultItemUid(ItemUid& out, std::uint16_t n);
ItemUid DefaultItemUid(std::uint16_t n);

// Reserved values.
inline constexpr ItemUid kNoItemUid{{0, 0, 0, 0, 0, 0, 0, 0}};
// A transaction whose category is this value is a split transaction.
inline constexpr ItemUid kSplitItemUid{{0, 0, 0, 0, 0, 0, 0, 1}};
// Selects the scheduled items of every account; no record carries it.
inline constexpr ItemUid kAllAccountsItemUid{{0, 0, 0, 0, 0, 0, 0xFF, 0xFF}};

// Flags of a transaction type's identifier, in byte 6.
inline constexpr std::uint8_t kDebitTypeBit = 0x80;
inline constexpr std::uint8_t kNumberedTypeBit = 0x40;

bool IsDebitTypeUid(const ItemUid& typeUid);
bool IsNumberedTypeUid(const ItemUid& typeUid);
void SetDebitTypeUid(ItemUid& typeUid, bool debit);

// The built-in transaction types.
inline constexpr ItemUid kCheckTypeUid{{0, 0, 0, 0, 0, 0, 0xC0, 0x01}};
inline constexpr ItemUid kWithdrawalTypeUid{{0, 0, 0, 0, 0, 0, 0x80, 0x02}};
inline constexpr ItemUid kDepositTypeUid{{0, 0, 0, 0, 0, 0, 0x00, 0x03}};
inline constexpr ItemUid kChargeTypeUid{{0, 0, 0, 0, 0, 0, 0x80, 0x04}};
inline constexpr ItemUid kAtmTypeUid{{0, 0, 0, 0, 0, 0, 0x80, 0x06}};
