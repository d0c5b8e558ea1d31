// Building the OFX request texts of CFinlet.
#include <cstring>
#include <string>

#include "finlet/CFinlet.h"
#include "finlet/ReadOnlyMemoryStream.h"
#include "ofx/OfxParseHandlers.h"
#include "ofx/OfxPaths.h"
#include "ofx/OfxRequestWriter.h"
#include "platform/kernel.h"
#include "sgml/COfxSgmlTagTable.h"
#include "sgml/CSgmlDocument.h"

namespace {

bool IsPresent(const char* text) { return text != nullptr && *text != '\0'; }

finlet::EscapedValue Escaped(const char* text) { return finlet::EscapedValue{text}; }

// Sixty days in seconds, 5184000, the span asked for when no start date is given.
constexpr PalmDateTime kDefaultStatementDays = 60u * 86400u;

// True when every piece was written; otherwise the error is set.
bool Written(CFinlet& finlet, const finlet::OfxRequestWriter& out) {
  if (!out.ok()) finlet.SetError(kFinletNoMemory, nullptr);
  return out.ok();
}

}  // namespace

// The empty line at the end closes the header; the SGML must follow it directly. A null or empty
// version falls back to "102".
bool CFinlet::WriteOfxHeaderToStream(const char* version, Stream& stream) {
  finlet::OfxRequestWriter out(stream);
  out << "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:" << (IsPresent(version) ? version : "102")
      << "\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
         "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";
  return Written(*this, out);
}

// Writes a fresh GUID as 36 characters in groups of 8-4-4-4-12. OutputHexChars adds no terminator,
// so the hyphens and the final zero are set by hand at fixed offsets.
bool CFinlet::WriteTransactionUidToStream(Stream& stream) {
  GUID guid{};
  CoCreateGuid(&guid);
  char text[37];
  OutputHexChars(guid.Data1, 8, text);
  text[8] = '-';
  OutputHexChars(guid.Data2, 4, text + 9);
  text[13] = '-';
  OutputHexChars(guid.Data3, 4, text + 14);
  text[18] = '-';
  OutputHexChars(guid.Data4[0], 2, text + 19);
  OutputHexChars(guid.Data4[1], 2, text + 21);
  text[23] = '-';
  // The last six bytes begin at offset 24, two characters each: the byte for i = 5 fills 34 and
  // 35, which leaves 36 for the terminator.
  for (int i = 0; i < 6; ++i) OutputHexChars(guid.Data4[2 + i], 2, text + 24 + 2 * i);
  text[36] = '\0';
  if (!WriteString(stream, text)) {
    SetError(kFinletNoMemory, nullptr);
    return false;
  }
  return true;
}

// Leaves the tags in openingTags open. The caller must write the request itself next and then the
// matching closing tags in reverse order.
bool CFinlet::WriteTransactionStartToStream(const char* openingTags, Stream& stream) {
  finlet::OfxRequestWriter out(stream);
  out << openingTags << "<TRNUID>";
  return Written(*this, out) && WriteTransactionUidToStream(stream);
}

// Writes the complete sign-on message set, with a password change inside it when newPassword is
// given. A failure can leave a half-written stream, so after false the stream must not be sent.
bool CFinlet::WriteSignonRequestAggregateToStream(const char* userId, const char* password,
                                                  const char* newPassword, const char* org,
                                                  const char* fid, const char* appId,
                                                  const char* appVersion, const char* profile,
                                                  Stream& stream) {
  char now[15];
  PalmDateTimeToOfxDateTime(GetPalmDateTimeNow(), now);
  finlet::OfxRequestWriter out(stream);
  out << "<SIGNONMSGSRQV1><SONRQ><DTCLIENT>" << now << "<USERID>" << Escaped(userId)
      << "<USERPASS>" << Escaped(password) << "<LANGUAGE>ENG";
  // The institution block hangs on org: a fid without an org is left out.
  if (IsPresent(org)) {
    out << "<FI><ORG>" << Escaped(org);
    if (IsPresent(fid)) out << "<FID>" << Escaped(fid);
    out << "</FI>";
  }
  out << "<APPID>" << Escaped(IsPresent(appId) ? appId : "QWIN") << "<APPVER>"
      << Escaped(IsPresent(appVersion) ? appVersion : "1100");
  // Write failures are reported before the profile is parsed, so a lack of memory is not hidden by
  // a profile error.
  if (!Written(*this, out)) return false;
  if (IsPresent(profile)) {
    // The stored profile must be readable and hold its sign-on rules.
    CSgmlDocument stored;
    ReadOnlyMemoryStream profileStream(profile);
    CProfileParseEventHandler adapter;
    if (!stored.Parse(profileStream, COfxSgmlTagTable::Instance(), adapter) ||
        stored.FindElement(finlet::ofx_path::kSignonInfo) == nullptr) {
      SetError(stored.ErrorCode(), stored.ErrorMessage());
      return false;
    }
  }
  out << "</SONRQ>";
  // The password change is a transaction of its own, so it comes after the closing SONRQ tag but
  // before the message set ends. The pieces written so far are checked first, because the
  // transaction start goes to the same stream through a separate writer.
  if (IsPresent(newPassword)) {
    if (!Written(*this, out) || !WriteTransactionStartToStream("<PINCHTRNRQ>", stream)) {
      return false;
    }
    out << "<PINCHRQ><USERID>" << Escaped(userId) << "<NEWUSERPASS>" << Escaped(newPassword)
        << "</PINCHRQ></PINCHTRNRQ>";
  }
  out << "</SIGNONMSGSRQV1>";
  return Written(*this, out);
}

// Common opening of the requests: header, the OFX tag and the sign-on. OFX stays open, and each
// builder closes it after its own part.
bool CFinlet::WriteRequestStartToStream(const char* userId, const char* password,
                                        const char* newPassword, const char* org,
                                        const char* fid, const char* appId,
                                        const char* appVersion, const char* profile,
                                        Stream& stream) {
  if (!WriteOfxHeaderToStream("102", stream)) return false;
  finlet::OfxRequestWriter out(stream);
  out << "<OFX>";
  return Written(*this, out) &&
         WriteSignonRequestAggregateToStream(userId, password, newPassword, org, fid, appId,
                                             appVersion, profile, stream);
}

// Asks for the profile if it is newer than the date sent. With forceFull, without a profile or
// without a date in it, the date is 19900101, early enough to ask for the full profile. forceFull
// skips only this date lookup; a profile that is passed in is still checked during sign-on.
bool CFinlet::BuildGetProfileRequest(const char* userId, const char* password, const char* org,
                                     const char* fid, const char* appId,
                                     const char* appVersion, const char* profile,
                                     Stream& stream, MGetProfileEventHandler& handler,
                                     bool forceFull) {
  if (!WriteRequestStartToStream(userId, password, nullptr, org, fid, appId, appVersion,
                                 profile, stream)) {
    return false;
  }
  if (!WriteTransactionStartToStream("<PROFMSGSRQV1><PROFTRNRQ>", stream)) return false;
  finlet::OfxRequestWriter out(stream);
  out << "<PROFRQ><CLIENTROUTING>NONE<DTPROFUP>";

  std::string profileDate = "19900101";
  if (!forceFull && IsPresent(profile)) {
    CSgmlDocument stored;
    ReadOnlyMemoryStream profileStream(profile);
    CGetProfileParseEventHandler adapter(handler);
    if (stored.Parse(profileStream, COfxSgmlTagTable::Instance(), adapter)) {
      const char* storedDate = stored.GetValue(finlet::ofx_path::kProfileDate);
      // The date is copied into the string because the parsed document ends with this block, while
      // the date is written after it.
      if (IsPresent(storedDate)) profileDate = storedDate;
    } else if (stored.ErrorCode() == kFinletCancelled) {
      SetError(kFinletCancelled, nullptr);
      return false;
    }
  }
  out << Escaped(profileDate.c_str()) << "</PROFRQ></PROFTRNRQ></PROFMSGSRQV1></OFX>";
  return Written(*this, out);
}

// Adds nothing but the closing tag, since the sign-on part has already written the change
// transaction. That happens only for a non-empty newPassword, so callers must supply one.
bool CFinlet::BuildChangePasswordRequest(const char* userId, const char* password,
                                         const char* newPassword, const char* org,
                                         const char* fid, const char* appId,
                                         const char* appVersion, const char* profile,
                                         Stream& stream) {
  if (!WriteRequestStartToStream(userId, password, newPassword, org, fid, appId, appVersion,
                                 profile, stream)) {
    return false;
  }
  finlet::OfxRequestWriter out(stream);
  out << "</OFX>";
  return Written(*this, out);
}

bool CFinlet::BuildGetAccountInfoRequest(const char* userId, const char* password,
                                         const char* org, const char* fid, const char* appId,
                                         const char* appVersion, const char* profile,
                                         Stream& stream) {
  if (!WriteRequestStartToStream(userId, password, nullptr, org, fid, appId, appVersion,
                                 profile, stream)) {
    return false;
  }
  if (!WriteTransactionStartToStream("<SIGNUPMSGSRQV1><ACCTINFOTRNRQ>", stream)) return false;
  finlet::OfxRequestWriter out(stream);
  // The fixed early date asks for the account list whatever was fetched before.
  out << "<ACCTINFORQ><DTACCTUP>19900101</ACCTINFORQ></ACCTINFOTRNRQ></SIGNUPMSGSRQV1></OFX>";
  return Written(*this, out);
}

// isCreditCard picks the opening tags, the account block and the closing tags. The three choices
// must agree, or the aggregates would not nest. For a card, bankId and accountType are not
// written.
bool CFinlet::BuildGetStatementRequest(const char* userId, const char* password,
                                       const char* org, const char* fid, const char* appId,
                                       const char* appVersion, const char* profile,
                                       const char* bankId, const char* accountId,
                                       const char* accountType, const char* startDate,
                                       bool isCreditCard, Stream& stream) {
  if (!WriteRequestStartToStream(userId, password, nullptr, org, fid, appId, appVersion,
                                 profile, stream)) {
    return false;
  }
  if (!WriteTransactionStartToStream(
          isCreditCard ? "<CREDITCARDMSGSRQV1><CCSTMTTRNRQ>" : "<BANKMSGSRQV1><STMTTRNRQ>",
          stream)) {
    return false;
  }
  finlet::OfxRequestWriter out(stream);
  if (isCreditCard) {
    out << "<CCSTMTRQ><CCACCTFROM><ACCTID>" << Escaped(accountId) << "</CCACCTFROM>";
  } else {
    out << "<STMTRQ><BANKACCTFROM><BANKID>" << Escaped(bankId) << "<ACCTID>"
        << Escaped(accountId) << "<ACCTTYPE>" << Escaped(accountType) << "</BANKACCTFROM>";
  }
  std::string start;
  if (IsPresent(startDate)) {
    // Text beyond kMaxStartDateLength characters is cut off, and strnlen reads no further than
    // that limit.
    start.assign(startDate, strnlen(startDate, kMaxStartDateLength));
  } else {
    char text[15];
    // Without a start date the period begins sixty days before now.
    PalmDateTimeToOfxDateTime(GetPalmDateTimeNow() - kDefaultStatementDays, text);
    start = text;
  }
  // No end date is written, so the range is open toward the present. INCLUDE asks for the
  // transactions themselves and not just the balances.
  out << "<INCTRAN><DTSTART>" << Escaped(start.c_str()) << "<INCLUDE>Y</INCTRAN>";
  out << (isCreditCard ? "</CCSTMTRQ></CCSTMTTRNRQ></CREDITCARDMSGSRQV1>"
                       : "</STMTRQ></STMTTRNRQ></BANKMSGSRQV1>")
      << "</OFX>";
  return Written(*this, out);
}
