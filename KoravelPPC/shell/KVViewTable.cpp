#include "shell/KVViewTable.h"

#include <array>

namespace {

// Sizes as designed for 4-byte pointers. A view may keep a pointer in any
// word of its block, so every word is given room for one on this machine.
constexpr std::size_t kWordScale = sizeof(void*) / 4;

struct BlockSpec {
  ViewId id;
  std::size_t designedSize;
  bool zeroFilled;
};

constexpr BlockSpec kBlocks[] = {
    {2, 28, false},  {6, 4, true},    {7, 4, true},    {10, 4, true},   {13, 8, false},
    {14, 8, true},   {15, 8, true},   {16, 8, false},  {19, 8, false},  {22, 8, false},
    {23, 112, false}, {24, 112, false}, {25, 8, false}, {28, 8, false},  {31, 76, false},
    {41, 24, false}, {42, 24, false}, {43, 24, false}, {44, 24, false}, {45, 24, false},
    {47, 8, false},  {55, 4, true},   {57, 8, false},  {58, 12, false}, {60, 12, false},
    {64, 4, true},   {66, 8, false},  {73, 24, false}, {74, 24, false}, {76, 24, false},
};

const BlockSpec* FindBlock(ViewId id) {
  for (const BlockSpec& spec : kBlocks)
    if (spec.id == id) return &spec;
  return nullptr;
}

std::array<KVViewOps, kLastViewId + 1>& Registered() {
  static std::array<KVViewOps, kLastViewId + 1> table{};
  return table;
}

bool InRange(ViewId id) { return id >= kFirstViewId && id <= kLastViewId; }

}  // namespace

std::size_t KVViewTable::StateBlockSize(ViewId id) {
  const BlockSpec* spec = FindBlock(id);
  return spec ? spec->designedSize * kWordScale : 0;
}

bool KVViewTable::IsStateBlockZeroFilled(ViewId id) {
  const BlockSpec* spec = FindBlock(id);
  return spec && spec->zeroFilled;
}

bool KVViewTable::BringsToForeground(ViewId id) {
  return id == kAccountsSummaryView || id == kUpcomingTransactionsView || id == kUnlockView;
}

void KVViewTable::Register(ViewId id, const KVViewOps& ops) {
  if (InRange(id)) Registered()[id] = ops;
}

void KVViewTable::Unregister(ViewId id) {
  if (InRange(id)) Registered()[id] = KVViewOps{};
}

const KVViewOps* KVViewTable::Find(ViewId id) {
  if (!InRange(id)) return nullptr;
  const KVViewOps& ops = Registered()[id];
  return ops.create ? &ops : nullptr;
}
