/*
 * Answers by view id from two tables: a constant one for the state blocks, and a changeable one of
 * operations that view modules fill through Register. The two are independent, so an id can have
 * operations without a state block.
 */
#include "shell/KVViewTable.h"

#include <array>

namespace {

// Sizes as designed for 4-byte pointers. A view may keep a pointer in any
// word of its block, so every word is given room for one on this machine.
constexpr std::size_t kWordScale = sizeof(void*) / 4;

// designedSize is in bytes of the 4-byte-pointer layout; StateBlockSize scales it for this
// machine.
struct BlockSpec {
  ViewId id;
  std::size_t designedSize;
  bool zeroFilled;
};

constexpr BlockSpec kBlocks[] = {
    {kAccountsSummaryView, 28, false},
    {kReportView, 4, true},
    {kBudgetView, 4, true},
    {kReportChartView, 4, true},
    {kEditAccountsView, 8, false},
    {kNewAccountView, 8, true},
    {kEditAccountView, 8, true},
    {kEditClassesView, 8, false},
    {kEditPayeesView, 8, false},
    {kEditCategoriesView, 8, false},
    {kCategoryAddView, 112, false},
    {kCategoryEditView, 112, false},
    {kEditCurrenciesView, 8, false},
    {kEditTransactionTypesView, 8, false},
    {kRegisterView, 76, false},
    {kNewTransactionView, 24, false},
    {kEditTransactionView, 24, false},
    {kUpcomingOccurrenceView, 24, false},
    {kNewScheduledTransactionView, 24, false},
    {kEditScheduledTransactionView, 24, false},
    {kSplitTransactionView, 8, false},
    {kReportDetailsView, 4, true},
    {kScheduledTransactionsView, 8, false},
    {kUpcomingTransactionsView, 12, false},
    {kOnlineSetupView, 12, false},
    {kBudgetDetailsView, 4, true},
    {kReviewDownloadedView, 8, false},
    {kEditDownloadedTransactionView, 24, false},
    {kEditFromReportDetailsView, 24, false},
    {kEditFromBudgetDetailsView, 24, false},
};

const BlockSpec* FindBlock(ViewId id) {
  for (const BlockSpec& spec : kBlocks)
    if (spec.id == id) return &spec;
  return nullptr;
}

// Made on the first call, so a registration run from another file's static initialiser finds it
// ready in whatever order they run. The id itself is the index, hence the one extra slot.
std::array<KVViewOps, kLastViewId + 1>& Registered() {
  static std::array<KVViewOps, kLastViewId + 1> table{};
  return table;
}

bool InRange(ViewId id) { return id >= kFirstViewId && id <= kLastViewId; }

}  // namespace

std::size_t KVViewTable::StateBlockSize(ViewId id) {
  const BlockSpec* spec = FindBlock(id);
  // With 8-byte pointers the scale is 2, so the register view's 76 bytes become 152.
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
  // Copies the operations; a second registration of an id replaces the first.
  if (InRange(id)) Registered()[id] = ops;
}

void KVViewTable::Unregister(ViewId id) {
  if (InRange(id)) Registered()[id] = KVViewOps{};
}

const KVViewOps* KVViewTable::Find(ViewId id) {
  if (!InRange(id)) return nullptr;
  const KVViewOps& ops = Registered()[id];
  // A set create is what marks an id as registered; other operations without it count as none. The
  // pointer leads into the table, so a later Register or Unregister of the id changes what the
  // caller sees through it.
  return ops.create ? &ops : nullptr;
}
