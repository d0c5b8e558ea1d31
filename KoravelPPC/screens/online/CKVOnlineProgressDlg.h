// The online progress window: a small animated window with a Cancel soft
// key, run by a user-interface thread of its own while a request runs on
// the main thread. Its sink is the request's progress sink: Step advances
// the animation, TakeCancelFlag reports the user's Cancel.
#pragma once

#include <atomic>

#include "model/CKVProgress.h"
#include "platform/win32.h"
#include "resources/KoravelIds.h"
#include "screens/KVView.h"

inline constexpr char16_t kOnlineProgressClassName[] = u"OnlineProgress";

class CKVOnlineProgressDlg : public KVView<CKVOnlineProgressDlg> {
 public:
  static constexpr KVViewSpec kSpec{kOnlineProgressClassName, kProgressMenuId, kOnlineProgressTitleStringId,
                                    KVSeparator::kAt20Or32};

  // Ends the window and its thread, then frees the singleton; any pointer
  // to it is invalid afterwards. Nothing happens without a singleton.
  static void End() { DeleteInstance(); }

  // Loads the animation and starts the window's thread; 1 once the window
  // is shown, 0 when the picture is missing or the thread could not start
  // or make its window (no thread runs then). One Start per object.
  int Start(HINSTANCE instance);

  // The request's progress sink, valid while the object lives.
  CKVProgress* Sink() { return &sink_; }
  // Called on the main thread by the request's handlers, through the sink.
  void Step(uint16_t progress);
  bool TakeCancelFlag();

  // The next frame to draw, 0-7.
  int GetFrameIndex() const { return frameIndex_.load(); }

 private:
  friend class KVViewSingleton<CKVOnlineProgressDlg>;
  friend class KVView<CKVOnlineProgressDlg>;
  CKVOnlineProgressDlg();
  ~CKVOnlineProgressDlg();
  CKVOnlineProgressDlg(const CKVOnlineProgressDlg&) = delete;
  CKVOnlineProgressDlg& operator=(const CKVOnlineProgressDlg&) = delete;

  class ProgressSink final : public CKVProgress {
   public:
    explicit ProgressSink(CKVOnlineProgressDlg& window) : window_(window) {}
    void Step(uint16_t progress) override { window_.Step(progress); }
    bool TakeCancelFlag() override { return window_.TakeCancelFlag(); }

   private:
    CKVOnlineProgressDlg& window_;
  };

  // Ends the thread, which destroys the window.
  void Destroy() { StopThread(); }
  void StopThread();

  static DWORD ThreadMain(LPVOID self);
  bool CreateWindows();
  void RunLoop();
  void DrawFrame(HDC dc);
  void DrawNextFrame();

  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint);
  void OnMenuCommand(UINT id);
  void OnActivate(bool active);
  void OnDestroy();
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  ProgressSink sink_{*this};
  HWND label_ = nullptr;
  HINSTANCE instance_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE windowReady_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  BITMAP bitmapInfo_{};
  int frameWidth_ = 0;
  int frameHeight_ = 0;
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
};
