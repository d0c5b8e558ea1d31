// What the model needs of the user interface: message boxes, the busy
// cursor and the system colours. The shell installs its implementation in
// the model at start-up; without one, nothing is shown.
#pragma once

#include "platform/types.h"

class CKVModelHost {
 public:
  // System colour index of the application workspace.
  static constexpr int kColorAppWorkspace = 12;
  // String id of the product name, the caption of every message box.
  static constexpr UINT kProductNameId = 10000;

  virtual ~CKVModelHost() = default;
  // Shows string `textId` with caption string `captionId` (`flags` as for a
  // message box); hides the busy cursor meanwhile. Returns the button chosen.
  virtual int ShowMessage(UINT textId, UINT captionId, UINT flags) = 0;
  // Shows a fixed text with a fixed caption (failures of the model itself,
  // which have no string-table text). Returns the button chosen.
  virtual int ShowText(const char16_t* text, const char16_t* caption, UINT flags) {
    (void)text;
    (void)caption;
    (void)flags;
    return 1;
  }
  virtual void SetBusy(bool busy) = 0;
  virtual COLORREF GetSystemColor(int index) = 0;
};

// Shows the busy cursor for the life of the object.
class CKVBusyScope {
 public:
  explicit CKVBusyScope(CKVModelHost& host) : host_(host) { host_.SetBusy(true); }
  ~CKVBusyScope() { host_.SetBusy(false); }
  CKVBusyScope(const CKVBusyScope&) = delete;
  CKVBusyScope& operator=(const CKVBusyScope&) = delete;

 private:
  CKVModelHost& host_;
};
