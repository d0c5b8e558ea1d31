// For tests: a window class whose procedure records every message its
// windows receive, in order, as "name:message" lines.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace platform::user::test {

// One message with its raw parameters. A pointer in lParam is kept as a number only, so what it
// pointed to may be gone by the time a test reads the record.
struct Record {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class Recorder {
 public:
  static Recorder& Instance() {
    static Recorder recorder;
    return recorder;
  }
  void add(const Record& r) {
    std::lock_guard lock(mutex_);
    records_.push_back(r);
  }
  std::vector<Record> take() {
    std::lock_guard lock(mutex_);
    std::vector<Record> out;
    // The swap leaves the recorder empty, so a message is handed out by one take() and the next
    // starts afresh.
    out.swap(records_);
    return out;
  }
  // The messages of interest in order, others dropped.
  std::vector<UINT> messages(const std::vector<UINT>& ofInterest, HWND only = nullptr) {
    std::vector<UINT> out;
    // Reading goes through take(), which empties the recorder: messages dropped here, for another
    // window or kind, cannot be asked for afterwards.
    for (const Record& r : take()) {
      if (only && r.window != only) continue;
      for (UINT m : ofInterest)
        if (m == r.message) out.push_back(m);
    }
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<Record> records_;
};

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the default handling, so messages that DefWindowProcW sends in turn are listed
  // after the one that caused them.
  Recorder::Instance().add(Record{window, message, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

inline const WCHAR* RegisterRecordingClass(const WCHAR* name = u"Recording",
                                           HBRUSH background = nullptr) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = name;
  wc.hbrBackground = background ? background : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&wc);
  return name;
}

}  // namespace platform::user::test
