// Translation of host (errno) failures into the layer's error codes.
#pragma once

#include "platform/types.h"

namespace platform::detail {

DWORD ErrorFromErrno(int error);

// Sets the last error from errno (or `error`) and returns FALSE, for the
// failure paths of BOOL functions.
BOOL FailWithErrno();
BOOL Fail(DWORD error);

}  // namespace platform::detail
