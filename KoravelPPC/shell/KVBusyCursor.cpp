/*
 * One flag guards the system calls, so that ShowCursor's display count rises and falls in pairs.
 * The registry observer uses the same Show and Hide but also remembers whether it did the showing.
 */
#include "shell/KVBusyCursor.h"

#include "platform/win32.h"

namespace {

HCURSOR g_waitCursor = nullptr;
bool g_shown = false;
DWORD g_cursorThread = 0;
bool g_shownForRegistry = false;

}  // namespace

void KVBusyCursor::Load() {
  g_waitCursor = LoadCursorW(nullptr, IDC_WAIT);
  g_cursorThread = GetCurrentThreadId();
}

bool KVBusyCursor::Show() {
  if (g_waitCursor == nullptr || g_shown) return false;
  SetCursor(g_waitCursor);
  ShowCursor(TRUE);
  g_shown = true;
  return true;
}

bool KVBusyCursor::Hide() {
  if (!g_shown) return false;
  SetCursor(nullptr);
  ShowCursor(FALSE);
  g_shown = false;
  return true;
}

bool KVBusyCursor::IsShown() { return g_shown; }

void KVBusyCursor::ShowWhileRegistryWaits(bool waiting) {
  if (GetCurrentThreadId() != g_cursorThread) return;
  if (waiting) {
    // False if the cursor was already shown, so the end of the wait leaves it.
    g_shownForRegistry = Show();
  } else if (g_shownForRegistry) {
    g_shownForRegistry = false;
    Hide();
  }
}
