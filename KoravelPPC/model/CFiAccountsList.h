// The accounts an institution reported for the user, in the order reported:
// the handler of an account-information request, from which the online
// setup screens choose. Short-lived and never stored.
#pragma once

#include "CFiAccountInfo.h"
#include "CFiProgressPoll.h"
#include "CKVItemList.h"
#include "Finlet.h"

class CFiAccountsList : public CKVItemList, public CFinlet::MGetAccountInfoEventHandler {
 public:
  // Account-type numbers of the account record.
  enum AccountType : std::uint8_t {
    kChecking = 0,
    kSavings = 1,
    kCreditCard = 3,
    kMoneyMarket = 6,
    kCreditLine = 7,
  };

  int CreateDefaults() override { return 0; }
  int Serialize(CKVArchive&) override { return 0; }

  CKVProgress* GetProgress() const { return m_progress.GetSink(); }
  void SetProgress(CKVProgress* sink) { m_progress.SetSink(sink); }
  bool WasCancelled() const { return m_progress.WasCancelled(); }

  CFiAccountInfo* GetAccountAt(int index) const {
    return static_cast<CFiAccountInfo*>(GetAt(index));
  }
  // The first live entry with exactly this account id, or none.
  CFiAccountInfo* FindByAccountId(const char* accountId) const;

  bool OnProgress(unsigned short progress) override { return m_progress.Poll(progress); }
  // An account type other than CHECKING, SAVINGS, MONEYMRKT and CREDITLINE
  // adds nothing and stops the request as malformed.
  int OnBankAccount(const char* bankId, const char* accountId, const char* accountType) override;
  int OnCreditCardAccount(const char* accountId) override;

  // The account-type number of an OFX account type text; -1 for none.
  static int AccountTypeOf(const char* accountType);

 private:
  int Append(std::uint8_t type, const char* accountId, const char* bankId);

  CFiProgressPoll m_progress;
};
