// The currency list of the data set ("CurrenciesList.lst") with the home
// currency in which totals are expressed.
#pragma once

#include <cstdint>

#include "CCurrencyItem.h"
#include "CKVItemList.h"

class CCurrencyList : public CKVItemList {
 public:
  static constexpr std::uint8_t kMaxId = 250;

  CCurrencyList();

  int CreateDefaults() override;
  int Serialize(CKVArchive& archive) override;

  CCurrencyItem* FindById(std::uint8_t id) const;
  CCurrencyItem* GetHomeCurrency() const { return FindById(m_homeId); }
  std::uint8_t GetHomeCurrencyId() const { return m_homeId; }
  bool IsHomeChanged() const { return m_homeChanged != 0; }
  // 1 when a live currency has exactly this symbol.
  int NameExists(const char* symbol) const;
  int SetHomeCurrency(const CCurrencyItem* item);
  // Makes the currency the home currency and restates the other live rates
  // in it: each is divided by the currency's old rate (when that is above
  // 0), and its own rate becomes 1.0. 1 for a null item.
  int RebaseHomeCurrency(CCurrencyItem* item);
  // 3 for the home currency, 4 for any other.
  int GetListImage(const CCurrencyItem* item) const;
  // The id for a new currency; 0 when all are taken.
  std::uint8_t GetFreeId() const;

  CCurrencyItem* GetCurrencyAt(int index) const { return static_cast<CCurrencyItem*>(GetAt(index)); }

 private:
  bool IdUsed(unsigned id) const;

  std::uint8_t m_homeId = 1;
  std::uint8_t m_homeChanged = 0;
};
