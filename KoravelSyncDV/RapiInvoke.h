// The signature under which the desktop synchronisation host calls a
// device library's exports in block mode: the caller's input block, and an
// output block that the export allocates with LocalAlloc and the host frees
// with LocalFree after reading it.
#pragma once

#include "platform/types.h"

// The stream of the host's stream mode; never used in block mode.
struct IRAPIStream;

using RapiExtensionFunction = HRESULT (*)(DWORD inputSize, BYTE* input, DWORD* outputSize,
                                          BYTE** output, IRAPIStream* stream);

#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG ((HRESULT)0x80070057)
#endif
