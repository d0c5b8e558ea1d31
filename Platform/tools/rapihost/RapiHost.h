// Stands in for the desktop synchronisation host: loads a device library and
// calls one of its exports in block mode, as the host's remote invoke does.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct IRAPIStream;
using RapiBlockFunction = HRESULT (*)(DWORD inputSize, BYTE* input, DWORD* outputSize,
                                      BYTE** output, IRAPIStream* stream);

struct RapiInvokeResult {
  enum class Status { Called, LibraryNotLoaded, ExportNotFound };
  Status status = Status::Called;
  DWORD error = 0;  // last error of a failed load or look-up
  HRESULT result = 0;
  std::vector<BYTE> output;
};

class RapiHost {
 public:
  // `library` is a device path ("\Windows\Name.dll"). The input block is
  // handed over in a LocalAlloc block, as the host does; the output block
  // is copied and freed with LocalFree.
  static RapiInvokeResult Invoke(const std::u16string& library, const std::string& exportName,
                                 const std::vector<BYTE>& input);
};
