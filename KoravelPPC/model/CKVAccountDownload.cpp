// Download import, matching and acceptance of CKVAccount.
#include <algorithm>
#include <cstring>
#include <limits>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Amounts.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CKVPayeeLookUpIndex.h"
#include "DownloadDates.h"
#include "DownloadMatcher.h"
#include "FitIdSet.h"
#include "TransactionOrder.h"

namespace {

const char* TextOrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

// The value of the leading digits, saturating at the 32-bit range.
std::uint32_t CheckNumberOf(const char* text) {
  std::uint64_t value = 0;
  for (text = TextOrEmpty(text); *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + static_cast<unsigned>(*text - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(value);
}

std::int64_t Magnitude(std::int64_t amount) {
  if (amount == std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::max();
  return amount < 0 ? -amount : amount;
}

// The type of a debit from its TRNTYPE and CHECKNUM texts.
ItemUid DebitType(const DownloadedTransactionTexts& texts) {
  const char* type = texts.Type();
  if (std::strcmp(type, "ATM") == 0) return kAtmTypeUid;
  if (std::strcmp(type, "CHECK") == 0 || (std::strcmp(type, "DEBIT") == 0 && IsPositiveNumberText(texts.CheckNumber())))
    return kCheckTypeUid;
  return kWithdrawalTypeUid;
}

bool IsDigitsText(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

// The memo that keeps a check number the record's number cannot hold (one
// with letters), unless the payee or the memo already shows it.
std::string MemoKeepingCheckText(const DownloadedTransactionTexts& texts) {
  std::string kept = texts.Memo();
  const char* checkNumber = texts.CheckNumber();
  if (*checkNumber == '\0' || IsDigitsText(checkNumber) || std::strstr(texts.Payee(), checkNumber) != nullptr ||
      kept.find(checkNumber) != std::string::npos)
    return kept;
  return kept.empty() ? "Check " + std::string(checkNumber) : "Check " + std::string(checkNumber) + ": " + kept;
}

// A FITID as the record keeps it, so that a longer one is known again.
std::string_view KeptFitId(const char* fitId) {
  return std::string_view(fitId, strnlen(fitId, CTransaction::kFitIdSize - 1));
}

}  // namespace

bool IsPositiveNumberText(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  bool nonZero = false;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    if (*text != '0') nonZero = true;
  }
  return nonZero;
}

std::int64_t CKVAccount::ParseDownloadedAmount(const char* text) {
  text = TextOrEmpty(text);
  const char* point = std::strrchr(text, '.');
  const char* comma = std::strrchr(text, ',');
  const bool commaDecimal = comma != nullptr && (point == nullptr || comma > point);
  return commaDecimal ? ParseAmount(text, ',', '.') : ParseAmount(text, '.', ',');
}

void CKVAccount::BeginDownload(CKVTxnList* downloadList) {
  m_fresh = m_record.openingBalance == 0 && m_register.begin() == m_register.end() ? 1 : 0;
  m_downloadList = downloadList;
  m_matchedCount = 0;
  m_repeatedCount = 0;
  m_bankNote.clear();
  m_downloadFitIds.clear();
}

int CKVAccount::SetDownloadedBalance(const char* ledgerBalance) {
  if (m_fresh != 0) AdjustBalance(1, ParseDownloadedAmount(ledgerBalance));
  return 0;
}

bool CKVAccount::ContainsFitId(const char* fitId) const {
  if (fitId == nullptr || *fitId == '\0') return false;
  for (const CTransaction* t : m_register.Live())
    if (std::strcmp(t->GetFitId(), fitId) == 0) return true;
  return false;
}

CTransaction* CKVAccount::NewDownload(const DownloadedTransactionTexts& texts, CKVPayeeLookUpIndex* lookUps,
                                      DownloadDates& dates, bool pooled) {
  // Naming the payee and keeping the FITID may run out of memory.
  std::unique_ptr<CTransaction> t(pooled ? CTransaction::CreateInPool() : new CTransaction());
  t->SetDate(dates.Of(texts.Date()));
  const std::int64_t value = ParseDownloadedAmount(texts.Amount());
  t->SetAmount(Magnitude(value));
  t->SetTypeId(value < 0 ? DebitType(texts) : kDepositTypeUid);
  // The bank's check number is kept whatever the type; a check keeps the
  // leading digits of any text.
  if (t->GetTypeId() == kCheckTypeUid || IsPositiveNumberText(texts.CheckNumber()))
    t->SetCheckNumber(CheckNumberOf(texts.CheckNumber()));
  t->SetDownloadedAmount(t->GetAmount());
  t->SetStatus(CTransaction::kCleared);
  t->SetCurrencyId(m_record.currencyId);
  t->SetOrigin(CTransaction::kWaiting);
  NameDownloadedPayee(*t, texts.Payee(), lookUps);
  t->SetMemo(MemoKeepingCheckText(texts).c_str());
  t->SetFitId(texts.FitId());
  return t.release();
}

// The payee look-up list names the payee of every type but checks, and
// learns each new downloaded name.
void CKVAccount::NameDownloadedPayee(CTransaction& download, const char* name, CKVPayeeLookUpIndex* lookUps) {
  download.SetPayee(name);
  if (download.GetTypeId() == kCheckTypeUid || lookUps == nullptr) return;
  CKVPayeeLookUpItem* entry = lookUps->Find(name);
  if (entry == nullptr) entry = lookUps->Learn(name);
  if (entry == nullptr) return;
  if (entry->GetPayeeName()[0] != '\0') download.SetPayee(entry->GetPayeeName());
  download.SetPayeeLookupId(entry->GetUid());
}

// A FITID stored by an earlier call of this download is a repeat, as one
// repeated within a statement is.
int CKVAccount::ImportDownloadedTransaction(const char* date, const char* amount, const char* type,
                                            const char* checkNumber, const char* name, const char* memo,
                                            const char* fitId) {
  const std::string kept(KeptFitId(TextOrEmpty(fitId)));
  if (!kept.empty() && m_downloadFitIds.count(kept) != 0) {
    ++m_repeatedCount;
    return 0;
  }
  const std::uint32_t before = m_register.GetNodeCount();
  std::vector<DownloadedTransactionTexts> one;
  one.emplace_back(date, amount, type, checkNumber, name, memo, fitId);
  const int result = ImportDownloadedStatement(one);
  if (result == 0 && !kept.empty() && m_register.GetNodeCount() != before) m_downloadFitIds.insert(kept);
  return result;
}

namespace {

// An entered transaction stays taken while its matched id is set, even
// when that id names a transaction that is gone.
bool IsTakenPartner(const CTransaction& entered) {
  return !ItemUid::IsZero(entered.GetMatchedId());
}

// An entered transaction a download may be matched with.
bool CanBePartner(const CTransaction& t) {
  return t.GetOrigin() != CTransaction::kWaiting && !t.IsReconciled() && !t.IsVoid();
}

}  // namespace

// The texts a statement brings that the account does not hold yet: no
// FITID, or one neither in the register nor brought before by this
// statement (or this download's single transactions). Repeats are counted.
std::vector<const DownloadedTransactionTexts*> CKVAccount::NewInStatement(
    const std::vector<DownloadedTransactionTexts>& transactions, std::uint32_t& repeated) const {
  FitIdSet held(0);
  for (const CTransaction* t : m_register.Live())
    if (*t->GetFitId() != '\0') held.Insert(t->GetFitId());
  FitIdSet brought(transactions.size());
  std::vector<const DownloadedTransactionTexts*> fresh;
  fresh.reserve(transactions.size());
  constexpr std::size_t kFitIdsAhead = 8;
  for (std::size_t i = 0; i < transactions.size(); ++i) {
    const DownloadedTransactionTexts& texts = transactions[i];
    if (i + kFitIdsAhead < transactions.size()) brought.Prefetch(KeptFitId(transactions[i + kFitIdsAhead].FitId()));
    const std::string_view fitId = KeptFitId(texts.FitId());
    if (!fitId.empty()) {
      if (!m_downloadFitIds.empty() && m_downloadFitIds.count(std::string(fitId)) != 0) {
        ++repeated;
        continue;
      }
      // A FITID in the register is never one this statement brought.
      if (held.Contains(fitId)) continue;
      if (!brought.Insert(fitId)) {
        ++repeated;
        continue;
      }
    }
    fresh.push_back(&texts);
  }
  return fresh;
}

// The import's four steps: 1. the texts the account does not hold yet,
// 2. a transaction made of each, 3. matched with an entered one, 4. all
// placed in the register. Nothing of the account changes before step 4:
// a statement the file cannot hold, or memory running out, leaves it as
// it was.
int CKVAccount::ImportDownloadedStatement(const std::vector<DownloadedTransactionTexts>& transactions) {
  std::uint32_t repeated = 0;
  // 1. Known FITIDs and repeats are left out.
  const std::vector<const DownloadedTransactionTexts*> fresh = NewInStatement(transactions, repeated);
  if (!HasRoomFor(static_cast<std::uint32_t>(fresh.size()))) return kRegisterFull;

  CKVPayeeLookUpList* lookUpList = nullptr;
  if (m_owner != nullptr) m_owner->GetPayeeLookUpList(&lookUpList);
  std::optional<CKVPayeeLookUpIndex> lookUps;
  if (lookUpList != nullptr) lookUps.emplace(*lookUpList, fresh.size());
  DownloadMatcher matcher = FreePartners();

  std::vector<std::unique_ptr<CTransaction>> made;
  std::vector<std::pair<CTransaction*, CTransaction*>> links;
  made.reserve(fresh.size());
  // A statement of thousands is made in the pool, its room reserved at
  // once; a handful goes on the heap, as a transaction entered by hand.
  constexpr std::size_t kPooledFrom = 64;
  const bool pooled = fresh.size() >= kPooledFrom;
  if (pooled) CTransaction::ReservePool(fresh.size());
  DownloadDates dates;
  constexpr std::size_t kLookUpsAhead = 8;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    const DownloadedTransactionTexts* texts = fresh[i];
    if (lookUps && i + kLookUpsAhead < fresh.size()) lookUps->Prefetch(fresh[i + kLookUpsAhead]->Payee());
    // 2. The transaction, its type and payee.
    made.emplace_back(NewDownload(*texts, lookUps ? &*lookUps : nullptr, dates, pooled));
    CTransaction* download = made.back().get();
    // 3. Its partner, taken once.
    if (CTransaction* partner = matcher.Take(*download)) {
      download->SetMatchedId(partner->GetId());
      links.emplace_back(download, partner);
    }
  }
  std::vector<CTransaction*> added;
  added.reserve(made.size());
  for (const std::unique_ptr<CTransaction>& t : made) added.push_back(t.get());
  // 4. The register, the balances, the links and the download list.
  PlaceDownloads(added, links);
  for (std::unique_ptr<CTransaction>& t : made) (void)t.release();
  m_repeatedCount += repeated;
  return 0;
}

// The register with the downloads where one insertion after another puts
// them (after the equal ones), the balances, the links and the download
// list in the statement's order. Everything that takes memory comes before
// the first change.
void CKVAccount::PlaceDownloads(const std::vector<CTransaction*>& added,
                                const std::vector<std::pair<CTransaction*, CTransaction*>>& links) {
  if (added.empty()) return;
  const TransactionOrder order(m_owner);
  const std::uint16_t key = m_sortKey;
  const bool ascending = IsSortAscending();
  std::vector<CTransaction*> sorted = added;
  order.Sort(key, ascending, sorted);
  const std::span<CKVItem* const> held = m_register.LiveItems();
  std::vector<CKVItem*> items;
  items.reserve(m_register.GetNodeCount() + sorted.size());
  std::merge(held.begin(), held.end(), sorted.begin(), sorted.end(), std::back_inserter(items),
             [&](const CKVItem* a, const CKVItem* b) {
               return order.Compare(key, ascending, *static_cast<const CTransaction*>(a),
                                    *static_cast<const CTransaction*>(b)) < 0;
             });
  const std::size_t liveCount = items.size();
  for (CTransaction* t : m_register.All())
    if (t->IsDeleted()) items.push_back(t);
  if (m_downloadList != nullptr) m_downloadList->Reserve(m_downloadList->GetNodeCount() + added.size());

  m_register.ReplaceAll(std::move(items), liveCount);
  for (const CTransaction* t : added) AddToBalances(*t, 1);
  for (const auto& [download, partner] : links) partner->SetMatchedId(download->GetId());
  m_matchedCount += static_cast<std::uint32_t>(links.size());
  if (m_downloadList != nullptr)
    for (CTransaction* t : added) m_downloadList->Add(t);
  m_reviewDownloaded = 1;
}

DownloadMatcher CKVAccount::FreePartners() const {
  return DownloadMatcher(m_register, [](const CTransaction& r) { return CanBePartner(r) && !IsTakenPartner(r); });
}

bool CKVAccount::IsMatchCandidate(const CTransaction& r, const CTransaction& d) const {
  return CanBePartner(r) && DownloadMatcher::Fits(r, d) && !IsTakenPartner(r);
}

int CKVAccount::MatchDownloaded(CTransaction* download) {
  if (download == nullptr) return 0;
  for (CTransaction* r : m_register.Live()) {
    if (r == download || !IsMatchCandidate(*r, *download)) continue;
    download->SetMatchedId(r->GetId());
    r->SetMatchedId(download->GetId());
    break;
  }
  return 0;
}

void CKVAccount::TakeBankValues(CTransaction& r, const CTransaction& d) {
  r.SetAmount(d.GetAmount());
  r.SetStatus(d.GetStatus());
  r.SetOrigin(CTransaction::kAccepted);
  if (d.IsDownloadedWithFitId()) r.SetFitId(d.GetFitId());
  r.SetDate(d.GetDate());
  if (r.IsDebitType() != d.IsDebitType()) r.SetTypeId(d.GetTypeId());
  if (r.GetMemo()[0] == '\0') r.SetMemo(d.GetMemo());
}

int CKVAccount::AcceptDownloaded(CTransaction* d) {
  if (d == nullptr || d->GetOrigin() != CTransaction::kWaiting || m_register.IndexOf(d) < 0) return 1;
  if (ItemUid::IsZero(d->GetMatchedId())) {
    d->SetOrigin(CTransaction::kAccepted);
    return 0;
  }
  if (d->IsDownloadedWithFitId() && m_matchedCount > 0) --m_matchedCount;
  CTransaction* r = FindTransaction(d->GetMatchedId());
  if (r == nullptr || r == d) {
    d->SetMatchedId(kNoItemUid);
    d->SetOrigin(CTransaction::kAccepted);
    return 0;
  }
  TakeBankValues(*r, *d);
  Reposition(r);
  return DeleteOrUnlink(d->GetId(), false);
}

namespace {

std::uint64_t IdKey(const ItemUid& id) {
  std::uint64_t key = 0;
  std::memcpy(&key, id.bytes, sizeof key);
  return key;
}

}  // namespace

int CKVAccount::ProposeMatch(CTransaction* entry, CTransaction* partner) {
  if (entry == nullptr || entry->GetOrigin() != CTransaction::kWaiting || m_register.IndexOf(entry) < 0)
    return 1;
  if (partner != nullptr && (partner == entry || !CanBePartner(*partner) || m_register.IndexOf(partner) < 0))
    return 1;
  const ItemUid oldPartner = entry->GetMatchedId();
  for (CTransaction* t : m_register.Live()) {
    if (t == entry) continue;
    if (partner != nullptr && t->GetOrigin() == CTransaction::kWaiting && t->GetMatchedId() == partner->GetId())
      t->SetMatchedId(kNoItemUid);
    else if (t->GetId() == oldPartner && t->GetMatchedId() == entry->GetId())
      t->SetMatchedId(kNoItemUid);
  }
  entry->SetMatchedId(partner != nullptr ? partner->GetId() : kNoItemUid);
  if (partner != nullptr) partner->SetMatchedId(entry->GetId());
  return 0;
}

int CKVAccount::CountLiveProposals(std::uint32_t filter) const {
  std::unordered_set<std::uint64_t> live;
  for (const CTransaction* t : m_register.Live()) live.insert(IdKey(t->GetId()));
  int count = 0;
  for (const CTransaction* t : m_register.Live())
    if (t->GetOrigin() == CTransaction::kWaiting && t->MatchesFilter(filter) &&
        !ItemUid::IsZero(t->GetMatchedId()) && t->GetMatchedId() != t->GetId() &&
        live.count(IdKey(t->GetMatchedId())) != 0)
      ++count;
  return count;
}

// As AcceptDownloaded for each, in one pass over the register.
void CKVAccount::AcceptAllDownloaded() {
  std::unordered_map<std::uint64_t, CTransaction*> byId;
  std::vector<CTransaction*> waiting;
  for (CTransaction* t : m_register.Live()) {
    byId.emplace(IdKey(t->GetId()), t);
    if (t->GetOrigin() == CTransaction::kWaiting && t->MatchesFilter(m_filter)) waiting.push_back(t);
  }
  std::unordered_set<const CTransaction*> merged;
  std::vector<CTransaction*> removed;
  for (CTransaction* d : waiting) {
    if (!ItemUid::IsZero(d->GetMatchedId()) && d->IsDownloadedWithFitId() && m_matchedCount > 0) --m_matchedCount;
    const auto found = ItemUid::IsZero(d->GetMatchedId()) ? byId.end() : byId.find(IdKey(d->GetMatchedId()));
    CTransaction* r = found != byId.end() ? found->second : nullptr;
    if (r == nullptr || r == d || merged.count(r) != 0) {
      d->SetMatchedId(kNoItemUid);
      d->SetOrigin(CTransaction::kAccepted);
      continue;
    }
    TakeBankValues(*r, *d);
    merged.insert(d);
    removed.push_back(d);
  }
  if (m_filter == 5) m_matchedCount = 0;
  if (removed.empty()) return;
  std::vector<CTransaction*> kept;
  for (CTransaction* t : m_register.Live())
    if (merged.count(t) == 0) kept.push_back(t);
  RebuildRegister(std::move(kept));
  EntombAll(removed);
  RecalcBalances();
}

// The imports are not in the register yet: the matcher knows the partners
// it gave out.
void CKVAccount::MatchImports(const std::vector<CTransaction*>& imports) {
  DownloadMatcher matcher = FreePartners();
  for (CTransaction* t : imports) {
    CTransaction* partner = matcher.Take(*t);
    if (partner == nullptr) continue;
    t->SetMatchedId(partner->GetId());
    partner->SetMatchedId(t->GetId());
  }
}

bool CKVAccount::HasRoomForImportFrom(const CKVAccount& source) const {
  std::uint32_t moving = 0;
  for (const CTransaction* t : source.m_register.All())
    if (!t->IsDeleted()) ++moving;
  return HasRoomFor(moving);
}

int CKVAccount::ImportTransactionsFrom(CKVAccount* source) {
  if (source == nullptr || source == this) return 1;
  if (!HasRoomForImportFrom(*source)) return kRegisterFull;
  source->m_filter = 0;
  std::vector<CTransaction*> moving;
  std::vector<CTransaction*> staying;
  for (CTransaction* t : source->m_register.All()) (t->IsDeleted() ? staying : moving).push_back(t);
  source->ClearFindResults();
  source->m_register.RemoveAll(true, false);
  CKVItemList::Iterator last = source->m_register.end();
  for (CTransaction* t : staying) last = source->m_register.InsertAfter(last, t);
  for (CTransaction* t : moving) {
    ItemUid id;
    ItemUid::Generate(id);
    t->SetId(id);
    t->SetStatus(CTransaction::kCleared);
    t->SetOrigin(CTransaction::kWaiting);
    t->SetFitId("");
    // Links named transactions of the other data set.
    t->SetMatchedId(kNoItemUid);
    t->SetTransferLink(kNoItemUid);
    t->SetSplitIndex(CTransaction::kNoSplitIndex);
    for (int line = 0; line < CSplitArray::kLineCount; ++line) t->SetSplitTransferLink(line, kNoItemUid);
  }
  MatchImports(moving);
  std::vector<CTransaction*> all;
  for (CTransaction* t : m_register.Live()) all.push_back(t);
  all.insert(all.end(), moving.begin(), moving.end());
  RebuildRegister(std::move(all));
  RecalcBalances();
  return 0;
}
