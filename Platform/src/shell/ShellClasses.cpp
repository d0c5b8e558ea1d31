// Start-up of the shell: its window classes and the soft keys, which go to
// the bar of the active window (and to an open pop-up menu its keys).
#include <mutex>

#include "platform/controls.h"
#include "platform/shell.h"
#include "shell/InputPanel.h"
#include "shell/MenuBar.h"
#include "shell/PopupMenu.h"
#include "user/WindowManager.h"

namespace platform::shell {
namespace {

bool IsMenuKey(UINT key) {
  return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_RETURN ||
         key == VK_ESCAPE;
}

bool FilterInput(const user::RawInput& input) {
  using Kind = user::RawInput::Kind;
  if (input.kind != Kind::KeyDown && input.kind != Kind::KeyUp) return false;
  bool down = input.kind == Kind::KeyDown;
  if (HWND menu = OpenMenuLevel(); menu && IsMenuKey(input.key)) {
    if (down) PostMessageW(menu, WM_KEYDOWN, input.key, 1);
    return true;
  }
  if (input.key != VK_F1 && input.key != VK_F2) return false;
  HWND bar = MenuBarForActiveWindow();
  if (!bar) return false;
  if (down) PressSoftKeyOf(bar, input.key == VK_F1 ? 0 : 1);
  return true;
}

}  // namespace
}  // namespace platform::shell

void platform::RegisterShellClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::RegisterControlClasses();
    platform::shell::RegisterMenuBarClass();
    platform::shell::RegisterPopupMenuClass();
    platform::shell::RegisterInputPanelClass();
    auto& wm = platform::user::WindowManager::Instance();
    std::lock_guard lock(wm.mutex());
    wm.inputFilter = platform::shell::FilterInput;
    wm.focusFollower = platform::shell::InputPanelFollowsFocus;
  });
}
