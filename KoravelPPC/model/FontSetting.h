// A font choice stored in the settings: face name, size and style bits.
// Stored as 72 little-endian bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FontSetting {
  static constexpr std::size_t kSize = 72;
  static constexpr std::size_t kFaceChars = 32;  // including the terminator

  // Style bits.
  static constexpr std::uint32_t kUnderline = 0x01;
  static constexpr std::uint32_t kStrikeOut = 0x02;
  static constexpr std::uint32_t kItalic = 0x04;
  static constexpr std::uint32_t kHighlight = 0x08;
  static constexpr std::uint32_t kBold = 0x10;

  char16_t faceName[kFaceChars] = {};  // empty: keep the reader's default face
  std::int32_t pointSize = 0;          // the font view offers 8 to 16
  std::uint32_t style = 0;

  void Write(std::uint8_t out[kSize]) const;
  // The face name is always terminated after reading.
  void Read(const std::uint8_t in[kSize]);

  void SetFaceName(const std::u16string& name);  // cut to 31 characters
  std::u16string FaceName() const;

  friend bool operator==(const FontSetting&, const FontSetting&) = default;
};
