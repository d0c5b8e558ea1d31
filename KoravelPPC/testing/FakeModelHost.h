// A model host for tests: records the messages and busy changes and answers
// with fixed values.
#pragma once

#include <string>
#include <utility>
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
  int ShowText(const char16_t* text, const char16_t* caption, UINT) override {
    texts.push_back({text, caption});
    return answer;
  }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  COLORREF GetSystemColor(int index) override {
    return index == kColorAppWorkspace ? workspaceColor : 0;
  }

  std::vector<Message> messages;
  // Fixed texts shown, each with its caption.
  std::vector<std::pair<std::u16string, std::u16string>> texts;
  std::vector<bool> busyChanges;
  int answer = 1;  // IDOK
  COLORREF workspaceColor = RGB(0xC0, 0xC0, 0xC0);
};
