/*
 * Copies an account's online fields when a setup begins and writes them back on cancel. The texts
 * typed meanwhile are held beside them, and both passwords are overwritten with zeros before they
 * are dropped.
 */
#include "COnlineSetupSession.h"

#include "CKVAccount.h"

namespace {

// The compiler may not drop these writes.
template <class Text>
void Wipe(Text& text) {
  volatile auto* unit = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) unit[i] = 0;
  text.clear();
}

}  // namespace

// With `switchedOn` the account already reads as online, so its flag cannot be copied and 0 is
// kept instead.
COnlineSetupSession::COnlineSetupSession(const CKVAccount& account, bool switchedOn)
    : account_(&account),
      online_(switchedOn ? 0 : account.GetOnline()),
      type_(account.GetType()),
      accountNumber_(account.GetAccountNumber()),
      customerId_(account.GetCustomerId()),
      savedPassword_(account.GetSavedPassword()),
      bankId_(account.GetBankId()),
      fiUid_(account.GetFiId()) {}

COnlineSetupSession::~COnlineSetupSession() {
  Wipe(savedPassword_);
  ForgetTyped();
}

void COnlineSetupSession::RestoreInto(CKVAccount& account) const {
  account.SetAccountNumber(accountNumber_.c_str());
  account.SetSavedPassword(savedPassword_.c_str());
  account.SetCustomerId(customerId_.c_str());
  account.SetBankId(bankId_.c_str());
  account.SetFiId(fiUid_);
  account.SetOnline(online_ != 0);
  account.SetType(type_);
}

void COnlineSetupSession::KeepTyped(const std::u16string& customerId, const std::u16string& password) {
  // Assigning over a longer password could leave its tail in the buffer, so the old one is wiped
  // first.
  ForgetTyped();
  typedCustomerId_ = customerId;
  typedPassword_ = password;
  hasTyped_ = true;
}

void COnlineSetupSession::ForgetTyped() {
  Wipe(typedPassword_);
  typedCustomerId_.clear();
  hasTyped_ = false;
}
