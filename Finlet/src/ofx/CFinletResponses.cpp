// Reading OFX responses and stored profiles for CFinlet.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datetime/StorableDateTime.h"
#include "finlet/CFinlet.h"
#include "finlet/Stream.h"
#include "ofx/BankAmount.h"
#include "ofx/ConvertedAmount.h"
#include "ofx/OfxParseHandlers.h"
#include "ofx/OfxPaths.h"
#include "sgml/COfxSgmlTagTable.h"
#include "sgml/CSgmlDocument.h"

namespace path = finlet::ofx_path;

namespace {

constexpr unsigned kHeaderLineLength = 16;
constexpr std::size_t kMaxTypeLength = 11;
constexpr std::size_t kMaxPayeeLength = 32;

// Leading decimal digits with an optional sign; 0 when none.
int ToInteger(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A Y/N flag as 1/0, -1 for anything else.
int YesNo(const char* text) {
  if (std::strcmp(text, "Y") == 0) return 1;
  if (std::strcmp(text, "N") == 0) return 0;
  return -1;
}

int CharacterRule(const char* text) {
  static const char* const kRules[] = {"ALPHAONLY", "NUMERICONLY", "ALPHAORNUMERIC",
                                       "ALPHAANDNUMERIC"};
  for (int rule = 0; rule < 4; ++rule) {
    if (std::strcmp(text, kRules[rule]) == 0) return rule;
  }
  return -1;
}

// The value at a path below node, or null; the document keeps its own note.
const char* Optional(CSgmlElement& node, const char* elementPath) {
  return node.GetValue(elementPath);
}

CSgmlElement* FirstOf(CSgmlElement& node, const char* first, const char* second) {
  CSgmlElement* found = node.FirstChild(first);
  return found != nullptr ? found : node.FirstChild(second);
}

// Sets the error and reports failure.
bool Fail(CFinlet& finlet, int code, const char* text = nullptr) {
  finlet.SetError(code, text);
  return false;
}

// True for a handler result that lets the walk go on; any other result
// becomes the error.
bool Accepted(CFinlet& finlet, int result) {
  if (result != 0) finlet.SetError(result, nullptr);
  return result == 0;
}

// The STATUS code below aggregate; false with the error set when there is none.
bool ReadStatus(CFinlet& finlet, CSgmlElement* aggregate, int& status) {
  const char* code = aggregate != nullptr ? aggregate->GetValue(path::kStatusCode) : nullptr;
  if (code == nullptr) return Fail(finlet, kFinletMissingElement);
  status = ToInteger(code);
  return true;
}

// True for status 0; any other status becomes the error with the aggregate's message.
bool Succeeded(CFinlet& finlet, CSgmlElement& aggregate, int status) {
  return status == 0 || Fail(finlet, status, Optional(aggregate, path::kStatusMessage));
}

bool StatusSucceeded(CFinlet& finlet, CSgmlElement* aggregate) {
  int status = 0;
  return ReadStatus(finlet, aggregate, status) && Succeeded(finlet, *aggregate, status);
}

// ENCODING:UNICODE is UTF-8 text; USASCII with CHARSET 1252, ISO-8859-1 or
// NONE is read as 1252.
bool IsUtf8EncodingLine(const char* line) {
  return std::strcmp(line, "ENCODING:UNICODE") == 0 || std::strcmp(line, "ENCODING:UTF-8") == 0;
}

}  // namespace

bool CFinlet::ReadOfxHeaderLine(Stream& stream, char* buffer, unsigned size) {
  unsigned kept = 0;
  bool readAny = false;
  char c = 0;
  // The SGML may follow the last header line directly: a "<" ends the line
  // and stays unread.
  while (stream.PeekByte(c) && c != '<') {
    stream.ReadByte(c);
    readAny = true;
    if (c == '\n') break;
    // A carriage return ends a line too, with the line feed that may follow it.
    if (c == '\r') {
      if (stream.PeekByte(c) && c == '\n') stream.ReadByte(c);
      break;
    }
    if (kept + 1 < size) buffer[kept++] = c;
  }
  buffer[kept] = '\0';
  return readAny;
}

bool CFinlet::ProcessOfxHeader(Stream& stream, CSgmlDocument& document) {
  char line[kHeaderLineLength + 1];
  for (;;) {
    char next = 0;
    if (stream.PeekByte(next) && next == '<') return true;
    if (!ReadOfxHeaderLine(stream, line, sizeof line)) return Fail(*this, kFinletMalformed);
    if (line[0] == '\0') return true;
    if (IsUtf8EncodingLine(line)) document.SetTextEncoding(CSgmlDocument::TextEncoding::kUtf8);
  }
}

bool CFinlet::ParseResponse(Stream& stream, CSgmlDocument& document, MEventHandler& handler) {
  if (!ProcessOfxHeader(stream, document)) return false;
  CGetStatementParseEventHandler adapter(handler);
  if (!document.Parse(stream, COfxSgmlTagTable::Instance(), adapter)) {
    SetError(document.ErrorCode(), document.ErrorMessage());
    return false;
  }
  return true;
}

namespace {

// The sign-on aggregate whose status has a code, or null.
CSgmlElement* SignonOf(CSgmlDocument& document, bool allowVersion2) {
  CSgmlElement* sonrs = document.FindElement(path::kSonrsV1);
  if (sonrs != nullptr && sonrs->GetValue(path::kStatusCode) != nullptr) return sonrs;
  if (!allowVersion2) return nullptr;
  sonrs = document.FindElement(path::kSonrsV2);
  return sonrs != nullptr && sonrs->GetValue(path::kStatusCode) != nullptr ? sonrs : nullptr;
}

// A status that tells of something yet reports no failure.
bool IsNote(CSgmlElement& aggregate) {
  const char* severity = aggregate.GetValue(path::kStatusSeverity);
  return severity != nullptr && (std::strcmp(severity, "WARN") == 0 || std::strcmp(severity, "INFO") == 0);
}

// The sign-on and transaction statuses of a statement: one with the
// severity WARN or INFO goes to OnStatusNote. A sign-on note with no
// statement after it is the answer's failure: the bank's words say more
// than a missing element.
bool CheckStatementStatus(CFinlet& finlet, CSgmlElement* sonrs, CSgmlElement* transaction,
                          CFinlet::MGetStatementEventHandler& handler) {
  CSgmlElement* note = nullptr;
  for (CSgmlElement* aggregate : {sonrs, transaction}) {
    if (aggregate == nullptr && note != nullptr)
      return Succeeded(finlet, *note, ToInteger(note->GetValue(path::kStatusCode)));
    int status = 0;
    if (!ReadStatus(finlet, aggregate, status)) return false;
    if (status == 0) continue;
    if (!IsNote(*aggregate)) return Succeeded(finlet, *aggregate, status);
    if (!Accepted(finlet, handler.OnStatusNote(status, Optional(*aggregate, path::kStatusMessage))))
      return false;
    note = aggregate;
  }
  return true;
}

}  // namespace

bool CFinlet::CheckSignonStatus(CSgmlDocument& document, bool allowVersion2) {
  CSgmlElement* sonrs = SignonOf(document, allowVersion2);
  if (sonrs == nullptr) return Fail(*this, kFinletMissingElement);
  return Succeeded(*this, *sonrs, ToInteger(sonrs->GetValue(path::kStatusCode)));
}

bool CFinlet::ProcessGetProfileResponse(Stream& stream, MGetProfileEventHandler& handler) {
  CSgmlDocument document;
  if (!ParseResponse(stream, document, handler)) return false;
  CSgmlElement* transaction = document.FindElement(path::kProfileTransaction);
  int status = 0;
  if (!ReadStatus(*this, transaction, status)) return false;
  if (status == 1) return true;
  if (!Succeeded(*this, *transaction, status)) return false;
  CSgmlElement* profile = transaction->FindElement(path::kProfileAggregate);
  if (profile == nullptr) return Fail(*this, kFinletMissingElement);
  std::string text;
  CGetProfileGenerateEventHandler adapter(handler);
  if (!profile->Generate(text, adapter)) return Fail(*this, kFinletCancelled);
  return Accepted(*this, handler.OnProfile(text.c_str()));
}

bool CFinlet::ProcessChangePasswordResponse(Stream& stream, MChangePasswordEventHandler& handler) {
  CSgmlDocument document;
  if (!ParseResponse(stream, document, handler)) return false;
  if (!CheckSignonStatus(document, false)) return false;
  CSgmlElement* transaction = document.FindElement(path::kPinChangeTransaction);
  return StatusSucceeded(*this, transaction);
}

namespace {

enum class AccountKind { kBank, kBillPay, kCreditCard, kPresentment, kUnknown };

AccountKind ClassifyAccount(CSgmlElement& info, CSgmlElement*& detail) {
  static const struct {
    const char* name;
    AccountKind kind;
  } kKinds[] = {{"BANKACCTINFO", AccountKind::kBank},
                {"BPACCTINFO", AccountKind::kBillPay},
                {"CCACCTINFO", AccountKind::kCreditCard},
                {"PRESACCTINFO", AccountKind::kPresentment}};
  for (const auto& kind : kKinds) {
    detail = info.FirstChild(kind.name);
    if (detail != nullptr) return kind.kind;
  }
  return AccountKind::kUnknown;
}

}  // namespace

bool CFinlet::ProcessGetAccountInfoResponse(Stream& stream, MGetAccountInfoEventHandler& handler) {
  CSgmlDocument document;
  if (!ParseResponse(stream, document, handler)) return false;
  if (!CheckSignonStatus(document, false)) return false;
  CSgmlElement* transaction = document.FindElement(path::kAccountInfoTransaction);
  if (!StatusSucceeded(*this, transaction)) return false;
  CSgmlElement* list = transaction->FindElement(path::kAccountInfoAggregate);
  if (list == nullptr) return Fail(*this, kFinletMissingElement);
  for (CSgmlElement* info = list->FirstChild("ACCTINFO"); info != nullptr;
       info = info->NextSibling("ACCTINFO")) {
    CSgmlElement* detail = nullptr;
    const AccountKind kind = ClassifyAccount(*info, detail);
    if (kind == AccountKind::kUnknown) return Fail(*this, kFinletMalformed);
    if (kind != AccountKind::kBank && kind != AccountKind::kCreditCard) continue;
    const char* serviceStatus = detail->GetValue("SVCSTATUS\0");
    if (serviceStatus == nullptr) return Fail(*this, kFinletMissingElement);
    if (std::strcmp(serviceStatus, "ACTIVE") != 0) continue;
    const char* download = detail->GetValue("SUPTXDL\0");
    if (download == nullptr) return Fail(*this, kFinletMissingElement);
    if (std::strcmp(download, "Y") != 0) continue;
    int result = 0;
    if (kind == AccountKind::kBank) {
      CSgmlElement* from = detail->FindElement("BANKACCTFROM\0");
      const char* bankId = from != nullptr ? from->GetValue("BANKID\0") : nullptr;
      const char* accountId = bankId != nullptr ? from->GetValue("ACCTID\0") : nullptr;
      const char* accountType = accountId != nullptr ? from->GetValue("ACCTTYPE\0") : nullptr;
      if (accountType == nullptr) return Fail(*this, kFinletMissingElement);
      result = handler.OnBankAccount(bankId, accountId, accountType);
    } else {
      const char* accountId = detail->GetValue("CCACCTFROM\0ACCTID\0");
      if (accountId == nullptr) return Fail(*this, kFinletMissingElement);
      result = handler.OnCreditCardAccount(accountId);
    }
    if (!Accepted(*this, result)) return false;
  }
  return true;
}

namespace {

// The texts of one STMTTRN as OnTransaction receives them.
struct TransactionTexts {
  const char* date = nullptr;
  const char* amount = nullptr;
  // The amount in the statement's currency when the transaction has its own.
  std::string convertedAmount;
  std::string type;
  const char* checkNumber = nullptr;
  std::string payee;
  const char* memo = nullptr;
  const char* fitId = nullptr;
};

// An amount as banks write it (a sign, then digits with one decimal mark
// and grouping points or commas) that the program can keep.
bool IsAmountText(const char* text) { return finlet::IsStorableAmountText(text); }

struct StatementResponse {
  CSgmlElement* transaction = nullptr;
  CSgmlElement* statement = nullptr;
};

// The aggregate naming the statement's account (a bank's or a card's).
CSgmlElement* AccountFromOf(CSgmlElement& statement) { return FirstOf(statement, "BANKACCTFROM", "CCACCTFROM"); }

bool IsStatementOf(CSgmlElement& statement, const char* accountId) {
  CSgmlElement* from = AccountFromOf(statement);
  const char* id = from != nullptr ? from->GetValue("ACCTID\0") : nullptr;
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

// An answer may hold the statements of several accounts: the one of the
// account asked for, else the first transaction response with its statement.
StatementResponse ChooseStatement(CSgmlDocument& document, const char* accountId) {
  static const struct {
    const char* path;
    const char* name;
  } kResponses[] = {{path::kBankStatementV1, "STMTTRNRS"},
                    {path::kBankStatementV2, "STMTTRNRS"},
                    {path::kCardStatementV1, "CCSTMTTRNRS"},
                    {path::kCardStatementV2, "CCSTMTTRNRS"}};
  StatementResponse first;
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

// What the walk reads of a STMTTRN, kept as each is read in place of the
// transaction's elements.
class TransactionChildren {
 public:
  enum Name {
    kUserDate, kPostedDate, kAmount, kType, kCheckNumber, kName, kPayeeName, kMemo, kFitId, kCurrency, kRate, kCount
  };
  static constexpr const char* kPaths[kCount] = {
      "DTUSER\0", "DTPOSTED\0", "TRNAMT\0", "TRNTYPE\0", "CHECKNUM\0", "NAME\0", "PAYEE\0NAME\0",
      "MEMO\0",   "FITID\0",    "CURRENCY\0", "CURRENCY\0CURRATE\0"};
  static constexpr finlet::SgmlFold kFold{"STMTTRN", kPaths, kCount};

  // From a folded STMTTRN's record; none for another node.
  explicit TransactionChildren(const char* record) {
    if (record != nullptr) kFold.ReadRecord(record, values_, found_);
  }

  bool Has(Name name) const { return found_[name]; }
  // The value; null when there is none.
  const char* Value(Name name) const { return values_[name]; }
  // An optional element that banks send left empty is as if missing.
  const char* NonEmptyValue(Name name) const {
    const char* value = Value(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
  }

 private:
  const char* values_[kCount] = {};
  bool found_[kCount] = {};
};

bool ReadTransaction(const TransactionChildren& children, TransactionTexts& texts) {
  using Child = TransactionChildren;
  texts.date = children.NonEmptyValue(Child::kUserDate);
  if (texts.date == nullptr) texts.date = children.Value(Child::kPostedDate);
  texts.amount = children.Value(Child::kAmount);
  const char* type = children.Value(Child::kType);
  if (texts.date == nullptr || texts.amount == nullptr || type == nullptr) return false;
  texts.checkNumber = children.NonEmptyValue(Child::kCheckNumber);
  texts.type.assign(type, strnlen(type, kMaxTypeLength));
  if (texts.type == "CHECK" && texts.checkNumber == nullptr) texts.type = "DEBIT";
  const char* name = children.NonEmptyValue(Child::kName);
  if (name == nullptr) name = children.NonEmptyValue(Child::kPayeeName);
  if (name != nullptr) {
    texts.payee = name;
  } else {
    texts.payee = texts.type;
    if (texts.type == "CHECK") texts.payee.append(" ").append(texts.checkNumber);
  }
  if (texts.payee.size() > kMaxPayeeLength) texts.payee.resize(kMaxPayeeLength);
  texts.memo = children.Value(Child::kMemo);
  texts.fitId = children.Value(Child::kFitId);
  return texts.fitId != nullptr;
}

// What handing one transaction to the handler came to.
enum class Handed { kGoOn, kRefused, kStopped };

Handed Refuse(CFinlet& finlet, int code, const char* text = nullptr) {
  finlet.SetError(code, text);
  return Handed::kRefused;
}

// Checks the transaction's texts, read into `texts`, and hands them to the
// handler; on a refusal the error is set. A stopped walk has the error 52.
Handed HandTransaction(CFinlet& finlet, const TransactionChildren& children, TransactionTexts& texts,
                       CFinlet::MGetStatementEventHandler& handler) {
  if (!ReadTransaction(children, texts)) return Refuse(finlet, kFinletMissingElement);
  // A date that cannot be read refuses the statement; it is never stored as another day.
  if (!finlet::IsStorableDateTime(texts.date))
    return Refuse(finlet, kFinletMalformed, texts.date);
  // So does an amount that cannot be read: it is never stored as zero.
  if (!IsAmountText(texts.amount)) return Refuse(finlet, kFinletMalformed, texts.amount);
  // Nor is one in another currency stored as if in the statement's.
  if (children.Has(TransactionChildren::kCurrency)) {
    const char* rate = children.Value(TransactionChildren::kRate);
    if (rate == nullptr) return Refuse(finlet, kFinletMissingElement);
    if (!finlet::ConvertAmount(texts.amount, rate, texts.convertedAmount))
      return Refuse(finlet, kFinletMalformed, rate);
    texts.amount = texts.convertedAmount.c_str();
  }
  if (handler.OnTransaction(texts.date, texts.amount, texts.type.c_str(), texts.checkNumber,
                            texts.payee.c_str(), texts.memo, texts.fitId) != 0) {
    finlet.SetError(kFinletCancelled, nullptr);
    return Handed::kStopped;
  }
  return Handed::kGoOn;
}

// The statuses, then the statement's account and its bank and currency to
// the handler; false with the error set when the statement is refused.
bool BeginStatement(CFinlet& finlet, CSgmlElement* sonrs, const StatementResponse& chosen,
                    CFinlet::MGetStatementEventHandler& handler) {
  if (!CheckStatementStatus(finlet, sonrs, chosen.transaction, handler)) return false;
  CSgmlElement* statement = chosen.statement;
  CSgmlElement* from = statement != nullptr ? AccountFromOf(*statement) : nullptr;
  const char* accountId = from != nullptr ? from->GetValue("ACCTID\0") : nullptr;
  if (accountId == nullptr) return Fail(finlet, kFinletMissingElement);
  if (!Accepted(finlet, handler.OnAccount(accountId))) return false;
  return Accepted(finlet, handler.OnBankAndCurrency(from->GetValue("BANKID\0"), statement->GetValue("CURDEF\0")));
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

// A status the statement is read with: code 0, or a note.
bool IsReadWith(CSgmlElement* aggregate) {
  const char* code = aggregate != nullptr ? aggregate->GetValue(path::kStatusCode) : nullptr;
  return code != nullptr && (ToInteger(code) == 0 || IsNote(*aggregate));
}

// Hands each transaction of the statement to the handler as soon as its
// STMTTRN is read, once nothing read later can change which statement is
// walked or what comes before its transactions: a bank statement among the
// first bank messages, the first one or the first of the account asked
// for, its sign-on and own statuses read and accepted, its currency and
// account read, no unknown tag open. Until then, and from a transaction
// kept on, they are kept in the document and walked once it is read.
class StatementTaker : public finlet::SgmlFoldTaker {
 public:
  StatementTaker(CFinlet& finlet, CSgmlDocument& document, CFinlet::MGetStatementEventHandler& handler,
                 const char* askedAccountId)
      : finlet_(finlet), document_(document), handler_(handler), askedAccountId_(askedAccountId) {}

  Outcome OnFolded(const CSgmlElement& aggregate, const char* record, bool settled) override {
    ++read_;
    const Outcome outcome = Offer(aggregate, record, settled);
    if (outcome == Outcome::kTaken) ++taken_;
    return outcome;
  }

  // Whether every transaction read is in a statement's list: handed over
  // or in the document. One the content model could not place there, or
  // that went with an unknown aggregate, would be lost.
  bool EachTransactionIsInAList(const CSgmlDocument& document) const {
    long all = 0;
    long unread = 0;
    CountTransactions(document, all, unread);
    return unread == 0 && read_ == taken_ + all;
  }

  // Whether the statement's transactions began to go to the handler.
  bool Begun() const { return list_ != nullptr; }
  const StatementResponse& Chosen() const { return chosen_; }
  // Whether the handler stopped the walk at a transaction.
  bool Stopped() const { return stopped_; }

 private:
  enum class Start { kNotYet, kBegun, kRefused };

  Outcome Offer(const CSgmlElement& aggregate, const char* record, bool settled) {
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
    const Handed handed = HandTransaction(finlet_, TransactionChildren(record), texts_, handler_);
    if (handed == Handed::kGoOn) return Outcome::kTaken;
    return Stop(handed == Handed::kStopped);
  }

  // Begins the walk at the first transaction of a list, when its statement
  // is the one walked and all that comes before its transactions is read.
  Start Begin(const CSgmlElement& entry) {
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
    const StatementResponse chosen = ChooseStatement(document_, askedAccountId_);
    if (chosen.transaction != transaction || chosen.statement != statement) return Start::kNotYet;
    CSgmlElement* sonrs = SignonOf(document_, false);
    CSgmlElement* from = statement->FirstChild("BANKACCTFROM");
    if (sonrs == nullptr || !IsReadWith(sonrs) || !IsReadWith(transaction) || from == nullptr ||
        statement->FirstChild("CURDEF") == nullptr)
      return Start::kNotYet;
    if (!BeginStatement(finlet_, sonrs, chosen, handler_)) return Start::kRefused;
    chosen_ = chosen;
    list_ = list;
    return Start::kBegun;
  }

  // Ends the parse with the walk's error.
  Outcome Stop(bool stopped) {
    stopped_ = stopped;
    document_.SetDocumentError(finlet_.Error(), finlet_.ErrorMessage());
    return Outcome::kStop;
  }

  CFinlet& finlet_;
  CSgmlDocument& document_;
  CFinlet::MGetStatementEventHandler& handler_;
  const char* askedAccountId_;
  StatementResponse chosen_;
  // The transaction list being walked; null until then.
  const CSgmlElement* list_ = nullptr;
  TransactionTexts texts_;
  bool keeping_ = false;
  bool stopped_ = false;
  // The STMTTRN read, and those handed over as they were read.
  long read_ = 0;
  long taken_ = 0;
};

}  // namespace

bool CFinlet::ProcessGetStatementResponse(Stream& stream, MGetStatementEventHandler& handler,
                                          const char* askedAccountId) {
  // A true result with Error() 52 must mean this walk was stopped.
  SetError(kFinletNoError, nullptr);
  CSgmlDocument document;
  StatementTaker taker(*this, document, handler, askedAccountId);
  document.SetFold(&TransactionChildren::kFold, &taker);
  // Stopped at a transaction, the walk succeeds with the error 52.
  if (!ParseResponse(stream, document, handler)) return taker.Stopped();
  // An answer whose transactions cannot all be read is refused whole.
  if (!taker.EachTransactionIsInAList(document)) return Fail(*this, kFinletMalformed, "STMTTRN");
  const StatementResponse chosen = taker.Begun() ? taker.Chosen() : ChooseStatement(document, askedAccountId);
  if (!taker.Begun() && !BeginStatement(*this, SignonOf(document, true), chosen, handler)) return false;
  CSgmlElement* statement = chosen.statement;
  // The transactions kept in the document, after those already handed over.
  if (CSgmlElement* list = statement->FirstChild("BANKTRANLIST")) {
    TransactionTexts texts;
    for (CSgmlElement* entry = list->FirstChild("STMTTRN"); entry != nullptr;
         entry = entry->NextSibling("STMTTRN")) {
      const Handed handed = HandTransaction(*this, TransactionChildren(entry->FoldedRecord()), texts, handler);
      if (handed != Handed::kGoOn) return handed == Handed::kStopped;
    }
    const char* endDate = list->GetValue("DTEND\0");
    if (endDate == nullptr) return Fail(*this, kFinletMissingElement);
    // The end date becomes the start of the next request: it must be a date.
    if (OfxDateTimeToPalmDateTime(endDate) == 0) return Fail(*this, kFinletMalformed, endDate);
    // One longer than that start keeps goes as its instant in GMT: a cut
    // text could name a later one, and the transactions between be lost.
    char gmtEnd[15];
    if (std::strlen(endDate) > kMaxStartDateLength && OfxDateTimeToGmtText(endDate, gmtEnd)) endDate = gmtEnd;
    if (!Accepted(*this, handler.OnEndDate(endDate))) return false;
  }
  // A balance left empty, or not a number, is no balance; one too large to
  // keep refuses the statement.
  const char* balance = statement->GetValue("LEDGERBAL\0BALAMT\0");
  finlet::BankDecimal balanceValue;
  if (balance != nullptr && finlet::ReadBankDecimal(balance, balanceValue)) {
    if (!finlet::IsStorableAmount(balanceValue)) return Fail(*this, kFinletMalformed, balance);
    if (!Accepted(*this, handler.OnLedgerBalance(balance))) return false;
  }
  return true;
}

bool CFinlet::ProcessGetPasswordCriteria(Stream& stream,
                                         MGetPasswordCriteriaEventHandler& handler) {
  CSgmlDocument document;
  CGetPasswordCriteriaParseEventHandler adapter(handler);
  if (!document.Parse(stream, COfxSgmlTagTable::Instance(), adapter)) {
    SetError(document.ErrorCode(), document.ErrorMessage());
    return false;
  }
  CSgmlElement* info = document.FindElement(path::kSignonInfo);
  const char* pinChange = info != nullptr ? info->GetValue("PINCH\0") : nullptr;
  if (pinChange == nullptr) return Fail(*this, kFinletMissingElement);
  if (std::strcmp(pinChange, "N") == 0) {
    SetError(kFinletNoError, "Server is not supporting PINCHRQ");
    return false;
  }
  const char* values[6] = {};
  static const char* const kNames[6] = {"MIN\0", "MAX\0", "CHARTYPE\0",
                                        "CASESEN\0", "SPECIAL\0", "SPACES\0"};
  for (int i = 0; i < 6; ++i) {
    values[i] = info->GetValue(kNames[i]);
    if (values[i] == nullptr) return Fail(*this, kFinletMissingElement);
  }
  const int rule = CharacterRule(values[2]);
  const int caseSensitive = YesNo(values[3]);
  const int specials = YesNo(values[4]);
  const int spaces = YesNo(values[5]);
  if (rule < 0 || caseSensitive < 0 || specials < 0 || spaces < 0) {
    SetError(kFinletNoError, nullptr);
    return false;
  }
  PasswordCriteria criteria{};
  criteria.minLength = static_cast<unsigned char>(ToInteger(values[0]));
  criteria.maxLength = static_cast<unsigned char>(ToInteger(values[1]));
  criteria.characterRule = static_cast<unsigned char>(rule);
  criteria.caseSensitive = static_cast<unsigned char>(caseSensitive);
  criteria.specialsAllowed = static_cast<unsigned char>(specials);
  criteria.spacesAllowed = static_cast<unsigned char>(spaces);
  handler.OnPasswordCriteria(&criteria);
  return true;
}
