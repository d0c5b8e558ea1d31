// One load or one save of one data file. A load reads the whole file into
// memory and hands out its bytes; a save collects the bytes in memory and
// Close writes the file whole (or not at all) through CKVFileAccess. A
// staged save writes its file as the bytes come, from a small buffer, and
// Close leaves it for its data set's commit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CKVFileAccess.h"
#include "CKVStagedFile.h"
#include "ItemUid.h"

class CKVArchive {
 public:
  static constexpr unsigned char kSave = 0;
  static constexpr unsigned char kLoad = 1;

  // The caller keeps `fileName` alive for the life of the archive; a save
  // writes it whole, or through `staged` (a save's staged file of that
  // name) when given.
  CKVArchive(const char* fileName, unsigned char mode, CKVStagedFile* staged = nullptr);
  ~CKVArchive();
  CKVArchive(const CKVArchive&) = delete;
  CKVArchive& operator=(const CKVArchive&) = delete;

  // Frees the image memory that loads and saves keep for the next file.
  static void ReleaseSpareImage();

  bool IsLoading() const { return m_mode == kLoad; }
  unsigned char GetMode() const { return m_mode; }

  // Load: reads the file into the image. Save: prepares an empty output.
  // 0, or 1 when the file cannot be read.
  int Open();
  // Load: takes `bytes` as the image, as Open would take the file's. 0, or
  // 1 in save mode.
  int OpenImage(CKVFileAccess::ReadBytes bytes);
  // Copies n bytes out of the image; 1 (and nothing copied) when fewer remain.
  int Read(void* destination, std::size_t n);
  // Appends n bytes to the output in save mode; nothing in load mode.
  int Write(const void* source, std::size_t n) {
    if (IsLoading() || source == nullptr || n == 0) return 0;
    std::memcpy(Append(n), source, n);
    return 0;
  }
  // Save: writes the collected bytes as the file. 0, or 1 when the file
  // could not be written (the previous file is then left as it was).
  int Close();
  int FreeImage();

  // Skips n bytes of the image; 1 when fewer remain.
  int Skip(std::size_t n);
  // Load: points `at` to the next n bytes of the image and passes over them,
  // for records decoded in place. False (the archive failed, nothing
  // passed) when fewer remain.
  bool Take(std::size_t n, const unsigned char*& at) {
    if (!Peek(n, at)) {
      m_failed = true;
      return false;
    }
    m_readOffset += n;
    return true;
  }
  // The next n bytes without reading them; false when fewer are left.
  bool Peek(std::size_t n, const unsigned char*& at) const {
    if (n > m_imageSize - m_readOffset) return false;
    at = m_image.data() + m_readOffset;
    return true;
  }
  std::size_t GetRemaining() const { return m_imageSize - m_readOffset; }
  // True once any read ran past the end of the image.
  bool HasFailed() const { return m_failed; }
  void MarkFailed() { m_failed = true; }

  // Little-endian values. In load mode the Serialize* forms read into the
  // value, in save mode they write it; every form returns 0 or 1.
  int SerializeByte(std::uint8_t& value);
  int SerializeWord(std::uint16_t& value);
  int SerializeDword(std::uint32_t& value);
  int SerializeInt64(std::int64_t& value);
  int SerializeDouble(double& value);
  int SerializeUid(ItemUid& value);
  int SerializeBytes(void* data, std::size_t n);

  int WriteByte(std::uint8_t value) { return SerializeByte(value); }
  int WriteWord(std::uint16_t value) { return SerializeWord(value); }
  int WriteDword(std::uint32_t value) { return SerializeDword(value); }

  // The bytes of a save so far (for tests); a staged save's not yet written.
  const CKVFileAccess::ReadBytes& GetOutput() const { return m_output; }
  // How many bytes the save has had so far.
  std::size_t GetSavedSize() const { return m_written + m_output.size(); }
  // Save: room for `more` bytes after those written, so a large file is
  // not copied again and again as it grows.
  void ReserveMore(std::size_t more);

 private:
  int SerializeUnsigned(std::uint64_t& value, int size);
  // Save: n more bytes at the end of the output, unset; where they begin.
  unsigned char* Append(std::size_t n) {
    if (m_streaming && m_output.size() + n > kStagedBuffer && !m_output.empty()) WriteOut();
    const std::size_t at = m_output.size();
    if (n > m_output.capacity() - at) Grow(n);
    m_output.resize(at + n);
    return m_output.data() + at;
  }
  void Grow(std::size_t more);
  // Staged save: the bytes collected so far written to the file.
  void WriteOut();
  int OpenStaged();
  int CloseStaged();
  // A staged save writes its buffer out once it would grow past this.
  static constexpr std::size_t kStagedBuffer = 256 * 1024;
  // How often a staged save starts the write-back of what it wrote.
  static constexpr std::size_t kWriteBackEvery = 1024 * 1024;

  const char* m_fileName;
  CKVFileAccess::ReadBytes m_image;
  std::size_t m_imageSize = 0;
  std::uint32_t m_reserved = 0;
  std::size_t m_readOffset = 0;
  CKVFileAccess::ReadBytes m_output;
  unsigned char m_mode;
  CKVStagedFile* m_staged;
  bool m_failed = false;
  bool m_opened = false;
  // Staged save: written as the bytes come, its file open for writing,
  // what went to it.
  bool m_streaming = false;
  bool m_writing = false;
  std::size_t m_written = 0;
};
