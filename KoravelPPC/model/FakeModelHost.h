// A model host for tests: records the messages and busy changes and answers
// with fixed values.
#pragma once

#include <vector>

#include "model/CKVModelHost.h"

class FakeModelHost : public CKVModelHost {
 public:
  struct Message {
    UINT textId;
    UINT captionId;
    UINT flags;
  };

  int ShowMessage(UINT textId, UINT captionId, UINT flags) override {
    messages.push_back({textId, captionId, flags});
    return answer;
  }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  COLORREF GetSystemColor(int index) override {
    return index == kColorAppWorkspace ? workspaceColor : 0;
  }

  std::vector<Message> messages;
  std::vector<bool> busyChanges;
  int answer = 1;  // IDOK
  COLORREF workspaceColor = RGB(0xC0, 0xC0, 0xC0);
};
