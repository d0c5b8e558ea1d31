/*
 * Runs passwords through OnlinePasswordRules::Check and compares the message id and both values of
 * the verdict. The table covers each rule with criteria given; the second test passes none. Most
 * rows break a single rule, so the message shows which check refused.
 */
#include "screens/online/OnlinePasswordRules.h"

#include <gtest/gtest.h>

#include "screens/online/ReviewViewsResources.h"

namespace {

// Specials and blanks are refused unless a case allows them; the fourth value is 1 in every case.
PasswordCriteria Rules(unsigned char min, unsigned char max, unsigned char rule, unsigned char specials = 0,
                       unsigned char spaces = 0) {
  return PasswordCriteria{min, max, rule, 1, specials, spaces};
}

TEST(OnlinePasswordRules, EachRuleRefusesWithItsMessageAndValues) {
  struct Case {
    PasswordCriteria criteria;
    const char* password;
    const char* confirm;
    UINT textId;
    int first;
    int second;
  };
  // Length 6 to 12 with both letters and digits: "abc12" is one character too short and
  // "abc123abc1234" one too long.
  const PasswordCriteria sixToTwelve = Rules(6, 12, 3);
  // The literal with \xe9 is split in two because the hex escape would otherwise take in the
  // digits after it. Rule 7 stands for an unknown value, which accepts any mix.
  const Case cases[] = {
      {sixToTwelve, "abc123", "abc123", 0, 0, 0},
      {sixToTwelve, "abcdef", "abcdef", kOnlinePasswordBothKindsTextId, 0, 0},
      {sixToTwelve, "123456", "123456", kOnlinePasswordBothKindsTextId, 0, 0},
      {sixToTwelve, "abc12", "abc12", kOnlinePasswordLengthRangeTextId, 6, 12},
      {sixToTwelve, "abc123abc1234", "abc123abc1234", kOnlinePasswordLengthRangeTextId, 6, 12},
      {sixToTwelve, "abc 123", "abc 123", kOnlinePasswordNoSpacesTextId, 0, 0},
      {sixToTwelve, "abc-123", "abc-123", kOnlinePasswordNoSpecialsTextId, 0, 0},
      {sixToTwelve, "abc\xe9" "123", "abc\xe9" "123", kOnlinePasswordNoSpecialsTextId, 0, 0},
      {Rules(6, 12, 3, 1, 1), "abc -123", "abc -123", 0, 0, 0},
      {Rules(4, 4, 1), "12345", "12345", kOnlinePasswordExactLengthTextId, 4, 0},
      {Rules(4, 4, 1), "1234", "1234", 0, 0, 0},
      {Rules(1, 12, 0), "abc1", "abc1", kOnlinePasswordNoDigitsTextId, 0, 0},
      {Rules(1, 12, 1), "123a", "123a", kOnlinePasswordDigitsOnlyTextId, 0, 0},
      {Rules(1, 12, 2), "abc1", "abc1", 0, 0, 0},
      {Rules(1, 12, 7), "abc1", "abc1", 0, 0, 0},
      // The confirmation comes before every rule, and case counts.
      {sixToTwelve, "abc12", "Abc12", kOnlinePasswordMismatchTextId, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.password) + " / " + c.confirm);
    const OnlinePasswordVerdict verdict = OnlinePasswordRules::Check(c.password, c.confirm, &c.criteria);
    EXPECT_EQ(c.textId, verdict.textId);
    EXPECT_EQ(c.first, verdict.first);
    EXPECT_EQ(c.second, verdict.second);
  }
}

TEST(OnlinePasswordRules, WithoutCriteriaOnlyTheConfirmationCounts) {
  // The blank and the specials pass here, though the default criteria above would refuse them.
  EXPECT_TRUE(OnlinePasswordRules::Check("a b-!", "a b-!", nullptr).Accepted());
  EXPECT_EQ(kOnlinePasswordMismatchTextId, OnlinePasswordRules::Check("ab", "aB", nullptr).textId);
  // A null password equals an empty confirmation.
  EXPECT_TRUE(OnlinePasswordRules::Check(nullptr, "", nullptr).Accepted());
}

}  // namespace
