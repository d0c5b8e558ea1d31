// One account that an institution reported for the user: its type (the
// account-type numbers of the account record), account id and bank id.
// Lives in a CFiAccountsList only; never stored.
#pragma once

#include <cstdint>
#include <string>

#include "CKVItem.h"

class CFiAccountInfo : public CKVItem {
 public:
  static constexpr std::size_t kMaxBankIdLength = 9;

  CFiAccountInfo() = default;
  CFiAccountInfo(std::uint8_t type, const char* accountId, const char* bankId);

  // An account entry has no name of its own.
  const char* GetName() const override { return ""; }

  std::uint8_t GetType() const { return m_type; }
  void SetType(std::uint8_t type) { m_type = type; }
  const char* GetAccountId() const { return m_accountId.c_str(); }
  void SetAccountId(const char* accountId);
  const char* GetBankId() const { return m_bankId.c_str(); }
  // Keeps at most nine characters (the width of a routing number).
  void SetBankId(const char* bankId);

 private:
  std::uint8_t m_type = 0;
  std::string m_accountId;
  std::string m_bankId;
};
