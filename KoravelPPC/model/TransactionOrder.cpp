#include "TransactionOrder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "CKVAccountList.h"
#include "CKVTxnList.h"
#include "CTransaction.h"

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

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = std::tolower(static_cast<unsigned char>(*a));
    const int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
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
      if (a.HasNumberedType() && b.HasNumberedType()) return Order(a.GetCheckNumber(), b.GetCheckNumber());
      return ItemUid::Compare(a.GetTypeId(), b.GetTypeId());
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

TransactionOrder::SortRanks TransactionOrder::RanksFor(std::uint16_t key,
                                                       const std::vector<CTransaction*>& transactions) const {
  SortRanks ranks;
  bool category = false;
  bool itemClass = false;
  for (const int* criterion = kCriteria[key]; *criterion != kEnd; ++criterion) {
    category = category || *criterion == kCategory || *criterion == kCategory2;
    itemClass = itemClass || *criterion == kClass;
  }
  std::unordered_map<ItemUid, bool, ItemUidHash> seenCategories;
  std::unordered_map<ItemUid, bool, ItemUidHash> seenClasses;
  std::vector<ItemUid> categories;
  std::vector<ItemUid> classes;
  for (const CTransaction* t : transactions) {
    if (category && seenCategories.emplace(t->GetCategoryId(), true).second) categories.push_back(t->GetCategoryId());
    if (itemClass && seenClasses.emplace(t->GetClassId(), true).second) classes.push_back(t->GetClassId());
  }
  ranks.categories = RankNames(categories, [this](const ItemUid& id) { return CategoryLabel(id); });
  ranks.classes = RankNames(classes, [this](const ItemUid& id) { return ClassName(id); });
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

std::string Lowered(const char* text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The place of each transaction's text among the texts of all of them,
// without regard to case (as CompareNoCase orders).
template <typename Text>
std::vector<std::int64_t> RankTexts(const std::vector<CTransaction*>& transactions, Text text) {
  std::unordered_map<std::string, std::int64_t> places;
  std::vector<std::int64_t> ranks;
  ranks.reserve(transactions.size());
  std::vector<const std::string*> distinct;
  std::vector<std::unordered_map<std::string, std::int64_t>::iterator> rows;
  rows.reserve(transactions.size());
  for (const CTransaction* t : transactions) {
    auto [at, added] = places.emplace(Lowered(text(*t)), 0);
    if (added) distinct.push_back(&at->first);
    rows.push_back(at);
  }
  std::sort(distinct.begin(), distinct.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  for (std::size_t i = 0; i < distinct.size(); ++i) places[*distinct[i]] = static_cast<std::int64_t>(i);
  for (const auto& at : rows) ranks.push_back(at->second);
  return ranks;
}

int CompareRows(const SortRow& a, const SortRow& b, const int* criteria) {
  for (int i = 0; criteria[i] != kEnd; ++i) {
    if (criteria[i] == kNumber) {
      const int result = a.numbered && b.numbered ? Order(a.check, b.check) : ItemUid::Compare(a.type, b.type);
      if (result != 0) return result;
    } else if (a.values[i] != b.values[i]) {
      return a.values[i] < b.values[i] ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

void TransactionOrder::Sort(std::uint16_t key, bool ascending, std::vector<CTransaction*>& transactions) const {
  if (key >= kKeyCount) return;
  const int* criteria = kCriteria[key];
  const SortRanks ranks = RanksFor(key, transactions);
  bool payee = false;
  bool memo = false;
  for (const int* criterion = criteria; *criterion != kEnd; ++criterion) {
    payee = payee || *criterion == kPayee;
    memo = memo || *criterion == kMemo;
  }
  const std::vector<std::int64_t> payees =
      payee ? RankTexts(transactions, [](const CTransaction& t) { return t.GetName(); }) : std::vector<std::int64_t>();
  const std::vector<std::int64_t> memos =
      memo ? RankTexts(transactions, [](const CTransaction& t) { return t.GetMemo(); }) : std::vector<std::int64_t>();
  std::vector<SortRow> rows(transactions.size());
  for (std::size_t r = 0; r < transactions.size(); ++r) {
    const CTransaction& t = *transactions[r];
    SortRow& row = rows[r];
    row = {transactions[r], {}, t.HasNumberedType(), t.GetCheckNumber(), t.GetTypeId()};
    for (int i = 0; criteria[i] != kEnd; ++i) {
      std::int64_t& value = row.values[i];
      const ItemUid& category = t.GetCategoryId();
      switch (criteria[i]) {
        case kStatus: value = StatusRank(t.GetStatus()); break;
        case kCategory:
        case kCategory2:
          value = category == kSplitItemUid ? kLast
                  : ItemUid::IsZero(category) ? kLast - 1
                                              : ranks.categories.at(category);
          break;
        case kDate: value = t.GetDate(); break;
        case kPayee: value = payees[r]; break;
        case kClass: value = ItemUid::IsZero(t.GetClassId()) ? kLast : ranks.classes.at(t.GetClassId()); break;
        case kMemo: value = memos[r]; break;
        case kAmount: value = t.GetSignedAmount(); break;
        default: break;
      }
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const SortRow& a, const SortRow& b) {
    const int result = CompareRows(a, b, criteria);
    return ascending ? result < 0 : result > 0;
  });
  for (std::size_t r = 0; r < rows.size(); ++r) transactions[r] = rows[r].transaction;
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
