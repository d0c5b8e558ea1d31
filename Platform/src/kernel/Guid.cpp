// CoCreateGuid: random (version 4) GUIDs from the kernel's random source.
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/kernel.h"

namespace {

bool FillRandom(unsigned char* bytes, size_t count) {
  while (count > 0) {
    // getrandom may give fewer bytes than asked, so the loop moves on by n and asks for the rest;
    // a call interrupted by a signal (EINTR) is simply made again.
    ssize_t n = getrandom(bytes, count, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  unsigned char bytes[16];
  if (!FillRandom(bytes, sizeof bytes)) return E_FAIL;
  std::memcpy(&guid->Data1, bytes, 4);
  std::memcpy(&guid->Data2, bytes + 4, 2);
  std::memcpy(&guid->Data3, bytes + 6, 2);
  std::memcpy(guid->Data4, bytes + 8, 8);
  // Keeps the low 12 bits and sets the top four to 4: 0xABCD becomes 0x4BCD.
  guid->Data3 = static_cast<WORD>((guid->Data3 & 0x0FFF) | 0x4000);     // version 4
  guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
  return S_OK;
}
