// The headless driver: runs the layer headless with a chosen screen and device
// root, feeds it stylus and key input, runs the queues until idle, finds
// windows and takes pictures of the screen. Not for application code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/user.h"

namespace platform::headless {

struct SessionOptions {
  std::string screen = "240x320@96";
  // Give the session its own temporary device root.
  bool ownDeviceRoot = true;
  // Timers and "now" advance only through AdvanceClock.
  bool virtualClock = false;
};

// One test's run of the layer. Ending it destroys the windows left and
// restores the screen, the device root and the clock.
class Session {
 public:
  Session();
  explicit Session(const SessionOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  const std::string& deviceRoot() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// ------------------------------------------------------------------ input
// Every input call runs the queues until idle before it returns. A tap
// lifts at once; after PointerDown the stylus stays down until PointerUp,
// so a tap-and-hold check run meanwhile sees a hold.
void Tap(int x, int y);
void PointerDown(int x, int y);
void PointerMove(int x, int y);
void PointerUp(int x, int y);
void Drag(int fromX, int fromY, int toX, int toY, int steps = 4);
void KeyDown(UINT key);
void KeyUp(UINT key);
void PressKey(UINT key);
// 0 is the left soft key, 1 the right one.
void PressSoftKey(int index);
void PressBack();
// Letters, digits, space and ". - ," as key presses; other characters as WM_CHAR.
void TypeText(const std::u16string& text);

// Runs the calling thread's queue and waits for every other thread's to be
// idle; false when that took longer than the time-out.
bool PumpUntilIdle(DWORD timeoutMs = 10000);

// ------------------------------------------------------------ clock
void AdvanceClock(DWORD milliseconds);

// ------------------------------------------------------------ windows
// Depth-first below `under` (all top-level windows when null).
HWND FindWindowByClass(const std::u16string& className, HWND under = nullptr);
HWND FindWindowById(HWND parent, int id);
HWND FindWindowByText(const std::u16string& text, HWND under = nullptr);
// One line per window: class, text, id, rectangle, visibility; children indented.
std::string DumpWindowTree();

// ------------------------------------------------------------- screen
COLORREF ScreenPixel(int x, int y);
// FNV-1a of the pixels of a rectangle of the composed screen.
std::uint64_t ScreenChecksum(const RECT& area);
bool WriteScreenPng(const std::string& path);
// Where a failed screen test leaves its picture: beside the test log.
std::string FailurePicturePath(const std::string& name);
// Changes the screen; RotateScreen swaps width and height and sends
// WM_SETTINGCHANGE to every top-level window.
void SetScreen(const std::string& screen);
void RotateScreen();

// ------------------------------------------------ scripted modal answers
// The next modal box or dialog ends at once with this answer (IDOK, IDYES…).
void ScriptModalAnswer(int answer);
// For modal loops of the layer: the answer scripted for the next one.
std::optional<int> TakeScriptedModalAnswer();

}  // namespace platform::headless
