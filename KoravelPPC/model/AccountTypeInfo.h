// The eight account types: name string, type number, online capable.
#pragma once

#include <cstdint>

struct AccountTypeInfo {
  unsigned stringId;
  std::uint8_t type;
  bool onlineCapable;
};

enum AccountType : std::uint8_t {
  kChecking = 0,
  kSavings = 1,
  kCash = 2,
  kCredit = 3,
  kAsset = 4,
  kLiability = 5,
  kMoneyMarket = 6,
  kLineOfCredit = 7,
};

// Entries stand in order of type number, so a type below 8 is also its index: kAccountTypes[3] is
// kCredit with string 10106. Keep that order when adding a type, and raise kTypeCount in
// AccountRecord::HasFieldsInRange.
inline constexpr AccountTypeInfo kAccountTypes[8] = {
    {10103, kChecking, true}, {10104, kSavings, true},     {10105, kCash, false},
    {10106, kCredit, true},   {10107, kAsset, false},      {10108, kLiability, false},
    {10109, kMoneyMarket, true}, {10110, kLineOfCredit, true},
};
