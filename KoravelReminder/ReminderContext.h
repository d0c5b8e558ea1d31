// The reminder program's one context, owned by the entry function.
#pragma once

#include "platform/types.h"

struct ReminderContext {
  HWND notice = nullptr;
  HWND noticeMenuBar = nullptr;
  int verticalDpi = 0;
  int horizontalDpi = 0;
  HWND noticeText = nullptr;
  UINT_PTR timer = 0;
  DWORD timerSeconds = 0;  // what the pending timer was armed for
  HWND hiddenWindow = nullptr;
  WCHAR heading[100] = {};
};
