// One online setup of an account while its screens replace each other: the
// account's online fields as they were when it began, which Cancel puts
// back, and the texts typed into the setup form meanwhile. It belongs to
// the account it was taken from and is never written into another one.
#pragma once

#include <cstdint>
#include <string>

class CKVAccount;

class COnlineSetupSession {
 public:
  // `switchedOn`: the account form has just turned online access on, so
  // the account was offline before the setup.
  COnlineSetupSession(const CKVAccount& account, bool switchedOn);
  // The passwords it held are wiped.
  ~COnlineSetupSession();
  COnlineSetupSession(const COnlineSetupSession&) = delete;
  COnlineSetupSession& operator=(const COnlineSetupSession&) = delete;

  bool IsFor(const CKVAccount* account) const { return account != nullptr && account == account_; }
  // Account number, saved password, customer id, bank id, FI uid, online
  // flag and type, in that order.
  void RestoreInto(CKVAccount& account) const;

  // The setup form's customer-id and password texts, kept while one of its
  // sub-screens is up.
  void KeepTyped(const std::u16string& customerId, const std::u16string& password);
  bool HasTyped() const { return hasTyped_; }
  const std::u16string& TypedCustomerId() const { return typedCustomerId_; }
  const std::u16string& TypedPassword() const { return typedPassword_; }
  void ForgetTyped();

 private:
  const CKVAccount* account_;
  std::uint32_t online_ = 0;
  std::uint8_t type_ = 0;
  std::string accountNumber_;
  std::string customerId_;
  std::string savedPassword_;
  std::string bankId_;
  std::uint32_t fiUid_ = 0;
  bool hasTyped_ = false;
  std::u16string typedCustomerId_;
  std::u16string typedPassword_;
};
