/*
 * Calls the account handlers directly, without a client or a network, and compares the whole list
 * as one line of text. Single entries are checked for each type text first, then a mixed list for
 * order, cut bank ids and look-ups.
 */
#include "CFiAccountsList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes each entry as type:bank:account and a space, so a card without a bank id reads "3::4111
// ".
std::string Entries(const CFiAccountsList& list) {
  std::string text;
  for (int i = 0; CFiAccountInfo* account = list.GetAccountAt(i); ++i)
    text += std::to_string(account->GetType()) + ":" + account->GetBankId() + ":" +
            account->GetAccountId() + " ";
  return text;
}

TEST(FiAccountsList, BankAccountsByTypeTextInTheOrderReported) {
  const struct {
    const char* type;
    int result;
    // Result 54 is the malformed code, and the empty text shows that a refused type added nothing.
    const char* entry;
  } cases[] = {
      {"CHECKING", 0, "0:121000248:A "}, {"SAVINGS", 0, "1:121000248:A "},
      {"MONEYMRKT", 0, "6:121000248:A "}, {"CREDITLINE", 0, "7:121000248:A "},
      {"CMA", 54, ""},                    {"checking", 54, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CFiAccountsList list;
    EXPECT_EQ(list.OnBankAccount("121000248", "A", c.type), c.result);
    EXPECT_EQ(Entries(list), c.entry);
  }

  CFiAccountsList list;
  // The ten-digit bank id loses its last digit. Account id 10 comes twice on purpose, to show that
  // the look-up stops at the first.
  EXPECT_EQ(list.OnBankAccount("1234567890", "10", "SAVINGS"), 0);
  EXPECT_EQ(list.OnCreditCardAccount("4111"), 0);
  EXPECT_EQ(list.OnBankAccount("9", "10", "CHECKING"), 0);
  EXPECT_EQ(Entries(list), "1:123456789:10 3::4111 0:9:10 ");
  EXPECT_EQ(list.FindByAccountId("10"), list.GetAccountAt(0)) << "the first of equal ids";
  EXPECT_EQ(list.FindByAccountId("4111"), list.GetAccountAt(1));
  // A mere prefix of 4111 does not match.
  EXPECT_EQ(list.FindByAccountId("411"), nullptr);
  EXPECT_EQ(list.FindByAccountId(nullptr), nullptr);
}

TEST(FiAccountInfo, SettersCopyAndTheBankIdKeepsNineCharacters) {
  CFiAccountInfo account;
  account.SetType(CFiAccountsList::kCreditLine);
  account.SetAccountId(nullptr);
  account.SetBankId("0123456789AB");
  EXPECT_EQ(account.GetType(), 7);
  EXPECT_STREQ(account.GetAccountId(), "");
  EXPECT_STREQ(account.GetBankId(), "012345678");
  EXPECT_STREQ(account.GetName(), "");
}

}  // namespace
