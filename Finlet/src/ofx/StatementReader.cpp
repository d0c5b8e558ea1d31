#include "ofx/StatementReader.h"

#include <cstring>
#include <string>

#include "datetime/StorableDateTime.h"
#include "ofx/BankAmount.h"
#include "ofx/ConvertedAmount.h"
#include "ofx/OfxPaths.h"
#include "ofx/ResponseChecks.h"

namespace finlet {
namespace {

namespace path = ofx_path;

CSgmlElement* FirstOf(CSgmlElement& node, const char* first, const char* second) {
  CSgmlElement* found = node.FirstChild(first);
  return found != nullptr ? found : node.FirstChild(second);
}

// The aggregate naming the statement's account (a bank's or a card's).
CSgmlElement* AccountFromOf(CSgmlElement& statement) { return FirstOf(statement, "BANKACCTFROM", "CCACCTFROM"); }

bool IsStatementOf(CSgmlElement& statement, const char* accountId) {
  CSgmlElement* from = AccountFromOf(statement);
  const char* id = from != nullptr ? from->GetValue(path::kAccountId) : nullptr;
  return id != nullptr && std::strcmp(id, accountId) == 0;
}

CSgmlElement* StatementOf(CSgmlElement& transaction, const char* accountId) {
  for (const char* kind : {"STMTRS", "CCSTMTRS"}) {
    for (CSgmlElement* statement = transaction.FirstChild(kind); statement != nullptr;
         statement = statement->NextSibling(kind)) {
      if (IsStatementOf(*statement, accountId)) return statement;
    }
  }
  return nullptr;
}

// A status that tells of something yet reports no failure.
bool IsNote(CSgmlElement& aggregate) {
  const char* severity = aggregate.GetValue(path::kStatusSeverity);
  return severity != nullptr && (std::strcmp(severity, "WARN") == 0 || std::strcmp(severity, "INFO") == 0);
}

// A status the statement is read with: code 0, or a note.
bool IsReadWith(CSgmlElement* aggregate) {
  const char* code = aggregate != nullptr ? aggregate->GetValue(path::kStatusCode) : nullptr;
  return code != nullptr && (ToInteger(code) == 0 || IsNote(*aggregate));
}

bool IsNamed(const CSgmlNode* node, const char* name) { return node != nullptr && std::strcmp(node->Name(), name) == 0; }

// Whether a STMTTRN lies where a walk reads it: in the first transaction
// list of a statement.
bool IsInStatementList(const CSgmlNode& entry) {
  const CSgmlNode* list = entry.Parent();
  if (!IsNamed(list, "BANKTRANLIST")) return false;
  auto* statement = static_cast<CSgmlElement*>(list->Parent());
  return (IsNamed(statement, "STMTRS") || IsNamed(statement, "CCSTMTRS")) &&
         statement->FirstChild("BANKTRANLIST") == list;
}

// The STMTTRN below node, and those of them no walk reads.
void CountTransactions(const CSgmlNode& node, long& all, long& unread) {
  for (const CSgmlNode* child = node.FirstChildNode(); child != nullptr; child = child->NextSiblingNode()) {
    if (IsNamed(child, "STMTTRN")) {
      ++all;
      if (!IsInStatementList(*child)) ++unread;
    }
    CountTransactions(*child, all, unread);
  }
}

}  // namespace

StatementReader::StatementReader(CFinlet& finlet, CSgmlDocument& document,
                                 CFinlet::MGetStatementEventHandler& handler, const char* askedAccountId)
    : finlet_(finlet), document_(document), handler_(handler), askedAccountId_(askedAccountId) {
  document.SetFold(&TransactionChildren::kFold, this);
}

StatementReader::Chosen StatementReader::ChooseStatement(CSgmlDocument& document, const char* accountId) {
  static const struct {
    const char* path;
    const char* name;
  } kResponses[] = {{path::kBankStatementV1, "STMTTRNRS"},
                    {path::kBankStatementV2, "STMTTRNRS"},
                    {path::kCardStatementV1, "CCSTMTTRNRS"},
                    {path::kCardStatementV2, "CCSTMTTRNRS"}};
  Chosen first;
  for (const auto& response : kResponses) {
    for (CSgmlElement* transaction = document.FindElement(response.path); transaction != nullptr;
         transaction = transaction->NextSibling(response.name)) {
      if (first.transaction == nullptr)
        first = {transaction, FirstOf(*transaction, "STMTRS", "CCSTMTRS")};
      if (accountId == nullptr || *accountId == '\0') return first;
      if (CSgmlElement* statement = StatementOf(*transaction, accountId))
        return {transaction, statement};
    }
  }
  return first;
}

// The sign-on and transaction statuses of a statement: one with the
// severity WARN or INFO goes to OnStatusNote. A sign-on note with no
// statement after it is the answer's failure: the bank's words say more
// than a missing element.
bool StatementReader::CheckStatementStatus(CSgmlElement* sonrs, CSgmlElement* transaction) {
  CSgmlElement* note = nullptr;
  for (CSgmlElement* aggregate : {sonrs, transaction}) {
    if (aggregate == nullptr && note != nullptr)
      return Succeeded(finlet_, *note, ToInteger(note->GetValue(path::kStatusCode)));
    int status = 0;
    if (!ReadStatus(finlet_, aggregate, status)) return false;
    if (status == 0) continue;
    if (!IsNote(*aggregate)) return Succeeded(finlet_, *aggregate, status);
    if (!Accepted(finlet_, handler_.OnStatusNote(status, Optional(*aggregate, path::kStatusMessage))))
      return false;
    note = aggregate;
  }
  return true;
}

// The statuses, then the statement's account and its bank and currency to
// the handler; false with the error set when the statement is refused.
bool StatementReader::BeginStatement(CSgmlElement* sonrs, const Chosen& chosen) {
  if (!CheckStatementStatus(sonrs, chosen.transaction)) return false;
  CSgmlElement* statement = chosen.statement;
  CSgmlElement* from = statement != nullptr ? AccountFromOf(*statement) : nullptr;
  const char* accountId = from != nullptr ? from->GetValue(path::kAccountId) : nullptr;
  if (accountId == nullptr) return Fail(finlet_, kFinletMissingElement);
  // A statement that names no currency is not taken for one in the account's.
  const char* currency = statement->GetValue(path::kStatementCurrency);
  if (currency == nullptr) return Fail(finlet_, kFinletMissingElement);
  if (!Accepted(finlet_, handler_.OnAccount(accountId))) return false;
  return Accepted(finlet_, handler_.OnBankAndCurrency(from->GetValue(path::kBankId), currency));
}

StatementReader::Handed StatementReader::Refuse(int code, const char* text) {
  finlet_.SetError(code, text);
  return Handed::kRefused;
}

// Checks the transaction's texts and hands them to the handler; on a
// refusal the error is set. A stopped walk has the error 52.
StatementReader::Handed StatementReader::HandTransaction(const TransactionChildren& children) {
  TransactionTexts& texts = texts_;
  if (!children.ReadTexts(texts)) return Refuse(kFinletMissingElement);
  // A date that cannot be read refuses the statement; it is never stored as another day.
  if (!IsStorableDateTime(texts.date)) return Refuse(kFinletMalformed, texts.date);
  // So does an amount that cannot be read: it is never stored as zero.
  if (!IsStorableAmountText(texts.amount)) return Refuse(kFinletMalformed, texts.amount);
  // Nor is one in another currency stored as if in the statement's.
  if (children.Has(TransactionChildren::kCurrency)) {
    const char* rate = children.Value(TransactionChildren::kRate);
    if (rate == nullptr) return Refuse(kFinletMissingElement);
    if (!ConvertAmount(texts.amount, rate, texts.convertedAmount)) return Refuse(kFinletMalformed, rate);
    texts.amount = texts.convertedAmount.c_str();
  }
  if (handler_.OnTransaction(texts.date, texts.amount, texts.type.c_str(), texts.checkNumber,
                             texts.payee.c_str(), texts.memo, texts.fitId) != 0) {
    finlet_.SetError(kFinletCancelled, nullptr);
    return Handed::kStopped;
  }
  return Handed::kGoOn;
}

// The first route: a transaction handed over as it is read.

SgmlFoldTaker::Outcome StatementReader::OnFolded(const CSgmlElement& aggregate, const char* record, bool settled) {
  ++read_;
  const Outcome outcome = Offer(aggregate, record, settled);
  if (outcome == Outcome::kTaken) ++taken_;
  return outcome;
}

SgmlFoldTaker::Outcome StatementReader::Offer(const CSgmlElement& aggregate, const char* record, bool settled) {
  if (list_ == nullptr) {
    if (!settled) return Outcome::kKeep;
    const Start start = Begin(aggregate);
    if (start == Start::kNotYet) return Outcome::kKeep;
    if (start == Start::kRefused) return Stop(false);
  }
  if (aggregate.Parent() != list_) return Outcome::kKeep;
  if (keeping_ || !settled) {
    keeping_ = true;
    return Outcome::kKeep;
  }
  const Handed handed = HandTransaction(TransactionChildren(record));
  if (handed == Handed::kGoOn) return Outcome::kTaken;
  return Stop(handed == Handed::kStopped);
}

// Begins the walk at the first transaction of a list, when its statement
// is the one walked and all that comes before its transactions is read.
StatementReader::Start StatementReader::Begin(const CSgmlElement& entry) {
  auto* list = static_cast<CSgmlElement*>(entry.Parent());
  auto* statement = static_cast<CSgmlElement*>(list->Parent());
  CSgmlElement* transaction = statement != nullptr ? static_cast<CSgmlElement*>(statement->Parent()) : nullptr;
  if (transaction == nullptr || std::strcmp(list->Name(), "BANKTRANLIST") != 0 ||
      std::strcmp(statement->Name(), "STMTRS") != 0 || statement->FirstChild("BANKTRANLIST") != list ||
      list->FirstChild("STMTTRN") != &entry || transaction->Parent() != document_.FirstChild("BANKMSGSRSV1"))
    return Start::kNotYet;
  // Without a match yet, the first statement is only the fallback.
  const bool asked = askedAccountId_ != nullptr && *askedAccountId_ != '\0';
  if (asked && !IsStatementOf(*statement, askedAccountId_)) return Start::kNotYet;
  const Chosen chosen = ChooseStatement(document_, askedAccountId_);
  if (chosen.transaction != transaction || chosen.statement != statement) return Start::kNotYet;
  CSgmlElement* sonrs = SignonOf(document_, false);
  CSgmlElement* from = statement->FirstChild("BANKACCTFROM");
  if (sonrs == nullptr || !IsReadWith(sonrs) || !IsReadWith(transaction) || from == nullptr ||
      statement->FirstChild("CURDEF") == nullptr)
    return Start::kNotYet;
  if (!BeginStatement(sonrs, chosen)) return Start::kRefused;
  chosen_ = chosen;
  list_ = list;
  return Start::kBegun;
}

// Ends the parse with the walk's error.
SgmlFoldTaker::Outcome StatementReader::Stop(bool stopped) {
  stopped_ = stopped;
  document_.SetDocumentError(finlet_.Error(), finlet_.ErrorMessage());
  return Outcome::kStop;
}

// The second route: what the document kept, once it is read.

// Whether every transaction read is in a statement's list: handed over or
// in the document. One the content model could not place there, or that
// went with an unknown aggregate, would be lost.
bool StatementReader::EachTransactionIsInAList() const {
  long all = 0;
  long unread = 0;
  CountTransactions(document_, all, unread);
  return unread == 0 && read_ == taken_ + all;
}

bool StatementReader::ReadAfterParse() {
  // An answer whose transactions cannot all be read is refused whole.
  if (!EachTransactionIsInAList()) return Fail(finlet_, kFinletMalformed, "STMTTRN");
  const bool begun = list_ != nullptr;
  const Chosen chosen = begun ? chosen_ : ChooseStatement(document_, askedAccountId_);
  if (!begun && !BeginStatement(SignonOf(document_, true), chosen)) return false;
  CSgmlElement* statement = chosen.statement;
  // The transactions kept in the document, after those already handed over.
  if (CSgmlElement* list = statement->FirstChild("BANKTRANLIST")) {
    for (CSgmlElement* entry = list->FirstChild("STMTTRN"); entry != nullptr;
         entry = entry->NextSibling("STMTTRN")) {
      const Handed handed = HandTransaction(TransactionChildren(entry->FoldedRecord()));
      if (handed != Handed::kGoOn) return handed == Handed::kStopped;
    }
    if (!ReadEndDate(*list)) return false;
  }
  return ReadLedgerBalance(*statement);
}

bool StatementReader::ReadEndDate(CSgmlElement& list) {
  const char* endDate = list.GetValue(path::kTransactionListEnd);
  if (endDate == nullptr) return Fail(finlet_, kFinletMissingElement);
  // The end date becomes the start of the next request: it must be a date.
  if (CFinlet::OfxDateTimeToPalmDateTime(endDate) == 0) return Fail(finlet_, kFinletMalformed, endDate);
  // One longer than that start keeps goes as its instant in GMT: a cut
  // text could name a later one, and the transactions between be lost.
  char gmtEnd[15];
  if (std::strlen(endDate) > CFinlet::kMaxStartDateLength && CFinlet::OfxDateTimeToGmtText(endDate, gmtEnd))
    endDate = gmtEnd;
  return Accepted(finlet_, handler_.OnEndDate(endDate));
}

// A balance left empty, or not a number, is no balance; one too large to
// keep refuses the statement.
bool StatementReader::ReadLedgerBalance(CSgmlElement& statement) {
  const char* balance = statement.GetValue(path::kLedgerBalanceAmount);
  BankDecimal balanceValue;
  if (balance == nullptr || !ReadBankDecimal(balance, balanceValue)) return true;
  if (!IsStorableAmount(balanceValue)) return Fail(finlet_, kFinletMalformed, balance);
  return Accepted(finlet_, handler_.OnLedgerBalance(balance));
}

}  // namespace finlet
