// The register sort orders: each sort key compares transactions by a fixed
// chain of criteria, stopping at the first that differs.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ItemUid.h"

class CKVAccountList;
class CKVTxnList;
class CTransaction;

class TransactionOrder {
 public:
  static constexpr std::uint16_t kKeyCount = 9;

  // Category and class names come from the data set; without one, every
  // category and class reads as an empty name.
  explicit TransactionOrder(CKVAccountList* data) : m_data(data) {}

  // Negative, 0 or positive; the sign flips when not ascending. An unknown
  // key compares everything equal.
  int Compare(std::uint16_t key, bool ascending, const CTransaction& a, const CTransaction& b) const;

  // Binary insertion among the live items; equal ones go after the existing.
  void InsertSorted(std::uint16_t key, bool ascending, CKVTxnList& list, CTransaction* transaction) const;

  // A stable sort in the key's order, as Compare orders; each category and
  // class is named once for the whole sort, not in every comparison.
  void Sort(std::uint16_t key, bool ascending, std::vector<CTransaction*>& transactions) const;

  // The text a category id sorts by: a category's name, or an account's
  // name in square brackets.
  std::string CategoryLabel(const ItemUid& id) const;

 private:
  // The place of each category or class name among the names a sort meets:
  // equal names share a place.
  using NameRanks = std::unordered_map<ItemUid, int, ItemUidHash>;
  struct SortRanks {
    NameRanks categories;
    NameRanks classes;
  };

  int CompareKey(std::uint16_t key, bool ascending, const CTransaction& a, const CTransaction& b,
                 const SortRanks* ranks) const;
  int CompareCriterion(int criterion, const CTransaction& a, const CTransaction& b, const SortRanks* ranks) const;
  int CompareCategory(const ItemUid& a, const ItemUid& b, const NameRanks* ranks) const;
  int CompareClass(const ItemUid& a, const ItemUid& b, const NameRanks* ranks) const;
  std::string ClassName(const ItemUid& id) const;
  template <typename Name>
  static NameRanks RankNames(const std::vector<ItemUid>& ids, Name name);
  static std::vector<ItemUid> Distinct(const std::vector<ItemUid>& ids);
  // The ranks of the categories and classes met, each id given once per row.
  SortRanks RanksFor(const std::vector<ItemUid>& categories, const std::vector<ItemUid>& classes) const;

  CKVAccountList* m_data;
};
