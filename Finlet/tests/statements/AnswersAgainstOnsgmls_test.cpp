// Statement answers made from the OFX DTD's content models (end tags left
// out where OFX allows, comments, marked sections and line breaks in
// values, aggregates in any order the DTD allows), each read by the library
// and by onsgmls: every field the library hands on is the one the walk of
// the statement finds in onsgmls's reading of the same text.
//
// FINLET_GENERATED_ANSWERS sets how many answers (40 by default) and
// FINLET_GENERATED_SEED the generator's seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Finlet.h"
#include "PeerTools.h"
#include "platform/test_data.h"
#include "sgml/COfxSgmlTagTable.h"

namespace {

using Calls = std::vector<std::string>;

const char kHeader[] = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                       "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

int FromEnvironment(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : otherwise;
}

std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

class Recording : public CFinlet::MGetStatementEventHandler {
 public:
  Calls calls;
  bool OnProgress(unsigned short) override { return true; }
  int OnAccount(const char* accountId) override { return Note("account " + Text(accountId)); }
  int OnBankAndCurrency(const char* bankId, const char* currency) override {
    return Note("bank " + Text(bankId) + " " + Text(currency));
  }
  int OnTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                    const char* payee, const char* memo, const char* fitId) override {
    return Note("txn " + Text(date) + "|" + Text(amount) + "|" + Text(type) + "|" + Text(checkNumber) + "|" +
                Text(payee) + "|" + Text(memo) + "|" + Text(fitId));
  }
  int OnEndDate(const char* date) override { return Note("end " + Text(date)); }
  int OnLedgerBalance(const char* balance) override { return Note("ledger " + Text(balance)); }

 private:
  int Note(std::string call) {
    calls.push_back(std::move(call));
    return 0;
  }
};

// An element as onsgmls reads it.
struct Node {
  std::string name;
  std::string data;
  std::vector<std::unique_ptr<Node>> children;

  const Node* Child(const std::string& childName) const {
    for (const auto& child : children) {
      if (child->name == childName) return child.get();
    }
    return nullptr;
  }
  // The value of a child as the walk reads values: its blanks at either end
  // removed, each line break one blank; null without the child.
  const char* Value(const std::string& childName) const {
    const Node* child = Child(childName);
    return child != nullptr ? child->data.c_str() : nullptr;
  }
  const char* NonEmpty(const std::string& childName) const {
    const char* value = Value(childName);
    return value != nullptr && *value != '\0' ? value : nullptr;
  }
};

// ESIS data with its escapes read: "\n" is a record end.
std::string EsisData(const std::string& escaped) {
  std::string data;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\' || i + 1 == escaped.size()) {
      data += escaped[i];
    } else if (escaped[i + 1] == 'n') {
      data += '\n';
      ++i;
    } else if (escaped[i + 1] >= '0' && escaped[i + 1] <= '7' && i + 3 < escaped.size()) {
      data += static_cast<char>(std::stoi(escaped.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      data += escaped[++i];
    }
  }
  return data;
}

std::string AsWalkReadsIt(const std::string& data) {
  std::string value;
  for (char c : data) value += c == '\n' || c == '\r' ? ' ' : c;
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// onsgmls's reading of a document as a tree; its messages go to errors.
std::unique_ptr<Node> ReadWithOnsgmls(const std::string& dtd, const std::string& file, std::string& errors) {
  std::string esis;
  peers::RunCommand("onsgmls " + std::string(peers::kDtdFolder) + "/opensp.dcl " + dtd + " " + file + " 2>&1", esis);
  auto root = std::make_unique<Node>();
  std::vector<Node*> open{root.get()};
  std::istringstream lines(esis);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (line.rfind("onsgmls:", 0) == 0) {
      errors += line + "\n";
    } else if (line[0] == '(') {
      open.back()->children.push_back(std::make_unique<Node>());
      open.back()->children.back()->name = line.substr(1);
      open.push_back(open.back()->children.back().get());
    } else if (line[0] == ')' && open.size() > 1) {
      open.back()->data = AsWalkReadsIt(open.back()->data);
      open.pop_back();
    } else if (line[0] == '-') {
      open.back()->data += EsisData(line.substr(1));
    }
  }
  return root;
}

// The calls the walk of a statement makes, from its tree: the rules of the
// statement's walk, on onsgmls's reading.
Calls ExpectedCalls(const Node& document) {
  const Node* ofx = document.Child("OFX");
  if (ofx == nullptr) return {"no OFX"};
  const Node* transaction = nullptr;
  for (const char* path : {"BANKMSGSRSV1", "CREDITCARDMSGSRSV1"}) {
    if (const Node* set = ofx->Child(path)) {
      transaction = set->Child(std::string(path) == "BANKMSGSRSV1" ? "STMTTRNRS" : "CCSTMTTRNRS");
      if (transaction != nullptr) break;
    }
  }
  if (transaction == nullptr) return {"no statement"};
  const Node* statement = transaction->Child("STMTRS");
  if (statement == nullptr) statement = transaction->Child("CCSTMTRS");
  if (statement == nullptr) return {"no statement"};
  const Node* from = statement->Child("BANKACCTFROM");
  if (from == nullptr) from = statement->Child("CCACCTFROM");
  Calls calls{"account " + Text(from->Value("ACCTID")),
              "bank " + Text(from->Value("BANKID")) + " " + Text(statement->Value("CURDEF"))};
  if (const Node* list = statement->Child("BANKTRANLIST")) {
    for (const auto& entry : list->children) {
      if (entry->name != "STMTTRN") continue;
      const char* date = entry->NonEmpty("DTUSER");
      if (date == nullptr) date = entry->Value("DTPOSTED");
      const char* checkNumber = entry->NonEmpty("CHECKNUM");
      std::string type = std::string(entry->Value("TRNTYPE")).substr(0, 11);
      if (type == "CHECK" && checkNumber == nullptr) type = "DEBIT";
      const char* name = entry->NonEmpty("NAME");
      const Node* payee = entry->Child("PAYEE");
      if (name == nullptr && payee != nullptr) name = payee->NonEmpty("NAME");
      std::string payeeText = name != nullptr ? name : type == "CHECK" ? type + " " + checkNumber : type;
      calls.push_back("txn " + Text(date) + "|" + Text(entry->Value("TRNAMT")) + "|" + type + "|" +
                      Text(checkNumber) + "|" + payeeText.substr(0, 32) + "|" + Text(entry->Value("MEMO")) + "|" +
                      Text(entry->Value("FITID")));
    }
    calls.push_back("end " + Text(list->Value("DTEND")));
  }
  if (const Node* ledger = statement->Child("LEDGERBAL")) calls.push_back("ledger " + Text(ledger->Value("BALAMT")));
  return calls;
}

// The names the generator may use: the table's, but for the aggregates
// whose amounts the walk converts.
std::string TableNames() {
  std::string names;
  const CSgmlTagTable& table = COfxSgmlTagTable::Instance();
  for (int i = 0; i < table.GetTagCount(); ++i) {
    const std::string name = table.GetTags()[i].name;
    if (name != "CURRENCY" && name != "ORIGCURRENCY") names += name + "\n";
  }
  return names;
}

TEST(AnswersAgainstOnsgmls, EveryFieldHandedOnIsTheOneOnsgmlsReads) {
  if (!peers::HasProgram("onsgmls") || !peers::HasProgram("python3")) GTEST_SKIP() << "onsgmls or python3 is missing";
  const std::string dtd = peers::DtdWithEndTagsThatMayBeLeftOut();
  if (dtd.empty()) GTEST_SKIP() << "the OFX DTD of libofx7 is missing";
  const int count = FromEnvironment("FINLET_GENERATED_ANSWERS", 40);
  const int seed = FromEnvironment("FINLET_GENERATED_SEED", 70);
  peers::TemporaryFolder folder;
  const std::string dtdPath = folder.Write("ofx.dtd", dtd);
  const std::string names = folder.Write("names.txt", TableNames());
  std::vector<std::string> answers;
  for (int i = 0; i < count; ++i) answers.push_back(folder.Adopt("answer-" + std::to_string(i) + ".sgml"));
  std::string output;
  ASSERT_TRUE(peers::RunCommand("/usr/bin/python3 '" + platform::test::SourcePath("ofx_dtd.py") + "' " +
                                    peers::kDtdFolder + "/ofx160.dtd generate " + std::to_string(seed) + " " +
                                    std::to_string(count) + " " + folder.Path() + " " + names + " 2>&1",
                                output))
      << output;
  int transactions = 0;
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    const std::string body = peers::ReadFile(answer);
    std::string errors;
    const std::unique_ptr<Node> peer = ReadWithOnsgmls(dtdPath, answer, errors);
    ASSERT_EQ(errors, "") << body;
    const Calls expected = ExpectedCalls(*peer);
    const std::string text = kHeader + body;
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CFinlet client;
    Recording walk;
    EXPECT_TRUE(client.GetStatement(stream, walk)) << client.Error() << " " << client.ErrorMessage() << "\n" << body;
    EXPECT_EQ(walk.calls, expected) << body;
    transactions += static_cast<int>(expected.size()) - 4;
  }
  // The answers hold transactions to compare.
  EXPECT_GE(transactions, count);
}

}  // namespace
