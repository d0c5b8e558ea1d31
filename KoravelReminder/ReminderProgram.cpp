/*
 * Runs the reminder as a single copy: Start takes a named mutex, creates the context and a hidden
 * window, and arms a timer from the due time in the registry. Control then comes through the
 * message loop. A start broadcast or a timer firing leads to CheckReminderDue, which weighs the
 * registry values against PalmNow; a stop broadcast closes the notice. A timer that finds the
 * reminder due shows the notice, otherwise the remaining time is armed again. Finish undoes Start
 * once the loop has ended.
 */
#include "ReminderProgram.h"

#include <algorithm>
#include <new>

#include "ReminderNotice.h"
#include "ReminderRegistry.h"
#include "platform/win32.h"
#include "resources/ReminderResources.h"

namespace {

constexpr const char16_t* kProgramMutex = u"KoravelReminder-{C9F48CE2-4AD0-4f95-9507-0696017B990E}";
constexpr const char16_t* kWindowMutex = u"3F954359-15AB-4a20-87EF-47C66E8F845A";
constexpr const char16_t* kHiddenClass = u"ReminderInvisibleWindow";

HINSTANCE gInstance = nullptr;
// Both ids are 0 until Start registers them; ReminderWndProc skips an id that is 0, which would
// otherwise match WM_NULL.
UINT gStartMessage = 0;
UINT gStopMessage = 0;
ReminderContext* gContext = nullptr;
HANDLE gProgramMutex = nullptr;
HANDLE gWindowMutex = nullptr;

// Start creates this mutex as owned, so it is released before its handle is closed.
void ReleaseProgramMutex() {
  if (gProgramMutex == nullptr) return;
  ReleaseMutex(gProgramMutex);
  CloseHandle(gProgramMutex);
  gProgramMutex = nullptr;
}

void FreeContext() {
  if (gContext == nullptr) return;
  ReminderNotice::Close(gContext);
  ReminderProgram::StopReminderTimer(gContext);
  // The window goes before its class, because a class that still has a window cannot be
  // unregistered.
  if (gContext->hiddenWindow != nullptr) DestroyWindow(gContext->hiddenWindow);
  UnregisterClassW(kHiddenClass, gInstance);
  delete gContext;
  gContext = nullptr;
}

// Brings the running copy's notice to the front.
void ShowRunningCopy() {
  WCHAR title[40] = {};
  LoadStringW(gInstance, IDS_REMINDER_TITLE, title, 40);
  if (HWND running = FindWindowW(nullptr, title)) SetForegroundWindow(running);
}

}  // namespace

ReminderContext* ReminderProgram::Context() { return gContext; }
HINSTANCE ReminderProgram::Instance() { return gInstance; }

bool ReminderProgram::Start(HINSTANCE instance) {
  gInstance = instance;
  gProgramMutex = CreateMutexW(nullptr, TRUE, kProgramMutex);
  // CreateMutexW returns a valid handle even when the mutex existed, so the last error tells a
  // second copy apart and must be read before any other call.
  if (gProgramMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(gProgramMutex);
    gProgramMutex = nullptr;
    return false;
  }
  gStartMessage =
      RegisterWindowMessageW(u"KV_START_REMINDER_NOTIFICATION-{F02FFEDF-351F-4266-97ED-217AA8AD7A60}");
  gStopMessage =
      RegisterWindowMessageW(u"KV_STOP_REMINDER_NOTIFICATION-{EFD617B9-D386-47de-9A5F-CF104470940A}");
  // Must be set before the window is created: WM_CREATE arrives inside CreateWindowExW and is
  // passed over while gContext is null.
  gContext = new (std::nothrow) ReminderContext{};
  if (gContext == nullptr || !CreateReminderWindow(gContext)) {
    Finish();
    return false;
  }
  // Replaces the timer that WM_CREATE armed: a reminder 60 seconds overdue got 600 seconds there
  // and gets 5 here.
  CheckReminderDue(gContext, DueCheckMode::ProgramStart);
  return true;
}

void ReminderProgram::RunMessageLoop() {
  MSG msg;
  // The timers belong to no window, so it is DispatchMessageW that calls ReminderTimerProc for
  // them.
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void ReminderProgram::Finish() {
  // The windows go first and the program mutex last, so a new copy gets past Start's check after
  // this one's windows are gone.
  FreeContext();
  if (gWindowMutex != nullptr) CloseHandle(gWindowMutex);
  gWindowMutex = nullptr;
  ReleaseProgramMutex();
}

bool ReminderProgram::CreateReminderWindow(ReminderContext* context) {
  // Created without ownership, since its existence alone is tested; Finish therefore closes it
  // without a release.
  gWindowMutex = CreateMutexW(nullptr, FALSE, kWindowMutex);
  if (gWindowMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    ShowRunningCopy();
    return false;
  }
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ReminderWndProc;
  wc.hInstance = gInstance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kHiddenClass;
  if (RegisterClassW(&wc) == 0) return false;
  // A top-level window without WS_VISIBLE: never shown, yet reached by HWND_BROADCAST, which a
  // message-only window would not be.
  context->hiddenWindow = CreateWindowExW(0, kHiddenClass, u"", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                          gInstance, nullptr);
  return context->hiddenWindow != nullptr;
}

LRESULT CALLBACK ReminderProgram::ReminderWndProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  if (message == WM_CREATE && gContext != nullptr) {
    CheckReminderDue(gContext, DueCheckMode::WindowCreated);
  } else if (message == gStartMessage && gStartMessage != 0) {
    CheckReminderDue(gContext, DueCheckMode::ProgramStart);
  } else if (message == gStopMessage && gStopMessage != 0) {
    ReminderNotice::Close(gContext);
  } else if (message == WM_CLOSE) {
    // Returning 0 keeps DefWindowProcW from destroying the window here; FreeContext does that
    // after the loop.
    ReminderProgram::EndOnClose();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void ReminderProgram::EndOnClose() { PostQuitMessage(0); }

int ReminderProgram::CheckReminderDue(ReminderContext* context, DueCheckMode mode) {
  if (context == nullptr) return 0;
  const DWORD now = PalmNow();
  // Check also writes `now` to the registry, so each due check leaves its time there.
  const ReminderValues values = ReminderRegistry::Check(now);
  const DWORD nearest = values.nearestDateTime;
  const bool pending = values.reminderStatus == 1 && nearest != 0;
  // When this is false for a pending reminder, nearest is above now, so the unsigned nearest - now
  // below cannot wrap.
  const bool due = pending && nearest <= now;
  switch (mode) {
    case DueCheckMode::WindowCreated:
      if (!pending) return 0;
      StartReminderTimer(context, due ? kSnoozeSeconds : nearest - now);
      return 1;
    case DueCheckMode::TimerFired:
      return due ? 1 : 0;
    case DueCheckMode::ProgramStart:
      if (due) {
        StartReminderTimer(context, kStartDelaySeconds);
        return 1;
      }
      // A reminder that falls due while the main program is closed.
      if (pending) StartReminderTimer(context, nearest - now);
      return 0;
  }
  return 0;
}

void ReminderProgram::StartReminderTimer(ReminderContext* context, DWORD seconds) {
  // SetTimer without a window makes a new timer on each call, so the old one has to be stopped or
  // both would fire.
  StopReminderTimer(context);
  // The cap also keeps the milliseconds within 32 bits: 86400 seconds give 86,400,000, while 60
  // days uncapped would need 5,184,000,000.
  const DWORD capped = std::min(seconds, kMaxTimerSeconds);
  context->timer = SetTimer(nullptr, 0, capped * 1000, ReminderTimerProc);
  context->timerSeconds = context->timer != 0 ? capped : 0;
}

void ReminderProgram::StopReminderTimer(ReminderContext* context) {
  if (context == nullptr || context->timer == 0) return;
  if (!KillTimer(nullptr, context->timer)) return;
  context->timer = 0;
  context->timerSeconds = 0;
}

void CALLBACK ReminderProgram::ReminderTimerProc(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER && gContext != nullptr) OnReminderTimer(gContext);
}

void ReminderProgram::OnReminderTimer(ReminderContext* context) {
  // Every timer fires once.
  StopReminderTimer(context);
  // Decided from fresh registry values, so a status cleared after the timer was armed shows
  // nothing.
  if (CheckReminderDue(context, DueCheckMode::TimerFired) == 1) {
    if (HWND notice = ReminderNotice::Show(context)) SetForegroundWindow(notice);
    return;
  }
  // Not due yet: a capped timer or a due time moved later.
  const DWORD now = PalmNow();
  const ReminderValues values = ReminderRegistry::Check(now);
  // A nearest time of 0 fails this comparison too, so no reminder means no new timer.
  if (values.reminderStatus == 1 && values.nearestDateTime > now)
    StartReminderTimer(context, values.nearestDateTime - now);
}

int ReminderWinMain(HINSTANCE instance) {
  // A failed Start has already released what it took, so Finish is not called for it.
  if (!ReminderProgram::Start(instance)) return 0;
  ReminderProgram::RunMessageLoop();
  ReminderProgram::Finish();
  return 0;
}
