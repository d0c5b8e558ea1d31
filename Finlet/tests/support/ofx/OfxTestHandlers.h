// Handlers for tests that record every callback as one line of text.
#pragma once

#include <string>
#include <vector>

#include "finlet/CFinlet.h"
#include "finlet/Stream.h"

// Gives tests a way into the request builders and response readers of CFinlet, and a handler that
// notes what those readers report. The access class holds no state: its static functions pass
// their arguments on unchanged and return the client's own result. A test hands a RecordingHandler
// to a client call, which turns the callbacks into text lines in the order they arrive, and then
// compares the whole list. The same handler can be told to fail at a chosen callback, to see what
// the client does with the error.
class CFinletTestAccess {
 public:
  static bool ProcessGetProfileResponse(CFinlet& client, Stream& stream,
                                        CFinlet::MGetProfileEventHandler& handler) {
    return client.ProcessGetProfileResponse(stream, handler);
  }
  static bool ProcessChangePasswordResponse(CFinlet& client, Stream& stream,
                                            CFinlet::MChangePasswordEventHandler& handler) {
    return client.ProcessChangePasswordResponse(stream, handler);
  }
  static bool ProcessGetAccountInfoResponse(CFinlet& client, Stream& stream,
                                            CFinlet::MGetAccountInfoEventHandler& handler) {
    return client.ProcessGetAccountInfoResponse(stream, handler);
  }
  // The asked account id selects among several statements in one answer, so it is passed beside
  // the stream.
  static bool ProcessGetStatementResponse(CFinlet& client, Stream& stream,
                                          CFinlet::MGetStatementEventHandler& handler,
                                          const char* askedAccountId) {
    return client.ProcessGetStatementResponse(stream, handler, askedAccountId);
  }
  // Alone among the four builders it also takes an event handler and a flag.
  static bool BuildGetProfileRequest(CFinlet& client, const char* userId, const char* password,
                                     const char* org, const char* fid, const char* appId,
                                     const char* appVersion, const char* profile,
                                     Stream& stream, CFinlet::MGetProfileEventHandler& handler,
                                     bool forceFull) {
    return client.BuildGetProfileRequest(userId, password, org, fid, appId, appVersion, profile,
                                         stream, handler, forceFull);
  }
  static bool BuildChangePasswordRequest(CFinlet& client, const char* userId,
                                         const char* password, const char* newPassword,
                                         const char* org, const char* fid, const char* appId,
                                         const char* appVersion, const char* profile,
                                         Stream& stream) {
    return client.BuildChangePasswordRequest(userId, password, newPassword, org, fid, appId,
                                             appVersion, profile, stream);
  }
  static bool BuildGetAccountInfoRequest(CFinlet& client, const char* userId,
                                         const char* password, const char* org,
                                         const char* fid, const char* appId,
                                         const char* appVersion, const char* profile,
                                         Stream& stream) {
    return client.BuildGetAccountInfoRequest(userId, password, org, fid, appId, appVersion,
                                             profile, stream);
  }
  static bool BuildGetStatementRequest(CFinlet& client, const char* userId,
                                       const char* password, const char* org, const char* fid,
                                       const char* appId, const char* appVersion,
                                       const char* profile, const char* bankId,
                                       const char* accountId, const char* accountType,
                                       const char* startDate, bool isCreditCard,
                                       Stream& stream) {
    return client.BuildGetStatementRequest(userId, password, org, fid, appId, appVersion,
                                           profile, bankId, accountId, accountType, startDate,
                                           isCreditCard, stream);
  }
};

namespace finlet::test {

// Makes a null argument visible as "(null)", which keeps it apart from an empty string and avoids
// building a std::string from a null pointer.
inline std::string Text(const char* value) { return value != nullptr ? value : "(null)"; }

// Implements all five handler interfaces in one object, so a single list shows the order of
// callbacks of different kinds. OnProgress is left out of the list and only counted.
class RecordingHandler : public CFinlet::MGetProfileEventHandler,
                         public CFinlet::MGetAccountInfoEventHandler,
                         public CFinlet::MGetStatementEventHandler,
                         public CFinlet::MChangePasswordEventHandler,
                         public CFinlet::MGetPasswordCriteriaEventHandler {
 public:
  std::vector<std::string> calls;
  // Result of the callback with this index (0-based, progress excluded).
  int failAt = -1;
  // Returned only by the callback whose index equals failAt; with failAt at -1 no index matches
  // and the others return 0.
  int failWith = 0;
  // Set to false, it makes each progress callback answer no.
  bool progressAnswer = true;
  // Counted apart from the calls, so progress reports do not shift the index that failAt refers
  // to.
  int progressCalls = 0;
  // Holds the profile text itself, since the recorded line says only that a profile came.
  std::string profile;
  PasswordCriteria criteria{};

  bool OnProgress(unsigned short) override {
    ++progressCalls;
    return progressAnswer;
  }
  int OnProfile(const char* text) override {
    profile = text;
    return Record("profile");
  }
  int OnBankAccount(const char* bankId, const char* accountId, const char* type) override {
    return Record("bank " + Text(bankId) + " " + Text(accountId) + " " + Text(type));
  }
  int OnCreditCardAccount(const char* accountId) override {
    return Record("card " + Text(accountId));
  }
  // Notes are recorded like data callbacks, so they take an index and count towards failAt.
  int OnStatusNote(int code, const char* message) override {
    return Record("note " + std::to_string(code) + " " + Text(message));
  }
  int OnAccount(const char* accountId) override { return Record("account " + Text(accountId)); }
  int OnTransaction(const char* date, const char* amount, const char* type,
                    const char* checkNumber, const char* payee, const char* memo,
                    const char* fitId) override {
    // Joins the seven values with bars, nulls included, so a missing check number gives
    // "DEBIT|(null)|Corner Grocer" and each value keeps its place.
    return Record("txn " + Text(date) + "|" + Text(amount) + "|" + Text(type) + "|" +
                  Text(checkNumber) + "|" + Text(payee) + "|" + Text(memo) + "|" + Text(fitId));
  }
  int OnEndDate(const char* endDate) override { return Record("end " + Text(endDate)); }
  int OnLedgerBalance(const char* balance) override { return Record("ledger " + Text(balance)); }
  int OnPasswordCriteria(const PasswordCriteria* received) override {
    // Copies the structure, so the test can look at it after the callback has returned. The
    // pointer must not be null.
    criteria = *received;
    return Record("criteria");
  }

 private:
  int Record(const std::string& call) {
    calls.push_back(call);
    // The call is appended first, so its index is the new size less one: with failAt at 2, the
    // third recorded call returns failWith and the ones before and after it return 0.
    return static_cast<int>(calls.size()) - 1 == failAt ? failWith : 0;
  }
};

}  // namespace finlet::test
