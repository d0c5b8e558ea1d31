#include "screens/online/CKVOnlineProgressDlg.h"

#include "screens/KVLabel.h"
#include "shell/KVCloseRequest.h"
#include "shell/KVMessages.h"

namespace {

constexpr int kFrameCount = 8;
constexpr int kFrameSide = 34;
// Pause after a frame, so the animation stays below a hundred frames a second.
constexpr DWORD kFramePauseMs = 10;

// Waits for `handle` while serving the messages other threads send to this
// thread's windows: the progress thread's activation changes reach the
// main thread's view as sent messages.
void WaitServingSentMessages(HANDLE handle) {
  for (;;) {
    DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE);
    if (result != WAIT_OBJECT_0 + 1) return;
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
}

int NextFrame(int frame) { return (frame + 1) % kFrameCount; }

}  // namespace

CKVOnlineProgressDlg::CKVOnlineProgressDlg() {
  windowReady_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CKVOnlineProgressDlg::~CKVOnlineProgressDlg() {
  if (windowReady_ != nullptr) CloseHandle(windowReady_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void CKVOnlineProgressDlg::StopThread() {
  if (thread_ == nullptr) return;
  PostThreadMessageW(threadId_, endMessage_, 0, 0);
  PostThreadMessageW(threadId_, quitMessage_, 0, 0);
  WaitServingSentMessages(thread_);
  CloseHandle(thread_);
  thread_ = nullptr;
  threadId_ = 0;
}

int CKVOnlineProgressDlg::Start(HINSTANCE instance) {
  if (instance_ != nullptr || windowReady_ == nullptr) return 0;
  instance_ = instance;
  bitmap_ = LoadBitmapW(instance, MAKEINTRESOURCEW(kProgressBitmapId));
  if (bitmap_ == nullptr || GetObjectW(bitmap_, sizeof bitmapInfo_, &bitmapInfo_) == 0) return 0;
  frameWidth_ = bitmapInfo_.bmWidth / kFrameCount;
  frameHeight_ = bitmapInfo_.bmHeight;

  KVMessages& messages = KVMessages::Get();
  if (messages.endProgressDialog == 0) KVMessages::Register();
  endMessage_ = messages.endProgressDialog;
  quitMessage_ = messages.quitThreadMsgLoop;
  stepMessage_ = messages.updateProgress;

  thread_ = CreateThread(nullptr, 0, &CKVOnlineProgressDlg::ThreadMain, this, 0, &threadId_);
  if (thread_ == nullptr) {
    threadId_ = 0;
    return 0;
  }
  WaitServingSentMessages(windowReady_);
  if (!windowFailed_.load()) return 1;
  WaitServingSentMessages(thread_);
  CloseHandle(thread_);
  thread_ = nullptr;
  threadId_ = 0;
  return 0;
}

void CKVOnlineProgressDlg::Step(uint16_t) {
  // One wake-up per pending step: steps that come faster than frames are
  // drawn make one frame.
  if (!stepPending_.exchange(true) && threadId_ != 0)
    PostThreadMessageW(threadId_, stepMessage_, 0, 0);
}

// A program asked to end cancels the request as Cancel does.
bool CKVOnlineProgressDlg::TakeCancelFlag() {
  return cancelRequested_.exchange(false) || KVCloseRequest::IsSet();
}

// ------------------------------------------------------ the window's thread

DWORD CKVOnlineProgressDlg::ThreadMain(LPVOID parameter) {
  auto* self = static_cast<CKVOnlineProgressDlg*>(parameter);
  if (!self->CreateWindows()) {
    self->windowFailed_.store(true);
    SetEvent(self->windowReady_);
    return 1;
  }
  SetEvent(self->windowReady_);
  self->RunLoop();
  self->stepPending_.store(false);
  return 0;
}

bool CKVOnlineProgressDlg::CreateWindows() {
  if (!OpenWindow(instance_)) return false;
  SetForegroundWindow(Window());
  if (AddMenuBar()) {
    ShowWindow(MenuBar(), SW_SHOW);
    UpdateWindow(MenuBar());
    const RECT client = ClientRect();
    const RECT place{0, client.top + Layout().S(25), client.right - client.left, Layout().S(20)};
    label_ = KVLabel::Create(Window(), kDownloadingStringId, place);
    if (label_ != nullptr) ShowWindow(label_, SW_SHOW);
  }
  ShowView();
  return true;
}

void CKVOnlineProgressDlg::RunLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == quitMessage_) break;
    if (msg.message == endMessage_) {
      KVView::Destroy();
      continue;
    }
    if (msg.message != stepMessage_) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (stepPending_.exchange(false) && Window() != nullptr) {
      DrawNextFrame();
      Sleep(kFramePauseMs);
    }
  }
}

// The label goes before the menu bar and the window.
void CKVOnlineProgressDlg::OnDestroy() {
  if (label_ != nullptr) DestroyWindow(label_);
  label_ = nullptr;
}

void CKVOnlineProgressDlg::DrawFrame(HDC dc) {
  const RECT client = ClientRect();
  HDC source = CreateCompatibleDC(dc);
  if (source != nullptr) {
    HGDIOBJ previous = SelectObject(source, bitmap_);
    int x = (client.right - client.left - kFrameSide) / 2;
    int y = (client.bottom - client.top - kFrameSide) / 2;
    BitBlt(dc, x, y, frameWidth_, frameHeight_, source, frameWidth_ * frameIndex_.load(), 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
  }
  frameIndex_.store(NextFrame(frameIndex_.load()));
}

void CKVOnlineProgressDlg::DrawNextFrame() {
  HDC dc = GetDC(Window());
  if (dc == nullptr) return;
  DrawFrame(dc);
  ReleaseDC(Window(), dc);
}

void CKVOnlineProgressDlg::OnPaintBody(HDC dc, const PAINTSTRUCT&) { DrawFrame(dc); }

void CKVOnlineProgressDlg::OnMenuCommand(UINT id) {
  if (id == kProgressCancelCommand) cancelRequested_.store(true);
}

// The system's focus on activation, which gives none to a window no longer
// the active one.
void CKVOnlineProgressDlg::OnActivate(bool active) {
  DefWindowProcW(Window(), WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

bool CKVOnlineProgressDlg::OnOtherMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != WM_CLOSE) return false;
  // Only the thread's end message destroys the window: the main thread may
  // still use it as the owner of a box.
  cancelRequested_.store(true);
  result = 0;
  return true;
}
