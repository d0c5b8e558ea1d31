// Reading OFX responses and stored profiles for CFinlet; a statement is read
// by StatementReader.
#include <cstring>
#include <string>

#include "finlet/CFinlet.h"
#include "finlet/Stream.h"
#include "ofx/OfxParseHandlers.h"
#include "ofx/OfxPaths.h"
#include "ofx/ResponseChecks.h"
#include "ofx/StatementReader.h"
#include "sgml/COfxSgmlTagTable.h"
#include "sgml/CSgmlDocument.h"

namespace path = finlet::ofx_path;
using finlet::Accepted;
using finlet::Fail;
using finlet::ReadStatus;
using finlet::SignonOf;
using finlet::StatusSucceeded;
using finlet::Succeeded;
using finlet::ToInteger;

namespace {

// "ENCODING:UNICODE" has exactly 16 characters and is the longest line compared, so longer header
// lines may be cut to this length.
constexpr unsigned kHeaderLineLength = 16;

// A Y/N flag as 1/0, -1 for anything else.
int YesNo(const char* text) {
  if (std::strcmp(text, "Y") == 0) return 1;
  if (std::strcmp(text, "N") == 0) return 0;
  return -1;
}

// The result is the position in the table, and it reaches the handler as characterRule:
// "ALPHAORNUMERIC" gives 2. Reordering the table would change what handlers receive. Unknown words
// give -1.
int CharacterRule(const char* text) {
  static const char* const kRules[] = {"ALPHAONLY", "NUMERICONLY", "ALPHAORNUMERIC",
                                       "ALPHAANDNUMERIC"};
  for (int rule = 0; rule < 4; ++rule) {
    if (std::strcmp(text, kRules[rule]) == 0) return rule;
  }
  return -1;
}

// ENCODING:UNICODE is UTF-8 text; USASCII with CHARSET 1252, ISO-8859-1 or
// NONE is read as 1252.
bool IsUtf8EncodingLine(const char* line) {
  return std::strcmp(line, "ENCODING:UNICODE") == 0 || std::strcmp(line, "ENCODING:UTF-8") == 0;
}

}  // namespace

// False means nothing was consumed: the stream is at its end or at a "<". An empty line gives true
// with an empty buffer, which is how ProcessOfxHeader tells the end of the header from the end of
// the data. size must be at least 1 for the terminator.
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
    // Characters that do not fit are still consumed, so the next call starts at a new line and not
    // in the middle of this one.
    if (kept + 1 < size) buffer[kept++] = c;
  }
  buffer[kept] = '\0';
  return readAny;
}

// Stops at an empty line or in front of a "<", so a response without a header goes to the parser
// untouched. Data that ends before either of them is malformed.
bool CFinlet::ProcessOfxHeader(Stream& stream, CSgmlDocument& document) {
  char line[kHeaderLineLength + 1];
  for (;;) {
    char next = 0;
    if (stream.PeekByte(next) && next == '<') return true;
    if (!ReadOfxHeaderLine(stream, line, sizeof line)) return Fail(*this, kFinletMalformed);
    if (line[0] == '\0') return true;
    // Other encoding lines leave the document's setting as it was.
    if (IsUtf8EncodingLine(line)) document.SetTextEncoding(CSgmlDocument::TextEncoding::kUtf8);
  }
}

// The header has to be read first: it stands before the SGML and may set the encoding that the
// parse then uses. Parse errors are copied from the document, which the caller may discard.
bool CFinlet::ParseResponse(Stream& stream, CSgmlDocument& document, MEventHandler& handler) {
  if (!ProcessOfxHeader(stream, document)) return false;
  CGetStatementParseEventHandler adapter(handler);
  if (!document.Parse(stream, COfxSgmlTagTable::Instance(), adapter)) {
    SetError(document.ErrorCode(), document.ErrorMessage());
    return false;
  }
  return true;
}

bool CFinlet::CheckSignonStatus(CSgmlDocument& document, bool allowVersion2) {
  CSgmlElement* sonrs = SignonOf(document, allowVersion2);
  if (sonrs == nullptr) return Fail(*this, kFinletMissingElement);
  return Succeeded(*this, *sonrs, ToInteger(sonrs->GetValue(path::kStatusCode)));
}

// Delivers the profile as newly generated text instead of the bytes received. The text is a local
// string, so the pointer given to OnProfile is valid only during that call.
bool CFinlet::ProcessGetProfileResponse(Stream& stream, MGetProfileEventHandler& handler) {
  CSgmlDocument document;
  if (!ParseResponse(stream, document, handler)) return false;
  CSgmlElement* transaction = document.FindElement(path::kProfileTransaction);
  int status = 0;
  // The transaction is dereferenced only after ReadStatus has returned true.
  if (!ReadStatus(*this, transaction, status)) return false;
  // Status 1 says that the client's profile is up to date: a success in which OnProfile is not
  // called.
  if (status == 1) return true;
  if (!Succeeded(*this, *transaction, status)) return false;
  CSgmlElement* profile = transaction->FindElement(path::kProfileAggregate);
  if (profile == nullptr) return Fail(*this, kFinletMissingElement);
  std::string text;
  CGetProfileGenerateEventHandler adapter(handler);
  if (!profile->Generate(text, adapter)) return Fail(*this, kFinletCancelled);
  return Accepted(*this, handler.OnProfile(text.c_str()));
}

// Both statuses must be good: the sign-on can succeed while the server refuses the new password in
// its own transaction.
bool CFinlet::ProcessChangePasswordResponse(Stream& stream, MChangePasswordEventHandler& handler) {
  CSgmlDocument document;
  if (!ParseResponse(stream, document, handler)) return false;
  if (!CheckSignonStatus(document, false)) return false;
  CSgmlElement* transaction = document.FindElement(path::kPinChangeTransaction);
  return StatusSucceeded(*this, transaction);
}

namespace {

enum class AccountKind { kBank, kBillPay, kCreditCard, kPresentment, kUnknown };

// The first table entry with a matching child decides the kind, and detail then points to that
// child. For kUnknown detail is null.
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

// Reports accounts one by one as the list is walked, so a failure at a later entry does not take
// back those already given to the handler.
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
    // An entry with none of the four known blocks fails the whole response, while bill payment and
    // presentment entries are merely skipped.
    if (kind == AccountKind::kUnknown) return Fail(*this, kFinletMalformed);
    if (kind != AccountKind::kBank && kind != AccountKind::kCreditCard) continue;
    const char* serviceStatus = detail->GetValue(path::kServiceStatus);
    if (serviceStatus == nullptr) return Fail(*this, kFinletMissingElement);
    // Accounts that are not active, or that offer no download, are passed over without an error; a
    // missing field is an error.
    if (std::strcmp(serviceStatus, "ACTIVE") != 0) continue;
    const char* download = detail->GetValue(path::kTransactionDownload);
    if (download == nullptr) return Fail(*this, kFinletMissingElement);
    if (std::strcmp(download, "Y") != 0) continue;
    int result = 0;
    if (kind == AccountKind::kBank) {
      // Each lookup runs only if the one before it found something, so the single test of
      // accountType covers a missing account block, bank id and account id too.
      CSgmlElement* from = detail->FindElement(path::kBankAccountFrom);
      const char* bankId = from != nullptr ? from->GetValue(path::kBankId) : nullptr;
      const char* accountId = bankId != nullptr ? from->GetValue(path::kAccountId) : nullptr;
      const char* accountType = accountId != nullptr ? from->GetValue(path::kAccountType) : nullptr;
      if (accountType == nullptr) return Fail(*this, kFinletMissingElement);
      result = handler.OnBankAccount(bankId, accountId, accountType);
    } else {
      const char* accountId = detail->GetValue(path::kCardAccountId);
      if (accountId == nullptr) return Fail(*this, kFinletMissingElement);
      result = handler.OnCreditCardAccount(accountId);
    }
    if (!Accepted(*this, result)) return false;
  }
  return true;
}

bool CFinlet::ProcessGetStatementResponse(Stream& stream, MGetStatementEventHandler& handler,
                                          const char* askedAccountId) {
  // A true result with Error() 52 must mean this walk was stopped.
  SetError(kFinletNoError, nullptr);
  CSgmlDocument document;
  // The reader is set up before the parse because a failed parse is still a success if the reader
  // was stopped. A parse that runs to its end leaves the remaining checks to ReadAfterParse.
  finlet::StatementReader reader(*this, document, handler, askedAccountId);
  // Stopped at a transaction, the walk succeeds with the error 52.
  if (!ParseResponse(stream, document, handler)) return reader.Stopped();
  return reader.ReadAfterParse();
}

// Works on a stored profile, so no OFX header is expected and the stream goes straight to the
// parser.
bool CFinlet::ProcessGetPasswordCriteria(Stream& stream,
                                         MGetPasswordCriteriaEventHandler& handler) {
  CSgmlDocument document;
  CGetPasswordCriteriaParseEventHandler adapter(handler);
  if (!document.Parse(stream, COfxSgmlTagTable::Instance(), adapter)) {
    SetError(document.ErrorCode(), document.ErrorMessage());
    return false;
  }
  CSgmlElement* info = document.FindElement(path::kSignonInfo);
  const char* pinChange = info != nullptr ? info->GetValue(path::kPinChange) : nullptr;
  if (pinChange == nullptr) return Fail(*this, kFinletMissingElement);
  if (std::strcmp(pinChange, "N") == 0) {
    // The result is false with no error code; the message alone gives the reason.
    SetError(kFinletNoError, "Server is not supporting PINCHRQ");
    return false;
  }
  const char* values[6] = {};
  static const char* const kNames[6] = {path::kPasswordMinLength,  path::kPasswordMaxLength,
                                        path::kPasswordCharacters, path::kPasswordCaseSensitive,
                                        path::kPasswordSpecials,   path::kPasswordSpaces};
  // The order of kNames fixes the meaning of each index used below, such as 2 for the character
  // rule. One missing entry fails the call before the handler sees anything.
  for (int i = 0; i < 6; ++i) {
    values[i] = info->GetValue(kNames[i]);
    if (values[i] == nullptr) return Fail(*this, kFinletMissingElement);
  }
  const int rule = CharacterRule(values[2]);
  const int caseSensitive = YesNo(values[3]);
  const int specials = YesNo(values[4]);
  const int spaces = YesNo(values[5]);
  // An unknown word in one of these rules also ends in false without an error code, here with no
  // message.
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
  // The criteria live on the stack, so the handler must copy what it wants to keep.
  handler.OnPasswordCriteria(&criteria);
  return true;
}
