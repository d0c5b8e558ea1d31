// A bank's statement answer read through the client library and stored
// through the model, as a download stores it, into an account of an
// in-memory data folder whose register holds entered transactions and an
// earlier download. A refused answer leaves the account's file as it was;
// an accepted one saves, opens again and saves the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryFileAccess.h"
#include "finlet/CFinlet.h"
#include "model/CCurrencyItem.h"
#include "model/CCurrencyList.h"
#include "model/CFiItem.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVTxnList.h"

namespace {

const char* const kBefore = "\\Data\\Before.kvd";
const char* const kAfter = "\\Data\\After.kvd";
const char* const kAgain = "\\Data\\Again.kvd";

void Enter(CKVAccount& account, const char* date, std::int64_t amount, const ItemUid& type,
           std::uint32_t checkNumber, const char* fitId) {
  auto* t = new CTransaction();
  t->SetDate(CFinlet::OfxDateTimeToPalmDateTime(date));
  t->SetAmount(amount);
  t->SetTypeId(type);
  t->SetCheckNumber(checkNumber);
  t->SetPayee("Entered");
  t->SetFitId(fitId);
  FUZZ_REQUIRE(account.InsertTransaction(t) == 0);
}

// The kept corpus's account: dollars, with what its statements can match
// (a debit, a check, a deposit) and a FITID they may bring again.
void SetUpAccount(CKVAccountList& owner, CKVAccount& account) {
  CCurrencyList* currencies = nullptr;
  owner.GetCurrencyList(&currencies);
  auto* dollar = new CCurrencyItem();
  dollar->SetId(1);
  dollar->SetName("$");
  currencies->Add(dollar);
  account.SetCurrencyId(1);
  account.SetBankId("121000248");
  account.SetAccountNumber("1234567890");
  Enter(account, "20240208", 4250, kWithdrawalTypeUid, 0, "");
  Enter(account, "20240211", 10000, kCheckTypeUid, 1001, "");
  Enter(account, "20240222", 150000, kDepositTypeUid, 0, "");
  Enter(account, "20240115", 999, kDepositTypeUid, 0, "T3");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFileAccess files;
  files.Clear();
  files.CreateFolder("\\Data\\");
  CKVAccountList owner;
  CKVAccount account(&owner);
  SetUpAccount(owner, account);
  FUZZ_REQUIRE(account.Save(kBefore) == 0);

  CFiItem bank(1, "Bank");
  CKVTxnList downloads;
  ReadOnlyMemoryStream answer(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
  const int result = bank.ReadStatement(&account, answer, &downloads);
  FUZZ_REQUIRE(account.Save(kAfter) == 0);
  if (result != 0) {
    FUZZ_REQUIRE(bank.GetLastError() != 0);
    FUZZ_REQUIRE(downloads.GetCount(true) == 0);
    FUZZ_REQUIRE(*files.Find(kAfter) == *files.Find(kBefore));
    return 0;
  }
  CKVAccount again(&owner);
  FUZZ_REQUIRE(again.Load(kAfter) == 0);
  FUZZ_REQUIRE(again.Save(kAgain) == 0);
  FUZZ_REQUIRE(*files.Find(kAgain) == *files.Find(kAfter));
  FUZZ_REQUIRE(again.GetTransactionCount(0) == account.GetTransactionCount(0));
  return 0;
}
