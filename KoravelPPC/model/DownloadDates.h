// The register dates of a statement's date texts, for one import: a
// statement's texts repeat (the transactions of a day), and each distinct
// one is read once while it stays among the last ones met. A text too long
// to keep is read each time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class DownloadDates {
 public:
  // As CFinlet::OfxDateTimeToPalmDateTime.
  std::uint32_t Of(const char* text);

 private:
  static constexpr std::size_t kLongestKept = 31;
  static constexpr std::size_t kEntries = 256;

  struct Entry {
    char text[kLongestKept];
    std::uint8_t length = 0;
    bool used = false;
    std::uint32_t date = 0;
  };

  std::array<Entry, kEntries> m_entries{};
};
