#pragma once

#include "finlet/CFinletClientBase.h"
#include "finlet/Export.h"
#include "finlet/PalmDateTime.h"
#include "finlet/PasswordCriteria.h"

class Stream;
class CSgmlDocument;
class CSgmlElement;
class HttpResponse;
namespace finlet {
class StatementReader;
}

// Library error codes besides the system, WinINet, HTTP and OFX ones.
enum FinletError : int {
  kFinletNoError = 0,
  kFinletNoMemory = 51,
  kFinletCancelled = 52,
  kFinletMissingElement = 53,
  kFinletMalformed = 54,
  kFinletAnswerTooLarge = 55,
  kFinletCancelledTransport = 1223,
  kFinletNoConnection = 20000,
  kFinletNoResponseData = 65535,
};

// The largest magnitude of an amount handed on, in hundredths: what the
// program's data file holds. A statement with a larger one is refused.
inline constexpr long long kFinletLargestAmount = 7205759403792793699LL;

// OFX 1.02 client of one financial institution. Every operation runs
// synchronously, delivers its results through the handler and returns false
// with Error() and ErrorMessage() set on failure.
class FINLET_API CFinlet : public CFinletClientBase {
 public:
  // Handler slots after the progress one return 0 to go on; any other value
  // stops the operation with that code.
  class MGetProfileEventHandler : public MEventHandler {
   public:
    virtual int OnProfile(const char* profile) = 0;

   protected:
    ~MGetProfileEventHandler() = default;
  };
  class MGetAccountInfoEventHandler : public MEventHandler {
   public:
    virtual int OnBankAccount(const char* bankId, const char* accountId,
                              const char* accountType) = 0;
    virtual int OnCreditCardAccount(const char* accountId) = 0;

   protected:
    ~MGetAccountInfoEventHandler() = default;
  };
  // The calls come in this order: OnStatusNote for each note, OnAccount,
  // OnBankAndCurrency, OnTransaction for each transaction, OnEndDate,
  // OnLedgerBalance. Transactions may be handed over while the answer is
  // still being read, so a statement can yet be refused after some or all
  // of them (a damaged end, a value further on that cannot be read): keep
  // them until GetStatement returns true with Error() 0, and drop them when
  // it does not.
  class MGetStatementEventHandler : public MEventHandler {
   public:
    virtual int OnAccount(const char* accountId) = 0;
    // After OnAccount, before the transactions: the statement's BANKID (null
    // for a card statement) and CURDEF; a statement without CURDEF is
    // refused (53) before OnAccount.
    virtual int OnBankAndCurrency(const char* bankId, const char* currency) {
      (void)bankId;
      (void)currency;
      return 0;
    }
    // Before OnAccount, for each status of the answer with a code other
    // than 0 and the severity WARN or INFO: the bank's code and MESSAGE
    // (null when missing). Such a status is no failure; only ERROR is.
    virtual int OnStatusNote(int code, const char* message) {
      (void)code;
      (void)message;
      return 0;
    }
    // A non-zero result ends the walk with Error() 52 while the operation
    // still returns true.
    virtual int OnTransaction(const char* date, const char* amount, const char* type,
                              const char* checkNumber, const char* payee, const char* memo,
                              const char* fitId) = 0;
    virtual int OnEndDate(const char* endDate) = 0;
    virtual int OnLedgerBalance(const char* balance) = 0;

   protected:
    ~MGetStatementEventHandler() = default;
  };
  class MChangePasswordEventHandler : public MEventHandler {
   protected:
    ~MChangePasswordEventHandler() = default;
  };
  class MGetPasswordCriteriaEventHandler : public MEventHandler {
   public:
    // The result is ignored.
    virtual int OnPasswordCriteria(const PasswordCriteria* criteria) = 0;

   protected:
    ~MGetPasswordCriteriaEventHandler() = default;
  };

  CFinlet();
  CFinlet(const CFinlet& other);
  CFinlet& operator=(const CFinlet& other);
  ~CFinlet();

  using CFinletClientBase::SetError;

  bool GetProfile(const char* userId, const char* password, const char* url, const char* org,
                  const char* fid, const char* appId, const char* appVersion,
                  const char* profile, MGetProfileEventHandler& handler, bool forceFull);
  bool ChangePassword(const char* userId, const char* password, const char* newPassword,
                      const char* url, const char* org, const char* fid, const char* appId,
                      const char* appVersion, const char* profile,
                      MChangePasswordEventHandler& handler);
  bool GetAccountInfo(const char* userId, const char* password, const char* url,
                      const char* org, const char* fid, const char* appId,
                      const char* appVersion, const char* profile,
                      MGetAccountInfoEventHandler& handler);
  // A credit-card statement when bankId and accountType are both absent.
  bool GetStatement(const char* userId, const char* password, const char* url,
                    const char* org, const char* fid, const char* appId,
                    const char* appVersion, const char* profile, const char* bankId,
                    const char* accountId, const char* accountType, const char* startDate,
                    MGetStatementEventHandler& handler);
  // A statement response held in a stream, header block first; no network.
  bool GetStatement(Stream& response, MGetStatementEventHandler& handler);
  // Password rules of a stored profile text; no network.
  bool GetPasswordCriteria(Stream& profile, MGetPasswordCriteriaEventHandler& handler);

  // 0 for a malformed text.
  static PalmDateTime OfxDateTimeToPalmDateTime(const char* text);
  // Writes the UTC time as 14 digits and a NUL (15 bytes).
  static void PalmDateTimeToOfxDateTime(PalmDateTime time, char* output);

 private:
  friend class CFinletTestAccess;
  // The date a statement's list ends with becomes the next request's start.
  friend class finlet::StatementReader;

  // What a request's DTSTART keeps of the start date it is given.
  static constexpr unsigned kMaxStartDateLength = 63;
  // The instant a date-time text names, as 14 digits of GMT with the
  // fraction of a second dropped; a date alone as its 8 digits. Writes 15
  // bytes; false for a malformed text.
  static bool OfxDateTimeToGmtText(const char* text, char* output);

  static void OutputHexChars(unsigned long value, int count, char* output);

  bool WriteOfxHeaderToStream(const char* version, Stream& stream);
  bool WriteSignonRequestAggregateToStream(const char* userId, const char* password,
                                           const char* newPassword, const char* org,
                                           const char* fid, const char* appId,
                                           const char* appVersion, const char* profile,
                                           Stream& stream);
  bool WriteTransactionUidToStream(Stream& stream);
  // The opening tags, <TRNUID> and a fresh transaction id.
  bool WriteTransactionStartToStream(const char* openingTags, Stream& stream);
  // Header block, <OFX> and the sign-on aggregate that every request opens with.
  bool WriteRequestStartToStream(const char* userId, const char* password,
                                 const char* newPassword, const char* org, const char* fid,
                                 const char* appId, const char* appVersion,
                                 const char* profile, Stream& stream);
  bool BuildGetProfileRequest(const char* userId, const char* password, const char* org,
                              const char* fid, const char* appId, const char* appVersion,
                              const char* profile, Stream& stream,
                              MGetProfileEventHandler& handler, bool forceFull);
  bool BuildChangePasswordRequest(const char* userId, const char* password,
                                  const char* newPassword, const char* org, const char* fid,
                                  const char* appId, const char* appVersion,
                                  const char* profile, Stream& stream);
  bool BuildGetAccountInfoRequest(const char* userId, const char* password, const char* org,
                                  const char* fid, const char* appId, const char* appVersion,
                                  const char* profile, Stream& stream);
  bool BuildGetStatementRequest(const char* userId, const char* password, const char* org,
                                const char* fid, const char* appId, const char* appVersion,
                                const char* profile, const char* bankId,
                                const char* accountId, const char* accountType,
                                const char* startDate, bool isCreditCard, Stream& stream);

  // Posts the request body (taken over) and returns the answer, or null with
  // the error set. profileUrlPath names the URL that a stored profile gives.
  HttpResponse* PostRequest(Stream* body, const char* url, const char* profile,
                            const char* profileUrlPath, MEventHandler& handler);
  bool ParseResponse(Stream& stream, CSgmlDocument& document, MEventHandler& handler);
  bool CheckSignonStatus(CSgmlDocument& document, bool allowVersion2);

  static bool ReadOfxHeaderLine(Stream& stream, char* buffer, unsigned size);
  // Reads the header block and tells the document how its text is encoded.
  bool ProcessOfxHeader(Stream& stream, CSgmlDocument& document);
  bool ProcessGetProfileResponse(Stream& stream, MGetProfileEventHandler& handler);
  bool ProcessChangePasswordResponse(Stream& stream, MChangePasswordEventHandler& handler);
  bool ProcessGetAccountInfoResponse(Stream& stream, MGetAccountInfoEventHandler& handler);
  // The statement of the account asked for when the answer holds several;
  // the first when none is named.
  bool ProcessGetStatementResponse(Stream& stream, MGetStatementEventHandler& handler,
                                   const char* askedAccountId = nullptr);
  bool ProcessGetPasswordCriteria(Stream& stream, MGetPasswordCriteriaEventHandler& handler);
};
