// An account file as a desktop sync may leave it: loaded through the
// model's file access; a file that loads saves, loads again and saves the
// same bytes, and survives the register operations of a session.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryFileAccess.h"
#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"

namespace {

const char* const kInput = "\\Data\\Input.kvd";
const char* const kFirst = "\\Data\\First.kvd";
const char* const kSecond = "\\Data\\Second.kvd";

void UseTheRegister(CKVAccount& account) {
  account.RecalcBalances();
  for (std::uint32_t filter = 0; filter <= 6; ++filter) {
    account.GetBalance(filter);
    account.GetRunningBalance(filter, account.GetTransactionCount(filter) - 1);
  }
  account.GetBalanceByKind(1);
  account.GetReconcileDifference();
  for (std::uint16_t key = 0; key <= 8; ++key) {
    account.SetSortKey(key);
    account.Resort();
  }
  while (CTransaction* transaction = account.GetTransaction(0, 0))
    FUZZ_REQUIRE(account.DeleteTransaction(transaction, true) == 0);
  FUZZ_REQUIRE(account.GetTransactionCount(0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFileAccess files;
  files.Clear();
  files.CreateFolder("\\Data\\");
  files.Put(kInput, std::vector<unsigned char>(data, data + size));
  CKVAccountList owner;
  CKVAccount account(&owner);
  if (account.Load(kInput) != 0) {
    FUZZ_REQUIRE(account.Save(kInput) != 0);  // a file that failed is never written over
    return 0;
  }
  FUZZ_REQUIRE(account.Save(kFirst) == 0);
  CKVAccount again(&owner);
  FUZZ_REQUIRE(again.Load(kFirst) == 0);
  FUZZ_REQUIRE(again.Save(kSecond) == 0);
  FUZZ_REQUIRE(*files.Find(kFirst) == *files.Find(kSecond));
  UseTheRegister(account);
  return 0;
}
