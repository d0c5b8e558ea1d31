// Real banks' statements, read by the client library and stored in a
// register, against what an independent reader (python3-ofxparse) makes of
// them: the same amounts, texts and instants in three device zones, and a
// transaction written at 00:00:00 on the day written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Amounts.h"
#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "finlet/CFinlet.h"
#include "finlet/ReadOnlyMemoryStream.h"
#include "platform/test_data.h"
#include "platform/test_hooks.h"

namespace {

// The statements both readers read. Left out: those ofxparse refuses (an
// empty balance, a vendor tag, a closed BALAMT) and one without the
// account aggregate OFX requires.
const char* const kStatements[] = {
    "asgrim+ofxparser/ofxdata-bb-two-stmtrs.ofx", "asgrim+ofxparser/ofxdata-bb.ofx",
    "asgrim+ofxparser/ofxdata-bpbfc.ofx",         "asgrim+ofxparser/ofxdata-cmfr.ofx",
    "asgrim+ofxparser/ofxdata-credit-card.ofx",   "asgrim+ofxparser/ofxdata-memoWithAmpersand.ofx",
    "asgrim+ofxparser/ofxdata-memoWithQuotes.ofx", "asgrim+ofxparser/ofxdata-oneline.ofx",
    "asgrim+ofxparser/ofxdata.ofx",               "jseutter+ofxparse/bank_medium.ofx",
    "jseutter+ofxparse/checking.ofx",             "wesabe+fixofx/checking.ofx",
    "wesabe+fixofx/creditcard.ofx",               "wesabe+fixofx/savings.ofx",
};

// One zone behind UTC with daylight saving, UTC itself, and one ahead by five and a half hours, so
// a time shifted the wrong way or only by whole hours shows up.
const char* const kZones[] = {"America/New_York", "UTC", "Asia/Kolkata"};

// The path is later put between single quotes in a shell command, so a name in kStatements must
// hold no single quote.
std::string StatementPath(const std::string& file) {
  return platform::test::SourcePath("../../Finlet/tests/testdata/" + file);
}

// One transaction as ofxparse reads it.
struct PeerTransaction {
  std::string fitId;
  std::string amount;
  std::string utc;  // YYYYMMDDHHMMSS
  std::string payee;
  std::string memo;
  std::string checkNumber;
};

// Splits one tab-separated line. getline yields nothing for an empty field at the line's end, so
// the list is padded: "id\t5.00\t20240315120000" gives three fields and three empty ones, and the
// caller can index 0 to 5 unchecked.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  while (fields.size() < 6) fields.emplace_back();
  return fields;
}

// What ofxparse read of each statement, by the order of kStatements.
struct PeerStatement {
  // Stays -1 when the helper printed no status line for the file, which fails the test just as a 2
  // does.
  int status = -1;  // 0, or 2 when ofxparse refused the file
  std::vector<PeerTransaction> transactions;
};

// All statements in one run of the helper; false when ofxparse is not
// there to run.
bool ReadWithOfxparse(std::vector<PeerStatement>& statements) {
  // One process reads all the files, in the order of kStatements; the results are matched to the
  // files by that order alone.
  std::string command = "/usr/bin/python3 '" + platform::test::TestDataPath("ofxparse/statement_yield.py") + "'";
  for (const char* file : kStatements) command += " '" + StatementPath(file) + "'";
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return false;
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int status = pclose(pipe);
  // A shell that finds no interpreter still gives a pipe, so its absence shows only here, as a
  // nonzero exit status.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::stringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // A "#FILE " line opens a statement, and the "#STATUS " and transaction lines after it belong
    // to that one. Lines before the first "#FILE " are dropped, as there is no statement to hold
    // them.
    if (line.rfind("#FILE ", 0) == 0) {
      statements.emplace_back();
    } else if (line.rfind("#STATUS ", 0) == 0 && !statements.empty()) {
      statements.back().status = std::stoi(line.substr(8));
    } else if (!statements.empty()) {
      const std::vector<std::string> f = Fields(line);
      statements.back().transactions.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
  }
  // Fewer or more statements than files would pair results with the wrong file, so that counts as
  // not read.
  return statements.size() == std::size(kStatements);
}

// The texts the library hands over, kept as the institution entry keeps them.
class Collector : public CFinlet::MGetStatementEventHandler {
 public:
  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char*) override { return 0; }
  int OnTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                    const char* payee, const char* memo, const char* fitId) override {
    texts.emplace_back(date, amount, type, checkNumber, payee, memo, fitId);
    return 0;
  }
  int OnEndDate(const char*) override { return 0; }
  int OnLedgerBalance(const char*) override { return 0; }

  std::vector<DownloadedTransactionTexts> texts;
};

// Binary, so the library gets the file's line ends and bytes unchanged. A file that can't be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes YYYYMMDD with or without HHMMSS. A part the text is too short for becomes 0, so "20240315"
// is midnight of that day.
PalmDateTime FromDigits(const std::string& digits) {
  PalmDateTimeFields fields{};
  const auto part = [&](std::size_t at, std::size_t length) {
    return static_cast<std::uint16_t>(digits.size() >= at + length ? std::stoi(digits.substr(at, length)) : 0);
  };
  fields.year = part(0, 4);
  fields.month = part(4, 2);
  fields.day = part(6, 2);
  fields.hour = part(8, 2);
  fields.minute = part(10, 2);
  fields.second = part(12, 2);
  return FieldsToPalmDateTime(fields);
}

// A date alone, or a time of 00:00:00 with any fraction of zeros and any zone.
bool IsDayWritten(const std::string& text) {
  // The zone is cut off first, as its digits would pass for a time: "20240315000000.000[-5:EST]"
  // leaves "000000.000", a day written, while "20240315120000" leaves "120000", an instant. The
  // text must have at least the eight digits of the date, or substr throws.
  const std::string time = text.substr(8, text.find('[') == std::string::npos ? std::string::npos : text.find('[') - 8);
  return time.find_first_not_of("0. ") == std::string::npos;
}

// Goes by the device zone in force at the call, so it must run while the zone the transaction was
// imported under is still set.
PalmDateTime LocalToUtc(PalmDateTime local) {
  FILETIME localTime{};
  FILETIME utc{};
  PalmDateTimeToFileTime(local, localTime);
  EXPECT_TRUE(LocalFileTimeToFileTime(&localTime, &utc));
  return FileTimeToPalmDateTime(utc);
}

// False for an empty text, so a missing check number is not taken for a numeric one.
bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Compares one stored transaction with the peer's. `dateText` is the date as the statement wrote
// it, which decides whether the day or the instant has to agree.
void ExpectSameTransaction(const CTransaction& t, const PeerTransaction& peer, const char* dateText) {
  EXPECT_EQ(t.GetSignedAmount(), ParseAmount(peer.amount.c_str(), '.', ',')) << peer.amount;
  if (IsDayWritten(dateText)) {
    // No zone conversion here: the day written must be stored as it stands in each of the zones.
    EXPECT_EQ(t.GetDate(), FromDigits(std::string(dateText).substr(0, 8))) << dateText;
  } else {
    // The stored time is local, so it differs by zone, but its instant may not: 12:00 UTC is
    // stored as 17:30 under Asia/Kolkata and must convert back to 12:00.
    EXPECT_EQ(LocalToUtc(t.GetDate()), FromDigits(peer.utc)) << dateText;
  }
  if (!peer.payee.empty()) {
    // The stored name holds at most kPayeeSize - 1 characters, so the peer's longer payee is cut
    // to that before comparing.
    EXPECT_EQ(t.GetName(), peer.payee.substr(0, CTransaction::kPayeeSize - 1));
  }
  const std::string memo = t.GetMemo();
  const std::string payee = t.GetName();
  if (IsDigits(peer.checkNumber)) {
    EXPECT_EQ(t.GetCheckNumber(), std::stoul(peer.checkNumber)) << peer.checkNumber;
    EXPECT_EQ(memo, peer.memo);
  } else if (!peer.checkNumber.empty()) {
    // A check number that isn't all digits can't be compared as a number; its text must turn up in
    // the payee or the memo instead.
    EXPECT_TRUE(payee.find(peer.checkNumber) != std::string::npos || memo.find(peer.checkNumber) != std::string::npos)
        << peer.checkNumber << " in neither " << payee << " nor " << memo;
    // The memo may have text put before it, so only its end is compared: with "A12 Rent" against
    // "Rent", substr(8 - 4) gives "Rent". The min keeps the start from wrapping below zero when
    // the stored memo is the shorter one.
    EXPECT_EQ(memo.substr(memo.size() - std::min(memo.size(), peer.memo.size())), peer.memo);
  } else {
    EXPECT_EQ(memo, peer.memo);
  }
}

// Each file is parsed once, then imported afresh under each zone, so a difference between zones
// can only come from the import and not from the parsing.
TEST(RealStatementsAgainstOfxparse, AmountsTextsAndInstantsAgreeInThreeZones) {
  std::vector<PeerStatement> peers;
  if (!ReadWithOfxparse(peers)) GTEST_SKIP() << "python3-ofxparse is not installed for /usr/bin/python3";
  for (std::size_t n = 0; n < std::size(kStatements); ++n) {
    const char* file = kStatements[n];
    SCOPED_TRACE(file);
    ASSERT_EQ(peers[n].status, 0);
    const std::vector<PeerTransaction>& peer = peers[n].transactions;

    const std::string text = ReadFile(StatementPath(file));
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    Collector collected;
    ASSERT_TRUE(client.GetStatement(stream, collected)) << client.Error();
    // The counts must agree first, as the loop below looks up only the peer's transactions and
    // would not notice an extra one.
    ASSERT_EQ(collected.texts.size(), peer.size());
    std::map<std::string, std::string> dateTexts;
    for (const DownloadedTransactionTexts& t : collected.texts) dateTexts.emplace(t.FitId(), t.Date());

    for (const char* zone : kZones) {
      SCOPED_TRACE(zone);
      // Set before the import, which turns the statement's times into local ones, and kept for the
      // comparison, which turns them back.
      platform::test::SetTimeZone(zone);
      platform::test::ScopedDeviceRoot root;
      CKVAccountList data;
      CKVAccount account(&data);
      account.BeginDownload(nullptr);
      ASSERT_EQ(account.ImportDownloadedStatement(collected.texts), 0);
      account.EndDownload();
      // The pointers belong to `account`, so the map must not outlive it. Transactions are looked
      // up by id because the register's order need not be the statement's.
      std::map<std::string, const CTransaction*> stored;
      for (int i = 0; const CTransaction* t = account.GetTransaction(0, i); ++i) stored.emplace(t->GetFitId(), t);
      for (const PeerTransaction& expected : peer) {
        SCOPED_TRACE(expected.fitId);
        const auto found = stored.find(expected.fitId);
        ASSERT_NE(found, stored.end());
        ExpectSameTransaction(*found->second, expected, dateTexts[expected.fitId].c_str());
      }
    }
  }
  platform::test::SetTimeZone("");
}

}  // namespace
