/*
 * Checks that a setup session puts an account's online fields back, keeps typed texts until they
 * are forgotten, and stays tied to one account. The restore test fills two accounts alike, then
 * changes and restores one while the other serves as the yardstick. The last test goes through the
 * model, which replaces its session when another account begins a setup.
 */
#include "model/COnlineSetupSession.h"

#include <gtest/gtest.h>

#include <string>

#include "model/CKVAccount.h"
#include "model/CKVModel.h"

namespace {

// Every online field set, the texts as long as their record fields hold.
void SetUpOnline(CKVAccount& account, const std::string& tag) {
  // The tag is padded to the full length of each field, so that a text cut short would show: tag A
  // gives an account number of A and nineteen 1s.
  account.SetOnline(true);
  account.SetType(3);
  account.SetAccountNumber((tag + std::string(20, '1')).substr(0, 20).c_str());
  account.SetCustomerId((tag + std::string(32, 'c')).substr(0, 32).c_str());
  account.SetSavedPassword((tag + std::string(39, 'p')).substr(0, 39).c_str());
  account.SetBankId((tag + std::string(9, '9')).substr(0, 9).c_str());
  account.SetFiId(77);
}

void ExpectSameOnlineFields(const CKVAccount& expected, const CKVAccount& actual) {
  EXPECT_EQ(expected.GetOnline(), actual.GetOnline());
  EXPECT_EQ(expected.GetType(), actual.GetType());
  EXPECT_STREQ(expected.GetAccountNumber(), actual.GetAccountNumber());
  EXPECT_STREQ(expected.GetCustomerId(), actual.GetCustomerId());
  EXPECT_STREQ(expected.GetSavedPassword(), actual.GetSavedPassword());
  EXPECT_STREQ(expected.GetBankId(), actual.GetBankId());
  EXPECT_EQ(expected.GetFiId(), actual.GetFiId());
}

TEST(OnlineSetupSession, RestoresEveryOnlineFieldWhole) {
  CKVAccount before(nullptr), account(nullptr);
  SetUpOnline(before, "A");
  SetUpOnline(account, "A");
  COnlineSetupSession session(account, false);
  SetUpOnline(account, "B");
  // Set by hand, because SetUpOnline gives these three the same values for every tag.
  account.SetOnline(false);
  account.SetType(0);
  account.SetFiId(5);
  session.RestoreInto(account);
  ExpectSameOnlineFields(before, account);
  // Two accounts that cut the password at the same place would still compare equal; the length
  // rules that out.
  EXPECT_EQ(39u, std::string(account.GetSavedPassword()).size());
}

// The account is online when the session is made, yet `switchedOn` says that the form has only
// just done that, so the restore must turn it off.
TEST(OnlineSetupSession, OnlineSwitchedOnByTheFormIsOffAfterCancel) {
  CKVAccount account(nullptr);
  SetUpOnline(account, "A");
  COnlineSetupSession session(account, true);
  session.RestoreInto(account);
  EXPECT_FALSE(account.IsOnline());
}

TEST(OnlineSetupSession, KeepsTheTypedTextsUntilForgotten) {
  CKVAccount account(nullptr);
  COnlineSetupSession session(account, false);
  EXPECT_FALSE(session.HasTyped());
  session.KeepTyped(u"user", u"secret");
  EXPECT_TRUE(session.HasTyped());
  EXPECT_EQ(u"user", session.TypedCustomerId());
  EXPECT_EQ(u"secret", session.TypedPassword());
  session.ForgetTyped();
  EXPECT_FALSE(session.HasTyped());
  EXPECT_EQ(u"", session.TypedPassword());
}

// The model keeps one setup, tied to its account: another account's setup
// never finds it, and beginning one for another account drops it.
TEST(OnlineSetupSession, TheModelKeepsItForItsAccountOnly) {
  CKVModel model;
  CKVAccount first(nullptr), second(nullptr);
  SetUpOnline(first, "A");
  EXPECT_EQ(nullptr, model.BeginOnlineSetup(nullptr, false));
  COnlineSetupSession* session = model.BeginOnlineSetup(&first, false);
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(session, model.BeginOnlineSetup(&first, true)) << "coming back keeps the setup";
  EXPECT_EQ(nullptr, model.GetOnlineSetup(&second));

  // From here on `session` must not be used, since the model has dropped that setup.
  COnlineSetupSession* other = model.BeginOnlineSetup(&second, false);
  EXPECT_EQ(nullptr, model.GetOnlineSetup(&first));
  EXPECT_TRUE(other->IsFor(&second));

  model.EndOnlineSetupOf(&first);
  EXPECT_NE(nullptr, model.GetOnlineSetup(&second)) << "only the setup of that account goes";
  model.EndOnlineSetupOf(&second);
  EXPECT_EQ(nullptr, model.GetOnlineSetup(&second));

  model.BeginOnlineSetup(&first, false);
  // Called without an account, this ends whichever setup the model holds.
  model.EndOnlineSetup();
  EXPECT_EQ(nullptr, model.GetOnlineSetup(&first));
}

}  // namespace
