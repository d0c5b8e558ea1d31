// The bank account that Select Account and Edit Account give the account
// being set up: the five online account types, the check that no other
// account holds it already, and the write into the account.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class CKVAccount;

class COnlineAccountChoice {
 public:
  struct TypeRow {
    UINT nameId;
    std::uint8_t accountType;
  };
  static constexpr TypeRow kTypes[] = {
      {10103, 0},  // Checking
      {10104, 1},  // Savings
      {10106, 3},  // Credit
      {10109, 6},  // Money Market
      {10110, 7},  // Line Of Credit
  };
  static constexpr int kTypeCount = sizeof kTypes / sizeof kTypes[0];
  static constexpr std::uint8_t kCreditType = 3;

  // The row of an account type; -1 for a type without online access.
  static int RowOf(std::uint8_t accountType);

  // Another live account holds this bank id and account number. The
  // account of the data set that `account` (the account form's copy) was
  // made from does not count.
  static bool IsInUse(const CKVAccount& account, const char* bankId, const char* accountNumber);
  // Refuses an account in use over `owner` (false); else writes account
  // number, type and bank id into the account (true).
  static bool Assign(HWND owner, CKVAccount& account, const char* bankId, const char* accountNumber,
                     std::uint8_t accountType);
};
