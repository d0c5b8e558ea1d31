// Queues, posting, sending, the message loop and the default procedure.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/kernel.h"
#include "user/Broadcast.h"
#include "user/Dispatch.h"
#include "user/WindowManager.h"

using namespace platform::user;

namespace {

// Above zero while this thread runs a window procedure for a sent message. It is a count, not a
// flag, because such a procedure may itself send or serve further messages.
thread_local int tSendDepth = 0;
// What PeekMessageW or GetMessageW last returned on this thread, kept for GetMessagePos and
// GetMessageTime. The look made by WaitMessage leaves it alone.
thread_local MSG tLastMessage{};

// Being thread-local, it is destroyed when its thread ends, and that is when the thread's windows
// and queue are given up. A zero `thread` means CurrentQueue was not called here, so there is
// nothing to clean up.
struct QueueOwner {
  DWORD thread = 0;
  ~QueueOwner() {
    if (!thread) return;
    ForgetThreadWindows(thread);
    WindowManager::Instance().forgetCurrentQueue();
  }
};
thread_local QueueOwner tOwner;

// PostMessageW, in the messaging library, reaches this process's windows.
[[maybe_unused]] const bool kPostsReachTheseWindows = [] {
  platform::messaging::SetLocalPoster(&PostToThisProcess);
  return true;
}();

QueuePtr CurrentQueue() {
  QueuePtr q = WindowManager::Instance().currentQueue();
  // Touching tOwner here also makes sure that its destructor runs at the end of this thread.
  if (!tOwner.thread) tOwner.thread = q->threadId();
  return q;
}

// A window filter admits that window and its children. The range 0 to 0 admits every message;
// otherwise both ends belong to the range, so WM_APP to WM_APP admits WM_APP alone.
bool MatchesFilter(HWND msgWindow, UINT message, HWND filter, UINT min, UINT max) {
  if (filter && msgWindow != filter && !IsChild(filter, msgWindow)) return false;
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

// WM_PAINT is not stored in the queue but made from the state of the windows. Nothing is cleared
// here, so it comes back at each look until the update rectangle is empty and internalPaint is
// off.
bool FetchPaint(const QueuePtr& q, MSG* out, HWND filter, UINT min, UINT max) {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  for (const WindowPtr& w : wm.windows()) {
    if (w->queue != q || w->destroying) continue;
    if (platform::gdi::IsEmptyRect(w->update) && !w->internalPaint) continue;
    if (!IsShownOnScreen(*w)) continue;
    if (!MatchesFilter(w->handle, WM_PAINT, filter, min, max)) continue;
    *out = MakeMessage(w->handle, WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

// When no timer is fetched, nextDue holds the shortest time left among the timers not yet due: at
// 1000, timers due at 1100 and 1040 give 40. It stays negative if there are none. After a fetch it
// may be incomplete, since the search stops at the first match.
bool FetchTimer(const QueuePtr& q, MSG* out, HWND filter, UINT min, UINT max, bool remove,
                long long& nextDue) {
  auto& wm = WindowManager::Instance();
  unsigned long long now = wm.now();
  std::lock_guard lock(q->mutex());
  for (Timer& t : q->timers) {
    if (t.due > now) {
      long long wait = static_cast<long long>(t.due - now);
      if (nextDue < 0 || wait < nextDue) nextDue = wait;
      continue;
    }
    if (!MatchesFilter(t.window, WM_TIMER, filter, min, max)) continue;
    *out = MakeMessage(t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.callback));
    // Counted from now, not from the missed due time, so late periods merge into one message: a
    // timer of 100 due at 100 but fetched at 250 is next due at 350. The minimum of 1 keeps a zero
    // interval from being due again at the same instant.
    if (remove) t.due = now + std::max<UINT>(t.interval, 1);
    return true;
  }
  return false;
}

// Under the queue's lock.
bool TakePosted(const QueuePtr& q, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  // Takes the oldest message that passes the filter; those passed over keep their places.
  for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
    if (!MatchesFilter(it->hwnd, it->message, filter, min, max)) continue;
    *out = *it;
    if (remove) {
      q->posted.erase(it);
      q->markTaken();
    }
    return true;
  }
  return false;
}

bool FetchFromQueue(const QueuePtr& q, MSG* out, HWND filter, UINT min, UINT max, bool remove,
                    long long& nextDue) {
  // Sent messages are handled here by calling their window procedures and are not returned to the
  // caller. No queue lock may be held, since those procedures can post or send to this same queue.
  ServeSentMessages(q);
  // Input becomes messages only once the posted ones before it are taken,
  // so that each key is read with the key state and focus of its own time.
  for (;;) {
    {
      std::lock_guard lock(q->mutex());
      if (TakePosted(q, out, filter, min, max, remove)) return true;
      // Ends the loop once no posted message matches and no input is left to convert.
      if (q->raw.empty()) break;
    }
    ConvertRawInput(q);
  }
  {
    std::lock_guard lock(q->mutex());
    // The quit flag is looked at after the posted messages, so those that match are read first. It
    // ignores the filter, and a look without removal leaves it set.
    if (q->quitPosted) {
      *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0);
      if (remove) q->quitPosted = false;
      return true;
    }
  }
  if (FetchPaint(q, out, filter, min, max)) return true;
  return FetchTimer(q, out, filter, min, max, remove, nextDue);
}

// One look at the queue in the order sent, posted, input, quit, paint, timer.
bool FetchOnce(const QueuePtr& q, MSG* out, HWND filter, UINT min, UINT max, bool remove,
               long long& nextDue) {
  bool found = FetchFromQueue(q, out, filter, min, max, remove, nextDue);
  std::lock_guard lock(q->mutex());
  // Quit, paint and timer messages are counted as taken here alone; a posted one was already
  // counted in TakePosted.
  if (found && remove) q->markTaken();
  else q->drained = true;
  q->looked = true;
  return found;
}

void WaitForWork(const QueuePtr& q, long long nextDue) {
  auto& wm = WindowManager::Instance();
  std::unique_lock lock(q->mutex());
  // Work that arrived after FetchOnce let go of the lock has already raised wakeCount, so wait()
  // would sleep through it. It has to be looked for again under the lock that wait() will use.
  if (!q->sent.empty() || !q->raw.empty() || !q->posted.empty() || q->quitPosted) return;
  // With a virtual clock, sleeping in real time brings no timer nearer, so the wait has no limit
  // and ends when wakeCount moves.
  long long timeout = wm.virtualClock() ? -1 : nextDue;
  q->wait(lock, timeout);
}

HBRUSH ControlColourBrush(HDC dc, UINT message) {
  // These two brushes are made once and handed out again on later calls, so a caller must not
  // delete them.
  static HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  static HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_STATIC));
  SetTextColor(dc, GetSysColor(message == WM_CTLCOLORSTATIC ? COLOR_STATICTEXT : COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(message == WM_CTLCOLORSTATIC ? COLOR_STATIC : COLOR_WINDOW));
  return message == WM_CTLCOLORSTATIC ? face : window;
}

}  // namespace

namespace platform::user {

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& wm = WindowManager::Instance();
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  // Time and cursor position are stamped when the message is made: at posting for a posted
  // message, at fetching for paint, timer and quit.
  msg.time = static_cast<DWORD>(wm.now());
  msg.pt = wm.cursorPos;
  return msg;
}

QueuePtr QueueOfWindow(HWND window) {
  WindowPtr w = WindowManager::Instance().find(window);
  return w ? w->queue : nullptr;
}

LRESULT CallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = WindowManager::Instance().find(window);
  if (!w) return 0;
  WNDPROC proc;
  {
    // The procedure is copied under the lock but called after its release, because it may come
    // back to code that takes the same lock, as DefWindowProcW does for WM_SETTEXT.
    std::lock_guard lock(WindowManager::Instance().mutex());
    proc = w->proc;
  }
  return proc ? proc(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// Serves one message at a time and lets go of the lock for each call, so messages that arrive
// meanwhile are served in the same run. Returns whether it served any.
bool ServeSentMessages(const QueuePtr& q) {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(q->mutex());
      if (q->sent.empty()) return any;
      sent = q->sent.front();
      q->sent.pop_front();
      q->markTaken();
    }
    any = true;
    ++tSendDepth;
    LRESULT result = CallProc(sent->window, sent->message, sent->wParam, sent->lParam);
    --tSendDepth;
    if (sent->sender) {
      {
        // SendMessageW reads `done` under its own queue's lock, so the result and the flag are
        // written under that lock. The notify() that follows raises wakeCount, which ends the
        // sender's wait.
        std::lock_guard lock(sent->sender->mutex());
        sent->result = result;
        sent->done = true;
      }
      sent->sender->notify();
    }
  }
}

// A window of this thread is called directly, before this returns. For another thread the message
// is queued with no sender, so nobody waits for a result.
void NotifyStateChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  QueuePtr target = QueueOfWindow(window);
  if (!target) return;
  if (target == CurrentQueue()) {
    ++tSendDepth;
    CallProc(window, message, wParam, lParam);
    --tSendDepth;
    return;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  target->send(sent);
}

// Tells whether the queues other than `except` have nothing left to do. Empty lists are not
// enough: an owner still handling a message it took is neither waiting nor drained, and counts as
// busy.
bool QueuesIdle(const QueuePtr& except, BackgroundWorkIs beside) {
  if (beside == BackgroundWorkIs::kWaitedFor && BackgroundWorkRuns()) return false;
  auto& wm = WindowManager::Instance();
  std::vector<QueuePtr> starting;
  for (const QueuePtr& q : wm.queues()) {
    if (q == except) continue;
    std::lock_guard lock(q->mutex());
    if (!(q->waiting || q->drained) || !q->posted.empty() || !q->sent.empty() || !q->raw.empty())
      return false;
    // Not yet a reason to say no: a thread that has not looked at its queue counts as busy only if
    // it owns a window, which is checked below.
    if (!q->looked) starting.push_back(q);
  }
  std::lock_guard lock(wm.mutex());
  for (const WindowPtr& w : wm.windows()) {
    if (w->queue == except || w->destroying) continue;
    // A thread with windows that has not yet reached its message loop.
    if (std::find(starting.begin(), starting.end(), w->queue) != starting.end()) return false;
    // A pending paint stands in no queue, so it has to be found by looking at the windows
    // themselves.
    if ((!platform::gdi::IsEmptyRect(w->update) || w->internalPaint) && IsShownOnScreen(*w)) return false;
  }
  return true;
}

bool PostLocal(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a window the message goes to the calling thread's own queue.
  QueuePtr q = window ? QueueOfWindow(window) : CurrentQueue();
  if (!q) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  q->post(MakeMessage(window, message, wParam, lParam));
  return true;
}

}  // namespace platform::user

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  QueuePtr q = CurrentQueue();
  long long nextDue = -1;
  if (!FetchOnce(q, msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0, nextDue))
    return FALSE;
  tLastMessage = *msg;
  return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  QueuePtr q = CurrentQueue();
  // A wake-up does not promise a message for the caller: it may have been a notify() or a sent
  // message that is served inside FetchOnce. So each pass looks again and works out nextDue
  // afresh.
  for (;;) {
    long long nextDue = -1;
    if (FetchOnce(q, msg, window, filterMin, filterMax, true, nextDue)) {
      tLastMessage = *msg;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    WaitForWork(q, nextDue);
  }
}

BOOL WaitMessage() {
  QueuePtr q = CurrentQueue();
  MSG msg;
  long long nextDue = -1;
  // Looks without removing, so a message found stays for the next GetMessageW or PeekMessageW.
  if (FetchOnce(q, &msg, nullptr, 0, 0, false, nextDue)) return TRUE;
  WaitForWork(q, nextDue);
  return TRUE;
}

namespace {

WCHAR CharOfKey(UINT key, bool shift) {
  // Adding 32 turns an ASCII capital into its small letter: 65, 'A', becomes 97, 'a'. A return
  // value of 0 means that the key gives no character.
  if (key >= 'A' && key <= 'Z') return static_cast<WCHAR>(shift ? key : key + 32);
  if (key >= '0' && key <= '9' && !shift) return static_cast<WCHAR>(key);
  switch (key) {
    case VK_SPACE: return u' ';
    case VK_RETURN: return u'\r';
    case VK_BACK: return 8;
    case VK_TAB: return u'\t';
    case 0xBE: return shift ? u'>' : u'.';
    case 0xBD: return shift ? u'_' : u'-';
    case 0xBC: return shift ? u'<' : u',';
    case 0x6E: return u'.';
    case 0x6D: return u'-';
    default: return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  // The high bit of GetKeyState says that the key is down.
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  WCHAR c = CharOfKey(static_cast<UINT>(msg->wParam), shift);
  if (!c) return FALSE;
  CurrentQueue();
  // FetchFromQueue takes matching posted messages before it converts more input, so an unfiltered
  // loop reads this WM_CHAR before the next key.
  platform::user::WindowManager::Instance().currentQueue()->post(
      MakeMessage(msg->hwnd, WM_CHAR, c, msg->lParam));
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // FetchTimer puts the callback in lParam. This test must precede the check for a null window,
  // since a thread timer has no window and would be dropped there.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto callback = reinterpret_cast<TIMERPROC>(msg->lParam);
    callback(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(WindowManager::Instance().now()));
    return 0;
  }
  if (!msg->hwnd || !IsLocalHandle(msg->hwnd)) return 0;
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  QueuePtr q = WindowManager::Instance().queueOfThread(threadId);
  if (!q) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  q->post(MakeMessage(nullptr, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) { CurrentQueue()->quit(exitCode); }

// Takes one of four ways: a broadcast goes to each top-level window, a window of another process
// gets a post and the result 0, a window of this thread is called directly, and one of another
// thread is queued and waited for.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    auto& wm = WindowManager::Instance();
    std::vector<HWND> tops;
    {
      std::lock_guard lock(wm.mutex());
      // A copy, because the procedures called below may create or destroy windows, and the lock
      // cannot be held while they run.
      tops = wm.topLevels;
    }
    for (HWND top : tops) SendMessageW(top, message, wParam, lParam);
    BroadcastPostRemote(message, wParam, lParam);
    return 0;
  }
  if (window && !IsLocalHandle(window)) {
    RemotePost(window, message, wParam, lParam);
    return 0;
  }
  QueuePtr target = QueueOfWindow(window);
  if (!target) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  QueuePtr self = CurrentQueue();
  if (target == self) {
    ++tSendDepth;
    LRESULT r = CallProc(window, message, wParam, lParam);
    --tSendDepth;
    return r;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->sender = self;
  target->send(sent);
  // Keep serving what is sent to us while the other thread works.
  for (;;) {
    // The receiver may send back to this thread before it answers. Unless that is served here,
    // each thread would wait for the other.
    ServeSentMessages(self);
    std::unique_lock lock(self->mutex());
    if (sent->done) return sent->result;
    // Something was sent after ServeSentMessages found the list empty; it must be served before
    // sleeping.
    if (!self->sent.empty()) continue;
    // The limit of 500 ms matters when no answer can come: after each wait without one, the sender
    // checks that the receiving thread still has a queue and the window still exists, and
    // otherwise gives up with 0.
    self->wait(lock, 500);
    if (sent->done) return sent->result;
    lock.unlock();
    if (!WindowManager::Instance().queueOfThread(target->threadId()) || !IsWindow(window)) return 0;
  }
}

BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  QueuePtr target = QueueOfWindow(window);
  // A window with no queue in this process is left to PostMessageW.
  if (!target) return PostMessageW(window, message, wParam, lParam);
  if (target == CurrentQueue()) {
    CallProc(window, message, wParam, lParam);
    return TRUE;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  target->send(sent);
  return TRUE;
}

BOOL InSendMessage() { return tSendDepth > 0 ? TRUE : FALSE; }

DWORD GetMessagePos() {
  // Packs x into the low word and y into the high word.
  return MAKELONG(static_cast<WORD>(tLastMessage.pt.x), static_cast<WORD>(tLastMessage.pt.y));
}

LONG GetMessageTime() { return static_cast<LONG>(tLastMessage.time); }

DWORD GetQueueStatus(UINT flags) {
  QueuePtr q = CurrentQueue();
  DWORD status = 0;
  {
    std::lock_guard lock(q->mutex());
    if (!q->posted.empty()) status |= QS_POSTMESSAGE;
    if (!q->sent.empty()) status |= QS_SENDMESSAGE;
    if (!q->raw.empty()) status |= QS_INPUT;
  }
  MSG msg;
  // Done after the queue's lock is released, since FetchPaint takes the window manager's lock. It
  // takes nothing away, so asking for the status does not use up a paint.
  if (FetchPaint(q, &msg, nullptr, 0, 0)) status |= QS_PAINT;
  return status & flags;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(window, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& wm = WindowManager::Instance();
  WindowPtr w = wm.find(window);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending the paint validates the window even though nothing is drawn. Without
      // it, FetchPaint would offer the same WM_PAINT again and again.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush;
      {
        std::lock_guard lock(wm.mutex());
        brush = w->windowClass ? w->windowClass->info.hbrBackground : nullptr;
      }
      // Returning 0 says that the background was not erased; 1 below says that it was.
      if (!brush) return 0;
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETTEXT: {
      auto text = reinterpret_cast<LPCWSTR>(lParam);
      {
        std::lock_guard lock(wm.mutex());
        w->text = text ? text : u"";
      }
      return TRUE;
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard lock(wm.mutex());
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_GETTEXT: {
      auto out = reinterpret_cast<LPWSTR>(lParam);
      int max = static_cast<int>(wParam);
      if (!out || max <= 0) return 0;
      std::lock_guard lock(wm.mutex());
      // The size given includes the closing zero. With room for 4, "Hello" is stored as "Hel" and
      // a zero, and 3 is returned; with room for 1, just the zero is written.
      int n = std::min<int>(max - 1, static_cast<int>(w->text.size()));
      std::copy_n(w->text.data(), n, out);
      out[n] = 0;
      return n;
    }
    case WM_ACTIVATE:
      // A late activation from another thread gives no focus to a window
      // that is no longer the active one.
      if (LOWORD(wParam) != WA_INACTIVE && GetActiveWindow() == window) {
        HWND focus = GetFocus();
        // Focus already on the window or on one of its children is left where it is.
        if (!focus || (focus != window && !IsChild(window, focus))) SetFocus(window);
      }
      return 0;
    case WM_MOUSEACTIVATE: return 1;
    case WM_NCHITTEST: return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORMSGBOX:
      return reinterpret_cast<LRESULT>(ControlColourBrush(reinterpret_cast<HDC>(wParam), message));
    case WM_HELP:
    case WM_HOTKEY: {
      // Help and the back key reach the window whatever child has the focus.
      HWND parent = (w->style & WS_CHILD) ? w->parent : nullptr;
      // Climbs one parent at a time through each parent's own procedure, so any of them can handle
      // the message and stop it. The climb ends at a window without WS_CHILD or without a parent.
      if (parent) return SendMessageW(parent, message, wParam, lParam);
      return 0;
    }
    default: return 0;
  }
}

