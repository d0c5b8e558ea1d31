/*
 * Collects the accounts an institution reports, as the client calls one handler per account. Both
 * handlers end in Append, which builds the entry and adds it at the end, so the reported order is
 * kept. A nonzero result from a handler carries the error code back to the client.
 */
#include "CFiAccountsList.h"

#include <cstring>
#include <new>

namespace {

// The system's not-enough-memory code.
constexpr int kNoMemory = 8;

}  // namespace

CFiAccountInfo* CFiAccountsList::FindByAccountId(const char* accountId) const {
  if (accountId == nullptr) return nullptr;
  for (int i = 0; CFiAccountInfo* account = GetAccountAt(i); ++i)
    if (std::strcmp(account->GetAccountId(), accountId) == 0) return account;
  return nullptr;
}

// The comparison is exact, including case, so "checking" gives -1.
int CFiAccountsList::AccountTypeOf(const char* accountType) {
  if (accountType == nullptr) return -1;
  static constexpr struct {
    const char* text;
    AccountType type;
  } kTypes[] = {{"CHECKING", kChecking},
                {"SAVINGS", kSavings},
                {"MONEYMRKT", kMoneyMarket},
                {"CREDITLINE", kCreditLine}};
  for (const auto& entry : kTypes)
    if (std::strcmp(entry.text, accountType) == 0) return entry.type;
  return -1;
}

int CFiAccountsList::Append(std::uint8_t type, const char* accountId, const char* bankId) {
  auto* account = new (std::nothrow) CFiAccountInfo(type, accountId, bankId);
  if (account == nullptr) return kNoMemory;
  Add(account);
  return 0;
}

int CFiAccountsList::OnBankAccount(const char* bankId, const char* accountId,
                                   const char* accountType) {
  // The type is settled before anything is allocated, so an unknown one leaves the list as it was.
  const int type = AccountTypeOf(accountType);
  if (type < 0) return kFinletMalformed;
  return Append(static_cast<std::uint8_t>(type), accountId, bankId);
}

int CFiAccountsList::OnCreditCardAccount(const char* accountId) {
  // Cards are reported without a type text or a bank id, so the type is fixed here and the bank id
  // left empty.
  return Append(kCreditCard, accountId, "");
}
