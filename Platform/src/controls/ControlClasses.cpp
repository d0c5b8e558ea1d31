/*
 * Registers the layer's window classes once per process, however many callers or threads ask for
 * it, and supplies the helper that fills in a class's common fields.
 */
#include "controls/ControlClasses.h"

#include <mutex>

#include "controls/ControlSupport.h"

namespace platform::controls {

void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style) {
  WNDCLASSW wc{};
  // CS_GLOBALCLASS lets other modules in the process create these windows too.
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kStateBytes;
  wc.lpszClassName = name;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
}

}  // namespace platform::controls

void platform::RegisterControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    using namespace platform::controls;
    RegisterStaticClass();
    RegisterButtonClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterDialogClass();
  });
}
