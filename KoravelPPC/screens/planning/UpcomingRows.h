// The rows of the upcoming transactions list: every occurrence of the
// scheduled transactions due within the Through choice, in the order the
// model generates them (due date, and one due date's occurrences as the
// transaction editor's one-year list has them), each with its due date,
// payee and amount; and Record, Skip and Record All on them.
#pragma once

#include <string>
#include <vector>

#include "model/CUpcomingTxnList.h"

class CKVAccountList;
class CScheduledList;

class UpcomingRows {
 public:
  // "Due" to "1 Year".
  static constexpr int kThroughCount = 9;
  static constexpr int kDefaultThrough = 1;

  struct Row {
    std::u16string date;
    std::u16string payee;
    std::u16string amount;
  };

  // A stored Through outside the choices reads as "1 Week".
  static int ThroughIndex(unsigned stored);

  // Empties the list and generates the occurrences of every account through
  // the choice; false without a data set or scheduled list.
  bool Build(CKVAccountList* data, int through);
  int Count() const { return static_cast<int>(rows_.size()); }
  const Row& At(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  // CUpcomingTxnList::kFirstPending, kOutOfOrder or kNoSchedule; 0 off the list.
  int StateAt(int row) const;

  // Posts the row's occurrence into its account and moves its series on;
  // false when the post failed (its account is gone) and nothing changed.
  bool Record(int row);
  // Moves the row's series on without a transaction.
  bool Skip(int row);
  // Posts every row in order; the number of posts that failed.
  int RecordAll();

 private:
  CUpcomingTransItem* Occurrence(int row) const;

  CKVAccountList* data_ = nullptr;
  CUpcomingTxnList upcoming_;
  std::vector<CUpcomingTransItem*> occurrences_;
  std::vector<Row> rows_;
};
