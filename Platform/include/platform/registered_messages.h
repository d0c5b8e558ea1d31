// Registered window messages taken together.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// RegisterWindowMessageW of each name, numbers[i] its answer for names[i]:
// the names new to the device root are added in one step, in their order.
void RegisterWindowMessages(const LPCWSTR* names, UINT* numbers, std::size_t count);

}  // namespace platform
