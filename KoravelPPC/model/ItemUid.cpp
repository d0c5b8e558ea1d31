/*
 * Makes, compares and flags 8-byte identifiers. Generate seeds a random generator from the tick
 * count on its first call, draws a starting counter and a run value, and from then on steps the
 * counter at each call. That state is shared by the whole process until ResetGenerator replaces
 * it. Built-in identifiers come from a number instead, placed high byte first in the last two
 * bytes, where byte 6 also holds the type flags.
 */
#include "model/ItemUid.h"

#include <cstring>
#include <random>

#include "platform/kernel.h"

namespace {

// Process-wide state of the identifier generator; main thread only.
struct GeneratorState {
  bool seeded = false;
  std::uint16_t counter = 0;
  std::uint16_t runValue = 0;
  std::mt19937 random;  // the reference MT19937
};

GeneratorState& State() {
  static GeneratorState state;
  return state;
}

void PutLittleEndian16(std::uint8_t* to, std::uint16_t value) {
  to[0] = static_cast<std::uint8_t>(value & 0xFF);
  to[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLittleEndian32(std::uint8_t* to, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) to[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void ItemUid::Generate(ItemUid& out) {
  GeneratorState& state = State();
  if (!state.seeded) {
    state.seeded = true;
    state.random.seed(GetTickCount());
    // The counter takes the first draw and the run value the second; the order decides which
    // identifiers a given seed yields. The remainder is 0 to 65534, so the first counter written
    // is 1 to 65535.
    state.counter = static_cast<std::uint16_t>(state.random() % 65535u);
  }
  ++state.counter;  // wraps from 65535 to 0
  // Zero stands for "not drawn yet", so a draw that gives 0 is made again at the next call.
  if (state.runValue == 0) state.runValue = static_cast<std::uint16_t>(state.random() % 65535u);

  PutLittleEndian16(out.bytes, state.runValue);
  PutLittleEndian16(out.bytes + 2, state.counter);
  PutLittleEndian32(out.bytes + 4, GetTickCount());
}

void ItemUid::Clear(ItemUid& uid) { std::memset(uid.bytes, 0, sizeof uid.bytes); }

void ItemUid::Copy(ItemUid& destination, const ItemUid& source) {
  std::memmove(destination.bytes, source.bytes, sizeof destination.bytes);
}

std::int16_t ItemUid::Compare(const ItemUid& a, const ItemUid& b) {
  for (int i = 0; i < 8; ++i) {
    if (a.bytes[i] != b.bytes[i]) return a.bytes[i] < b.bytes[i] ? -1 : 1;
  }
  return 0;
}

void ItemUid::ResetGenerator() { State() = GeneratorState{}; }

void MakeDefaultItemUid(ItemUid& out, std::uint16_t n) {
  ItemUid::Clear(out);
  // From 0x4000 up, n reaches the flag bits: 0x8002 gives the withdrawal type, with its debit bit
  // set.
  out.bytes[6] = static_cast<std::uint8_t>(n >> 8);
  out.bytes[7] = static_cast<std::uint8_t>(n & 0xFF);
}

ItemUid DefaultItemUid(std::uint16_t n) {
  ItemUid uid;
  MakeDefaultItemUid(uid, n);
  return uid;
}

bool IsDebitTypeUid(const ItemUid& typeUid) { return (typeUid.bytes[6] & kDebitTypeBit) != 0; }

bool IsNumberedTypeUid(const ItemUid& typeUid) {
  return (typeUid.bytes[6] & kNumberedTypeBit) != 0;
}

void SetDebitTypeUid(ItemUid& typeUid, bool debit) {
  if (debit)
    typeUid.bytes[6] |= kDebitTypeBit;
  else
    typeUid.bytes[6] &= static_cast<std::uint8_t>(~kDebitTypeBit);
}
