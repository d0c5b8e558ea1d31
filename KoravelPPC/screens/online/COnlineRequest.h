// The steps every screen that goes online follows: find the account's
// institution, obtain the online password, run the request under the
// progress window on the main thread, and explain a failure.
#pragma once

#include <functional>
#include <string>

#include "platform/win32.h"
#include "screens/online/OnlinePassword.h"

class CFiItem;
class CFiList;
class CKVAccount;
class CKVProgress;

// The code a request ended with (0 success, 1223 cancelled by the user) and
// the server's or the client library's text of a failure.
struct OnlineResult {
  int code = 0;
  std::string text;
};

inline constexpr int kOnlineCancelledCode = 1223;
// Cancelled while the answer was being read.
inline constexpr int kOnlineCancelledWhileReadingCode = 52;
// The bank refused the customer id or the password.
inline constexpr int kOnlineSignonRefusedCode = 15500;
// No request was made: no institution, or the password prompt was left.
inline constexpr int kOnlineNotMade = -0x7FFF0000;

class COnlineRequest {
 public:
  // The request itself, run on the main thread with the progress sink to
  // hand to the institution entry or list (null when there is no window).
  using Operation = std::function<OnlineResult(CKVProgress* progress)>;

  // Either way of cancelling, which is never reported.
  static bool IsCancel(int code) {
    return code == kOnlineCancelledCode || code == kOnlineCancelledWhileReadingCode;
  }
  // The online error box over `owner`; the focus comes back afterwards.
  static void ShowError(int code, const char* text, HWND owner);
  // The institutions' list brought up to date from the FI directory; a
  // failure other than a cancel is shown over `owner`. 0, or the failure's
  // code (-1 when it stored none).
  static int UpdateInstitutions(CFiList& institutions, HWND owner);
  // The same update, its failure (the client's code, -1 when it stored
  // none) handed back without a message.
  static OnlineResult FetchInstitutions(CFiList& institutions);

  // The live entry of the account's institution in its data set; null when
  // there is none (the request is then not made and nothing is shown).
  static CFiItem* FindInstitution(const CKVAccount& account);

  // The saved password when it is not empty; otherwise the prompt with the
  // two caption lines. False when the prompt did not end with Done.
  static bool ObtainPassword(HINSTANCE instance, HWND owner, const char* savedPassword,
                             const char* caption1, const char* caption2, OnlinePassword& password);
  // The account's saved password, or the prompt naming its bank and number.
  static bool ObtainPassword(HINSTANCE instance, HWND owner, const CKVAccount& account,
                             OnlinePassword& password);

  // Starts the progress window, runs the request, ends the window and,
  // unless the request succeeded or was cancelled, shows its error over
  // `owner`. Returns the request's code.
  static int Run(HINSTANCE instance, HWND owner, const Operation& operation);

  // What a request through an institution entry left: success for a result
  // of 0, cancelled for 1223, else the entry's stored code (the result when
  // none was stored) and text.
  static OnlineResult ResultOf(const CFiItem& institution, int returned);
};
