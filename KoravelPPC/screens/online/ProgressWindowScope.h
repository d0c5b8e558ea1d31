// The online progress window for the length of a scope: started when made,
// ended however the scope is left. Without a window the work runs all the
// same, with no progress sink.
#pragma once

#include "platform/win32.h"

class CKVOnlineProgressDlg;
class CKVProgress;

class ProgressWindowScope {
 public:
  explicit ProgressWindowScope(HINSTANCE instance);
  ~ProgressWindowScope();
  ProgressWindowScope(const ProgressWindowScope&) = delete;
  ProgressWindowScope& operator=(const ProgressWindowScope&) = delete;

  CKVProgress* Sink() const;
  // The window that owns a prompt meanwhile: the progress window when it
  // is up, else `fallback`.
  HWND Owner(HWND fallback) const;

 private:
  CKVOnlineProgressDlg* progress_;
};
