/*
 * Turns OFX status elements and handler results into a yes or no, leaving a failure's code and
 * text on the client so that a caller can return the answer straight on. StatusSucceeded joins
 * ReadStatus, which finds the code, to Succeeded, which judges it.
 */
#include "ofx/ResponseChecks.h"

#include <climits>
#include <cstdlib>

#include "ofx/OfxPaths.h"

namespace finlet {

namespace path = ofx_path;

int ToInteger(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  // Clamps before the cast, which would change a value outside int.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool Fail(CFinlet& finlet, int code, const char* text) {
  finlet.SetError(code, text);
  return false;
}

bool Accepted(CFinlet& finlet, int result) {
  if (result != 0) finlet.SetError(result, nullptr);
  return result == 0;
}

bool ReadStatus(CFinlet& finlet, CSgmlElement* aggregate, int& status) {
  const char* code = aggregate != nullptr ? aggregate->GetValue(path::kStatusCode) : nullptr;
  if (code == nullptr) return Fail(finlet, kFinletMissingElement);
  status = ToInteger(code);
  return true;
}

bool Succeeded(CFinlet& finlet, CSgmlElement& aggregate, int status) {
  return status == 0 || Fail(finlet, status, Optional(aggregate, path::kStatusMessage));
}

bool StatusSucceeded(CFinlet& finlet, CSgmlElement* aggregate) {
  int status = 0;
  // ReadStatus is false for a null aggregate, so the dereference is not reached with one.
  return ReadStatus(finlet, aggregate, status) && Succeeded(finlet, *aggregate, status);
}

// A version 1 sign-on without a code counts as absent, and version 2 may still answer.
CSgmlElement* SignonOf(CSgmlDocument& document, bool allowVersion2) {
  CSgmlElement* sonrs = document.FindElement(path::kSonrsV1);
  if (sonrs != nullptr && sonrs->GetValue(path::kStatusCode) != nullptr) return sonrs;
  if (!allowVersion2) return nullptr;
  sonrs = document.FindElement(path::kSonrsV2);
  return sonrs != nullptr && sonrs->GetValue(path::kStatusCode) != nullptr ? sonrs : nullptr;
}

}  // namespace finlet
