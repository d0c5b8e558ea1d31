// The handles GetCurrentProcess and GetCurrentThread return: they name the
// caller and are never in the handle table.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform::detail {

inline HANDLE CurrentProcessPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }
inline HANDLE CurrentThreadPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)); }
inline bool IsPseudoHandle(HANDLE handle) {
  return handle == CurrentProcessPseudoHandle() || handle == CurrentThreadPseudoHandle();
}

}  // namespace platform::detail
