// The entered transaction each download stands for, found without a walk
// over the register: the candidates are grouped by what a match needs to
// be equal (direction, amount, check number of a numbered debit), each
// group in date order. Of the candidates that fit, the first in register
// order is taken, and each is taken once.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "CTransaction.h"

class CKVTxnList;

class DownloadMatcher {
 public:
  static constexpr std::int64_t kWindowSeconds = 604800;  // seven days either side

  // The candidates: the live transactions of the register that `isFree`
  // accepts, in register order.
  DownloadMatcher(const CKVTxnList& transactions, const std::function<bool(const CTransaction&)>& isFree);

  // The first free candidate in register order that the download fits,
  // now taken; null for none.
  CTransaction* Take(const CTransaction& download);

  // Seven days either side, the same direction and amount, and for debits
  // the same check number or neither numbered.
  static bool Fits(const CTransaction& entered, const CTransaction& download);

 private:
  struct Key {
    std::int64_t amount;
    std::uint32_t checkNumber;
    std::uint8_t kind;
    bool operator==(const Key& other) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Candidate {
    CTransaction* transaction;
    std::uint32_t date;
    std::uint32_t row;
  };

  static Key KeyOf(const CTransaction& transaction);

  std::unordered_map<Key, std::vector<Candidate>, KeyHash> m_groups;
  std::vector<bool> m_taken;
};
