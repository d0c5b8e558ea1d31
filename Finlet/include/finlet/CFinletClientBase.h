#pragma once

#include <string>

#include "finlet/Export.h"
#include "finlet/PasswordCriteria.h"

// What the service clients share: the progress slot of their handlers and
// the error of the last operation.
class FINLET_API CFinletClientBase {
 public:
  // Slot 0 of every handler: true goes on, false cancels.
  class MEventHandler {
   public:
    virtual bool OnProgress(unsigned short progress) = 0;

   protected:
    ~MEventHandler() = default;
  };

  int Error() const;
  const char* ErrorMessage() const;

  // Progress callback of the transport; context is the caller's handler.
  static bool HttpProgress(void* context, HTTPProgressInfo* info, long value);

 protected:
  CFinletClientBase() = default;
  CFinletClientBase(const CFinletClientBase&) = default;
  CFinletClientBase& operator=(const CFinletClientBase&) = default;
  ~CFinletClientBase() = default;

  void SetError(int code, const char* text);

 private:
  int error_ = 0;
  std::string message_;
};
