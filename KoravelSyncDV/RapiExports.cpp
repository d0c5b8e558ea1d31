// The library's exports, called by the desktop synchronisation host.
#include "RapiInvoke.h"
#include "SyncHook.h"
#include "platform/win32.h"

#define RAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Registers the sync messages when the library is loaded.
SyncHook gHook;

// The host hands the input block over; these exports take no input.
HRESULT Deliver(BYTE* input, BYTE answer, DWORD* outputSize, BYTE** output) {
  LocalFree(input);
  if (outputSize == nullptr || output == nullptr) return E_INVALIDARG;
  *outputSize = 0;
  *output = static_cast<BYTE*>(LocalAlloc(LPTR, 1));
  if (*output == nullptr) return E_OUTOFMEMORY;
  **output = answer;
  *outputSize = 1;
  return S_OK;
}

}  // namespace

RAPI_EXPORT HRESULT DevCeKoravelRunning(DWORD, BYTE* input, DWORD* outputSize, BYTE** output,
                                        IRAPIStream*) {
  return Deliver(input, gHook.ProgramRunning(), outputSize, output);
}

RAPI_EXPORT HRESULT RapiSyncStarted(DWORD, BYTE* input, DWORD* outputSize, BYTE** output,
                                    IRAPIStream*) {
  return Deliver(input, gHook.SyncStarted(), outputSize, output);
}

RAPI_EXPORT HRESULT RapiSyncEnded(DWORD, BYTE* input, DWORD* outputSize, BYTE** output, IRAPIStream*) {
  return Deliver(input, gHook.SyncEnded(), outputSize, output);
}
