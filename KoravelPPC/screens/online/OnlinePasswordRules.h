// The bank's rules for a new online password, as its profile states them,
// and the message that refuses a password breaking one.
#pragma once

#include "finlet/PasswordCriteria.h"
#include "platform/win32.h"

struct OnlinePasswordVerdict {
  UINT textId = 0;  // 0: the password may be sent
  int first = 0;    // the message's values
  int second = 0;
  bool Accepted() const { return textId == 0; }
};

class OnlinePasswordRules {
 public:
  // The confirmation first (exactly, case included), then with criteria
  // the length, the character rule, special characters and spaces.
  // Without criteria only the confirmation is checked.
  static OnlinePasswordVerdict Check(const char* password, const char* confirm, const PasswordCriteria* criteria);
};
