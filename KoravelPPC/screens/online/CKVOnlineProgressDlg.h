// The online progress window: a small animated window with a Cancel soft
// key, run by a user-interface thread of its own while a request runs on
// the main thread. The same object is the request's progress sink: Step
// advances the animation, TakeCancelFlag reports the user's Cancel.
#pragma once

#include <atomic>

#include "model/CKVProgress.h"
#include "platform/win32.h"

inline constexpr char16_t kOnlineProgressClassName[] = u"OnlineProgress";

class CKVOnlineProgressDlg final : public CKVProgress {
 public:
  // The singleton, made on first use; null without memory.
  static CKVOnlineProgressDlg* GetInstance();
  // Ends the window and its thread, then frees the singleton; any pointer
  // to it is invalid afterwards. Nothing happens without a singleton.
  static void End();

  // Loads the animation and starts the window's thread; 1 once the window
  // is shown, 0 when the picture is missing or the thread could not start
  // or make its window (no thread runs then). One Start per object.
  int Start(HINSTANCE instance);
  // The window, the owner of boxes shown while it is up; 0 when none.
  HWND GetWindow() const { return window_; }

  // Called on the main thread by the request's handlers.
  void Step(uint16_t progress) override;
  bool TakeCancelFlag() override;

  // The next frame to draw, 0-7.
  int GetFrameIndex() const { return frameIndex_.load(); }

 private:
  CKVOnlineProgressDlg();
  ~CKVOnlineProgressDlg();
  CKVOnlineProgressDlg(const CKVOnlineProgressDlg&) = delete;
  CKVOnlineProgressDlg& operator=(const CKVOnlineProgressDlg&) = delete;

  static DWORD ThreadMain(LPVOID self);
  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  bool CreateWindows();
  void RunLoop();
  void DestroyWindows();
  void DrawFrame(HDC dc);
  void DrawNextFrame();
  void OnPaint();
  void StopThread();

  HWND menuBar_ = nullptr;
  HWND window_ = nullptr;
  HWND label_ = nullptr;
  HINSTANCE instance_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE windowReady_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  BITMAP bitmapInfo_{};
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int dpiY_ = 96;
  int dpiX_ = 96;
  std::atomic<int> frameIndex_{0};
  // Set by the window on Cancel, taken by the main thread.
  std::atomic<bool> cancelRequested_{false};
  // Set by Step on the main thread, taken by the window's thread.
  std::atomic<bool> stepPending_{false};
  // The thread could not make its window; set before the ready event.
  std::atomic<bool> windowFailed_{false};
  UINT endMessage_ = 0;
  UINT quitMessage_ = 0;
  UINT stepMessage_ = 0;
  SHACTIVATEINFO activation_{};
};
