// Record All of the upcoming transactions for a year ahead of weekly
// scheduled items into one account, at about 416 and about 41,600
// occurrences, and the upcoming list rebuilt after a Record: the figures
// are per occurrence (items per second), and the goal is a cost per
// occurrence at the larger size within twice the cost at the smaller.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "model/CKVAccountList.h"
#include "model/CScheduledList.h"
#include "model/CUpcomingTxnList.h"
#include "model/DateUtils.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"

namespace {

constexpr int kYearAhead = 8;

// A data set on a device root of its own whose first account `weekly`
// scheduled items post to, due from today on, an hour apart.
struct RecordData {
  explicit RecordData(int weekly) {
    koravel::RegisterStringTable();
    data->Open("\\My Documents\\Upcoming\\");
    CScheduledList* scheduled = nullptr;
    data->GetScheduledList(&scheduled);
    const std::uint32_t today = GetToday(kDayBoundaryStart);
    for (int i = 0; i < weekly; ++i) {
      auto* item = new CScheduledItem();
      item->SetNextDate(today + static_cast<std::uint32_t>(i % 168) * 3600u);
      item->SetFrequency(1);
      item->SetRemainingCount(CScheduledItem::kNoLimit);
      item->SetPayee("Rent");
      item->SetTypeId(kWithdrawalTypeUid);
      item->SetAmount(1000 + i);
      item->SetAccountId(data->GetAccount(0)->GetId());
      scheduled->Add(item);
    }
  }
  CScheduledList& Scheduled() {
    CScheduledList* scheduled = nullptr;
    data->GetScheduledList(&scheduled);
    return *scheduled;
  }

  platform::test::ScopedDeviceRoot root;
  std::unique_ptr<CKVAccountList> data = std::make_unique<CKVAccountList>();
};

void BM_UpcomingRecordAll(benchmark::State& state) {
  std::int64_t occurrences = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto made = std::make_unique<RecordData>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    CUpcomingTxnList upcoming;
    made->Scheduled().GenerateUpcoming(kAllAccountsItemUid, kYearAhead, upcoming);
    for (CKVItem* item : upcoming) made->data->PostScheduledTransaction(static_cast<CUpcomingTransItem*>(item));
    occurrences += upcoming.GetCount();
    state.PauseTiming();
    made.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(occurrences);
}
BENCHMARK(BM_UpcomingRecordAll)->Arg(8)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(3);

// One Record, then the list built again for the year ahead.
void BM_UpcomingRecordAndRebuild(benchmark::State& state) {
  RecordData made(static_cast<int>(state.range(0)));
  std::int64_t occurrences = 0;
  for (auto _ : state) {
    CUpcomingTxnList upcoming;
    made.Scheduled().GenerateUpcoming(kAllAccountsItemUid, kYearAhead, upcoming);
    made.data->PostScheduledTransaction(upcoming.GetUpcomingAt(0));
    CUpcomingTxnList rebuilt;
    occurrences += made.Scheduled().GenerateUpcoming(kAllAccountsItemUid, kYearAhead, rebuilt);
  }
  state.SetItemsProcessed(occurrences);
}
BENCHMARK(BM_UpcomingRecordAndRebuild)->Arg(8)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
