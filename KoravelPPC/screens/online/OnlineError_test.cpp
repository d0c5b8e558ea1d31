/*
 * Checks which message an online error code gives, how the server's text is filtered and inserted,
 * and when a message box appears. The first two tests compare the strings returned by
 * FormatOnlineError. The last goes through ShowOnlineError and reads what the headless platform
 * recorded. The fixture registers the program's resources first, because the expected strings are
 * the texts loaded from them.
 */
#include "screens/online/OnlineError.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"

namespace {

namespace pt = platform::headless;

class OnlineErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterProgramResources();
    CKVUIHelper::GetInstance().Init(GetModuleHandleW(nullptr));
    // Boxes recorded earlier would upset the last test, which expects first no record and then
    // exactly one.
    pt::ClearModalRecords();
  }
  // As a member it is constructed before SetUp runs and destroyed after the test body, so the
  // session spans both.
  pt::Session session_;
};

struct ErrorCase {
  int code;
  const char* serverText;
  std::u16string expected;
};

// Null and empty server text must choose the same message, as the two rows for 53 show. Codes
// without a row of their own, such as 404, get the general message, and 499 and 600 lie just
// outside the server failure range. For 57 the text is split at its first blank: "EUR $" gives
// "EUR" and "$".
TEST_F(OnlineErrorTest, ChoosesTheMessageByCodeAndInsertsTheTextOnlyWhereItHasRoom) {
  const std::u16string noConnection = u"You need to have an internet connection to use this command.";
  const ErrorCase cases[] = {
      {53, "", u"The Data could not be parsed."},
      {53, nullptr, u"The Data could not be parsed."},
      {54, "bad tag", u"The Data could not be parsed. (bad tag)"},
      {2003, "no such account", u"The account type and/or the account # for this account is invalid."},
      {404, "Not Found", u"Error 404 Not Found"},
      {404, nullptr, u"An unexpected error ocurred (404)."},
      {-7, "", u"An unexpected error ocurred (-7)."},
      {1223, nullptr, u"An unexpected error ocurred (1223)."},
      {51, "x", u"There's not enough memory to complete the operation."},
      {12002, "x", u"The connection timed out."},
      {12007, nullptr, noConnection},
      {12008, nullptr, noConnection},
      {12029, "refused", noConnection},
      {12031, nullptr, noConnection},
      {12150, nullptr, noConnection},
      {15500, "signon", u"The Customer ID or Password for this account is invalid."},
      {20000, nullptr,
       u"Your Internet connection is not configured properly.  Please verify your settings in "
       u"Connections."},
      {52, "stopped", u""},
      {52, nullptr, u""},
      {55, nullptr, u"The bank's answer is too large to be read. Nothing was stored."},
      {56, "1452687~7", u"The bank sent the statement of another account (1452687~7). Nothing was stored."},
      {57, "EUR $", u"The statement is in EUR, but this account is kept in $. Nothing was stored."},
      {57, "EUR \x80x", u"The statement is in EUR, but this account is kept in \u20ACx. Nothing was stored."},
      {112, nullptr, u"The device's storage is full. Nothing was stored; make room on the device, then try again."},
      {58, nullptr,
       u"The statement does not fit in the account: its file has no room for that many more transactions. "
       u"Nothing was stored."},
      {12037, nullptr, u"The bank's server could not be verified. Nothing was sent."},
      {12038, "", u"The bank's server could not be verified. Nothing was sent."},
      {12045, nullptr, u"The bank's server could not be verified. Nothing was sent."},
      // A server that failed, and an answer cut off, say so.
      {500, nullptr, u"The bank's server failed to answer (error 500). Nothing was stored."},
      {503, "", u"The bank's server failed to answer (error 503). Nothing was stored."},
      {499, nullptr, u"An unexpected error ocurred (499)."},
      {600, nullptr, u"An unexpected error ocurred (600)."},
      {12030, nullptr, u"The connection was closed before the bank's whole answer came. Nothing was stored."},
  };
  for (const ErrorCase& c : cases) {
    // Names the code in a failure, since all cases share one expectation.
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.expected, FormatOnlineError(c.code, c.serverText));
  }
}

TEST_F(OnlineErrorTest, ServerTextIsPlainTextCutTo255Characters) {
  // Percent signs in the server's text must come out unchanged, not be read as placeholders. With
  // a text present, 500 takes the general message instead of the server failure one.
  EXPECT_EQ(u"Error 500 %s%n%d %x", FormatOnlineError(500, "%s%n%d %x"));
  EXPECT_EQ(u"The Data could not be parsed. (100%)", FormatOnlineError(53, "100%"));
  // Code page 1252 bytes reach the message as their characters.
  EXPECT_EQ(u"Error 500 caf\u00E9 \u20AC", FormatOnlineError(500, "caf\xE9 \x80"));

  // Bytes that are not text (a compressed body) are never shown.
  const char gzip[] = "\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\xCB\x48\xCD";
  // Read as a C string the array ends at its first zero byte, after three bytes. The leading 0x1F
  // is a control character, so the whole text is dropped and 54 gets its message without text.
  EXPECT_EQ(u"The Data could not be parsed.", FormatOnlineError(54, gzip));
  // The last two bytes count as control characters, and one is enough to drop the readable
  // "<html>" as well.
  EXPECT_EQ(u"The bank's server failed to answer (error 500). Nothing was stored.",
            FormatOnlineError(500, "<html>\x81\x8D"));
  EXPECT_EQ(u"Error 500 Bad\tgateway\r\n", FormatOnlineError(500, "Bad\tgateway\r\n"));

  // The text is first cut to 255 characters, then the finished message is cut to 255 again. The 31
  // characters before the text leave room for 224 letters, and the closing bracket is lost.
  std::string longText(300, 'a');
  std::u16string message = FormatOnlineError(53, longText.c_str());
  ASSERT_EQ(255u, message.size());
  EXPECT_EQ(u"The Data could not be parsed. (", message.substr(0, 31));
  EXPECT_EQ(std::u16string(255 - 31, u'a'), message.substr(31));
}

TEST_F(OnlineErrorTest, ShowsOneErrorBoxWithTheOfxCaptionOrNothing) {
  ShowOnlineError(52, "stopped", nullptr);
  EXPECT_TRUE(pt::ModalRecords().empty());

  // The answer is set up before the call, because a modal box returns only once it is answered.
  pt::ScriptModalAnswer(IDOK);
  ShowOnlineError(404, "Not Found", nullptr);
  auto records = pt::ModalRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(u"MessageBox", records[0].kind);
  EXPECT_EQ(u"Error 404 Not Found", records[0].text);
  EXPECT_EQ(u"OFX Error", records[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), records[0].icon);
  // The low four bits of the type hold the button set; the mask takes the icon bits away.
  EXPECT_EQ(static_cast<UINT>(MB_OK), records[0].type & 0x0F);
}

}  // namespace
