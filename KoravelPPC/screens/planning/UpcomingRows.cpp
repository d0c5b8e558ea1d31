/*
 * Turns the occurrences generated by the model into display rows, and posts or skips the
 * occurrence behind a row. Build fills rows_ and occurrences_ side by side, so one row number
 * serves both, and the pointers in occurrences_ come from upcoming_. Record, Skip and RecordAll
 * leave the rows as they are, so Build must run again to show their effect.
 */
#include "screens/planning/UpcomingRows.h"

#include "model/CKVAccountList.h"
#include "model/CScheduledList.h"
#include "model/DateUtils.h"
#include "platform/kernel.h"
#include "screens/planning/ScheduledRows.h"

int UpcomingRows::ThroughIndex(unsigned stored) {
  return stored < static_cast<unsigned>(kThroughCount) ? static_cast<int>(stored) : kDefaultThrough;
}

bool UpcomingRows::Build(CKVAccountList* data, int through) {
  data_ = data;
  rows_.clear();
  occurrences_.clear();
  upcoming_.RemoveAll();
  CScheduledList* scheduled = nullptr;
  if (data == nullptr || data->GetScheduledList(&scheduled) != 0 || scheduled == nullptr) return false;
  // A choice out of range becomes 0, "Due", here, while ThroughIndex turns a stored one into 1.
  const int code = through >= 0 && through < kThroughCount ? through : 0;
  scheduled->GenerateUpcoming(kAllAccountsItemUid, code, upcoming_);
  occurrences_.reserve(static_cast<std::size_t>(upcoming_.GetCount()));
  rows_.reserve(occurrences_.capacity());
  for (CKVItem* item : upcoming_) {
    auto* occurrence = static_cast<CUpcomingTransItem*>(item);
    const CScheduledItem* series = occurrence->GetScheduledItem();
    // Passed over before either vector grows, so their indexes stay in step.
    if (series == nullptr) continue;
    WCHAR date[64] = {};
    FormatPalmDateW(date, 64, occurrence->GetDueDate(), DATE_SHORTDATE);
    occurrences_.push_back(occurrence);
    rows_.push_back(Row{date, ScheduledRows::PayeeText(*series), ScheduledRows::AmountText(*series)});
  }
  return true;
}

CUpcomingTransItem* UpcomingRows::Occurrence(int row) const {
  if (row < 0 || row >= Count()) return nullptr;
  return occurrences_[static_cast<std::size_t>(row)];
}

int UpcomingRows::StateAt(int row) const {
  const CUpcomingTransItem* occurrence = Occurrence(row);
  return occurrence != nullptr ? CUpcomingTxnList::GetItemState(occurrence) : 0;
}

bool UpcomingRows::Record(int row) {
  CUpcomingTransItem* occurrence = Occurrence(row);
  return occurrence != nullptr && data_ != nullptr && data_->PostScheduledTransaction(occurrence) == 0;
}

bool UpcomingRows::Skip(int row) {
  CUpcomingTransItem* occurrence = Occurrence(row);
  return occurrence != nullptr && data_ != nullptr && data_->SkipScheduledTransaction(occurrence) == 0;
}

int UpcomingRows::RecordAll() {
  int failed = 0;
  // A failed post is counted and the rest still run; going from the top posts earlier due dates
  // first.
  for (int row = 0; row < Count(); ++row)
    if (!Record(row)) ++failed;
  return failed;
}
