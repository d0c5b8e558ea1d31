/*
 * Builds each kind of OFX request into a memory stream and compares the text with what a server
 * should receive. The clock and time zone are fixed and the random transaction ids masked, so
 * whole requests can be compared as strings. Further tests cover escaping, default dates, stored
 * profiles and streams that refuse to grow. The last one hands every kind of request to an SGML
 * validator, which catches mistakes in structure that a string written by hand could share.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "Finlet.h"
#include "ofx/OfxTestHandlers.h"
#include "platform/test_hooks.h"

namespace {

using finlet::test::RecordingHandler;

// Every request starts with these 143 bytes; the SGML follows the empty line.
const char kHeader[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

// DTCLIENT is the clock value set in SetUp. The text stops after LANGUAGE because the optional FI
// comes next, and it fits only requests made for "user" and "secret".
const char kSignonStart[] =
    "<SIGNONMSGSRQV1><SONRQ><DTCLIENT>20240301120000<USERID>user<USERPASS>secret<LANGUAGE>ENG";

// Holds the two things request building looks for in these tests: a SIGNONINFO, without which the
// profile is refused, and a DTPROFUP to send back.
const char kStoredProfile[] =
    "<PROFRS><SIGNONINFOLIST><SIGNONINFO><SIGNONREALM>R<MIN>4<MAX>8<CHARTYPE>ALPHAONLY"
    "<CASESEN>N<SPECIAL>N<SPACES>N<PINCH>Y</SIGNONINFO></SIGNONINFOLIST>"
    "<DTPROFUP>20230615083000</PROFRS>";

class RequestTest : public ::testing::Test {
 protected:
  // Noon on 1 March 2024, UTC. Expected texts such as DTCLIENT and the default start date depend
  // on it, so changing it means changing them.
  void SetUp() override {
    platform::test::SetTimeZone("UTC");
    SYSTEMTIME now{};
    now.wYear = 2024;
    now.wMonth = 3;
    now.wDay = 1;
    now.wHour = 12;
    platform::test::SetFixedSystemTime(now);
  }
  // Both settings are global to the process and would leak into other tests.
  void TearDown() override {
    platform::test::SetFixedSystemTime(std::nullopt);
    platform::test::SetTimeZone("");
  }

  // The text with every TRNUID replaced by {UID}, after checking its form.
  static std::string Masked(Win32SmallStream& stream, std::vector<std::string>* uids = nullptr) {
    // The stream's bytes carry no terminator to rely on, hence the explicit size.
    std::string text(stream.Data(), stream.Size());
    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12. An id of another form is left as it
    // is, and the comparison in the test then fails on it.
    static const std::regex kUid("<TRNUID>([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                 "[0-9A-F]{12})");
    std::string masked;
    auto begin = std::sregex_iterator(text.begin(), text.end(), kUid);
    size_t last = 0;
    for (auto match = begin; match != std::sregex_iterator(); ++match) {
      // Copies what lies between the previous match and this one. A match at 100 is 44 characters
      // long, 8 for the tag and 36 for the id, so the next piece starts at 144.
      masked += text.substr(last, match->position() - last);
      masked += "<TRNUID>{UID}";
      // Group 1 is the id without its tag.
      if (uids != nullptr) uids->push_back((*match)[1]);
      last = match->position() + match->length();
    }
    masked += text.substr(last);
    return masked;
  }

  CFinlet client_;
  RecordingHandler handler_;
};

// Puts the optional FI before the application, the order in which the requests have them. The
// default application is the one written when the caller names none.
std::string Signon(const std::string& fi = "", const std::string& app = "<APPID>QWIN<APPVER>1100") {
  return std::string(kSignonStart) + fi + app + "</SONRQ></SIGNONMSGSRQV1>";
}

TEST_F(RequestTest, ProfileRequest) {
  Win32SmallStream stream;
  ASSERT_TRUE(CFinletTestAccess::BuildGetProfileRequest(client_, "user", "secret", "Bank", "123",
                                                        "KVTS", "0203", nullptr, stream,
                                                        handler_, false));
  EXPECT_EQ(Masked(stream), std::string(kHeader) + "<OFX>" +
                                Signon("<FI><ORG>Bank<FID>123</FI>", "<APPID>KVTS<APPVER>0203") +
                                "<PROFMSGSRQV1><PROFTRNRQ><TRNUID>{UID}<PROFRQ><CLIENTROUTING>"
                                "NONE<DTPROFUP>19900101</PROFRQ></PROFTRNRQ></PROFMSGSRQV1>"
                                "</OFX>");
}

TEST_F(RequestTest, ProfileDateComesFromTheStoredProfileUnlessForced) {
  // The same call with and without force: forced, the stored date gives way to 19900101, a date
  // early enough to ask for the profile in any case.
  for (bool force : {false, true}) {
    Win32SmallStream stream;
    ASSERT_TRUE(CFinletTestAccess::BuildGetProfileRequest(client_, "user", "secret", nullptr,
                                                          nullptr, nullptr, "", kStoredProfile,
                                                          stream, handler_, force));
    const std::string text = Masked(stream);
    EXPECT_NE(text.find(force ? "<DTPROFUP>19900101</PROFRQ>" : "<DTPROFUP>20230615083000</PROFRQ>"),
              std::string::npos)
        << text;
    // Only the date is taken from the stored profile, none of its elements are copied.
    EXPECT_EQ(text.find("SIGNONINFO"), std::string::npos);
  }
}

TEST_F(RequestTest, AccountInfoRequest) {
  Win32SmallStream stream;
  // An empty org drops the whole FI, and the fid "9" with it.
  ASSERT_TRUE(CFinletTestAccess::BuildGetAccountInfoRequest(client_, "user", "secret", "", "9",
                                                            nullptr, nullptr, nullptr, stream));
  EXPECT_EQ(Masked(stream), std::string(kHeader) + "<OFX>" + Signon() +
                                "<SIGNUPMSGSRQV1><ACCTINFOTRNRQ><TRNUID>{UID}<ACCTINFORQ>"
                                "<DTACCTUP>19900101</ACCTINFORQ></ACCTINFOTRNRQ>"
                                "</SIGNUPMSGSRQV1></OFX>");
}

TEST_F(RequestTest, PasswordChangeRequest) {
  Win32SmallStream stream;
  // With an org but an empty fid, the FI is written without FID. Signon() cannot be used for the
  // expected text: PINCHTRNRQ stands inside the sign-on message set, behind SONRQ, and Signon()
  // closes that set.
  ASSERT_TRUE(CFinletTestAccess::BuildChangePasswordRequest(
      client_, "user", "secret", "n3w", "Bank", "", nullptr, nullptr, nullptr, stream));
  EXPECT_EQ(Masked(stream), std::string(kHeader) + "<OFX>" + kSignonStart +
                                "<FI><ORG>Bank</FI><APPID>QWIN<APPVER>1100</SONRQ><PINCHTRNRQ>"
                                "<TRNUID>{UID}<PINCHRQ><USERID>user<NEWUSERPASS>n3w</PINCHRQ>"
                                "</PINCHTRNRQ></SIGNONMSGSRQV1></OFX>");
}

TEST_F(RequestTest, BankAndCardStatementRequests) {
  Win32SmallStream bank;
  // The bool before the stream selects the form: false for a bank account, true for a card, which
  // has neither BANKID nor ACCTTYPE.
  ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
      client_, "user", "secret", nullptr, nullptr, nullptr, nullptr, nullptr, "121000248",
      "987654", "CHECKING", "20240101", false, bank));
  EXPECT_EQ(Masked(bank), std::string(kHeader) + "<OFX>" + Signon() +
                              "<BANKMSGSRQV1><STMTTRNRQ><TRNUID>{UID}<STMTRQ><BANKACCTFROM>"
                              "<BANKID>121000248<ACCTID>987654<ACCTTYPE>CHECKING</BANKACCTFROM>"
                              "<INCTRAN><DTSTART>20240101<INCLUDE>Y</INCTRAN></STMTRQ>"
                              "</STMTTRNRQ></BANKMSGSRQV1></OFX>");

  // From 1 March, the 29 days of February 2024 and the 31 of January lead to 1 January, with the
  // time of day kept.
  Win32SmallStream card;
  ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
      client_, "user", "secret", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "4111",
      nullptr, nullptr, true, card));
  // 60 days before now when no start date is given.
  EXPECT_EQ(Masked(card), std::string(kHeader) + "<OFX>" + Signon() +
                              "<CREDITCARDMSGSRQV1><CCSTMTTRNRQ><TRNUID>{UID}<CCSTMTRQ>"
                              "<CCACCTFROM><ACCTID>4111</CCACCTFROM><INCTRAN>"
                              "<DTSTART>20240101120000<INCLUDE>Y</INCTRAN></CCSTMTRQ>"
                              "</CCSTMTTRNRQ></CREDITCARDMSGSRQV1></OFX>");
}

TEST_F(RequestTest, StartDateIsCutTo63Characters) {
  // The INCLUDE tag in the expected text follows directly, so a 64th digit would fail the test
  // just as a missing one would.
  const std::string longDate(80, '7');
  Win32SmallStream stream;
  ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
      client_, "u", "p", nullptr, nullptr, nullptr, nullptr, nullptr, "1", "2", "SAVINGS",
      longDate.c_str(), false, stream));
  EXPECT_NE(Masked(stream).find("<DTSTART>" + std::string(63, '7') + "<INCLUDE>"),
            std::string::npos);
}

TEST_F(RequestTest, OrgIsWrittenAsTheDtdReadsIt) {
  // Blanks around and within the org are kept. A null fid leaves FID out, and an empty org leaves
  // out the whole FI even when a fid is given.
  struct Case {
    const char* org;
    const char* fid;
    const char* written;
  } cases[] = {
      {" A&B ", "1", "<FI><ORG> A&amp;B <FID>1</FI>"},
      {"A B", nullptr, "<FI><ORG>A B</FI>"},
      {"<x>", "&", "<FI><ORG>&lt;x&gt;<FID>&amp;</FI>"},
      {"", "1", ""},
  };
  for (const Case& c : cases) {
    Win32SmallStream stream;
    ASSERT_TRUE(CFinletTestAccess::BuildGetAccountInfoRequest(client_, "user", "secret", c.org,
                                                              c.fid, nullptr, nullptr, nullptr,
                                                              stream));
    // The tags on both sides pin the place down. For the empty org they must touch, which shows
    // that no FI was written.
    EXPECT_NE(Masked(stream).find(std::string("<LANGUAGE>ENG") + c.written + "<APPID>QWIN"),
              std::string::npos)
        << c.org;
  }
}

// Credentials, identifiers and dates with markup characters in them.
TEST_F(RequestTest, EveryValueIsEscaped) {
  // A password change writes the user twice, in SONRQ and in PINCHRQ, so both places are checked.
  Win32SmallStream change;
  ASSERT_TRUE(CFinletTestAccess::BuildChangePasswordRequest(
      client_, "me&you", "p<w>", "n&w<1>", nullptr, nullptr, "A&B", "1<2", nullptr, change));
  EXPECT_NE(Masked(change).find("<USERID>me&amp;you<USERPASS>p&lt;w&gt;<LANGUAGE>ENG<APPID>"
                                "A&amp;B<APPVER>1&lt;2</SONRQ>"),
            std::string::npos);
  EXPECT_NE(Masked(change).find("<USERID>me&amp;you<NEWUSERPASS>n&amp;w&lt;1&gt;</PINCHRQ>"),
            std::string::npos);

  Win32SmallStream bank;
  ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
      client_, "u", "p", nullptr, nullptr, nullptr, nullptr, nullptr, "1&2", "3<4", "C>", "2024&",
      false, bank));
  EXPECT_NE(Masked(bank).find("<BANKID>1&amp;2<ACCTID>3&lt;4<ACCTTYPE>C&gt;</BANKACCTFROM>"
                              "<INCTRAN><DTSTART>2024&amp;<INCLUDE>"),
            std::string::npos);

  Win32SmallStream card;
  ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
      client_, "u", "p", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "4&1", nullptr,
      "20240101", true, card));
  EXPECT_NE(Masked(card).find("<ACCTID>4&amp;1</CCACCTFROM>"), std::string::npos);

  // The stored profile's date is decoded when read and escaped again when written.
  std::string profile = kStoredProfile;
  // 14 is the length of the date replaced. The profile's "2023&lt;06" is read as "2023<06" and
  // written as "2023&lt;06" again; without the decoding step the request would hold "&amp;lt;".
  profile.replace(profile.find("20230615083000"), 14, "2023&lt;06");
  Win32SmallStream request;
  ASSERT_TRUE(CFinletTestAccess::BuildGetProfileRequest(client_, "u", "p", nullptr, nullptr,
                                                        nullptr, nullptr, profile.c_str(),
                                                        request, handler_, false));
  EXPECT_NE(Masked(request).find("<DTPROFUP>2023&lt;06</PROFRQ>"), std::string::npos);
}

// Sixty days back on the calendar: the same local time of day across a
// change of summer time either way.
TEST_F(RequestTest, DefaultStartDateIsSixtyCalendarDaysBack) {
  // Eastern time with summer time from the second Sunday in March to the first in November. On 15
  // April 16:00 UTC is noon there; sixty days earlier, on 15 February, noon is 17:00 UTC.
  // Subtracting 60 times 24 hours would give 16:00. The December case crosses the other change,
  // from 17:00 to 16:00.
  platform::test::SetTimeZone("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    WORD month, day, hour;
    const char* start;
  } cases[] = {
      {4, 15, 16, "20240215170000"},  // noon in summer time, noon in winter time
      {12, 15, 17, "20241016160000"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME now{};
    now.wYear = 2024;
    now.wMonth = c.month;
    now.wDay = c.day;
    now.wHour = c.hour;
    platform::test::SetFixedSystemTime(now);
    Win32SmallStream stream;
    // The empty start date counts as none given, like the null in the card test.
    ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
        client_, "u", "p", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "4111", nullptr,
        "", true, stream));
    EXPECT_NE(Masked(stream).find(std::string("<DTSTART>") + c.start + "<INCLUDE>"),
              std::string::npos)
        << Masked(stream);
  }
}

// Both requests are built at the same fixed time, so the ids must differ by something other than
// the clock.
TEST_F(RequestTest, EachTransactionGetsAFreshUid) {
  std::vector<std::string> uids;
  for (int i = 0; i < 2; ++i) {
    Win32SmallStream stream;
    ASSERT_TRUE(CFinletTestAccess::BuildChangePasswordRequest(
        client_, "u", "p", "n", nullptr, nullptr, nullptr, nullptr, nullptr, stream));
    Masked(stream, &uids);
  }
  ASSERT_EQ(uids.size(), 2u);
  EXPECT_NE(uids[0], uids[1]);
}

// 53 is a profile that parses but has no sign-on rules, 54 one that does not parse. UNKNOWN gets
// through the parser, NOT_A_NAME does not and is returned as the message. The last case expects an
// empty message right after that one, so an old message must not survive.
TEST_F(RequestTest, StoredProfileMustHoldSignonRules) {
  struct Case {
    const char* profile;
    int error;
    const char* message;
  } cases[] = {
      {"<PROFRS><DTPROFUP>1</PROFRS>", 53, ""},
      {"<PROFRS><UNKNOWN>1</PROFRS>", 53, ""},
      {"<PROFRS><NOT_A_NAME>1</PROFRS>", 54, "NOT_A_NAME"},
      {"<PROFRS><SIGNONINFOLIST>", 54, ""},
  };
  for (const Case& c : cases) {
    Win32SmallStream stream;
    EXPECT_FALSE(CFinletTestAccess::BuildGetAccountInfoRequest(client_, "u", "p", nullptr,
                                                               nullptr, nullptr, nullptr,
                                                               c.profile, stream));
    EXPECT_EQ(client_.Error(), c.error);
    EXPECT_STREQ(client_.ErrorMessage(), c.message);
  }
}

TEST_F(RequestTest, FailedWriteGives51) {
  // A stream that refuses to grow beyond a limit.
  class LimitedStream : public SmallStream {
   public:
    explicit LimitedStream(unsigned limit) : limit_(limit) {}
    ~LimitedStream() override { delete[] data_; }
    // Takes the whole limit in one block, so it succeeds for any size up to the limit and refuses
    // beyond it, leaving the bytes written so far in place. The old content moves over before its
    // block is freed.
    bool Grow(unsigned required) override {
      if (required > limit_) return false;
      char* block = new char[limit_];
      if (length_ > 0) std::memcpy(block, data_, length_);
      delete[] data_;
      data_ = block;
      capacity_ = limit_;
      return true;
    }

   private:
    unsigned limit_;
  };
  // Each limit stops the writing in another part: 0 at the first byte, 10 in the header block, 200
  // in the sign-on, 320 within the TRNUID and 400 within ACCTTYPE. Wherever it happens, the
  // failure has to reach the caller.
  for (unsigned limit : {0u, 10u, 200u, 320u, 400u}) {
    LimitedStream stream(limit);
    client_.SetError(0, nullptr);
    EXPECT_FALSE(CFinletTestAccess::BuildGetStatementRequest(
        client_, "user", "secret", nullptr, nullptr, nullptr, nullptr, nullptr, "1", "2",
        "CHECKING", "20240101", false, stream))
        << limit;
    EXPECT_EQ(client_.Error(), 51) << limit;
  }
}

constexpr char kOfxDtd[] = "/usr/share/libofx7/libofx/dtd/ofx160.dtd";

// The program's path in $PATH, or empty.
std::string FindProgram(const std::string& name) {
  // getenv may return null, which a string stream cannot be built from.
  std::istringstream path(getenv("PATH") != nullptr ? getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    // Empty entries are skipped; to a shell they would mean the current folder.
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// What onsgmls says of a request's SGML against the OFX DTD: its messages,
// or empty when it finds the text valid.
std::string ValidationErrors(const std::string& onsgmls, const std::string& request) {
  // The header block is no SGML and would be reported as an error, so only the text behind the
  // empty line is checked.
  const std::size_t body = request.find("\r\n\r\n");
  if (body == std::string::npos) return "no header block";
  // mkstemp overwrites the six X in place, so this has to be a writable array.
  char file[] = "/tmp/ofx-request-XXXXXX";
  const int descriptor = mkstemp(file);
  if (descriptor < 0) return "no temporary file";
  const std::string sgml = request.substr(body + 4);
  // A short write counts as failed; a cut-off request would give misleading messages.
  const bool written = write(descriptor, sgml.data(), sgml.size()) ==
                       static_cast<ssize_t>(sgml.size());
  close(descriptor);
  std::string messages = written ? "" : "not written";
  // -s suppresses the normal output, leaving only messages, and 2>&1 brings these into the pipe,
  // since popen reads standard output alone.
  const std::string command = onsgmls + " -s " + kOfxDtd + " " + file + " 2>&1";
  if (FILE* output = written ? popen(command.c_str(), "r") : nullptr) {
    char buffer[512];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, output)) > 0;) messages.append(buffer, n);
    // A failing exit without any message must not pass for a valid text.
    if (pclose(output) != 0 && messages.empty()) messages = "onsgmls failed";
  }
  unlink(file);
  return messages;
}

// Every kind of request, with markup characters in the caller's values, is
// valid SGML for the OFX DTD.
TEST_F(RequestTest, EveryRequestIsValidAgainstTheOfxDtd) {
  const std::string onsgmls = FindProgram("onsgmls");
  // A missing validator skips the test, but a validator without the DTD fails it: then the setup
  // is incomplete.
  if (onsgmls.empty()) GTEST_SKIP() << "onsgmls is not installed";
  struct stat dtd{};
  ASSERT_EQ(stat(kOfxDtd, &dtd), 0) << kOfxDtd << " is missing (package libofx7)";

  const char* user = "me&you<3>";
  const char* password = "p&ss<w>rd";
  const char* org = " Bank & Trust ";
  const char* fid = "1&2";
  // The streams stay in the array until all six requests are built; validation comes afterwards
  // and names each by its kind.
  struct Request {
    const char* kind;
    Win32SmallStream stream;
  } requests[6];
  requests[0].kind = "profile";
  ASSERT_TRUE(CFinletTestAccess::BuildGetProfileRequest(client_, user, password, org, fid,
                                                        "A&B", "1<2", nullptr,
                                                        requests[0].stream, handler_, false));
  requests[1].kind = "profile since the stored one";
  ASSERT_TRUE(CFinletTestAccess::BuildGetProfileRequest(client_, user, password, org, fid,
                                                        nullptr, nullptr, kStoredProfile,
                                                        requests[1].stream, handler_, false));
  requests[2].kind = "account information";
  ASSERT_TRUE(CFinletTestAccess::BuildGetAccountInfoRequest(client_, user, password, org, fid,
                                                            nullptr, nullptr, kStoredProfile,
                                                            requests[2].stream));
  requests[3].kind = "password change";
  ASSERT_TRUE(CFinletTestAccess::BuildChangePasswordRequest(client_, user, password, "n&w<1>",
                                                            org, nullptr, nullptr, nullptr,
                                                            nullptr, requests[3].stream));
  requests[4].kind = "bank statement";
  // This start date carries milliseconds and a zone in brackets, a form OFX allows.
  ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
      client_, user, password, org, fid, nullptr, nullptr, nullptr, "121000248", "12&34",
      "CHECKING", "20240305120000.000[-5:EST]", false, requests[4].stream));
  requests[5].kind = "card statement";
  ASSERT_TRUE(CFinletTestAccess::BuildGetStatementRequest(
      client_, user, password, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "4111<2>",
      nullptr, nullptr, true, requests[5].stream));
  for (Request& request : requests) {
    const std::string text(request.stream.Data(), request.stream.Size());
    EXPECT_EQ(ValidationErrors(onsgmls, text), "") << request.kind << ": " << text;
  }
}

}  // namespace
