// A device library for the host's tests: Echo hands the input back,
// Refuse fails without output.
#include <cstring>

#include "platform/kernel.h"

struct IRAPIStream;

// Adds one byte to the copy, the low byte of the input's size: 7 8 9 comes back as 7 8 9 3. Even
// empty input therefore gives an output block, holding a single 0.
extern "C" __attribute__((visibility("default"))) HRESULT Echo(DWORD inputSize, BYTE* input,
                                                               DWORD* outputSize, BYTE** output,
                                                               IRAPIStream*) {
  *output = static_cast<BYTE*>(LocalAlloc(LPTR, inputSize + 1));
  if (*output == nullptr) return E_FAIL;
  // The input pointer is null when the size is 0, and memcpy must not be given null.
  if (inputSize > 0) std::memcpy(*output, input, inputSize);
  (*output)[inputSize] = static_cast<BYTE>(inputSize);
  *outputSize = inputSize + 1;
  LocalFree(input);
  return S_OK;
}

// Frees the input, as the callee owns it, and leaves the caller no output block to free.
extern "C" __attribute__((visibility("default"))) HRESULT Refuse(DWORD, BYTE* input,
                                                                 DWORD* outputSize, BYTE** output,
                                                                 IRAPIStream*) {
  LocalFree(input);
  *outputSize = 0;
  *output = nullptr;
  return E_FAIL;
}
