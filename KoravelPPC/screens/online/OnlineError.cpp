#include "screens/online/OnlineError.h"

#include <cstring>
#include <iterator>
#include <new>

#include "finlet/CFinlet.h"
#include "model/CFiItem.h"
#include "platform/inet.h"
#include "platform/kernel.h"
#include "screens/KVUserMessage.h"
#include "resources/KoravelIds.h"

namespace {

constexpr int kMaxChars = 255;

// Message for a code: one string when the server text is present, one when
// it is not (the same string for rows that do not show the text).
struct ErrorRow {
  int code;
  UINT withText;
  UINT withoutText;
};

constexpr UINT kNoMessage = 0;
constexpr UINT kNoConnection = 10622;
constexpr UINT kNotParsedWithText = 10618;
constexpr UINT kNotParsed = 10619;
constexpr UINT kOtherWithText = 10624;
constexpr UINT kOtherWithoutText = 10625;

// OFX status codes of a signon or transaction the server refused.
constexpr int kOfxBadLogin = 15500;
constexpr int kOfxAccountNotFound = 2003;

constexpr ErrorRow kErrorRows[] = {
    {ERROR_INTERNET_CANNOT_CONNECT, kNoConnection, kNoConnection},
    {ERROR_INTERNET_CONNECTION_RESET, kNoConnection, kNoConnection},
    {ERROR_HTTP_HEADER_NOT_FOUND, kNoConnection, kNoConnection},
    {kOfxBadLogin, 10621, 10621},  // customer id or password invalid
    {kFinletNoConnection, 10796, 10796},  // connection not configured
    {ERROR_INTERNET_NAME_NOT_RESOLVED, kNoConnection, kNoConnection},
    {ERROR_INTERNET_PROTOCOL_NOT_FOUND, kNoConnection, kNoConnection},
    {kFinletNoMemory, 10626, 10626},
    {kFinletCancelled, kNoMessage, kNoMessage},  // stopped by the progress sink
    {kFinletMissingElement, kNotParsedWithText, kNotParsed},
    {kFinletMalformed, kNotParsedWithText, kNotParsed},
    {kOfxAccountNotFound, 10620, 10620},  // account type or number invalid
    {ERROR_INTERNET_TIMEOUT, 10623, 10623},
    {kFinletAnswerTooLarge, kAnswerTooLargeTextId, kAnswerTooLargeTextId},
    {CFiItem::kOtherAccountStatement, kOtherAccountStatementTextId, kOtherAccountStatementTextId},
    {CFiItem::kOtherCurrencyStatement, kOtherCurrencyStatementTextId, kOtherCurrencyStatementTextId},
    {ERROR_DISK_FULL, kStorageFullTextId, kStorageFullTextId},  // the answer could not be kept
    {CFiItem::kAccountFullStatement, kStatementAccountFullTextId, kStatementAccountFullTextId},
    // The server's certificate: out of date, for another name, of an unknown issuer.
    {ERROR_INTERNET_SEC_CERT_DATE_INVALID, kServerNotVerifiedTextId, kServerNotVerifiedTextId},
    {ERROR_INTERNET_SEC_CERT_CN_INVALID, kServerNotVerifiedTextId, kServerNotVerifiedTextId},
    {ERROR_INTERNET_INVALID_CA, kServerNotVerifiedTextId, kServerNotVerifiedTextId},
    // The answer cut off: nothing of it is read.
    {ERROR_INTERNET_CONNECTION_ABORTED, kConnectionClosedTextId, kConnectionClosedTextId},
};

// HTTP statuses of a server that failed to answer the request.
bool IsServerFailure(int code) { return code >= 500 && code <= 599; }

UINT MessageFor(int code, bool hasText) {
  for (const ErrorRow& row : kErrorRows)
    if (row.code == code) return hasText ? row.withText : row.withoutText;
  if (IsServerFailure(code) && !hasText) return kServerFailedTextId;
  return hasText ? kOtherWithText : kOtherWithoutText;
}

// The values of a message's placeholders, in the order its text names them.
std::u16string FillMessage(UINT message, int code, const std::u16string& text) {
  std::u16string format = KVUserMessage::LoadText(message, kMaxChars + 1);
  switch (message) {
    case kOtherWithText:
      return KVUserMessage::Format(format, {code, text});
    case kOtherWithoutText:
    case kServerFailedTextId:
      return KVUserMessage::Format(format, {code});
    case kNotParsedWithText:
    case kOtherAccountStatementTextId:
      return KVUserMessage::Format(format, {text});
    case kOtherCurrencyStatementTextId: {
      // The statement's currency, a blank, the account's symbol.
      const std::size_t blank = text.find(u' ');
      if (blank == std::u16string::npos) return KVUserMessage::Format(format, {text, std::u16string()});
      return KVUserMessage::Format(format, {text.substr(0, blank), text.substr(blank + 1)});
    }
    default:
      return format;
  }
}

}  // namespace

namespace {

// Control characters other than tab and line breaks: bytes that are not
// text, such as a compressed body the request never asked for.
bool IsShownCharacter(char16_t c) {
  if (c == u'\t' || c == u'\r' || c == u'\n') return true;
  return c >= 0x20 && !(c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::u16string ServerTextToShow(const char* serverText) {
  if (serverText == nullptr || *serverText == '\0') return {};
  int bytes = static_cast<int>(strnlen(serverText, kMaxChars));
  WCHAR buffer[kMaxChars + 1] = {};
  int chars = MultiByteToWideChar(CP_ACP, 0, serverText, bytes, buffer, kMaxChars);
  if (chars <= 0) return {};
  std::u16string text(buffer, static_cast<std::size_t>(chars));
  for (char16_t c : text)
    if (!IsShownCharacter(c)) return {};
  return text;
}

std::u16string FormatOnlineError(int code, const char* serverText) {
  std::u16string text = ServerTextToShow(serverText);
  UINT message = MessageFor(code, !text.empty());
  if (message == kNoMessage) return {};
  std::u16string shown = FillMessage(message, code, text);
  if (shown.size() > kMaxChars) shown.resize(kMaxChars);
  return shown;
}

void ShowOnlineError(int code, const char* serverText, HWND owner) {
  std::u16string message;
  try {
    message = FormatOnlineError(code, serverText);
  } catch (const std::bad_alloc&) {
    return;  // no memory for the message: nothing is shown
  }
  if (message.empty()) return;
  KVUserMessage::Show(owner, message, MB_OK | MB_ICONERROR, kOfxErrorCaptionStringId);
}
