/*
 * Offers operations on streams already in hand, which pass straight to the processing methods
 * without posting a request.
 */
#include "finlet/CFinlet.h"

CFinlet::CFinlet() = default;

CFinlet::CFinlet(const CFinlet& other) = default;

CFinlet& CFinlet::operator=(const CFinlet& other) = default;

CFinlet::~CFinlet() = default;

// Fills from the right: 0x1A with count 4 gives "001A". Higher digits are dropped, and no
// terminator is written.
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
