// Real-world statements through the statement-from-stream operation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Finlet.h"
#include "ofx/OfxTestHandlers.h"
#include "platform/test_data.h"
#include "platform/test_hooks.h"

namespace {

// What one statement file yields, or how it fails.
struct Yield {
  // Path below the testdata folder; the checks on this table's rows also print it, so a failure
  // names the statement it came from.
  const char* file;
  bool ok;
  int error;
  const char* message;
  const char* account;
  int transactions;
  const char* endDate;
  const char* ledgerBalance;
};

// Reduces the callbacks of one statement to figures that can stand in a table row: the last
// account, end date and balance received, and the number of transactions. It answers 0 or true to
// each callback, so it never reports a failure of its own.
class SummaryHandler : public CFinlet::MGetStatementEventHandler {
 public:
  std::string account;
  int transactions = 0;
  // The dash stands until a callback replaces it, so a table row can tell a statement without an
  // end date from one whose end date is an empty string.
  std::string endDate = "-";
  std::string ledgerBalance = "-";
  // Turns false at the first transaction that breaks a rule in OnTransaction and stays false,
  // because each later result is combined with it.
  bool sane = true;

  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char* id) override {
    account = id;
    return 0;
  }
  int OnTransaction(const char* date, const char* amount, const char* type, const char*,
                    const char* payee, const char*, const char* fitId) override {
    // The pointers are tested before their lengths, so a null type or payee makes the result false
    // and strlen is not reached. The limits are 11 characters for the type and 32 for the payee.
    // The two unnamed parameters go unchecked because they may be null, as in the "(null)" entries
    // further down.
    sane = sane && date && amount && type && payee && fitId && std::strlen(type) <= 11 &&
           std::strlen(payee) <= 32;
    ++transactions;
    return 0;
  }
  int OnEndDate(const char* date) override {
    endDate = date;
    return 0;
  }
  int OnLedgerBalance(const char* balance) override {
    ledgerBalance = balance;
    return 0;
  }
};

// Opened as binary so that line ends reach the parser as they are in the file. A file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rows come from a separate include file and have to follow the field order of Yield, since
// they are plain aggregate initialisers.
const Yield kYields[] = {
#include "StatementFixtures.inc"
};

TEST(StatementFixtures, EachFileYieldsWhatItHolds) {
  for (const Yield& expected : kYields) {
    const std::string text = ReadFile(platform::test::SourcePath("../testdata/" + std::string(expected.file)));
    ASSERT_FALSE(text.empty()) << expected.file;
    // The text is declared before the stream and so outlives it.
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    SummaryHandler handler;
    const bool ok = client.GetStatement(stream, handler);
    // With this variable set, the test prints each result as a row in the syntax of the include
    // file and skips the comparisons, so such a run passes without having checked the yields.
    if (getenv("FINLET_PRINT_YIELDS") != nullptr) {
      std::printf("  {\"%s\", %s, %d, \"%s\", \"%s\", %d, \"%s\", \"%s\"},\n", expected.file,
                  ok ? "true" : "false", client.Error(), client.ErrorMessage(),
                  handler.account.c_str(), handler.transactions, handler.endDate.c_str(),
                  handler.ledgerBalance.c_str());
      continue;
    }
    EXPECT_EQ(ok, expected.ok) << expected.file;
    EXPECT_EQ(client.Error(), expected.error) << expected.file;
    // Both sides are char pointers, so the text has to be compared, not the addresses.
    EXPECT_STREQ(client.ErrorMessage(), expected.message) << expected.file;
    EXPECT_EQ(handler.account, expected.account) << expected.file;
    EXPECT_EQ(handler.transactions, expected.transactions) << expected.file;
    EXPECT_EQ(handler.endDate, expected.endDate) << expected.file;
    EXPECT_EQ(handler.ledgerBalance, expected.ledgerBalance) << expected.file;
    EXPECT_TRUE(handler.sane) << expected.file;
  }
}

// A bank's answer with the statements of two accounts: each account asked
// for gets its own.
TEST(StatementFixtures, TheAccountAskedForGetsItsOwnStatement) {
  const std::string text = ReadFile(platform::test::SourcePath("../testdata/asgrim+ofxparser/ofxdata-bb-two-stmtrs.ofx"));
  const struct {
    const char* asked;
    int transactions;
    const char* endDate;
    const char* ledgerBalance;
  } cases[] = {{"655000-2", 36, "20170329", "4555.28"}, {"455000-5", 0, "20170220", "0.00"}};
  // Each account gets a new stream, client and handler over the same text, so the second search
  // starts at the first byte with empty figures.
  for (const auto& c : cases) {
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    SummaryHandler handler;
    // Goes through the test access class because the answer has to be read with the asked
    // account's id, which the two-argument GetStatement used elsewhere here does not take.
    ASSERT_TRUE(CFinletTestAccess::ProcessGetStatementResponse(client, stream, handler, c.asked))
        << client.Error();
    EXPECT_EQ(handler.account, c.asked);
    EXPECT_EQ(handler.transactions, c.transactions) << c.asked;
    EXPECT_EQ(handler.endDate, c.endDate) << c.asked;
    EXPECT_EQ(handler.ledgerBalance, c.ledgerBalance) << c.asked;
  }
}

// Statements in forms that SGML allows and banks send, as other readers of
// OFX read them: tags in any case, private tags and unknown aggregates left
// out, an end tag left out.
TEST(StatementFixtures, FormsOfTagsGiveEveryTransaction) {
  const struct {
    const char* file;
    std::vector<std::string> calls;
  } cases[] = {
      {"forms/lowercase-tags.ofx",
       {"account 5550001", "txn 20260203|-12.50|DEBIT|(null)|Corner Grocer|Weekly shop|LC1",
        "txn 20260210|250.00|CREDIT|(null)|Payroll|February|LC2",
        "txn 20260215|-40.00|DEBIT|(null)|Fuel Stop|(null)|LC3", "end 20260228", "ledger 1197.50"}},
      {"forms/private-tags.ofx",
       {"account 5550002", "txn 20260204|-8.75|DEBIT|(null)|Book Shop|Paperback|PT1",
        "txn 20260211|-19.99|DEBIT|(null)|Music Store|Strings|PT2",
        "txn 20260220|5.00|CREDIT|(null)|Interest|(null)|PT3", "end 20260228", "ledger 976.26"}},
      {"forms/card-transaction-list-end-left-out.ofx",
       {"account 4111222233334444", "txn 20260202|-23.40|DEBIT|(null)|Cafe Central|(null)|CE1",
        "txn 20260205|-61.15|DEBIT|(null)|Hardware Depot|(null)|CE2",
        "txn 20260209|-9.99|DEBIT|(null)|Streaming Service|(null)|CE3",
        "txn 20260214|-48.00|DEBIT|(null)|Florist|(null)|CE4",
        "txn 20260219|150.00|CREDIT|(null)|Payment Thank You|(null)|CE5",
        "txn 20260224|-32.80|DEBIT|(null)|Pharmacy|(null)|CE6", "end 20260228"}},
  };
  for (const auto& c : cases) {
    const std::string text = ReadFile(platform::test::SourcePath("../testdata/" + std::string(c.file)));
    ASSERT_FALSE(text.empty()) << c.file;
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    finlet::test::RecordingHandler handler;
    ASSERT_TRUE(client.GetStatement(stream, handler)) << c.file << ": " << client.ErrorMessage();
    // Compares order as well as content. The card statement's list stops at its end date, so a
    // ledger callback for that file would fail here.
    EXPECT_EQ(handler.calls, c.calls) << c.file;
  }
}

// The same walk over a file-backed stream, read window by window as the
// transport hands answers over.
TEST(StatementFixtures, FileBackedStreamGivesTheSameYield) {
  // Declared outside the loop so that it outlives each file-backed stream made inside it.
  platform::test::ScopedDeviceRoot root;
  for (const Yield& expected : kYields) {
    const std::string text = ReadFile(platform::test::SourcePath("../testdata/" + std::string(expected.file)));
    std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Write(text.data(), static_cast<unsigned>(text.size())));
    // Writing leaves the position at the end of the text, so the stream is wound back before the
    // client reads it.
    ASSERT_TRUE(stream->Seek(0));
    CFinlet client;
    SummaryHandler handler;
    EXPECT_EQ(client.GetStatement(*stream, handler), expected.ok) << expected.file;
    EXPECT_EQ(client.Error(), expected.error) << expected.file;
    EXPECT_EQ(handler.transactions, expected.transactions) << expected.file;
  }
}

}  // namespace
