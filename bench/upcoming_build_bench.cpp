// The upcoming list for a year ahead of weekly and fortnightly scheduled
// items, at about 520 and about 52,000 occurrences: the figure is per
// occurrence (items per second), and the goal is a cost per occurrence at
// 52,000 within twice the cost at 520.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "model/CScheduledList.h"
#include "model/CUpcomingTxnList.h"
#include "model/DateUtils.h"

namespace {

constexpr int kYearAhead = 8;

// state.range(0) weekly items and half as many fortnightly ones, due
// from today on, an hour apart.
void BM_UpcomingBuild(benchmark::State& state) {
  CScheduledList scheduled;
  const std::uint32_t today = GetToday(kDayBoundaryStart);
  const int weekly = static_cast<int>(state.range(0));
  for (int i = 0; i < weekly + weekly / 2; ++i) {
    auto* item = new CScheduledItem();
    item->SetNextDate(today + static_cast<std::uint32_t>(i % 168) * 3600u);
    item->SetFrequency(i < weekly ? 1 : 2);
    item->SetRemainingCount(CScheduledItem::kNoLimit);
    item->SetPayee("Rent");
    item->SetAmount(1000 + i);
    scheduled.Add(item);
  }
  std::int64_t occurrences = 0;
  for (auto _ : state) {
    CUpcomingTxnList upcoming;
    occurrences += scheduled.GenerateUpcoming(kAllAccountsItemUid, kYearAhead, upcoming);
    benchmark::DoNotOptimize(upcoming.GetUpcomingAt(0));
  }
  state.SetItemsProcessed(occurrences);
  state.counters["occurrences"] = static_cast<double>(occurrences) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpcomingBuild)->Arg(8)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
