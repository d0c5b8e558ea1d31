#include "screens/online/CKVOnlineProgressDlg.h"

#include <new>

#include "screens/KVTitleStrip.h"
#include "resources/KoravelIds.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

constexpr int kFrameCount = 8;
constexpr int kFrameSide = 34;
constexpr int kTitleChars = 31;
// Pause after a frame, so the animation stays below a hundred frames a second.
constexpr DWORD kFramePauseMs = 10;

CKVOnlineProgressDlg* g_progress = nullptr;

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

CKVOnlineProgressDlg* CKVOnlineProgressDlg::GetInstance() {
  if (g_progress == nullptr) g_progress = new (std::nothrow) CKVOnlineProgressDlg();
  return g_progress;
}

CKVOnlineProgressDlg::CKVOnlineProgressDlg() {
  windowReady_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CKVOnlineProgressDlg::~CKVOnlineProgressDlg() {
  if (windowReady_ != nullptr) CloseHandle(windowReady_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void CKVOnlineProgressDlg::End() {
  if (g_progress == nullptr) return;
  g_progress->StopThread();
  delete g_progress;
  g_progress = nullptr;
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

bool CKVOnlineProgressDlg::TakeCancelFlag() { return cancelRequested_.exchange(false); }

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
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &CKVOnlineProgressDlg::WndProc;
  windowClass.hInstance = instance_;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kOnlineProgressClassName;
  if (RegisterClassW(&windowClass) == 0) return false;

  WCHAR title[kTitleChars + 1] = {};
  LoadStringW(instance_, kProductNameStringId, title, kTitleChars + 1);
  HWND window = CreateWindowExW(0, kOnlineProgressClassName, title, WS_VISIBLE | WS_BORDER, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_,
                                this);
  if (window == nullptr) {
    UnregisterClassW(kOnlineProgressClassName, instance_);
    return false;
  }
  window_ = window;
  SetForegroundWindow(window);
  DWORD dpi = CKVUIHelper::GetDpi(window);
  dpiX_ = static_cast<int>(HIWORD(dpi));
  dpiY_ = static_cast<int>(LOWORD(dpi));

  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  menuBar_ = helper.CreateMenuBar(kProgressMenuId, window, 0);
  if (menuBar_ != nullptr) {
    ShowWindow(menuBar_, SW_SHOW);
    UpdateWindow(menuBar_);
    RECT client{};
    GetClientRect(window, &client);
    RECT place{0, client.top + 25 * dpiX_ / 96, client.right - client.left, 20 * dpiX_ / 96};
    label_ = helper.CreateLabel(kDownloadingStringId, place, window, nullptr);
    if (label_ != nullptr) ShowWindow(label_, SW_SHOW);
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return true;
}

void CKVOnlineProgressDlg::RunLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == quitMessage_) break;
    if (msg.message == endMessage_) {
      DestroyWindows();
      continue;
    }
    if (msg.message != stepMessage_) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (stepPending_.exchange(false) && window_ != nullptr) {
      DrawNextFrame();
      Sleep(kFramePauseMs);
    }
  }
}

void CKVOnlineProgressDlg::DestroyWindows() {
  if (menuBar_ != nullptr) DestroyWindow(menuBar_);
  if (label_ != nullptr) DestroyWindow(label_);
  if (window_ != nullptr) DestroyWindow(window_);
  UnregisterClassW(kOnlineProgressClassName, instance_);
  menuBar_ = label_ = nullptr;
  window_ = nullptr;
}

void CKVOnlineProgressDlg::DrawFrame(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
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
  HDC dc = GetDC(window_);
  if (dc == nullptr) return;
  DrawFrame(dc);
  ReleaseDC(window_, dc);
}

void CKVOnlineProgressDlg::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  if (dc != nullptr) {
    DrawFrame(dc);
    int lineY = static_cast<int>((CKVUIHelper::IsHighResScreen() ? 1.6 : 1.0) * 20);
    KVTitleStrip::PaintWithSeparator(window_, dc, kOnlineProgressTitleStringId, paint.rcPaint, lineY);
  }
  EndPaint(window_, &paint);
}

LRESULT CKVOnlineProgressDlg::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CKVOnlineProgressDlg*>(GetWindowLongW(window, GWL_USERDATA));
  if (message == WM_CREATE) {
    self = static_cast<CKVOnlineProgressDlg*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->activation_ = SHACTIVATEINFO{};
    self->activation_.cbSize = sizeof self->activation_;
  }
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_ACTIVATE:
      SHHandleWMActivate(window, wParam, lParam, &self->activation_, 0);
      break;
    case WM_SETTINGCHANGE:
      SHHandleWMSettingChange(window, wParam, lParam, &self->activation_);
      break;
    case WM_PAINT:
      self->OnPaint();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kProgressCancelCommand) self->cancelRequested_.store(true);
      break;
    case WM_CLOSE:
      // Only the thread's end message destroys the window: the main thread
      // may still use it as the owner of a box.
      self->cancelRequested_.store(true);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
