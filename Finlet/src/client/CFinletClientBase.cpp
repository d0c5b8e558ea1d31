/*
 * Keeps the last error for the clients built on it and passes transport progress on to their
 * handler.
 */
#include "finlet/CFinletClientBase.h"

int CFinletClientBase::Error() const { return error_; }

const char* CFinletClientBase::ErrorMessage() const { return message_.c_str(); }

void CFinletClientBase::SetError(int code, const char* text) {
  error_ = code;
  // Null text becomes an empty message, because a std::string must not be built from a null
  // pointer.
  message_ = text != nullptr ? text : "";
}

bool CFinletClientBase::HttpProgress(void* context, HTTPProgressInfo*, long value) {
  // The context must have been made from an MEventHandler pointer, since a cast from void* adjusts
  // nothing. With a null context the transfer simply goes on.
  auto* handler = static_cast<MEventHandler*>(context);
  return handler == nullptr || handler->OnProgress(static_cast<unsigned short>(value));
}
