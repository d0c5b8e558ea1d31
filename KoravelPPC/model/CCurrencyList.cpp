/*
 * Holds the currencies, picks ids for new ones and tracks which is the home currency. Look-ups by
 * id or symbol walk the live items, while id allocation also walks the deleted ones. The home
 * currency is kept as an id, not a pointer, and is written after the items together with a flag
 * that says it was changed.
 */
#include "CCurrencyList.h"

#include <cstring>

#include "CKVArchive.h"
#include "KVStrings.h"

namespace {

struct DefaultCurrency {
  std::uint8_t id;
  unsigned stringId;
};

constexpr DefaultCurrency kDefaults[] = {{1, 10223}, {2, 10224}, {3, 10225}, {4, 10226},
                                         {5, 10227}, {6, 10229}, {7, 10231}, {8, 10233}};

}  // namespace

CCurrencyList::CCurrencyList() {
  SetTypeName("CCurrencyItem");
  SetHeaderWords(0xFFFF, 0);
}

int CCurrencyList::CreateDefaults() {
  for (const DefaultCurrency& row : kDefaults) {
    auto* item = new CCurrencyItem();
    item->SetId(row.id);
    item->SetName(LoadNarrowString(row.stringId).c_str());
    item->SetRate(1.0);
    Add(item);
  }
  return 0;
}

int CCurrencyList::Serialize(CKVArchive& archive) {
  // The order is the file layout: items, home id, changed flag. Swapping any two would misread
  // existing files.
  if (SerializeItems(archive, [] { return new CCurrencyItem(); }) != 0) return 1;
  if (archive.SerializeByte(m_homeId) != 0) return 1;
  return archive.SerializeByte(m_homeChanged);
}

CCurrencyItem* CCurrencyList::FindById(std::uint8_t id) const {
  // GetCurrencyAt returns null past the last live item, which ends the loop.
  for (int i = 0; CCurrencyItem* item = GetCurrencyAt(i); ++i)
    if (item->GetId() == id) return item;
  return nullptr;
}

int CCurrencyList::NameExists(const char* symbol) const {
  if (symbol == nullptr) return 0;
  for (int i = 0; CCurrencyItem* item = GetCurrencyAt(i); ++i)
    if (std::strcmp(item->GetName(), symbol) == 0) return 1;
  return 0;
}

int CCurrencyList::SetHomeCurrency(const CCurrencyItem* item) {
  if (item != nullptr && item->GetId() != m_homeId) {
    m_homeId = item->GetId();
    m_homeChanged = 1;
  }
  return 0;
}

int CCurrencyList::RebaseHomeCurrency(CCurrencyItem* item) {
  if (item == nullptr) return 1;
  // The old rate is read before anything is changed, as it divides all the others. With rates A
  // 1.0, B 2.0 and C 3.0, making B the home currency gives A 0.5, C 1.5 and B 1.0.
  const double oldRate = item->GetRate();
  if (oldRate > 0.0 && oldRate != 1.0)
    for (int i = 0; CCurrencyItem* other = GetCurrencyAt(i); ++i)
      if (other != item) other->SetRate(other->GetRate() / oldRate);
  item->SetRate(1.0);
  return SetHomeCurrency(item);
}

int CCurrencyList::GetListImage(const CCurrencyItem* item) const {
  return item != nullptr && item->GetId() == m_homeId ? 3 : 4;
}

// Deleted currencies count as used, so a new one never shares an id with them.
bool CCurrencyList::IdUsed(unsigned id) const {
  for (int i = 0; i < GetCount(true); ++i)
    if (static_cast<CCurrencyItem*>(GetAtIncludingDeleted(i))->GetId() == id) return true;
  return false;
}

std::uint8_t CCurrencyList::GetFreeId() const {
  unsigned highest = 0;
  for (int i = 0; i < GetCount(true); ++i) {
    const unsigned id = static_cast<CCurrencyItem*>(GetAtIncludingDeleted(i))->GetId();
    if (id > highest) highest = id;
  }
  // Ids grow past the highest one: after 8 comes 9. Only when 250 is taken does the search start
  // again at 1 for the lowest gap.
  if (highest + 1 <= kMaxId) return static_cast<std::uint8_t>(highest + 1);
  for (unsigned id = 1; id <= kMaxId; ++id)
    if (!IdUsed(id)) return static_cast<std::uint8_t>(id);
  return 0;
}
