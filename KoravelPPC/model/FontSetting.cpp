/*
 * Converts a font choice to and from its 72-byte record one field at a time, so neither the host's
 * byte order nor struct padding reaches the stored form.
 */
#include "model/FontSetting.h"

#include <algorithm>

#include "model/LittleEndian.h"

void FontSetting::Write(std::uint8_t out[kSize]) const {
  for (std::size_t i = 0; i < kFaceChars; ++i) le::Put16(out + 2 * i, faceName[i]);
  le::PutInt32(out + 64, pointSize);
  le::Put32(out + 68, style);
}

void FontSetting::Read(const std::uint8_t in[kSize]) {
  for (std::size_t i = 0; i < kFaceChars; ++i) faceName[i] = le::Get16(in + 2 * i);
  // A stored name may fill all 32 units; its last one is then given up for the terminator.
  faceName[kFaceChars - 1] = 0;
  pointSize = le::GetInt32(in + 64);
  style = le::Get32(in + 68);
}

void FontSetting::SetFaceName(const std::u16string& name) {
  // Equality and Write take in all 32 units, so nothing of a longer previous name may stay behind
  // the new one.
  std::fill(std::begin(faceName), std::end(faceName), u'\0');
  const std::size_t count = std::min(name.size(), kFaceChars - 1);
  std::copy_n(name.begin(), count, faceName);
}

std::u16string FontSetting::FaceName() const {
  std::size_t length = 0;
  while (length < kFaceChars && faceName[length] != 0) ++length;
  return std::u16string(faceName, length);
}
