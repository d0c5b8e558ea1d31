// For the register's tests against the local servers: the directory lists
// the test bank, and the account is set up for it with a saved password.
#pragma once

#include <string>

#include "model/CKVAccount.h"
#include "testing/KVOnlineTestSupport.h"

namespace kv_test {

// The directory lists one institution, "Test Bank".
inline void ListTheTestBank(finlet::test::FidbTestServer& fidb, std::uint32_t bankUid) {
  fidb.SetListAnswer("<KVFI><UPDTRS1><ADDREC><UID>" + std::to_string(bankUid) +
                     "<NAME>Test Bank</ADDREC><CHNO>8</UPDTRS1></KVFI>");
}

inline void SetUpOnlineAccount(finlet::test::FidbTestServer& fidb, CKVAccount& account, std::uint32_t bankUid) {
  ListTheTestBank(fidb, bankUid);
  account.SetType(0);
  account.SetCustomerId("user");
  account.SetBankId("121000248");
  account.SetAccountNumber("1234567890");
  account.SetBankName("Test Bank");
  account.SetFiId(bankUid);
  account.SetOnline(true);
  account.SetSavedPassword("pa55word");
}

}  // namespace kv_test
