// Download import, matching and acceptance of CKVAccount.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Amounts.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "finlet/CFinlet.h"

namespace {

constexpr std::int64_t kMatchWindowSeconds = 604800;  // seven days either side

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
ItemUid DebitType(const char* type, const char* checkNumber) {
  const char* text = TextOrEmpty(type);
  if (std::strcmp(text, "ATM") == 0) return kAtmTypeUid;
  if (std::strcmp(text, "CHECK") == 0 || (std::strcmp(text, "DEBIT") == 0 && IsPositiveNumberText(checkNumber)))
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
std::string MemoKeepingCheckText(const char* memo, const char* name, const char* checkNumber) {
  std::string kept = TextOrEmpty(memo);
  checkNumber = TextOrEmpty(checkNumber);
  if (*checkNumber == '\0' || IsDigitsText(checkNumber) || std::strstr(TextOrEmpty(name), checkNumber) != nullptr ||
      kept.find(checkNumber) != std::string::npos)
    return kept;
  return kept.empty() ? "Check " + std::string(checkNumber) : "Check " + std::string(checkNumber) + ": " + kept;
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

CTransaction* CKVAccount::NewDownload(const char* date, const char* amount, const char* type,
                                      const char* checkNumber, const char* name, const char* memo,
                                      const char* fitId) {
  // Naming the payee and keeping the FITID may run out of memory.
  std::unique_ptr<CTransaction> t(new CTransaction());
  t->SetDate(CFinlet::OfxDateTimeToPalmDateTime(TextOrEmpty(date)));
  const std::int64_t value = ParseDownloadedAmount(amount);
  t->SetAmount(Magnitude(value));
  t->SetTypeId(value < 0 ? DebitType(type, checkNumber) : kDepositTypeUid);
  // The bank's check number is kept whatever the type; a check keeps the
  // leading digits of any text.
  if (t->GetTypeId() == kCheckTypeUid || IsPositiveNumberText(checkNumber))
    t->SetCheckNumber(CheckNumberOf(checkNumber));
  t->SetDownloadedAmount(t->GetAmount());
  t->SetStatus(CTransaction::kCleared);
  t->SetCurrencyId(m_record.currencyId);
  t->SetOrigin(CTransaction::kWaiting);
  NameDownloadedPayee(*t, TextOrEmpty(name));
  t->SetMemo(MemoKeepingCheckText(memo, name, checkNumber).c_str());
  t->SetFitId(TextOrEmpty(fitId));
  return t.release();
}

// The payee look-up list names the payee of every type but checks, and
// learns each new downloaded name.
void CKVAccount::NameDownloadedPayee(CTransaction& download, const char* name) {
  download.SetPayee(name);
  CKVPayeeLookUpList* lookUps = nullptr;
  if (download.GetTypeId() == kCheckTypeUid || m_owner == nullptr) return;
  m_owner->GetPayeeLookUpList(&lookUps);
  if (lookUps == nullptr) return;
  CKVPayeeLookUpItem* entry = lookUps->FindByDownloadedName(name);
  if (entry == nullptr) entry = lookUps->Add(name, "");
  if (entry == nullptr) return;
  if (entry->GetPayeeName()[0] != '\0') download.SetPayee(entry->GetPayeeName());
  download.SetPayeeLookupId(entry->GetUid());
}

int CKVAccount::ImportDownloadedTransaction(const char* date, const char* amount, const char* type,
                                            const char* checkNumber, const char* name, const char* memo,
                                            const char* fitId) {
  const DownloadedTransactionTexts texts(date, amount, type, checkNumber, name, memo, fitId);
  CTransaction* stored = nullptr;
  return StoreDownload(texts, stored);
}

int CKVAccount::StoreDownload(const DownloadedTransactionTexts& texts, CTransaction*& stored) {
  // Compared as the record keeps it, so that a longer one is known again.
  const std::string fitId(texts.FitId(), strnlen(texts.FitId(), CTransaction::kFitIdSize - 1));
  if (!fitId.empty() && m_downloadFitIds.count(fitId) != 0) {
    ++m_repeatedCount;
    return 0;
  }
  if (ContainsFitId(fitId.c_str())) return 0;
  CTransaction* t = NewDownload(texts.Date(), texts.Amount(), texts.Type(), texts.CheckNumber(), texts.Payee(),
                                texts.Memo(), fitId.c_str());
  if (MatchDownloaded(t) != 0 || InsertTransaction(t) != 0) {
    delete t;
    return 1;
  }
  stored = t;
  if (!fitId.empty()) m_downloadFitIds.insert(fitId);
  if (m_downloadList != nullptr) m_downloadList->Add(t);
  if (!ItemUid::IsZero(t->GetMatchedId())) ++m_matchedCount;
  m_reviewDownloaded = 1;
  return 0;
}

int CKVAccount::ImportDownloadedStatement(const std::vector<DownloadedTransactionTexts>& transactions) {
  std::vector<CTransaction*> stored;
  stored.reserve(transactions.size());
  for (const DownloadedTransactionTexts& texts : transactions) {
    CTransaction* t = nullptr;
    int result = 1;
    try {
      result = StoreDownload(texts, t);
    } catch (...) {
      if (t != nullptr) stored.push_back(t);
      TakeBackDownloads(stored);
      throw;
    }
    if (result != 0) {
      TakeBackDownloads(stored);
      return result;
    }
    if (t != nullptr) stored.push_back(t);
  }
  return 0;
}

void CKVAccount::TakeBackDownloads(const std::vector<CTransaction*>& downloads) {
  if (downloads.empty()) return;
  for (CTransaction* t : downloads) {
    CTransaction* partner = ItemUid::IsZero(t->GetMatchedId()) ? nullptr : FindTransaction(t->GetMatchedId());
    if (partner != nullptr && partner != t) {
      partner->SetMatchedId(kNoItemUid);
      if (m_matchedCount > 0) --m_matchedCount;
    }
    m_downloadFitIds.erase(t->GetFitId());
    m_register.Remove(t);
    if (m_downloadList != nullptr) m_downloadList->Remove(t);
    delete t;
  }
  RecalcBalances();
}

// An entered transaction stays taken by its download while that download
// waits in the register; one accepted keeps the link for good.
bool CKVAccount::IsPartnerTaken(const CTransaction& entered) const {
  if (ItemUid::IsZero(entered.GetMatchedId())) return false;
  if (entered.GetOrigin() != CTransaction::kEntered) return true;
  return FindTransaction(entered.GetMatchedId()) != nullptr;
}

namespace {

// An entered transaction a download may be matched with.
bool CanBePartner(const CTransaction& t) {
  return t.GetOrigin() != CTransaction::kWaiting && !t.IsReconciled() && !t.IsVoid();
}

}  // namespace

bool CKVAccount::IsMatchCandidate(const CTransaction& r, const CTransaction& d) const {
  if (!CanBePartner(r)) return false;
  const std::int64_t gap = static_cast<std::int64_t>(r.GetDate()) - static_cast<std::int64_t>(d.GetDate());
  if (gap < -kMatchWindowSeconds || gap > kMatchWindowSeconds) return false;
  if (r.IsDebitType() != d.IsDebitType() || r.GetAmount() != d.GetAmount()) return false;
  if (r.IsDebitType()) {
    if (r.HasNumberedType() != d.HasNumberedType()) return false;
    if (r.HasNumberedType() && r.GetCheckNumber() != d.GetCheckNumber()) return false;
  }
  return !IsPartnerTaken(r);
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

// The window of each import among the candidates sorted by date; of those
// that qualify, the first in register order.
void CKVAccount::MatchImports(const std::vector<CTransaction*>& imports) {
  struct Candidate {
    CTransaction* transaction;
    std::size_t row;
  };
  std::vector<Candidate> candidates;
  std::size_t row = 0;
  for (CTransaction* r : m_register.Live()) {
    if (r->GetOrigin() != CTransaction::kWaiting && !r->IsReconciled() && !r->IsVoid()) candidates.push_back({r, row});
    ++row;
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.transaction->GetDate() < b.transaction->GetDate();
  });
  // The imports are not in the register yet: a partner taken here is
  // known by this set, not by a look-up of its import.
  std::unordered_set<const CTransaction*> taken;
  for (CTransaction* t : imports) {
    const std::int64_t from = static_cast<std::int64_t>(t->GetDate()) - kMatchWindowSeconds;
    auto it = std::lower_bound(candidates.begin(), candidates.end(), from, [](const Candidate& c, std::int64_t date) {
      return static_cast<std::int64_t>(c.transaction->GetDate()) < date;
    });
    const Candidate* best = nullptr;
    for (; it != candidates.end() && it->transaction->GetDate() <= static_cast<std::int64_t>(t->GetDate()) + kMatchWindowSeconds; ++it)
      if ((best == nullptr || it->row < best->row) && taken.count(it->transaction) == 0 &&
          IsMatchCandidate(*it->transaction, *t))
        best = &*it;
    if (best == nullptr) continue;
    taken.insert(best->transaction);
    t->SetMatchedId(best->transaction->GetId());
    best->transaction->SetMatchedId(t->GetId());
  }
}

int CKVAccount::ImportTransactionsFrom(CKVAccount* source) {
  if (source == nullptr || source == this) return 1;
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
