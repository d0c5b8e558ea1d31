// Compiled into every program that links the common controls.
#include "platform/commctrl.h"

namespace {
const bool kCommonControlClassesRegistered = (platform::RegisterCommonControlClasses(), true);
}  // namespace
