/*
 * Decides whether a new online password may be sent and, if not, which message refuses it. Check
 * returns at the first rule broken, so a verdict carries one message with its values. The length
 * is judged first; one pass over the characters then records the kinds present, and the remaining
 * rules read only that record.
 */
#include "screens/online/OnlinePasswordRules.h"

#include <cstring>

#include "screens/online/ReviewViewsResources.h"

namespace {

enum CharacterRule : unsigned char { kLettersOnly = 0, kDigitsOnly = 1, kLettersOrDigits = 2, kLettersAndDigits = 3 };

struct Kinds {
  bool letter = false;
  bool digit = false;
  bool space = false;
  bool special = false;
};

// Letters and digits are the ASCII ones; anything else but a blank is special.
Kinds KindsOf(const char* text) {
  Kinds kinds;
  for (; *text != '\0'; ++text) {
    // A byte above 0x7F, such as 0xE9, falls in none of the ranges whether char is signed or not,
    // so it counts as special.
    const char c = *text;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) kinds.letter = true;
    else if (c >= '0' && c <= '9') kinds.digit = true;
    else if (c == ' ') kinds.space = true;
    else kinds.special = true;
  }
  return kinds;
}

// Both bounds are inclusive. Limits of 6 and 12 report both numbers; limits of 4 and 4 report the
// 4 once.
OnlinePasswordVerdict LengthVerdict(int length, const PasswordCriteria& criteria) {
  if (length >= criteria.minLength && length <= criteria.maxLength) return {};
  if (criteria.minLength == criteria.maxLength) return {kOnlinePasswordExactLengthTextId, criteria.maxLength, 0};
  return {kOnlinePasswordLengthRangeTextId, criteria.minLength, criteria.maxLength};
}

// Specials and blanks are left to the later checks in Check. Rule 2 and unknown values refuse
// nothing.
UINT CharacterRuleTextId(const Kinds& kinds, unsigned char rule) {
  switch (rule) {
    case kLettersOnly: return kinds.digit ? kOnlinePasswordNoDigitsTextId : 0;
    case kDigitsOnly: return kinds.letter ? kOnlinePasswordDigitsOnlyTextId : 0;
    case kLettersAndDigits: return kinds.letter && kinds.digit ? 0 : kOnlinePasswordBothKindsTextId;
    default: return 0;
  }
}

}  // namespace

OnlinePasswordVerdict OnlinePasswordRules::Check(const char* password, const char* confirm,
                                                 const PasswordCriteria* criteria) {
  // Null counts as empty, so strcmp and strlen get a valid string.
  password = password != nullptr ? password : "";
  confirm = confirm != nullptr ? confirm : "";
  if (std::strcmp(password, confirm) != 0) return {kOnlinePasswordMismatchTextId};
  if (criteria == nullptr) return {};
  const OnlinePasswordVerdict length = LengthVerdict(static_cast<int>(std::strlen(password)), *criteria);
  if (!length.Accepted()) return length;
  const Kinds kinds = KindsOf(password);
  if (UINT rule = CharacterRuleTextId(kinds, criteria->characterRule); rule != 0) return {rule};
  if (criteria->specialsAllowed == 0 && kinds.special) return {kOnlinePasswordNoSpecialsTextId};
  if (criteria->spacesAllowed == 0 && kinds.space) return {kOnlinePasswordNoSpacesTextId};
  return {};
}
