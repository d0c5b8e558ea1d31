/*
 * Makes one call into a device library: load it, find the export, pass a copy of the input, copy
 * the output, unload. A failed load or look-up returns early with its own status and the last
 * error. Once the call is made, the export's own success or failure is in the result field alone.
 */
#include "RapiHost.h"

#include <cstring>

#include "platform/kernel.h"

namespace {

BYTE* InputBlock(const std::vector<BYTE>& input) {
  if (input.empty()) return nullptr;
  BYTE* block = static_cast<BYTE*>(LocalAlloc(LPTR, input.size()));
  if (block != nullptr) std::memcpy(block, input.data(), input.size());
  return block;
}

void TakeOutput(BYTE* block, DWORD size, RapiInvokeResult& result) {
  if (block == nullptr) return;
  result.output.assign(block, block + size);
  LocalFree(block);
}

}  // namespace

RapiInvokeResult RapiHost::Invoke(const std::u16string& library, const std::string& exportName,
                                  const std::vector<BYTE>& input) {
  RapiInvokeResult result;
  HMODULE module = LoadLibraryW(library.c_str());
  if (module == nullptr) {
    result.status = RapiInvokeResult::Status::LibraryNotLoaded;
    result.error = GetLastError();
    return result;
  }
  auto function = reinterpret_cast<RapiBlockFunction>(GetProcAddressA(module, exportName.c_str()));
  if (function == nullptr) {
    result.status = RapiInvokeResult::Status::ExportNotFound;
    // Read before FreeLibrary, which could change the last error.
    result.error = GetLastError();
    FreeLibrary(module);
    return result;
  }
  BYTE* inputBlock = InputBlock(input);
  DWORD outputSize = 0;
  BYTE* output = nullptr;
  // A null block is paired with size 0, so the export never sees a length without data. The
  // library must stay loaded until this call returns.
  result.result = function(inputBlock != nullptr ? static_cast<DWORD>(input.size()) : 0,
                           inputBlock, &outputSize, &output, nullptr);
  TakeOutput(output, outputSize, result);
  // The callee owns the input block once called, as with the host.
  FreeLibrary(module);
  return result;
}
