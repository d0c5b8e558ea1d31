// Compiled into every program that links the controls.
#include "platform/controls.h"

namespace {
const bool kControlClassesRegistered = (platform::RegisterControlClasses(), true);
}  // namespace
