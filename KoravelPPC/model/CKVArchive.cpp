/*
 * Moves one file's bytes between memory and typed values, with the mode choosing the direction, so
 * one run of Serialize calls serves both load and save. A load fills m_image in Open or OpenImage,
 * and reads pass through Take, which moves m_readOffset forward. A save gathers bytes at the end
 * of m_output through Append; Close hands them over whole, while a staged save empties them piece
 * by piece through WriteOut.
 */
#include "CKVArchive.h"

#include <algorithm>
#include <cstring>

#include "CKVFileAccess.h"
#include "platform/memory_pages.h"

namespace {

// The image of the last file read or written, its memory kept for the
// next one: a load reads file after file, a save writes them, and new
// memory costs a page fault a page.
CKVFileAccess::ReadBytes& SpareImage() {
  // One spare for each thread, so archives on different threads share no buffer and need no lock.
  thread_local CKVFileAccess::ReadBytes spare;
  return spare;
}

void KeepAsSpare(CKVFileAccess::ReadBytes& image) {
  CKVFileAccess::ReadBytes& spare = SpareImage();
  // The larger buffer wins: with capacities 5000 and 3, the 5000 is kept. Swapping the other with
  // a temporary frees its memory, which clear() would not do.
  if (image.capacity() > spare.capacity()) spare.swap(image);
  CKVFileAccess::ReadBytes().swap(image);
}

}  // namespace

CKVArchive::CKVArchive(const char* fileName, unsigned char mode, CKVStagedFile* staged)
    : m_fileName(fileName), m_mode(mode), m_staged(staged) {
  (void)m_reserved;
}

CKVArchive::~CKVArchive() {
  // A staged save left unfinished leaves no file.
  if (m_writing) m_staged->Drop();
  KeepAsSpare(m_image);
  KeepAsSpare(m_output);
}

void CKVArchive::ReleaseSpareImage() {
  CKVFileAccess::ReadBytes().swap(SpareImage());
}

int CKVArchive::Open() {
  m_opened = false;
  m_failed = false;
  m_image.clear();
  m_output.clear();
  m_imageSize = m_readOffset = 0;
  if (m_fileName == nullptr) return 1;
  if (!IsLoading() && m_output.capacity() < SpareImage().capacity()) m_output.swap(SpareImage());
  m_output.clear();
  if (!IsLoading() && m_staged != nullptr) return OpenStaged();
  if (IsLoading()) {
    if (m_image.capacity() < SpareImage().capacity()) m_image.swap(SpareImage());
    if (CKVFileAccess::Get().ReadWhole(m_fileName, m_image) != CKVFileAccess::kReadOk) {
      m_image.clear();
      m_failed = true;
      return 1;
    }
    m_imageSize = m_image.size();
  }
  m_opened = true;
  return 0;
}

int CKVArchive::OpenStaged() {
  if (m_writing) m_staged->Drop();
  m_written = 0;
  m_writing = m_staged->Begin();
  // m_streaming picks the staged route in Append and Close and outlives a failed write, whereas
  // m_writing says that the staged file is still open. After a failure the buffer therefore goes
  // on being emptied, not grown.
  m_streaming = m_writing;
  if (!m_streaming) {
    m_failed = true;
    return 1;
  }
  m_output.reserve(kStagedBuffer);
  m_opened = true;
  return 0;
}

int CKVArchive::OpenImage(CKVFileAccess::ReadBytes bytes) {
  if (!IsLoading()) return 1;
  m_failed = false;
  m_output.clear();
  m_image = std::move(bytes);
  m_imageSize = m_image.size();
  m_readOffset = 0;
  m_opened = true;
  return 0;
}

int CKVArchive::Read(void* destination, std::size_t n) {
  const unsigned char* at = nullptr;
  if (!Take(n, at)) return 1;
  if (n > 0) std::memcpy(destination, at, n);
  return 0;
}

int CKVArchive::Skip(std::size_t n) {
  const unsigned char* at = nullptr;
  return Take(n, at) ? 0 : 1;
}

void CKVArchive::ReserveMore(std::size_t more) {
  if (m_streaming) return;  // its buffer stays small
  const std::size_t had = m_output.capacity();
  m_output.reserve(m_output.size() + more);
  // New room of a large file is filled to its end: its pages come in one call.
  if (m_output.capacity() != had)
    platform::FaultInLargeBuffer(m_output.data() + m_output.size(), m_output.capacity() - m_output.size());
}

void CKVArchive::Grow(std::size_t more) {
  // Adds at least the present capacity to the size, so many small appends cost few copies: size
  // and capacity 100 with 10 more reserves 200.
  m_output.reserve(m_output.size() + std::max(more, m_output.capacity()));
}

void CKVArchive::WriteOut() {
  if (m_writing && !m_staged->Append(m_output.data(), m_output.size())) {
    m_writing = false;  // closed and removed
    m_failed = true;
  }
  // The two quotients in the last test differ when this piece crosses a 1 MiB mark: from 900 KiB
  // to 1100 KiB they are 0 and 1. The count rises even after a failed write, so GetSavedSize still
  // tells what the save was given.
  const std::size_t before = m_written;
  m_written += m_output.size();
  m_output.clear();
  // The disk takes the first part of a large file while the rest is made,
  // so that its sync waits less.
  if (m_writing && m_written / kWriteBackEvery != before / kWriteBackEvery) m_staged->StartWriteBack();
}

// The last partial buffer goes out here, and may itself fail and clear m_writing. On success
// m_writing is cleared so that the destructor does not drop the finished file.
int CKVArchive::CloseStaged() {
  m_streaming = false;
  WriteOut();
  if (!m_writing) return 1;
  m_writing = false;
  m_staged->End();
  return 0;
}

int CKVArchive::Close() {
  if (IsLoading()) return 0;
  if (!m_opened || m_failed) return 1;
  m_opened = false;
  // A staged file is put in place by its save's commit.
  if (m_streaming) return CloseStaged();
  const CKVFileStatus written =
      CKVFileAccess::Get().WriteWhole(m_fileName, CKVFileAccess::Bytes(m_output.begin(), m_output.end()));
  return written ? 0 : 1;
}

int CKVArchive::FreeImage() {
  KeepAsSpare(m_image);
  // Size and offset go to 0 together, so that GetRemaining, an unsigned difference, gives 0
  // instead of wrapping round.
  m_imageSize = 0;
  m_readOffset = 0;
  return 0;
}

int CKVArchive::SerializeUnsigned(std::uint64_t& value, int size) {
  if (IsLoading()) {
    const unsigned char* at = nullptr;
    if (!Take(static_cast<std::size_t>(size), at)) return 1;
    value = 0;
    // Built from the highest byte down: bytes 01 02 give 2, then (2 << 8) | 1 = 0x0201. Neither
    // loop depends on the machine's byte order.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | at[i];
    return 0;
  }
  unsigned char* to = Append(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) to[i] = static_cast<unsigned char>(value >> (8 * i));
  return 0;
}

int CKVArchive::SerializeByte(std::uint8_t& value) {
  std::uint64_t wide = value;
  if (SerializeUnsigned(wide, 1) != 0) return 1;
  value = static_cast<std::uint8_t>(wide);
  return 0;
}

int CKVArchive::SerializeWord(std::uint16_t& value) {
  std::uint64_t wide = value;
  if (SerializeUnsigned(wide, 2) != 0) return 1;
  value = static_cast<std::uint16_t>(wide);
  return 0;
}

int CKVArchive::SerializeDword(std::uint32_t& value) {
  std::uint64_t wide = value;
  if (SerializeUnsigned(wide, 4) != 0) return 1;
  value = static_cast<std::uint32_t>(wide);
  return 0;
}

int CKVArchive::SerializeInt64(std::int64_t& value) {
  std::uint64_t wide = static_cast<std::uint64_t>(value);
  if (SerializeUnsigned(wide, 8) != 0) return 1;
  value = static_cast<std::int64_t>(wide);
  return 0;
}

int CKVArchive::SerializeDouble(double& value) {
  std::uint64_t wide = 0;
  // The bit pattern is copied, not converted, so 1.0 is saved as six zero bytes, then F0 3F.
  std::memcpy(&wide, &value, sizeof wide);
  if (SerializeUnsigned(wide, 8) != 0) return 1;
  std::memcpy(&value, &wide, sizeof wide);
  return 0;
}

int CKVArchive::SerializeUid(ItemUid& value) {
  static_assert(sizeof(ItemUid) == 8, "an item identifier is 8 bytes");
  return SerializeBytes(&value, sizeof value);
}

int CKVArchive::SerializeBytes(void* data, std::size_t n) {
  return IsLoading() ? Read(data, n) : Write(data, n);
}
