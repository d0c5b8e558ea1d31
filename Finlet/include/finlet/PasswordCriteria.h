#pragma once

// Password rules of an institution, as its profile states them.
struct PasswordCriteria {
  unsigned char minLength;
  unsigned char maxLength;
  // 0 letters only, 1 digits only, 2 letters or digits, 3 letters and digits.
  unsigned char characterRule;
  unsigned char caseSensitive;
  unsigned char specialsAllowed;
  unsigned char spacesAllowed;
};
static_assert(sizeof(PasswordCriteria) == 6);

// Progress details; the library always passes null.
struct HTTPProgressInfo;
