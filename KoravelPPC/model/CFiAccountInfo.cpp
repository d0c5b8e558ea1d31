/*
 * Copies the account and bank ids into strings of its own, turning null into empty text and
 * cutting the bank id to nine characters.
 */
#include "CFiAccountInfo.h"

#include <cstring>

CFiAccountInfo::CFiAccountInfo(std::uint8_t type, const char* accountId, const char* bankId)
    : m_type(type) {
  SetAccountId(accountId);
  SetBankId(bankId);
}

void CFiAccountInfo::SetAccountId(const char* accountId) {
  m_accountId = accountId != nullptr ? accountId : "";
}

void CFiAccountInfo::SetBankId(const char* bankId) {
  m_bankId = bankId != nullptr ? std::string(bankId, strnlen(bankId, kMaxBankIdLength)) : "";
}
