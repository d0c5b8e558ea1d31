/*
 * Turns one text command into injected input, a wait, a picture or a window listing, and answers
 * with success and a text or bytes. Serve splits the line and picks the action; input commands
 * become a list of steps that Input runs one after another. Whatever touches windows is handed to
 * the thread of the front window by RunOnUiThread, while the calling thread blocks with a time
 * limit. Between steps, and after the last, WaitUntilIdle lets the program digest what it was
 * given. Because a handed-over call may run after its caller gave up, the calls own or share the
 * data they use.
 */
#include "user/RemoteControl.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/kernel.h"
#include "platform/remote_control.h"
#include "user/Dispatch.h"
#include "user/Input.h"
#include "user/Screen.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"

namespace platform::user {
namespace {

constexpr DWORD kCallTimeoutMs = 10000;
constexpr DWORD kInputIdleMs = 10000;
constexpr DWORD kLongestIdleWaitMs = 60000;
constexpr long kHoldMs = 1500;  // longer than the long tap-and-hold delay
constexpr long kLongestHoldMs = 10000;
constexpr int kDragSteps = 8;

struct KeyName {
  const char* name;
  UINT key;
};
constexpr KeyName kKeys[] = {
    {"up", VK_UP},         {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},
    {"enter", VK_RETURN},  {"action", VK_RETURN}, {"back", VK_ESCAPE},   {"escape", VK_ESCAPE},
    {"tab", VK_TAB},       {"space", VK_SPACE},   {"backspace", VK_BACK}, {"delete", VK_DELETE},
    {"home", VK_HOME},     {"end", VK_END},       {"f1", VK_F1},         {"f2", VK_F2},
};

ControlAnswer Fail(const std::string& why) { return ControlAnswer{false, why}; }
ControlAnswer Done(std::string body = "ok") { return ControlAnswer{true, std::move(body)}; }

// Splits at white space; a run of blanks yields no empty word, so words[0] exists unless the line
// is wholly blank.
ControlWords Words(const std::string& line) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  ControlWords words;
  for (size_t at = 0; at < line.size();) {
    if (blank(line[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < line.size() && !blank(line[end])) ++end;
    words.emplace_back(line.data() + at, end - at);
    at = end;
  }
  return words;
}

// The line after its first word and the one blank that follows it.
ControlText RestAfterVerb(const std::string& line) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  // Just one blank is skipped, so further blanks belong to the text: "text", two blanks and "a"
  // types a blank and then "a".
  size_t blank = line.find(' ', start);
  return blank == std::string::npos ? ControlText() : ControlText(line.data() + blank + 1, line.size() - blank - 1);
}

using TypedText = std::basic_string<char16_t, std::char_traits<char16_t>, WipingAllocator<char16_t>>;

// The text to type in UTF-16, shared by the copies of the step that types
// it; a short one lies in the shared block itself, which is cleared too.
std::shared_ptr<const TypedText> Typed(const ControlText& utf8) {
  auto text = std::allocate_shared<TypedText>(WipingAllocator<TypedText>());
  const int length = static_cast<int>(utf8.size());
  // MultiByteToWideChar treats a length of zero as an error, so empty text does not reach it. A
  // failed conversion also ends as empty text. The first call only measures, the second fills the
  // buffer.
  const int chars = length == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (chars <= 0) return text;
  text->resize(static_cast<size_t>(chars));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text->data(), chars);
  return text;
}

// Base 0 accepts decimal, hexadecimal and octal: "27" and "0x1B" are both 27, "010" is 8. Trailing
// characters and numbers out of range are refused, and value is then left alone, so a caller's
// default survives.
bool Integer(const ControlText& text, long min, long max, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 0);
  if (*end != 0 || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

// Names are compared without regard to case and tried first; anything else must be a key code from
// 1 to 0xFE. A digit is thus a code and not a character: "1" means key code 1.
bool KeyByName(const ControlText& name, UINT& key) {
  for (const KeyName& k : kKeys)
    if (platform::CompareNoCaseWide(platform::Utf8ToUtf16(std::string(name.c_str())).c_str(),
                                    platform::Utf8ToUtf16(k.name).c_str()) == 0) {
      key = k.key;
      return true;
    }
  long code = 0;
  if (!Integer(name, 1, 0xFE, code)) return false;
  key = static_cast<UINT>(code);
  return true;
}

void PressKey(UINT key) {
  InjectKeyDown(key);
  InjectKeyUp(key);
}

void Type(const TypedText& text) {
  for (char16_t c : text) {
    UINT key = 0;
    bool shift = false;
    // A character that no key produces is injected as a character; the others go as real key
    // presses, so the program sees key messages for them.
    if (!KeyOfCharacter(c, key, shift)) {
      InjectChar(c);
      continue;
    }
    // Shift is held around this one key only, so it cannot affect the next character.
    if (shift) InjectKeyDown(VK_SHIFT);
    PressKey(key);
    if (shift) InjectKeyUp(VK_SHIFT);
  }
}

}  // namespace

// Prefers the active window, then the frontmost visible top-level window, and last a hidden one,
// so a program that shows nothing can still be reached. Null means that there is no window to run
// a call on.
HWND RemoteControl::UiWindow() {
  auto& wm = WindowManager::Instance();
  std::lock_guard lock(wm.mutex());
  // The handle is looked up again because it may outlast its window.
  if (wm.active && wm.find(wm.active)) return wm.active;
  HWND any = nullptr;
  for (HWND top : wm.topLevels) {
    WindowPtr w = wm.find(top);
    if (!w || w->destroying) continue;
    if (w->style & WS_VISIBLE) return top;
    if (!any) any = top;
  }
  return any;
}

bool RemoteControl::RunOnUiThread(std::function<void()> call) {
  // Shared by the waiting caller and the queued call. It lives on the heap because the caller may
  // time out and return before the call runs, which would leave references to its stack dangling.
  struct Handover {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
  };
  HWND window = UiWindow();
  if (!window) return false;
  auto handover = std::make_shared<Handover>();
  bool queued = RunOnWindowThread(window, [handover, call = std::move(call)] {
    // Runs without the handover's mutex, so a slow call does not stop the waiting side from timing
    // out.
    call();
    std::lock_guard lock(handover->mutex);
    handover->finished = true;
    handover->done.notify_all();
  });
  if (!queued) return false;
  std::unique_lock lock(handover->mutex);
  // The condition also catches a call that finished before the wait began. False means not
  // finished within the time limit; the call may still run later, so what it captures must stay
  // valid.
  return handover->done.wait_for(lock, std::chrono::milliseconds(kCallTimeoutMs),
                                 [&] { return handover->finished; });
}

// Looked at when a queue's owner begins to wait, and every millisecond
// while the program is busy: the answer comes kIdleSettleMs after the
// program went idle, and work taken meanwhile starts the settling again.
bool RemoteControl::WaitUntilIdle(DWORD milliseconds, BackgroundWorkIs beside) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  const auto settle = std::chrono::milliseconds(platform::remote::kIdleSettleMs);
  constexpr auto kBusyLook = std::chrono::milliseconds(1);
  std::optional<Clock::time_point> idleSince;
  unsigned long workWhenIdle = 0;
  for (;;) {
    const auto now = Clock::now();
    // Tested before anything else, so a limit no longer than the settling time cannot succeed,
    // however quiet the program is.
    if (now >= deadline) return false;
    // Read before the look, so that work taken during it is not missed.
    const MessageQueue::Activity activity = MessageQueue::Counted();
    if (!QueuesIdle(nullptr, beside)) {
      idleSince.reset();
    } else if (!idleSince || activity.work != workWhenIdle) {
      // Settling starts at the first idle look, and again when the work count has moved since: the
      // program was then busy between two looks that both found it idle.
      idleSince = now;
      workWhenIdle = activity.work;
    } else if (now - *idleSince >= settle) {
      return true;
    }
    // Sleeps at most until the settling would be complete, or for one millisecond while busy, and
    // never beyond the deadline.
    MessageQueue::AwaitWaitBegun(activity.waits, std::min(idleSince ? *idleSince + settle : now + kBusyLook, deadline));
  }
}

namespace {

// Coordinates follow the verb in pairs: point 0 is words 1 and 2, point 1 is words 3 and 4. On
// failure the list may already hold the points read before the bad word.
bool Points(const ControlWords& words, size_t count, std::vector<POINT>& points) {
  if (words.size() < 1 + 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    long x = 0, y = 0;
    if (!Integer(words[1 + 2 * i], -10000, 10000, x) || !Integer(words[2 + 2 * i], -10000, 10000, y)) return false;
    points.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
  }
  return true;
}

// What the stylus does for tap, hold and drag, as steps; empty on bad words.
std::vector<RemoteControl::Step> StylusSteps(const ControlWords& words) {
  using Step = RemoteControl::Step;
  const ControlText& verb = words[0];
  std::vector<POINT> p;
  if (verb == "tap") {
    if (words.size() != 3 || !Points(words, 1, p)) return {};
    // Press and release share one step, so no wait between steps can stretch a tap into a hold.
    return {Step{[at = p[0]] {
      InjectPointerDown(at);
      InjectPointerUp(at);
    }}};
  }
  if (verb == "hold") {
    long ms = kHoldMs;
    if (words.size() < 3 || words.size() > 4 || !Points(words, 1, p) ||
        (words.size() == 4 && !Integer(words[3], 1, kLongestHoldMs, ms)))
      return {};
    // The pause belongs to the press, so the release is sent only after the stylus has been down
    // that long.
    return {Step{[at = p[0]] { InjectPointerDown(at); }, static_cast<DWORD>(ms)},
            Step{[at = p[0]] { InjectPointerUp(at); }}};
  }
  // The remaining verb is drag; Input lets no other through to here.
  if (words.size() != 5 || !Points(words, 2, p)) return {};
  auto along = [from = p[0], to = p[1]](int i) {
    // Whole-number steps along the line: from 0 to 100 they are 0, 12, 25, 37 and so on. The last,
    // 8 of 8, is exactly 100, so rounding does not build up. With coordinates limited to 10000
    // either way the product stays far below overflow.
    return POINT{from.x + (to.x - from.x) * i / kDragSteps, from.y + (to.y - from.y) * i / kDragSteps};
  };
  // The first move goes with the press: a drag is no hold.
  std::vector<Step> steps{Step{[along] {
    InjectPointerDown(along(0));
    InjectPointerMove(along(1));
  }}};
  // Moves 2 to 8, the last on the end point itself, so the release comes where the stylus already
  // is. A drag is nine steps in all.
  for (int i = 2; i <= kDragSteps; ++i) steps.push_back(Step{[at = along(i)] { InjectPointerMove(at); }});
  steps.push_back(Step{[at = p[1]] { InjectPointerUp(at); }});
  return steps;
}

}  // namespace

ControlAnswer RemoteControl::Input(const ControlWords& words, const ControlText& rest) {
  const ControlText& verb = words[0];
  std::vector<Step> steps;
  if (verb == "tap" || verb == "hold" || verb == "drag") {
    steps = StylusSteps(words);
    if (steps.empty())
      return Fail(verb == "tap" ? "usage: tap X Y" : verb == "hold" ? "usage: hold X Y [MILLISECONDS]" : "usage: drag X1 Y1 X2 Y2");
  } else if (verb == "key") {
    UINT key = 0;
    if (words.size() != 2 || !KeyByName(words[1], key)) return Fail("usage: key up|down|left|right|enter|back|tab|space|backspace|CODE");
    steps.push_back(Step{[key] { PressKey(key); }});
  } else if (verb == "softkey") {
    if (words.size() != 2) return Fail("usage: softkey left|right");
    const ControlText& which = words[1];
    if (which != "left" && which != "right" && which != "0" && which != "1") return Fail("usage: softkey left|right");
    UINT key = (which == "left" || which == "0") ? VK_F1 : VK_F2;
    steps.push_back(Step{[key] { PressKey(key); }});
  } else {
    // Serve sends only "text" here. The text is shared and not captured by value, so copying the
    // step makes no further copy of it.
    std::shared_ptr<const TypedText> text = Typed(rest);
    steps.push_back(Step{[text] { Type(*text); }});
  }
  // Steps run strictly in order and the first one not taken ends the command. The last step skips
  // the pause, since the wait after the loop covers it.
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!RunOnUiThread(steps[i].input)) return Fail("the program did not take the input");
    if (i + 1 == steps.size()) break;
    // A held stylus waits its time; other steps wait for what the last one did.
    if (steps[i].pauseMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(steps[i].pauseMs));
    else
      WaitUntilIdle(kInputIdleMs);
  }
  // Running out of time is no failure here: the input was delivered, so the answer only adds that
  // the program is still working.
  return WaitUntilIdle(kInputIdleMs) ? Done() : Done("ok, still busy");
}

ControlAnswer RemoteControl::Serve(const std::string& command) {
  const ControlWords words = Words(command);
  if (words.empty()) return Fail("empty command");
  const ControlText& verb = words[0];
  // Asked before the verb is looked at, so without a window even an unknown command gets this
  // answer.
  if (!UiWindow()) return Fail("the program has no window");
  if (verb == "tap" || verb == "hold" || verb == "drag" || verb == "key" || verb == "softkey" || verb == "text")
    return Input(words, RestAfterVerb(command));
  if (verb == "idle" || verb == "ready") {
    long ms = kInputIdleMs;
    if (words.size() > 2 || (words.size() == 2 && !Integer(words[1], 0, kLongestIdleWaitMs, ms)))
      return Fail("usage: " + std::string(verb.c_str()) + " [MILLISECONDS]");
    // Both verbs wait for the message queues; "idle" also waits for work running beside them,
    // which "ready" leaves running.
    const BackgroundWorkIs beside = verb == "idle" ? BackgroundWorkIs::kWaitedFor : BackgroundWorkIs::kLeftRunning;
    return WaitUntilIdle(static_cast<DWORD>(ms), beside) ? Done() : Fail("still busy");
  }
  if (verb == "close") {
    if (words.size() != 1) return Fail("usage: close");
    // The program may end before it could answer a wait.
    return RunOnUiThread([] { InjectClose(); }) ? Done() : Fail("the program did not take the close");
  }
  if (verb == "screen" || verb == "tree") {
    if (words.size() != 1) return Fail("usage: " + std::string(verb.c_str()));
    // Shared: a call that comes too late must still have somewhere to write.
    auto body = std::make_shared<std::string>();
    bool screen = verb == "screen";
    if (!RunOnUiThread([body, screen] { *body = screen ? ScreenPng() : DescribeWindowTree(); }))
      return Fail("the program did not answer");
    // An empty picture is how ScreenPng reports failure; an empty window tree is passed on as it
    // is.
    if (screen && body->empty()) return Fail("the screen could not be encoded");
    // RunOnUiThread returned true, so the call has finished and no longer writes to the string.
    return Done(*body);
  }
  return Fail("unknown command " + std::string(verb.c_str()));
}

}  // namespace platform::user
