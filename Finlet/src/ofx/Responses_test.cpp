/*
 * Feeds OFX text from memory to CFinlet and compares what the handler was told, as strings in call
 * order, along with the returned bool, the error code and the message. Small builders put a whole
 * answer together, Edited turns it into a variant, and RunStatement walks it with a fresh client
 * and handler. The account call comes first unless a note precedes it, so in most statement tests
 * calls[1] is the first transaction. In those tests 53 is expected for an element that is absent,
 * 54 for text or a value that cannot be read or kept, and 52 for a walk that was stopped. Account
 * list, profile, password and client object tests follow the statement ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "Finlet.h"
#include "ofx/OfxTestHandlers.h"

namespace {

using finlet::test::RecordingHandler;
using Calls = std::vector<std::string>;

// An array rather than a pointer, because HeaderForms takes its sizeof to cut the header off
// again. The encoding tests search for the exact texts ENCODING:USASCII and CHARSET:1252, so a
// change to those fields has to be made there too.
const char kHeader[] =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

// A status of code 0 is INFO, any other one ERROR unless told.
const char* SeverityOf(const char* code, const char* severity) {
  // The code goes through std::string so that its text is compared; == on two char pointers would
  // compare addresses.
  return severity != nullptr ? severity : std::string(code) == "0" ? "INFO" : "ERROR";
}

// The version appears in the message set tags alone; the SONRS inside has the same form for both.
// A null message leaves the MESSAGE element out instead of writing an empty one, which a note
// later shows as (null), and a null severity is worked out from the code.
std::string Signon(const char* code = "0", const char* version = "1",
                   const char* message = nullptr, const char* severity = nullptr) {
  std::string text = std::string("<SIGNONMSGSRSV") + version + "><SONRS><STATUS><CODE>" + code +
                     "<SEVERITY>" + SeverityOf(code, severity);
  if (message != nullptr) text += std::string("<MESSAGE>") + message;
  return text + "</STATUS><DTSERVER>20240301120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV" +
         version + ">";
}

// Builds a bank answer whose pieces other tests look up by their literal text, such as
// <CURDEF>USD, <ACCTID>987654, <DTEND>20240229 and <LEDGERBAL>. The message is Refused even for
// code 0, so a test that expects Refused shows that the status message was picked up. Without the
// list, DTEND goes too and the transactions argument is ignored.
std::string Statement(const std::string& transactions, bool withList = true,
                      const char* code = "0", const char* severity = nullptr,
                      const std::string& signon = Signon()) {
  std::string text = std::string(kHeader) + "<OFX>" + signon +
                     "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>" + code +
                     "<SEVERITY>" + SeverityOf(code, severity) +
                     "<MESSAGE>Refused</STATUS><STMTRS><CURDEF>USD"
                     "<BANKACCTFROM><BANKID>121000248<ACCTID>987654<ACCTTYPE>CHECKING"
                     "</BANKACCTFROM>";
  if (withList) {
    text += "<BANKTRANLIST><DTSTART>20240101<DTEND>20240229" + transactions + "</BANKTRANLIST>";
  }
  return text +
         "<LEDGERBAL><BALAMT>1234.56<DTASOF>20240229</LEDGERBAL></STMTRS></STMTTRNRS>"
         "</BANKMSGSRSV1></OFX>";
}

std::string Transaction(const std::string& inner) { return "<STMTTRN>" + inner + "</STMTTRN>"; }

// Replaces the first occurrence only. A text that is not found marks the test as failed and comes
// back unchanged, so that a pattern gone stale after a change to the builders cannot leave a case
// quietly testing the unedited answer. An empty replacement deletes.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << from;
  else text.replace(at, from.size(), to);
  return text;
}

// Owns copies of everything, since the client and the handler of the run are gone by the time a
// test looks at it.
struct Outcome {
  bool ok;
  int error;
  std::string message;
  Calls calls;
};

// failAt is the zero-based index of the handler call that answers failWith, counting the account
// as 0 when there is no note; the refused call is still recorded. The default of -1 matches no
// call. For example, failAt 2 on a plain statement with several transactions refuses the second
// one.
Outcome RunStatement(const std::string& text, int failAt = -1, int failWith = 0) {
  CFinlet client;
  RecordingHandler handler;
  handler.failAt = failAt;
  handler.failWith = failWith;
  ReadOnlyMemoryStream stream(text.c_str());
  const bool ok = client.GetStatement(stream, handler);
  return {ok, client.Error(), client.ErrorMessage(), handler.calls};
}

// A recorded transaction reads date, amount, type, check number, name, memo and id. DTUSER
// 20240104 wins over DTPOSTED 20240105. A CHECK without CHECKNUM becomes DEBIT, and a transaction
// with no name gets one from its type: DEBIT for F2, CHECK 1001 for F3. The payee's name stands in
// for a missing NAME and is cut to 32 characters, ending at the L of Legal.
TEST(StatementWalk, DeliversAccountTransactionsEndDateAndBalance) {
  const std::string text = Statement(
      Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240105<DTUSER>20240104<TRNAMT>-12.50"
                  "<FITID>F1<NAME>Corner Shop<MEMO>Milk &amp; bread") +
      Transaction("<TRNTYPE>CHECK<DTPOSTED>20240106<TRNAMT>-40.00<FITID>F2") +
      Transaction("<TRNTYPE>CHECK<DTPOSTED>20240107<TRNAMT>-41.00<FITID>F3<CHECKNUM>1001") +
      Transaction("<TRNTYPE>DIRECTDEPOSIT<DTPOSTED>20240108<TRNAMT>2000.00<FITID>F4"
                  "<PAYEE><NAME>An Employer With A Rather Long Legal Name Ltd<ADDR1>1 Road"
                  "</PAYEE>"));
  const Outcome outcome = RunStatement(text);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.calls,
            (Calls{"account 987654",
                   "txn 20240104|-12.50|DEBIT|(null)|Corner Shop|Milk & bread|F1",
                   "txn 20240106|-40.00|DEBIT|(null)|DEBIT|(null)|F2",
                   "txn 20240107|-41.00|CHECK|1001|CHECK 1001|(null)|F3",
                   "txn 20240108|2000.00|DIRECTDEPOS|(null)|An Employer With A Rather Long L|"
                   "(null)|F4",
                   "end 20240229", "ledger 1234.56"}));
}

// DIRECTDEPOSIT has 13 letters, so the last two, IT, are lost. The amount stays 1, with no
// decimals added.
TEST(StatementWalk, TypeIsCutToElevenCharacters) {
  const Outcome outcome = RunStatement(Statement(
      Transaction("<TRNTYPE>DIRECTDEPOSIT<DTPOSTED>20240108<TRNAMT>1<FITID>F<NAME>N")));
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.calls[1], "txn 20240108|1|DIRECTDEPOS|(null)|N|(null)|F");
}

// Banks send optional elements left empty: they are as if missing.
TEST(StatementWalk, EmptyOptionalElementsAreAsIfMissing) {
  // In the first case the empty DTUSER gives way to DTPOSTED, the empty CHECKNUM turns the CHECK
  // into a DEBIT and the empty NAME takes the type. In the second the payee's name replaces the
  // empty one. MEMO differs: an empty one arrives as an empty string, seen as two bars in a row,
  // where a missing one would be (null).
  const struct {
    const char* inner;
    const char* call;
  } cases[] = {
      {"<TRNTYPE>CHECK<DTPOSTED>20240106<DTUSER><TRNAMT>-40.00<FITID>F2<CHECKNUM><NAME>",
       "txn 20240106|-40.00|DEBIT|(null)|DEBIT|(null)|F2"},
      {"<TRNTYPE>DEBIT<DTPOSTED>20240107<DTUSER></DTUSER><TRNAMT>-1<FITID>F3<NAME></NAME>"
       "<PAYEE><NAME>Corner Shop<ADDR1>1 Road</PAYEE><MEMO>",
       "txn 20240107|-1|DEBIT|(null)|Corner Shop||F3"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunStatement(Statement(Transaction(c.inner)));
    ASSERT_TRUE(outcome.ok) << c.inner << " " << outcome.error;
    // Guards the index below: a walk that succeeded but delivered no transaction should fail the
    // test, not read past the end.
    ASSERT_GE(outcome.calls.size(), 2u);
    EXPECT_EQ(outcome.calls[1], c.call);
  }
}

// Both the list and the DTEND inside it are optional: the end call is dropped, the balance still
// follows the account, and no error is raised.
TEST(StatementWalk, WithoutTransactionListSkipsEndDate) {
  const Outcome outcome = RunStatement(Statement("", false));
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.calls, (Calls{"account 987654", "ledger 1234.56"}));
}

// Index 2 is the second transaction, after the account and the first. The handler's own 7 is not
// reported: the error becomes 52 with no message while GetStatement still returns true, so a
// caller must look at Error() to tell a stopped walk from a finished one. The third transaction,
// the end date and the balance are not delivered.
TEST(StatementWalk, NonZeroTransactionResultStopsWith52ButSucceeds) {
  const std::string text =
      Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A") +
                Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240102<TRNAMT>2<FITID>B") +
                Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240103<TRNAMT>3<FITID>C"));
  const Outcome outcome = RunStatement(text, 2, 7);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.error, 52);
  EXPECT_EQ(outcome.message, "");
  ASSERT_EQ(outcome.calls.size(), 3u);
  EXPECT_EQ(outcome.calls.back().substr(0, 12), "txn 20240102");
}

// Records the bank and currency too.
class RecordingCurrency : public RecordingHandler {
 public:
  // Answers 0 so that the walk goes on. The extra entry falls between the account and the first
  // transaction, which moves later indexes up by one against the plain RecordingHandler.
  int OnBankAndCurrency(const char* bankId, const char* currency) override {
    calls.push_back("bank " + finlet::test::Text(bankId) + " " + finlet::test::Text(currency));
    return 0;
  }
};

// Transactions go to the handler as they are read only once nothing read
// later can change what comes before them; the calls are the same either
// way, for the statement asked for or the first one.
TEST(StatementWalk, TransactionsReadBeforeWhatDecidesTheirStatementGoInTheSameCalls) {
  const std::string first = Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A");
  const std::string second = Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240102<TRNAMT>2<FITID>B");
  const std::string plain = Statement(first + second);
  // Differs from the plain answer in the account and in the first transaction's id, so a mix-up of
  // the two statements would show as 555 or X among the calls.
  const std::string otherAccount = Edited(Edited(plain, "<ACCTID>987654", "<ACCTID>555"), "<FITID>A", "<FITID>X");
  // The calls expected with bank and currency included; several cases below reuse single entries
  // of it by index, so their order here matters.
  const Calls walked{"account 987654", "bank 121000248 USD", "txn 20240101|1|DEBIT|(null)|DEBIT|(null)|A",
                     "txn 20240102|2|DEBIT|(null)|DEBIT|(null)|B", "end 20240229", "ledger 1234.56"};
  // Each case moves something that decides the outcome behind the transactions. A CURDEF placed
  // just before LEDGERBAL must still be announced as EUR ahead of them, and a late sign-on warning
  // must still be the first call. The last case cuts the STMTTRNRS of account 555 out of its
  // answer and puts it in front, so the walk has to pass over a complete statement to reach
  // 987654.
  const struct {
    const char* name;
    std::string text;
    const char* asked;
    Calls calls;
  } cases[] = {
      {"read as it comes", plain, nullptr, walked},
      {"the account asked for", plain, "987654", walked},
      {"currency after the transactions", Edited(Edited(plain, "<CURDEF>USD", ""), "<LEDGERBAL>", "<CURDEF>EUR<LEDGERBAL>"),
       nullptr, {walked[0], "bank 121000248 EUR", walked[2], walked[3], walked[4], walked[5]}},
      {"sign-on after the statement",
       Edited(Edited(plain, Signon(), ""), "</BANKMSGSRSV1>", "</BANKMSGSRSV1>" + Signon("2000", "1", "Note", "WARN")),
       nullptr, {"note 2000 Note", walked[0], walked[1], walked[2], walked[3], walked[4], walked[5]}},
      {"a vendor tag open before the transactions", Edited(plain, "<DTEND>20240229", "<DTEND>20240229<INTU.X>1"),
       nullptr, walked},
      {"another account's statement first, the one asked for second",
       Edited(plain, "<BANKMSGSRSV1>", "<BANKMSGSRSV1>" + otherAccount.substr(otherAccount.find("<STMTTRNRS>"),
                                                                           otherAccount.find("</BANKMSGSRSV1>") -
                                                                               otherAccount.find("<STMTTRNRS>"))),
       "987654", walked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFinlet client;
    RecordingCurrency handler;
    ReadOnlyMemoryStream stream(c.text.c_str());
    // Runs through the test access because this entry also takes the account asked for; null
    // accepts the first statement.
    EXPECT_TRUE(CFinletTestAccess::ProcessGetStatementResponse(client, stream, handler, c.asked));
    EXPECT_EQ(client.Error(), 0);
    EXPECT_EQ(handler.calls, c.calls);
  }
}

// The statement's currency is its own CURDEF, wherever an aggregate left
// open before it; a statement without one is refused before anything is
// handed over, never taken for one in the account's currency.
TEST(StatementWalk, TheCurrencyIsTheStatementsAndOneWithoutIsRefused) {
  const std::string plain = Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A"));
  const std::string euro = Edited(plain, "<CURDEF>USD", "<CURDEF>EUR");
  // Takes the CURDEF from its place and puts it where the account's end tag was, giving ACCTTYPE,
  // CHECKING, CURDEF, EUR with BANKACCTFROM still open. CURDEF cannot belong to an account, so it
  // must be read as the statement's and give the same calls as the well-formed text.
  const std::string fromLeftOpen =
      Edited(Edited(euro, "<CURDEF>EUR", ""), "</BANKACCTFROM>", "<CURDEF>EUR");
  const Calls walked{"account 987654", "bank 121000248 EUR", "txn 20240101|1|DEBIT|(null)|DEBIT|(null)|A",
                     "end 20240229", "ledger 1234.56"};
  for (const std::string& text : {euro, fromLeftOpen}) {
    CFinlet client;
    RecordingCurrency handler;
    ReadOnlyMemoryStream stream(text.c_str());
    EXPECT_TRUE(client.GetStatement(stream, handler)) << text;
    EXPECT_EQ(handler.calls, walked) << text;
  }
  // One text has no CURDEF at all, the other has it inside a HOLD aggregate, where it is not the
  // statement's own. Both give 53 and no calls, so not even the account has been announced when
  // the refusal comes.
  for (const std::string& text : {Edited(plain, "<CURDEF>USD", ""),
                                  Edited(plain, "<CURDEF>USD", "<HOLD><CURDEF>USD</HOLD>")}) {
    CFinlet client;
    RecordingCurrency handler;
    ReadOnlyMemoryStream stream(text.c_str());
    EXPECT_FALSE(client.GetStatement(stream, handler)) << text;
    EXPECT_EQ(client.Error(), 53) << text;
    EXPECT_EQ(handler.calls, Calls{}) << text;
  }
}

// A statement refused after its transactions were read has handed them
// over first: the handler keeps them until the walk has succeeded.
// So are those after a vendor element in the statement: it holds a value
// and nothing else.
TEST(StatementWalk, ARefusalAfterTheTransactionsComesAfterThem) {
  const std::string plain = Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A"));
  // Besides the plain text, a vendor element with and without an end tag stands ahead of the list.
  // If it were taken for an open aggregate, the list would seem to lie inside it and the
  // transaction would not be delivered.
  for (const std::string& text : {plain, Edited(plain, "<CURDEF>USD", "<CURDEF>USD<ACME.BRANCH>12"),
                                  Edited(plain, "<CURDEF>USD", "<CURDEF>USD<ACME.BRANCH>12</ACME.BRANCH>")}) {
    // Cutting at LEDGERBAL leaves the statement, its message set and the root unclosed. The list
    // itself was closed, so its transaction is handed over before the missing rest gives 54. The
    // end date is not, though its DTEND had been read.
    const Outcome cut = RunStatement(text.substr(0, text.find("<LEDGERBAL>")));
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.error, 54);
    EXPECT_EQ(cut.calls, (Calls{"account 987654", "txn 20240101|1|DEBIT|(null)|DEBIT|(null)|A"})) << text;
  }
}

// End tags left out are read as SGML reads them with OFX's content model:
// every transaction, the account and the balance are found.
TEST(StatementWalk, EndTagsLeftOutAreReadWithTheContentModel) {
  // Five transactions with no end tag between them: each new STMTTRN has to close the one before
  // it. Nested instead, they would lose calls or mix up their ids, which is why each id differs.
  std::string open;
  Calls transactions;
  for (const char* fitId : {"A", "B", "C", "D", "E"}) {
    open += std::string("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>-1<FITID>") + fitId;
    transactions.push_back(std::string("txn 20240101|-1|DEBIT|(null)|DEBIT|(null)|") + fitId);
  }
  const std::string one = Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>-1<FITID>A");
  Calls all{"account 987654"};
  all.insert(all.end(), transactions.begin(), transactions.end());
  all.insert(all.end(), {"end 20240229", "ledger 1234.56"});
  const Calls oneRead{"account 987654", transactions[0], "end 20240229", "ledger 1234.56"};
  // The last case removes both end tags in one edit, which works because the builders write them
  // side by side. LEDGERBAL must then close the transaction and the list before it can be found as
  // the statement's balance.
  const struct {
    const char* name;
    std::string text;
    Calls calls;
  } cases[] = {
      {"no transaction closed", Statement(open), all},
      {"the transaction list not closed", Edited(Statement(one), "</BANKTRANLIST>", ""), oneRead},
      {"the account not closed", Edited(Statement(one), "</BANKACCTFROM>", ""), oneRead},
      {"neither the transaction nor its list closed", Edited(Statement(one), "</STMTTRN></BANKTRANLIST>", ""),
       oneRead},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunStatement(c.text);
    EXPECT_TRUE(outcome.ok) << c.name << " " << outcome.error;
    EXPECT_EQ(outcome.calls, c.calls) << c.name;
  }
}

// An answer with every end tag left out but the root's, a payee and the
// bank's FI among them, is read whole: each element closes what cannot
// hold it.
TEST(StatementWalk, AnAnswerWithEveryAggregateLeftOpenIsReadWhole) {
  const std::string payee = "<PAYEE><NAME>Shop<ADDR1>1 Road<CITY>Town<STATE>ST<POSTALCODE>1<PHONE>2</PAYEE>";
  // The elements that follow an inner aggregate are the ones at risk once end tags go. MEMO comes
  // after PAYEE and CHECKNUM after BANKACCTTO, yet both belong to the transaction, and the ACCTID
  // 2 of BANKACCTTO must not be taken for the statement's account.
  const std::string closed =
      Edited(Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>-1" + payee + "<MEMO>m<FITID>A") +
                       Transaction("<TRNTYPE>CHECK<DTPOSTED>20240102<BANKACCTTO><BANKID>1<ACCTID>2<ACCTTYPE>"
                                   "SAVINGS</BANKACCTTO><CHECKNUM>7<TRNAMT>-2<FITID>B")),
             "<LANGUAGE>ENG", "<LANGUAGE>ENG<FI><ORG>Bank<FID>1</FI>");
  std::string open = closed;
  // Searches from the start each time, since erasing shifts the text. Each round removes one end
  // tag from its opening bracket to the closing one; the loop stops when the first end tag left is
  // the root's, which is six characters long.
  for (std::size_t at; (at = open.find("</")) != std::string::npos && open.compare(at, 6, "</OFX>") != 0;)
    open.erase(at, open.find('>', at) - at + 1);
  const Calls calls{"account 987654", "txn 20240101|-1|DEBIT|(null)|Shop|m|A",
                    "txn 20240102|-2|CHECK|7|CHECK 7|(null)|B", "end 20240229", "ledger 1234.56"};
  // Both forms must give the same calls, so the closed text is the reference that shows a failure
  // to come from the missing tags and not from the content.
  for (const std::string& text : {closed, open}) {
    const Outcome outcome = RunStatement(text);
    EXPECT_TRUE(outcome.ok) << outcome.error << " " << text;
    EXPECT_EQ(outcome.calls, calls) << text;
  }
}

// A transaction that lies where no walk reads it (outside the first
// transaction list of a statement, or in a vendor aggregate that is left
// out) refuses the answer whole.
TEST(StatementWalk, ATransactionOutsideTheListRefusesTheAnswer) {
  const std::string one = Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>-1<FITID>A");
  const std::string two = Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240102<TRNAMT>-2<FITID>B");
  const std::string plain = Statement(one);
  // Each edit leaves well-formed text, so the refusal is down to where the transaction lies. In
  // the last case the only transaction sits in a proper list, but the list is wrapped in a vendor
  // aggregate, so accepting the answer would mean losing it silently.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"in the statement after the list", Edited(plain, "<LEDGERBAL>", two + "<LEDGERBAL>")},
      {"in the account", Edited(plain, "</BANKACCTFROM>", two + "</BANKACCTFROM>")},
      {"in a second list", Edited(plain, "<LEDGERBAL>", "<BANKTRANLIST><DTEND>20240301" + two + "</BANKTRANLIST><LEDGERBAL>")},
      {"in a vendor aggregate", Edited(plain, "</BANKTRANLIST>", "<INTU.X>" + two + "</INTU.X></BANKTRANLIST>")},
      {"in a vendor aggregate around the list",
       Edited(Edited(plain, "<BANKTRANLIST>", "<INTU.X><BANKTRANLIST>"), "</BANKTRANLIST>", "</BANKTRANLIST></INTU.X>")},
  };
  // The message names the misplaced element. How many calls came before the refusal is
  // deliberately not checked here.
  for (const auto& c : cases) {
    const Outcome outcome = RunStatement(c.text);
    EXPECT_FALSE(outcome.ok) << c.name;
    EXPECT_EQ(outcome.error, 54) << c.name;
    EXPECT_EQ(outcome.message, "STMTTRN") << c.name;
  }
}

TEST(StatementWalk, StaleErrorDoesNotLookLikeAStoppedWalk) {
  CFinlet client;
  // 52 is also the code of a walk stopped by the handler, which returns true as well. If
  // GetStatement did not clear the error first, a full statement would be taken for a cut one.
  client.SetError(52, "old");
  RecordingHandler handler;
  const std::string text = Statement("");
  ReadOnlyMemoryStream stream(text.c_str());
  ASSERT_TRUE(client.GetStatement(stream, handler));
  EXPECT_EQ(client.Error(), 0);
}

// Only a status of severity ERROR fails the answer: one of WARN or INFO
// with a code tells the handler its code and message, and the statement is
// read. A status without a severity is taken as a failure.
TEST(StatementWalk, AWarningOrInformationStatusIsANoteAndTheStatementIsRead) {
  const std::string good = Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A");
  const Calls read = {"account 987654", "txn 20240101|1|DEBIT|(null)|DEBIT|(null)|A", "end 20240229",
                      "ledger 1234.56"};
  // The status code is not 0 in any note, so the severity alone keeps these answers alive. When
  // both statuses carry one, the sign-on's note comes before the statement's, and a status without
  // MESSAGE passes (null) rather than an empty text.
  const struct {
    const char* name;
    std::string text;
    Calls notes;
  } cases[] = {
      {"warning", Statement(good, true, "2000", "WARN"), {"note 2000 Refused"}},
      {"information", Statement(good, true, "2000", "INFO"), {"note 2000 Refused"}},
      {"sign-on warning", Statement(good, true, "0", nullptr, Signon("15000", "1", "Change your password", "WARN")),
       {"note 15000 Change your password"}},
      {"both, sign-on without a message",
       Statement(good, true, "2000", "WARN", Signon("15000", "1", nullptr, "INFO")),
       {"note 15000 (null)", "note 2000 Refused"}},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunStatement(c.text);
    EXPECT_TRUE(outcome.ok) << c.name << " " << outcome.error;
    EXPECT_EQ(outcome.error, 0) << c.name;
    // Notes come ahead of the account, so the expected list is the notes followed by the calls of
    // an ordinary read.
    Calls expected = c.notes;
    expected.insert(expected.end(), read.begin(), read.end());
    EXPECT_EQ(outcome.calls, expected) << c.name;
  }
  // Removing SEVERITY hits the statement's status because the sign-on, which comes first, says
  // INFO and does not match the pattern. The last answer has a sound statement behind its refused
  // sign-on, and nothing of it may be delivered.
  const struct {
    const char* name;
    std::string text;
    int error;
  } failed[] = {
      {"error", Statement(good, true, "2000", "ERROR"), 2000},
      {"no severity", Edited(Statement(good, true, "2000"), "<SEVERITY>ERROR", ""), 2000},
      {"sign-on error after nothing", Statement(good, true, "0", nullptr, Signon("15500", "1", "No")), 15500},
  };
  for (const auto& c : failed) {
    const Outcome outcome = RunStatement(c.text);
    EXPECT_FALSE(outcome.ok) << c.name;
    EXPECT_EQ(outcome.error, c.error) << c.name;
    EXPECT_TRUE(outcome.calls.empty()) << c.name;
  }
  // A sign-on note with no statement after it: its code and message are the failure.
  const Outcome alone =
      RunStatement(std::string(kHeader) + "<OFX>" + Signon("15000", "1", "Change your password", "INFO") + "</OFX>");
  EXPECT_FALSE(alone.ok);
  EXPECT_EQ(alone.error, 15000);
  EXPECT_EQ(alone.message, "Change your password");
  // A handler that refuses the note stops the walk with its result.
  const Outcome stopped = RunStatement(Statement(good, true, "2000", "WARN"), 0, 9);
  EXPECT_FALSE(stopped.ok);
  EXPECT_EQ(stopped.error, 9);
  EXPECT_EQ(stopped.calls, (Calls{"note 2000 Refused"}));
}

// callsBefore counts what the handler had received when the walk failed: 0 means refused before
// the account, 1 the account alone, 2 the account and one good transaction.
struct FailureCase {
  const char* name;
  std::string text;
  int error;
  const char* message;
  size_t callsBefore;
};

TEST(StatementWalk, Failures) {
  const std::string good = Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A");
  // An absent element gives 53 without a message, an unreadable one 54 with the text found. An
  // amount that is present but empty is 54, not 53, unlike the empty optional elements above. In
  // names a dot is allowed and an underscore is not: INTU.XYZ is passed over, leaving 53 for the
  // missing statement, while INTU_XYZ gives 54. The truncated text ends inside BANKACCTFROM,
  // before ACCTID, so no account is announced.
  const FailureCase cases[] = {
      {"missing FITID", Statement(good + Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1")), 53,
       "", 2},
      {"missing amount", Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<FITID>A")), 53, "", 1},
      {"missing date", Statement(Transaction("<TRNTYPE>DEBIT<TRNAMT>1<FITID>A")), 53, "", 1},
      {"unreadable date",
       Statement(good + Transaction("<TRNTYPE>DEBIT<DTPOSTED>2024031512<TRNAMT>1<FITID>B")), 54,
       "2024031512", 2},
      {"unreadable user date",
       Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240315<DTUSER>0315<TRNAMT>1<FITID>B")),
       54, "0315", 1},
      {"amount with a currency sign",
       Statement(good + Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240315<TRNAMT>$120<FITID>B")), 54,
       "$120", 2},
      {"empty amount", Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240315<TRNAMT><FITID>B")),
       54, "", 1},
      {"unreadable end date", Edited(Statement(good), "<DTEND>20240229", "<DTEND>2024-02-29"), 54,
       "2024-02-29", 2},
      {"amount without digits",
       Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240315<TRNAMT>-.<FITID>B")), 54, "-.", 1},
      {"transaction status", Statement(good, true, "2003"), 2003, "Refused", 0},
      {"signon V2 refused",
       std::string(kHeader) + "<OFX>" + Signon("15500", "2", "Invalid password") + "</OFX>",
       15500, "Invalid password", 0},
      {"signon refused without message",
       std::string(kHeader) + "<OFX>" + Signon("15500") + "</OFX>", 15500, "", 0},
      {"no signon", std::string(kHeader) + "<OFX><BANKMSGSRSV1></BANKMSGSRSV1></OFX>", 53, "", 0},
      {"no statement", std::string(kHeader) + "<OFX>" + Signon() + "</OFX>", 53, "", 0},
      {"header only", "OFXHEADER:100\r\nDATA:OFXSGML\r\n", 54, "", 0},
      {"empty", "", 54, "", 0},
      {"vendor tag without a statement",
       std::string(kHeader) + "<OFX>" + Signon() + "<INTU.XYZ>1</OFX>", 53, "", 0},
      {"tag that is no name", std::string(kHeader) + "<OFX>" + Signon() + "<INTU_XYZ>1</OFX>", 54,
       "INTU_XYZ", 0},
      {"truncated", Statement(good).substr(0, 400), 54, "", 0},
  };
  for (const FailureCase& c : cases) {
    const Outcome outcome = RunStatement(c.text);
    EXPECT_FALSE(outcome.ok) << c.name;
    EXPECT_EQ(outcome.error, c.error) << c.name;
    EXPECT_EQ(outcome.message, c.message) << c.name;
    EXPECT_EQ(outcome.calls.size(), c.callsBefore) << c.name;
  }
}

// Signs and decimal commas reach the handler as the bank wrote them; a
// balance left empty or written as no number is no balance.
TEST(StatementWalk, AmountAndBalanceForms) {
  // A null balanceCall means that no ledger call is expected. A balance of -0.00 is still a
  // balance, while an empty one, N/A and $5.00 are left out without failing the statement; a
  // transaction amount of that last kind, such as $120, is refused.
  const struct {
    const char* amount;
    const char* balance;
    const char* balanceCall;
  } cases[] = {
      {"+1500.00", "-0.00", "ledger -0.00"}, {"-42,50", "2357,50", "ledger 2357,50"},
      {"-0.00", "", nullptr},                {"1,234.56", "N/A", nullptr},
      {".5", "$5.00", nullptr},
  };
  for (const auto& c : cases) {
    std::string text = Statement(Transaction(std::string("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>") +
                                             c.amount + "<FITID>A"));
    text = Edited(text, "<BALAMT>1234.56", std::string("<BALAMT>") + c.balance);
    const Outcome outcome = RunStatement(text);
    ASSERT_TRUE(outcome.ok) << c.amount << " " << outcome.error;
    ASSERT_GE(outcome.calls.size(), 3u);
    EXPECT_EQ(outcome.calls[1], std::string("txn 20240101|") + c.amount + "|DEBIT|(null)|DEBIT|(null)|A");
    // With the balance left out, the end date becomes the last call.
    EXPECT_EQ(outcome.calls.back(), c.balanceCall != nullptr ? c.balanceCall : "end 20240229")
        << c.balance;
  }
}

// An amount that is no number, or that rounds to more than the largest
// amount the program keeps, refuses the statement: it is never stored as a
// part of it nor as another value. A balance past that largest amount does
// the same.
TEST(StatementWalk, AmountsThatCannotBeKeptRefuseTheStatement) {
  // The limit applies to the value after rounding to two decimals: 72057594037927936.995 rounds up
  // past it, while 72057594037927936.9949 rounds to .99 and is kept, with either sign. Length does
  // not matter, so leading zeros neither refuse 12.5 nor hide a value that is too large. Several
  // dots can be thousands separators when a decimal comma follows, as in 1.234.567,89, but
  // 1,234,567 and 12.34.56 are refused.
  const struct {
    const char* amount;
    bool kept;
  } cases[] = {
      {"1.5E2", false},
      {"12.00-", false},
      {"1.2.3", false},
      {"12.34.56", false},
      {"1.234,5.6", false},
      {"1,234,567", false},
      {"12345678901234567890.00", false},
      {"-80000000000000000.00", false},
      {"72057594037927936.995", false},
      {"000072057594037927937", false},
      {"72057594037927936.99", true},
      {"-72057594037927936.9949", true},
      {"1.234.567,89", true},
      {"0000000000000000000000012.5", true},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunStatement(Statement(
        Transaction(std::string("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>") + c.amount + "<FITID>A")));
    EXPECT_EQ(outcome.ok, c.kept) << c.amount;
    if (c.kept) continue;
    EXPECT_EQ(outcome.error, 54) << c.amount;
    EXPECT_EQ(outcome.message, c.amount);
    // Only the account had been announced: the refused amount never reaches the handler.
    EXPECT_EQ(outcome.calls.size(), 1u) << c.amount;
  }
  // A number that is too large is treated more strictly than text that is no number: it fails the
  // walk instead of being dropped. The end date has been delivered by then, because the balance
  // comes last.
  for (const char* balance : {"92233720368547758.08", "-72057594037927937"}) {
    const Outcome outcome =
        RunStatement(Edited(Statement(""), "<BALAMT>1234.56", std::string("<BALAMT>") + balance));
    EXPECT_FALSE(outcome.ok) << balance;
    EXPECT_EQ(outcome.error, 54) << balance;
    EXPECT_EQ(outcome.message, balance);
    EXPECT_EQ(outcome.calls, (Calls{"account 987654", "end 20240229"})) << balance;
  }
  const Outcome largest =
      RunStatement(Edited(Statement(""), "<BALAMT>1234.56", "<BALAMT>-72057594037927936.99"));
  ASSERT_TRUE(largest.ok);
  EXPECT_EQ(largest.calls.back(), "ledger -72057594037927936.99");
}

// A transaction in a currency of its own: TRNAMT is in that currency and
// CURRATE turns it into the statement's; the exact product is handed on.
// ORIGCURRENCY names a TRNAMT already in the statement's currency.
TEST(StatementWalk, AnAmountInAnotherCurrencyIsConverted) {
  // The product is exact and not rounded to cents: 25.37 times 0.913457 is handed on as
  // 23.17440409, and -0,05 times 1,5 as -0.075. Converted amounts come in one plain form, with a
  // decimal point, no plus sign and no trailing zeros, so -10.00 times 1.10 is -11. The
  // ORIGCURRENCY amount is not touched and keeps its -10.00.
  const struct {
    const char* amount;
    const char* currency;
    const char* handed;
  } cases[] = {
      {"-10.00", "<CURRENCY><CURRATE>1.10<CURSYM>EUR</CURRENCY>", "-11"},
      {"25.37", "<CURRENCY><CURRATE>0.913457<CURSYM>EUR</CURRENCY>", "23.17440409"},
      {"-0,05", "<CURRENCY><CURRATE>1,5<CURSYM>SEK</CURRENCY>", "-0.075"},
      {"1.234,56", "<CURRENCY><CURRATE>2<CURSYM>DKK</CURRENCY>", "2469.12"},
      {"+3", "<CURRENCY><CURRATE>0012.5000<CURSYM>JPY</CURRENCY>", "37.5"},
      {"0.00", "<CURRENCY><CURRATE>1.10<CURSYM>EUR</CURRENCY>", "0"},
      {"-10.00", "<ORIGCURRENCY><CURRATE>1.10<CURSYM>EUR</ORIGCURRENCY>", "-10.00"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunStatement(Statement(Transaction(
        std::string("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>") + c.amount + "<FITID>A" + c.currency)));
    ASSERT_TRUE(outcome.ok) << c.currency << " " << outcome.error;
    ASSERT_GE(outcome.calls.size(), 2u);
    EXPECT_EQ(outcome.calls[1], std::string("txn 20240101|") + c.handed + "|DEBIT|(null)|DEBIT|(null)|A")
        << c.amount << " " << c.currency;
  }
  // A rate that is no positive number refuses the statement rather than
  // store the amount in the wrong currency.
  const struct {
    const char* currency;
    int error;
    const char* message;
  } refused[] = {
      {"<CURRENCY><CURRATE><CURSYM>EUR</CURRENCY>", 54, ""},
      {"<CURRENCY><CURRATE>-1.10<CURSYM>EUR</CURRENCY>", 54, "-1.10"},
      {"<CURRENCY><CURRATE>0.000<CURSYM>EUR</CURRENCY>", 54, "0.000"},
      {"<CURRENCY><CURRATE>1.1x<CURSYM>EUR</CURRENCY>", 54, "1.1x"},
      {"<CURRENCY><CURRATE>1.1.0<CURSYM>EUR</CURRENCY>", 54, "1.1.0"},
      {"<CURRENCY><CURSYM>EUR</CURRENCY>", 53, ""},
      // Past the largest amount once converted.
      {"<CURRENCY><CURRATE>7205759403792793.7<CURSYM>EUR</CURRENCY>", 54, "7205759403792793.7"},
  };
  // The message shows the rate, even where the rate itself is readable and the product is at
  // fault: 10 times 7205759403792793.7 is 72057594037927937, one cent above the largest amount. A
  // rate that is absent gives 53, one that is empty 54.
  for (const auto& c : refused) {
    const Outcome outcome = RunStatement(Statement(
        Transaction(std::string("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>-10.00<FITID>A") + c.currency)));
    EXPECT_FALSE(outcome.ok) << c.currency;
    EXPECT_EQ(outcome.error, c.error) << c.currency;
    EXPECT_EQ(outcome.message, c.message) << c.currency;
    EXPECT_EQ(outcome.calls.size(), 1u) << c.currency;
  }
}

// The end date comes back as the next request's start, which keeps 63
// characters: a longer one is handed on as the same instant in GMT.
TEST(StatementWalk, AnEndDateTooLongForTheNextStartIsItsInstantInGmt) {
  // Sixty fraction digits are enough to push a date past 63 characters: 15 before them, 60 zeros
  // and 8 for the zone make 83.
  const std::string zeros(60, '0');
  // 12:00 at +9 is 03:00 GMT. 23:30:59 at -5 falls on the next day, 1 March as 2024 has a 29
  // February, and midnight at +5.5 goes back to 18:30 the day before. The fraction is dropped. A
  // date without a time keeps its day and has no zone applied. The last one has 26 characters, so
  // it is passed on as written, zone included.
  const struct {
    std::string end;
    std::string handed;
  } cases[] = {
      {"20240229120000." + zeros + "[+9:JST]", "20240229030000"},
      {"20240229233059." + zeros + "9[-5:EST]", "20240301043059"},
      {"20240301000000." + zeros + "[5.5:IST]", "20240229183000"},
      {"20240229" + std::string(60, ' ') + "[-5:EST]", "20240229"},
      {"20240229120000.000[+9:JST]", "20240229120000.000[+9:JST]"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunStatement(Edited(Statement(""), "<DTEND>20240229", "<DTEND>" + c.end));
    ASSERT_TRUE(outcome.ok) << c.end << " " << outcome.error;
    // Account, end date and balance; with no transactions the end date is at index 1.
    ASSERT_EQ(outcome.calls.size(), 3u);
    EXPECT_EQ(outcome.calls[1], "end " + c.handed) << c.end;
  }
}

TEST(StatementWalk, HandlerResultsFailTheOperation) {
  const std::string text = Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A"));
  // With one transaction the calls are account 0, transaction 1, end date 2 and balance 3. Index 1
  // is left out because a non-zero answer there stops the walk with 52 and success, instead of
  // failing with the handler's 99.
  for (int failAt : {0, 2, 3}) {
    const Outcome outcome = RunStatement(text, failAt, 99);
    EXPECT_FALSE(outcome.ok) << failAt;
    EXPECT_EQ(outcome.error, 99) << failAt;
    EXPECT_EQ(outcome.calls.size(), static_cast<size_t>(failAt + 1));
  }
}

TEST(StatementWalk, HeaderForms) {
  // Drops the header from a complete answer; sizeof counts the terminating null as well, hence the
  // minus one.
  const std::string body = Statement("", false).substr(sizeof kHeader - 1);
  // The start of the SGML has to be found without relying on a blank line, on line breaks or on a
  // header being there at all, as in the last form.
  const std::string forms[] = {
      // No blank line before the SGML, and the whole answer on one line.
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nNEWFILEUID:NONE\r\n" + body,
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n" + body,
      "OFXHEADER:100 DATA:OFXSGML VERSION:102 " + body,
      body,
  };
  for (const std::string& text : forms) {
    const Outcome outcome = RunStatement(text);
    EXPECT_TRUE(outcome.ok) << text.substr(0, 60) << " " << outcome.error;
    // The body has no transaction list, so the account and the balance are the two calls.
    EXPECT_EQ(outcome.calls.size(), 2u);
  }
}

// UTF-8 text comes to the handler in 1252, as every other text does.
TEST(StatementWalk, EncodingOfTheHeaderIsHonoured) {
  // Mixes raw UTF-8 letters with character references, because the header's encoding affects the
  // first but not the second: the euro reference gives the 1252 byte 80 in every case below.
  const std::string transaction =
      Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A<NAME>\xc3\xa0 la caf\xc3\xa9"
                  "<MEMO>&#8364;1 &lt;\xc3\xa9&gt;");
  const std::string ascii = Statement(transaction);
  std::string unicode = ascii;
  // The lengths 16 and 12 are those of the texts searched for, so the whole fields are replaced.
  unicode.replace(unicode.find("ENCODING:USASCII"), 16, "ENCODING:UNICODE");
  unicode.replace(unicode.find("CHARSET:1252"), 12, "CHARSET:NONE");
  // Header lines ended by a carriage return alone.
  std::string unicodeCr = unicode;
  // Removes the line feed after each carriage return and searches on from the same position, so
  // the blank line that ends the header becomes two carriage returns.
  for (std::size_t at = unicodeCr.find("\r\n"); at != std::string::npos; at = unicodeCr.find("\r\n", at))
    unicodeCr.erase(at + 1, 1);
  // The reference member relies on the strings above outliving the array. The literals are split
  // after \x80 because a hex escape takes every hex digit that follows, and would swallow the 1.
  // With the USASCII and 1252 header, the UTF-8 bytes pass through unchanged as two characters
  // each.
  struct Case {
    const std::string& text;
    const char* call;
  } cases[] = {
      {unicode, "txn 20240101|1|DEBIT|(null)|\xe0 la caf\xe9|\x80" "1 <\xe9>|A"},
      {unicodeCr, "txn 20240101|1|DEBIT|(null)|\xe0 la caf\xe9|\x80" "1 <\xe9>|A"},
      {ascii, "txn 20240101|1|DEBIT|(null)|\xc3\xa0 la caf\xc3\xa9|\x80" "1 <\xc3\xa9>|A"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunStatement(c.text);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_GE(outcome.calls.size(), 2u);
    EXPECT_EQ(outcome.calls[1], c.call);
  }
}

// A UTF-8 name is cut to 32 characters of 1252, never inside a character.
TEST(StatementWalk, ALongUtf8NameIsCutOnACharacter) {
  std::string name;
  // Forty letters of two bytes each make 80 bytes. Cutting at 32 bytes before the conversion would
  // leave 16 letters; converting first leaves 32, at one byte each.
  for (int i = 0; i < 40; ++i) name += "\xc3\xa9";
  std::string text = Statement(Transaction("<TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>1<FITID>A<NAME>" + name));
  text.replace(text.find("ENCODING:USASCII"), 16, "ENCODING:UNICODE");
  const Outcome outcome = RunStatement(text);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  ASSERT_GE(outcome.calls.size(), 2u);
  EXPECT_EQ(outcome.calls[1], "txn 20240101|1|DEBIT|(null)|" + std::string(32, '\xe9') + "|(null)|A");
}

// The card statement uses its own aggregates but the same transaction list, and its account has no
// BANKID. It has no LEDGERBAL either, which is accepted in a statement that is otherwise complete:
// the calls simply end with the end date. The DTSTART of 1 does not fail the answer.
TEST(StatementWalk, CreditCardStatement) {
  const std::string text = std::string(kHeader) + "<OFX>" + Signon() +
                           "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>1<STATUS><CODE>0"
                           "<SEVERITY>INFO</STATUS><CCSTMTRS><CURDEF>USD<CCACCTFROM>"
                           "<ACCTID>4111</CCACCTFROM><BANKTRANLIST><DTSTART>1<DTEND>20240131"
                           "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240103<TRNAMT>-5<FITID>X<NAME>Cafe"
                           "</STMTTRN></BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS>"
                           "</CREDITCARDMSGSRSV1></OFX>";
  const Outcome outcome = RunStatement(text);
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.calls,
            (Calls{"account 4111", "txn 20240103|-5|DEBIT|(null)|Cafe|(null)|X", "end 20240131"}));
}

TEST(StatementWalk, CancelWhileParsingGives52) {
  CFinlet client;
  RecordingHandler handler;
  // A false answer to progress ends the reading before anything is delivered. The code is 52, as
  // for a walk stopped at a transaction, but here GetStatement returns false.
  handler.progressAnswer = false;
  const std::string text = Statement("");
  ReadOnlyMemoryStream stream(text.c_str());
  EXPECT_FALSE(client.GetStatement(stream, handler));
  EXPECT_EQ(client.Error(), 52);
  EXPECT_TRUE(handler.calls.empty());
}

// Wraps the given ACCTINFO entries in an accepted sign-on and an accepted status, so that a
// failure comes from the entries themselves.
std::string AccountInfo(const std::string& entries) {
  return std::string(kHeader) + "<OFX>" + Signon() +
         "<SIGNUPMSGSRSV1><ACCTINFOTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>"
         "<ACCTINFORS><DTACCTUP>20240101" +
         entries + "</ACCTINFORS></ACCTINFOTRNRS></SIGNUPMSGSRSV1></OFX>";
}

// Varies just what decides whether an account is usable: the service status and whether it
// supports downloads.
std::string BankInfo(const char* id, const char* status, const char* download) {
  return std::string("<ACCTINFO><DESC>Checking<BANKACCTINFO><BANKACCTFROM><BANKID>111<ACCTID>") +
         id + "<ACCTTYPE>CHECKING</BANKACCTFROM><SUPTXDL>" + download +
         "<XFERSRC>Y<XFERDEST>Y<SVCSTATUS>" + status + "</BANKACCTINFO></ACCTINFO>";
}

// A1 passes. A2 is dropped for its PEND status and A3 because downloads are N; neither is an
// error. The bill payment entry is passed over although it is ACTIVE and names a bank account. The
// card is reported by its number alone, as it has no bank id or account type.
TEST(AccountInfoWalk, DeliversUsableAccountsOnly) {
  const std::string text =
      AccountInfo(BankInfo("A1", "ACTIVE", "Y") + BankInfo("A2", "PEND", "Y") +
                  BankInfo("A3", "ACTIVE", "N") +
                  "<ACCTINFO><BPACCTINFO><BANKACCTFROM><BANKID>1<ACCTID>2<ACCTTYPE>CHECKING"
                  "</BANKACCTFROM><SVCSTATUS>ACTIVE</BPACCTINFO></ACCTINFO>"
                  "<ACCTINFO><CCACCTINFO><CCACCTFROM><ACCTID>4111</CCACCTFROM><SUPTXDL>Y"
                  "<XFERSRC>N<XFERDEST>N<SVCSTATUS>ACTIVE</CCACCTINFO></ACCTINFO>");
  CFinlet client;
  RecordingHandler handler;
  ReadOnlyMemoryStream stream(text.c_str());
  ASSERT_TRUE(CFinletTestAccess::ProcessGetAccountInfoResponse(client, stream, handler))
      << client.Error();
  EXPECT_EQ(handler.calls, (Calls{"bank 111 A1 CHECKING", "card 4111"}));
}

TEST(AccountInfoWalk, Failures) {
  // An entry without an account aggregate of a known kind gives 54. One that has the kind but
  // lacks SVCSTATUS or the account itself gives 53, so an incomplete account fails the list
  // instead of being skipped like an unusable one.
  struct Case {
    std::string text;
    int error;
  } cases[] = {
      {AccountInfo("<ACCTINFO><DESC>x</ACCTINFO>"), 54},
      {AccountInfo("<ACCTINFO><BANKACCTINFO><SUPTXDL>Y</BANKACCTINFO></ACCTINFO>"), 53},
      {AccountInfo("<ACCTINFO><BANKACCTINFO><SUPTXDL>Y<SVCSTATUS>ACTIVE</BANKACCTINFO>"
                   "</ACCTINFO>"),
       53},
      {std::string(kHeader) + "<OFX>" + Signon("15500") + "</OFX>", 15500},
  };
  for (const Case& c : cases) {
    CFinlet client;
    RecordingHandler handler;
    ReadOnlyMemoryStream stream(c.text.c_str());
    EXPECT_FALSE(CFinletTestAccess::ProcessGetAccountInfoResponse(client, stream, handler));
    EXPECT_EQ(client.Error(), c.error);
  }
}

// The severity stays INFO whatever the code. Code 2000 is still expected to fail, so this walk
// goes by the code alone, unlike the statement's.
std::string ProfileResponse(const char* code, const std::string& profile = "") {
  return std::string(kHeader) + "<OFX>" + Signon() +
         "<PROFMSGSRSV1><PROFTRNRS><TRNUID>1<STATUS><CODE>" + code +
         "<SEVERITY>INFO<MESSAGE>Busy</STATUS>" + profile + "</PROFTRNRS></PROFMSGSRSV1></OFX>";
}

// Written exactly as the client writes a profile back, with values left without end tags and the
// ampersand escaped, because one test compares the two texts character by character. The password
// tests read it as a stored profile, with no header or OFX root around it.
const char kProfile[] =
    "<PROFRS><MSGSETLIST><SIGNONMSGSET><SIGNONMSGSETV1><MSGSETCORE><VER>1"
    "<URL>https://ofx.example.com/ofx<OFXSEC>NONE</MSGSETCORE></SIGNONMSGSETV1>"
    "</SIGNONMSGSET></MSGSETLIST><SIGNONINFOLIST><SIGNONINFO><SIGNONREALM>R<MIN>4<MAX>32"
    "<CHARTYPE>ALPHAORNUMERIC<CASESEN>Y<SPECIAL>N<SPACES>N<PINCH>Y<CHGPINFIRST>N"
    "</SIGNONINFO></SIGNONINFOLIST><DTPROFUP>20230601<FINAME>Bank &amp; Trust</PROFRS>";

TEST(ProfileWalk, NewProfileIsRegeneratedAsText) {
  CFinlet client;
  RecordingHandler handler;
  const std::string text = ProfileResponse("0", kProfile);
  ReadOnlyMemoryStream stream(text.c_str());
  ASSERT_TRUE(CFinletTestAccess::ProcessGetProfileResponse(client, stream, handler));
  EXPECT_EQ(handler.calls, Calls{"profile"});
  // Equality also proves that the ampersand, decoded when read, is escaped again when written;
  // otherwise the stored text could not be read back faithfully.
  EXPECT_EQ(handler.profile, kProfile);
}

TEST(ProfileWalk, CurrentProfileAndFailures) {
  // Code 1 stands for a profile that is still current: success, with nothing given to the handler.
  // Code 0 promises a profile, so leaving out PROFRS is 53, the same as having no profile answer
  // at all.
  struct Case {
    std::string text;
    bool ok;
    int error;
    const char* message;
  } cases[] = {
      {ProfileResponse("1"), true, 0, ""},
      {ProfileResponse("2000"), false, 2000, "Busy"},
      {ProfileResponse("0"), false, 53, ""},
      {std::string(kHeader) + "<OFX>" + Signon() + "</OFX>", false, 53, ""},
  };
  for (const Case& c : cases) {
    CFinlet client;
    RecordingHandler handler;
    ReadOnlyMemoryStream stream(c.text.c_str());
    EXPECT_EQ(CFinletTestAccess::ProcessGetProfileResponse(client, stream, handler), c.ok);
    EXPECT_EQ(client.Error(), c.error);
    EXPECT_STREQ(client.ErrorMessage(), c.message);
    EXPECT_TRUE(handler.calls.empty());
  }
}

TEST(PasswordChangeWalk, ChecksBothStatuses) {
  // The severities are fixed against the codes on purpose: the password status says ERROR even for
  // code 0 and the sign-on says INFO even for 15500. The results below therefore show that the
  // code alone decides, and that either status can fail the change.
  auto response = [](const char* signonCode, const char* pinCode) {
    return std::string(kHeader) + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>" + signonCode +
           "<SEVERITY>INFO</STATUS><LANGUAGE>ENG</SONRS><PINCHTRNRS><TRNUID>1<STATUS><CODE>" +
           pinCode + "<SEVERITY>ERROR<MESSAGE>Too short</STATUS><PINCHRS><USERID>u</PINCHRS>"
           "</PINCHTRNRS></SIGNONMSGSRSV1></OFX>";
  };
  struct Case {
    std::string text;
    bool ok;
    int error;
    const char* message;
  } cases[] = {
      {response("0", "0"), true, 0, ""},
      {response("0", "15503"), false, 15503, "Too short"},
      {response("15500", "0"), false, 15500, ""},
  };
  for (const Case& c : cases) {
    CFinlet client;
    RecordingHandler handler;
    ReadOnlyMemoryStream stream(c.text.c_str());
    EXPECT_EQ(CFinletTestAccess::ProcessChangePasswordResponse(client, stream, handler), c.ok);
    EXPECT_EQ(client.Error(), c.error);
    EXPECT_STREQ(client.ErrorMessage(), c.message);
  }
}

TEST(PasswordCriteria, ReadsTheRulesOfAStoredProfile) {
  CFinlet client;
  RecordingHandler handler;
  ReadOnlyMemoryStream stream(kProfile);
  ASSERT_TRUE(client.GetPasswordCriteria(stream, handler));
  EXPECT_EQ(handler.calls, Calls{"criteria"});
  EXPECT_EQ(handler.criteria.minLength, 4);
  EXPECT_EQ(handler.criteria.maxLength, 32);
  // ALPHAORNUMERIC is reported as rule 2; the Y and N answers become 1 and 0.
  EXPECT_EQ(handler.criteria.characterRule, 2);
  EXPECT_EQ(handler.criteria.caseSensitive, 1);
  EXPECT_EQ(handler.criteria.specialsAllowed, 0);
  EXPECT_EQ(handler.criteria.spacesAllowed, 0);
}

TEST(PasswordCriteria, Failures) {
  // A text missing from kProfile makes find return npos and replace throw, so an edit that no
  // longer applies fails the test.
  auto with = [](const std::string& from, const std::string& to) {
    std::string text = kProfile;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The first three fail with error 0, so a caller must go by the returned bool; only the
  // unsupported password change brings a message. In the case with two SIGNONINFO entries the
  // first one is used, and it holds nothing but PINCH, so the complete entry after it does not
  // rescue the answer from 53.
  struct Case {
    std::string text;
    int error;
    const char* message;
  } cases[] = {
      {with("<PINCH>Y", "<PINCH>N"), 0, "Server is not supporting PINCHRQ"},
      {with("<CHARTYPE>ALPHAORNUMERIC", "<CHARTYPE>ANY"), 0, ""},
      {with("<SPACES>N", "<SPACES>maybe"), 0, ""},
      {with("<MAX>32", ""), 53, ""},
      {with("<SIGNONINFOLIST>", "<SIGNONINFOLIST><SIGNONINFO><PINCH>Y</SIGNONINFO>"), 53, ""},
      {"<PROFRS><BOGUS!>1</PROFRS>", 54, "BOGUS!"},
  };
  for (const Case& c : cases) {
    CFinlet client;
    // A leftover error shows that even the failures reported as 0 clear the code and the message
    // from before.
    client.SetError(7, "before");
    RecordingHandler handler;
    ReadOnlyMemoryStream stream(c.text.c_str());
    EXPECT_FALSE(client.GetPasswordCriteria(stream, handler));
    EXPECT_EQ(client.Error(), c.error);
    EXPECT_STREQ(client.ErrorMessage(), c.message);
    EXPECT_TRUE(handler.calls.empty());
  }
}

TEST(ClientObject, ErrorStateAndCopies) {
  CFinlet client;
  EXPECT_EQ(client.Error(), 0);
  ASSERT_NE(client.ErrorMessage(), nullptr);
  EXPECT_STREQ(client.ErrorMessage(), "");
  client.SetError(3, "three");
  CFinlet copy(client);
  // A null text empties the message instead of keeping the old one. The copy made before this line
  // must hold on to 3 and its text, so the two objects may not share their message.
  client.SetError(5, nullptr);
  EXPECT_EQ(client.Error(), 5);
  EXPECT_STREQ(client.ErrorMessage(), "");
  EXPECT_EQ(copy.Error(), 3);
  EXPECT_STREQ(copy.ErrorMessage(), "three");
  CFinlet assigned;
  assigned = copy;
  // Assignment must carry the text over as the copy constructor does.
  EXPECT_STREQ(assigned.ErrorMessage(), "three");
}

TEST(ClientObject, HttpProgressForwardsSixteenBits) {
  struct Progress : CFinlet::MEventHandler {
    unsigned short last = 0;
    bool answer = true;
    bool OnProgress(unsigned short value) override {
      last = value;
      return answer;
    }
  } handler;
  // -1 cut to sixteen bits is 0xFFFF, and that is what the handler sees. The handler's own answer
  // is the return value, which is how a false from OnProgress gets back to the transfer.
  EXPECT_TRUE(CFinlet::HttpProgress(static_cast<CFinlet::MEventHandler*>(&handler), nullptr, -1));
  EXPECT_EQ(handler.last, 0xFFFF);
  handler.answer = false;
  EXPECT_FALSE(CFinlet::HttpProgress(static_cast<CFinlet::MEventHandler*>(&handler), nullptr, 0));
  EXPECT_EQ(handler.last, 0);
}

}  // namespace
