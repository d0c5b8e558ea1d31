// Statements in forms that OFX's rules allow or that banks send (end tags
// left out, blanks in tags, a "<" in a value), read by the library, against
// what independent readers make of them: onsgmls with the OFX DTD whose
// aggregates' end tags may be left out (so it reads an omitted end tag from
// the DTD's content model), and python3-ofxparse.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Finlet.h"
#include "PeerTools.h"
#include "platform/test_data.h"

namespace {

using peers::DtdWithEndTagsThatMayBeLeftOut;
using peers::EsisValue;
using peers::kDtdFolder;
using peers::ReadFile;
using peers::RunCommand;
using peers::TemporaryFolder;

// A statement as a reader sees it: its transactions' FITIDs and the
// ledger balance.
struct Reading {
  std::vector<std::string> fitIds;
  std::string balance;
  bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& reading) {
  out << reading.fitIds.size() << " transactions:";
  for (const std::string& id : reading.fitIds) out << ' ' << id;
  return out << ", balance " << reading.balance;
}

const struct Form {
  const char* file;
  // Whether onsgmls finds it valid but for the end tags left out: the
  // DTD knows no vendor element and requires a balance.
  bool valid;
  // Whether ofxparse reads it; it cannot when no transaction is closed.
  bool readByOfxparse;
} kForms[] = {
    {"forms/transaction-end-left-out.ofx", true, true},
    {"forms/no-transaction-closed.ofx", true, false},
    {"forms/account-end-left-out.ofx", true, true},
    {"forms/card-list-end-left-out-with-balance.ofx", true, true},
    {"forms/card-transaction-list-end-left-out.ofx", false, true},
    {"forms/blanks-and-less-than.ofx", true, true},
    {"forms/vendor-element-in-statement.ofx", false, true},
};

std::string FormPath(const std::string& file) { return platform::test::SourcePath("../testdata/" + file); }

class Walk : public CFinlet::MGetStatementEventHandler {
 public:
  Reading reading;
  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char*) override { return 0; }
  int OnTransaction(const char*, const char*, const char*, const char*, const char*, const char*,
                    const char* fitId) override {
    reading.fitIds.emplace_back(fitId);
    return 0;
  }
  int OnEndDate(const char*) override { return 0; }
  int OnLedgerBalance(const char* balance) override {
    reading.balance = balance;
    return 0;
  }
};

// What onsgmls reads of the statement's body: the FITIDs of the STMTTRN in
// a statement's transaction list and the statement's LEDGERBAL/BALAMT; its
// messages go to `errors`.
Reading ReadWithOnsgmls(const std::string& dtd, const std::string& body, std::string& errors) {
  std::string esis;
  RunCommand("onsgmls " + std::string(kDtdFolder) + "/opensp.dcl " + dtd + " " + body + " 2>&1", esis);
  Reading reading;
  std::vector<std::string> open;
  const auto at = [&](std::size_t back) { return open.size() > back ? open[open.size() - 1 - back] : ""; };
  std::istringstream lines(esis);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("onsgmls:", 0) == 0) {
      errors += line + "\n";
    } else if (line[0] == '(') {
      open.push_back(line.substr(1));
    } else if (line[0] == ')' && !open.empty()) {
      open.pop_back();
    } else if (line[0] == '-') {
      const bool inStatement = at(2) == "STMTRS" || at(2) == "CCSTMTRS";
      if (at(0) == "FITID" && at(1) == "STMTTRN" && at(2) == "BANKTRANLIST") reading.fitIds.push_back(EsisValue(line.substr(1)));
      if (at(0) == "BALAMT" && at(1) == "LEDGERBAL" && inStatement) reading.balance = EsisValue(line.substr(1));
    }
  }
  return reading;
}

TEST(StatementsAgainstPeers, OnsgmlsReadsTheSameTransactionsAndBalance) {
  std::string ignored;
  if (!RunCommand("command -v onsgmls >/dev/null", ignored)) GTEST_SKIP() << "onsgmls is not installed (opensp)";
  const std::string dtd = DtdWithEndTagsThatMayBeLeftOut();
  ASSERT_FALSE(dtd.empty()) << kDtdFolder << "/ofx160.dtd is missing (libofx7)";
  TemporaryFolder folder;
  const std::string dtdPath = folder.Write("ofx.dtd", dtd);
  for (const Form& form : kForms) {
    if (!form.valid) continue;
    SCOPED_TRACE(form.file);
    const std::string text = ReadFile(FormPath(form.file));
    const std::size_t body = text.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    std::string errors;
    const Reading peer = ReadWithOnsgmls(dtdPath, folder.Write("body.sgml", text.substr(body + 4)), errors);
    EXPECT_EQ(errors, "");
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    Walk walk;
    ASSERT_TRUE(client.GetStatement(stream, walk)) << client.Error() << " " << client.ErrorMessage();
    EXPECT_FALSE(peer.fitIds.empty());
    EXPECT_EQ(walk.reading, peer);
  }
}

TEST(StatementsAgainstPeers, OfxparseReadsTheSameTransactionsAndBalance) {
  std::string command = "/usr/bin/python3 '" + platform::test::SourcePath("statement_peer.py") + "'";
  std::vector<std::string> forms;
  for (const Form& form : kForms) {
    if (form.readByOfxparse) forms.push_back(form.file);
  }
  for (const std::string& form : forms) command += " '" + FormPath(form) + "'";
  std::string output;
  if (!RunCommand(command + " 2>/dev/null", output)) GTEST_SKIP() << "python3-ofxparse is not installed";
  std::vector<Reading> peers;
  std::vector<int> statuses;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#FILE ", 0) == 0) {
      peers.emplace_back();
      statuses.push_back(-1);
    } else if (line.rfind("#STATUS ", 0) == 0) {
      statuses.back() = std::stoi(line.substr(8));
    } else if (line.rfind("#BALANCE", 0) == 0) {
      peers.back().balance = EsisValue(line.substr(8));
    } else if (!peers.empty()) {
      peers.back().fitIds.push_back(line.substr(0, line.find(' ')));
    }
  }
  ASSERT_EQ(peers.size(), forms.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE(forms[i]);
    EXPECT_EQ(statuses[i], 0);
    const std::string text = ReadFile(FormPath(forms[i]));
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    Walk walk;
    ASSERT_TRUE(client.GetStatement(stream, walk)) << client.Error() << " " << client.ErrorMessage();
    // ofxparse gives a statement without a balance one of "".
    EXPECT_EQ(walk.reading, peers[i]);
  }
}

}  // namespace
