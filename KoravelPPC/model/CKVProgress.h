// The progress sink of an online request. The institution entries and the
// FI lists call it from the main thread whenever the client library reports
// progress; the online progress window is its one implementation.
#pragma once

#include <cstdint>

class CKVProgress {
 public:
  // One step of online work happened; the value is not used.
  virtual void Step(uint16_t progress) = 0;
  // True once after the user chose Cancel; reading clears it.
  virtual bool TakeCancelFlag() = 0;

 protected:
  ~CKVProgress() = default;
};
