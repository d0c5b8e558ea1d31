#include "TransactionOrder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "CKVAccountList.h"
#include "CKVTxnList.h"
#include "CTransaction.h"
#include "ReadAhead.h"

namespace {

enum Criterion { kStatus, kCategory, kDate, kNumber, kPayee, kCategory2, kClass, kMemo, kAmount, kEnd = -1 };

constexpr int kCriteria[TransactionOrder::kKeyCount][8] = {
    {kStatus, kDate, kNumber, kPayee, kAmount, kEnd},
    {kCategory, kPayee, kAmount, kStatus, kDate, kNumber, kEnd},
    {kDate, kNumber, kPayee, kAmount, kStatus, kEnd},
    {kNumber, kPayee, kAmount, kStatus, kDate, kEnd},
    {kPayee, kAmount, kStatus, kDate, kNumber, kEnd},
    {kCategory2, kPayee, kAmount, kStatus, kDate, kNumber, kEnd},
    {kClass, kPayee, kAmount, kStatus, kDate, kNumber, kCategory, kEnd},
    {kMemo, kDate, kNumber, kPayee, kAmount, kEnd},
    {kAmount, kStatus, kDate, kNumber, kPayee, kEnd},
};

int StatusRank(std::uint8_t status) {
  switch (status) {
    case CTransaction::kReconciled: return 0;
    case CTransaction::kCleared: return 1;
    case CTransaction::kUncleared: return 2;
    default: return 3;
  }
}

// As tolower in the C locale, which the program keeps: A-Z only.
unsigned char FoldCase(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = FoldCase(static_cast<unsigned char>(*a));
    const int cb = FoldCase(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The number criterion as one order: numbered transactions, of whatever
// numbered type, form one block ordered by check number, placed among the
// types where "Check #" sorts; the others go by their type ids. Comparing
// a numbered type's id with another's would go round in a circle
// (Check #5 > T2 #3 > T3 > Check #5) once a type sorts between two
// numbered ones; every other pair keeps its order.
int CompareNumbers(bool numberedA, std::uint32_t checkA, const ItemUid& typeA, bool numberedB, std::uint32_t checkB,
                   const ItemUid& typeB) {
  if (numberedA && numberedB) return Order(checkA, checkB);
  return ItemUid::Compare(numberedA ? kCheckTypeUid : typeA, numberedB ? kCheckTypeUid : typeB);
}

}  // namespace

int TransactionOrder::Compare(std::uint16_t key, bool ascending, const CTransaction& a,
                              const CTransaction& b) const {
  return CompareKey(key, ascending, a, b, nullptr);
}

int TransactionOrder::CompareKey(std::uint16_t key, bool ascending, const CTransaction& a, const CTransaction& b,
                                 const SortRanks* ranks) const {
  if (key >= kKeyCount) return 0;
  int result = 0;
  for (const int* criterion = kCriteria[key]; *criterion != kEnd && result == 0; ++criterion)
    result = CompareCriterion(*criterion, a, b, ranks);
  return ascending ? result : -result;
}

int TransactionOrder::CompareCriterion(int criterion, const CTransaction& a, const CTransaction& b,
                                       const SortRanks* ranks) const {
  switch (criterion) {
    case kStatus: return StatusRank(a.GetStatus()) - StatusRank(b.GetStatus());
    case kCategory:
    case kCategory2:
      return CompareCategory(a.GetCategoryId(), b.GetCategoryId(), ranks != nullptr ? &ranks->categories : nullptr);
    case kDate: return Order(a.GetDate(), b.GetDate());
    case kNumber:
      return CompareNumbers(a.HasNumberedType(), a.GetCheckNumber(), a.GetTypeId(), b.HasNumberedType(),
                            b.GetCheckNumber(), b.GetTypeId());
    case kPayee: return CompareNoCase(a.GetName(), b.GetName());
    case kClass: return CompareClass(a.GetClassId(), b.GetClassId(), ranks != nullptr ? &ranks->classes : nullptr);
    case kMemo: return CompareNoCase(a.GetMemo(), b.GetMemo());
    case kAmount: return Order(a.GetSignedAmount(), b.GetSignedAmount());
    default: return 0;
  }
}

// Split transactions sort last, uncategorised ones just before them.
int TransactionOrder::CompareCategory(const ItemUid& a, const ItemUid& b, const NameRanks* ranks) const {
  if (a == b) return 0;
  if (a == kSplitItemUid) return 1;
  if (b == kSplitItemUid) return -1;
  if (ItemUid::IsZero(a)) return 1;
  if (ItemUid::IsZero(b)) return -1;
  if (ranks != nullptr) return ranks->at(a) - ranks->at(b);
  return CompareNoCase(CategoryLabel(a).c_str(), CategoryLabel(b).c_str());
}

int TransactionOrder::CompareClass(const ItemUid& a, const ItemUid& b, const NameRanks* ranks) const {
  if (a == b) return 0;
  if (ItemUid::IsZero(a)) return 1;
  if (ItemUid::IsZero(b)) return -1;
  if (ranks != nullptr) return ranks->at(a) - ranks->at(b);
  return CompareNoCase(ClassName(a).c_str(), ClassName(b).c_str());
}

template <typename Name>
TransactionOrder::NameRanks TransactionOrder::RankNames(const std::vector<ItemUid>& ids, Name name) {
  std::vector<std::pair<std::string, ItemUid>> named;
  named.reserve(ids.size());
  for (const ItemUid& id : ids) named.emplace_back(name(id), id);
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return CompareNoCase(a.first.c_str(), b.first.c_str()) < 0; });
  NameRanks ranks;
  int rank = 0;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0 && CompareNoCase(named[i - 1].first.c_str(), named[i].first.c_str()) != 0) ++rank;
    ranks.emplace(named[i].second, rank);
  }
  return ranks;
}

// Each distinct id once, in the order first met.
std::vector<ItemUid> TransactionOrder::Distinct(const std::vector<ItemUid>& ids) {
  std::unordered_set<ItemUid, ItemUidHash> seen;
  std::vector<ItemUid> distinct;
  for (const ItemUid& id : ids)
    if (seen.insert(id).second) distinct.push_back(id);
  return distinct;
}

TransactionOrder::SortRanks TransactionOrder::RanksFor(const std::vector<ItemUid>& categories,
                                                       const std::vector<ItemUid>& classes) const {
  SortRanks ranks;
  ranks.categories = RankNames(Distinct(categories), [this](const ItemUid& id) { return CategoryLabel(id); });
  ranks.classes = RankNames(Distinct(classes), [this](const ItemUid& id) { return ClassName(id); });
  return ranks;
}

namespace {

constexpr std::int64_t kLast = INT64_MAX;

// One transaction's value for each criterion of a sort, read once: the sort
// then compares numbers, without touching the transactions.
struct SortRow {
  CTransaction* transaction;
  std::int64_t values[8];
  bool numbered;
  std::uint32_t check;
  ItemUid type;
};

// The place of each row's text among the distinct texts of all rows,
// without regard to case (as CompareNoCase orders). Rows add their texts
// in row order.
class TextRanks {
 public:
  void Reserve(std::size_t rows) { m_slots.reserve(rows); }
  void Add(const char* text) {
    m_folded.assign(text);
    for (char& c : m_folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    auto at = m_places.find(std::string_view(m_folded));
    if (at == m_places.end()) {
      at = m_places.emplace(m_folded, 0).first;
      m_distinct.push_back(&*at);
    }
    m_slots.push_back(&at->second);
  }
  std::int64_t RankOf(std::size_t row) const { return *m_slots[row]; }
  // Call once every row is added.
  void Rank() {
    std::sort(m_distinct.begin(), m_distinct.end(), [](const Place* a, const Place* b) { return a->first < b->first; });
    for (std::size_t i = 0; i < m_distinct.size(); ++i) m_distinct[i]->second = static_cast<std::int64_t>(i);
  }

 private:
  // Looked up by the folded text without making a string of it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  using Place = std::pair<const std::string, std::int64_t>;
  std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>> m_places;
  std::string m_folded;
  std::vector<Place*> m_distinct;
  std::vector<const std::int64_t*> m_slots;
};

// Compares by the criteria from the `from`th on.
int CompareRows(const SortRow& a, const SortRow& b, const int* criteria, int from = 0) {
  for (int i = from; criteria[i] != kEnd; ++i) {
    if (criteria[i] == kNumber) {
      const int result = CompareNumbers(a.numbered, a.check, a.type, b.numbered, b.check, b.type);
      if (result != 0) return result;
    } else if (a.values[i] != b.values[i]) {
      return a.values[i] < b.values[i] ? -1 : 1;
    }
  }
  return 0;
}

// Sorts the rows stably as CompareRows orders them. A merge sort of the
// rows themselves moves each large row many times: when the first
// criterion takes many values, small handles are sorted by it instead, and
// each run of rows equal in it is then sorted by the other criteria where
// it lies, small enough to stay in the cache.
void SortRows(std::vector<SortRow>& rows, const int* criteria, bool ascending) {
  const auto before = [criteria, ascending](int from) {
    return [criteria, ascending, from](const SortRow& a, const SortRow& b) {
      const int result = CompareRows(a, b, criteria, from);
      return ascending ? result < 0 : result > 0;
    };
  };
  // Status, class and memo (mostly empty) take few values, so their runs
  // are long; the number criterion is no single value.
  if (criteria[0] == kStatus || criteria[0] == kClass || criteria[0] == kMemo || criteria[0] == kNumber) {
    std::stable_sort(rows.begin(), rows.end(), before(0));
    return;
  }
  struct Handle {
    std::int64_t first;
    std::uint32_t row;
  };
  std::vector<Handle> handles(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) handles[r] = {rows[r].values[0], static_cast<std::uint32_t>(r)};
  // The row index keeps rows equal in the first criterion in their order.
  std::sort(handles.begin(), handles.end(), [ascending](const Handle& a, const Handle& b) {
    if (a.first != b.first) return ascending ? a.first < b.first : a.first > b.first;
    return a.row < b.row;
  });
  std::vector<SortRow> sorted;
  sorted.reserve(rows.size());
  WalkReadingAhead(
      handles,
      [&rows](const Handle& ahead) {
        const SortRow& row = rows[ahead.row];
        __builtin_prefetch(&row);
        __builtin_prefetch(reinterpret_cast<const char*>(&row) + sizeof row - 1);
      },
      [&](std::size_t, const Handle& handle) { sorted.push_back(rows[handle.row]); });
  for (std::size_t begin = 0; begin < handles.size();) {
    std::size_t end = begin + 1;
    while (end < handles.size() && handles[end].first == handles[begin].first) ++end;
    if (end - begin > 1) std::stable_sort(sorted.begin() + begin, sorted.begin() + end, before(1));
    begin = end;
  }
  rows.swap(sorted);
}

}  // namespace

// One walk over the transactions reads what every criterion needs; names
// and texts are ranked after it, from what the walk kept.
void TransactionOrder::Sort(std::uint16_t key, bool ascending, std::vector<CTransaction*>& transactions) const {
  if (key >= kKeyCount) return;
  const int* criteria = kCriteria[key];
  const std::size_t count = transactions.size();
  bool uses[kAmount + 1] = {};
  for (const int* criterion = criteria; *criterion != kEnd; ++criterion) uses[*criterion] = true;
  const bool category = uses[kCategory] || uses[kCategory2];
  TextRanks payees;
  TextRanks memos;
  std::vector<ItemUid> categories;
  std::vector<ItemUid> classes;
  if (uses[kPayee]) payees.Reserve(count);
  if (uses[kMemo]) memos.Reserve(count);
  if (category) categories.reserve(count);
  if (uses[kClass]) classes.reserve(count);
  std::vector<SortRow> rows(count);
  const auto prefetch = [](const CTransaction* t) { t->PrefetchListedFields(); };
  WalkReadingAhead(transactions, prefetch, [&](std::size_t r, const CTransaction* transaction) {
    const CTransaction& t = *transaction;
    SortRow& row = rows[r];
    row = {transactions[r], {}, t.HasNumberedType(), t.GetCheckNumber(), t.GetTypeId()};
    for (int i = 0; criteria[i] != kEnd; ++i) {
      switch (criteria[i]) {
        case kStatus: row.values[i] = StatusRank(t.GetStatus()); break;
        case kDate: row.values[i] = t.GetDate(); break;
        case kAmount: row.values[i] = t.GetSignedAmount(); break;
        default: break;
      }
    }
    if (uses[kPayee]) payees.Add(t.GetName());
    if (uses[kMemo]) memos.Add(t.GetMemo());
    if (category) categories.push_back(t.GetCategoryId());
    if (uses[kClass]) classes.push_back(t.GetClassId());
  });
  const SortRanks ranks = RanksFor(categories, classes);
  payees.Rank();
  memos.Rank();
  for (std::size_t r = 0; r < count; ++r) {
    for (int i = 0; criteria[i] != kEnd; ++i) {
      std::int64_t& value = rows[r].values[i];
      switch (criteria[i]) {
        case kCategory:
        case kCategory2: {
          const ItemUid& id = categories[r];
          value = id == kSplitItemUid ? kLast : ItemUid::IsZero(id) ? kLast - 1 : ranks.categories.at(id);
          break;
        }
        case kClass: value = ItemUid::IsZero(classes[r]) ? kLast : ranks.classes.at(classes[r]); break;
        case kPayee: value = payees.RankOf(r); break;
        case kMemo: value = memos.RankOf(r); break;
        default: break;
      }
    }
  }
  SortRows(rows, criteria, ascending);
  for (std::size_t r = 0; r < count; ++r) transactions[r] = rows[r].transaction;
}

std::string TransactionOrder::CategoryLabel(const ItemUid& id) const {
  if (m_data == nullptr) return {};
  if (const CKVAccount* account = m_data->FindAccountByUid(id)) return account->GetLabel();
  CKVCategoryList* categories = nullptr;
  m_data->GetCategoryList(&categories);
  return categories != nullptr ? categories->GetNameByUid(id) : "";
}

std::string TransactionOrder::ClassName(const ItemUid& id) const {
  CClassList* classes = nullptr;
  if (m_data != nullptr) m_data->GetClassList(&classes);
  if (classes == nullptr) return {};
  const CKVNamedItem* item = classes->FindByUid(id);
  return item != nullptr ? item->GetName() : "";
}

void TransactionOrder::InsertSorted(std::uint16_t key, bool ascending, CKVTxnList& list,
                                    CTransaction* transaction) const {
  if (transaction == nullptr) return;
  int lo = 0;
  int hi = list.GetCount() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const CTransaction* present = list.GetTransactionAt(mid);
    if (present == nullptr || Compare(key, ascending, *transaction, *present) < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  list.InsertAt(lo, transaction);
}
