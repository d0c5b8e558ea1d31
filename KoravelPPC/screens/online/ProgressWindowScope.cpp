/*
 * Ties the progress window to a C++ scope, so that an early return or an exception still ends it.
 * The window may be unavailable, and then the accessors fall back instead of failing.
 */
#include "screens/online/ProgressWindowScope.h"

#include "screens/online/CKVOnlineProgressDlg.h"

ProgressWindowScope::ProgressWindowScope(HINSTANCE instance) : progress_(CKVOnlineProgressDlg::GetInstance()) {
  if (progress_ != nullptr) progress_->Start(instance);
}

// Runs End even when the constructor got no window.
ProgressWindowScope::~ProgressWindowScope() { CKVOnlineProgressDlg::End(); }

CKVProgress* ProgressWindowScope::Sink() const { return progress_ != nullptr ? progress_->Sink() : nullptr; }

// Falls back as well when the dialog object exists but has no window handle.
HWND ProgressWindowScope::Owner(HWND fallback) const {
  HWND window = progress_ != nullptr ? progress_->GetWindow() : nullptr;
  return window != nullptr ? window : fallback;
}
