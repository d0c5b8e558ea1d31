#include "finlet/CFinlet.h"

CFinlet::CFinlet() : error_(0) {}

CFinlet::CFinlet(const CFinlet& other) = default;

CFinlet& CFinlet::operator=(const CFinlet& other) = default;

CFinlet::~CFinlet() = default;

int CFinlet::Error() const { return error_; }

const char* CFinlet::ErrorMessage() const { return message_.c_str(); }

void CFinlet::SetError(int code, const char* text) {
  error_ = code;
  message_ = text != nullptr ? text : "";
}

bool CFinlet::HttpProgress(void* context, HTTPProgressInfo*, long value) {
  auto* handler = static_cast<MEventHandler*>(context);
  return handler == nullptr || handler->OnProgress(static_cast<unsigned short>(value));
}

void CFinlet::OutputHexChars(unsigned long value, int count, char* output) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = count - 1; i >= 0; --i) {
    output[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

bool CFinlet::GetStatement(Stream& response, MGetStatementEventHandler& handler) {
  return ProcessGetStatementResponse(response, handler);
}

bool CFinlet::GetPasswordCriteria(Stream& profile, MGetPasswordCriteriaEventHandler& handler) {
  return ProcessGetPasswordCriteria(profile, handler);
}
