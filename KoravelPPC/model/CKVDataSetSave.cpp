#include "CKVDataSetSave.h"

#include <cstring>

#include "CKVFileAccess.h"
#include "platform/kernel.h"

namespace {

// Marker: "KVS1", a 16-bit count, then each file name as a 16-bit length
// and its bytes (little-endian).
constexpr unsigned char kMagic[] = {'K', 'V', 'S', '1'};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void PutWord(CKVFileAccess::Bytes& bytes, std::size_t value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

CKVFileAccess::Bytes EncodeMarker(const std::vector<std::string>& names) {
  CKVFileAccess::Bytes bytes(std::begin(kMagic), std::end(kMagic));
  PutWord(bytes, names.size());
  for (const std::string& name : names) {
    PutWord(bytes, name.size());
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  return bytes;
}

bool DecodeMarker(const CKVFileAccess::ReadBytes& bytes, std::vector<std::string>& names) {
  std::size_t at = sizeof kMagic;
  const auto word = [&](std::size_t& value) {
    if (bytes.size() - at < 2) return false;
    value = bytes[at] | (static_cast<std::size_t>(bytes[at + 1]) << 8);
    at += 2;
    return true;
  };
  if (bytes.size() < at || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  std::size_t count = 0;
  if (!word(count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = 0;
    if (!word(length) || bytes.size() - at < length) return false;
    std::string name(bytes.begin() + at, bytes.begin() + at + length);
    at += length;
    // Only plain names of the folder itself.
    if (name.empty() || name.find_first_of("\\/") != std::string::npos) return false;
    names.push_back(std::move(name));
  }
  return at == bytes.size();
}

}  // namespace

CKVDataSetSave::~CKVDataSetSave() {
  if (!m_done) Abandon();
}

bool CKVDataSetSave::Begin() { return Recover(m_folder); }

std::string CKVDataSetSave::Stage(const std::string& fileName) {
  m_staged.push_back(fileName);
  return m_folder + fileName + kStagedSuffix;
}

bool CKVDataSetSave::SyncStaged() {
  CKVFileAccess& files = CKVFileAccess::Get();
  for (const std::string& name : m_staged)
    if (!files.SyncStaged(m_folder + name + kStagedSuffix)) return false;
  return true;
}

bool CKVDataSetSave::Mark() {
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = m_folder + kMarkerFile;
  // The staged files and their names are durable before the marker names them.
  if (!SyncStaged() || !files.SyncFolder(m_folder) || !files.WriteWhole(marker, EncodeMarker(m_staged))) {
    Abandon();
    return false;
  }
  m_marked = true;
  return true;
}

bool CKVDataSetSave::PutInPlace() {
  m_done = true;
  if (!PutInPlace(m_folder, m_staged)) return false;
  CKVFileAccess::Get().Remove(m_folder + kMarkerFile);
  return true;
}

bool CKVDataSetSave::Abandon() {
  m_done = true;
  CKVFileAccess& files = CKVFileAccess::Get();
  if (m_marked && !files.Remove(m_folder + kMarkerFile)) return false;
  m_marked = false;
  for (const std::string& name : m_staged) {
    const std::string staged = m_folder + name + kStagedSuffix;
    files.CloseStaged(staged);
    files.Remove(staged);
  }
  return true;
}

// The renames are made durable together, before the marker goes.
bool CKVDataSetSave::PutInPlace(const std::string& folder, const std::vector<std::string>& names) {
  CKVFileAccess& files = CKVFileAccess::Get();
  for (const std::string& name : names) {
    const std::string staged = folder + name + kStagedSuffix;
    // Put in place already by an earlier try.
    if (!files.Exists(staged)) continue;
    if (!files.ReplaceUnsynced(staged, folder + name)) return false;
  }
  return files.SyncFolder(folder);
}

void CKVDataSetSave::DropStaged(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  std::vector<std::u16string> names;
  if (!files.ListFolder(folder, names)) return;
  // A staged file whose write was cut short goes too.
  const std::string unfinished = CKVFileAccess::TemporaryPathFor(kStagedSuffix);
  for (const std::u16string& wide : names) {
    const std::string name = platform::Utf16ToAnsi1252(wide);
    if (platform::Ansi1252ToUtf16(name) == wide && (EndsWith(name, kStagedSuffix) || EndsWith(name, unfinished)))
      files.Remove(folder + name);
  }
}

bool CKVDataSetSave::Undo(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = folder + kMarkerFile;
  if (files.Exists(marker) && !files.Remove(marker)) return false;
  DropStaged(folder);
  return true;
}

bool CKVDataSetSave::IsStaged(const std::string& path) { return EndsWith(path, kStagedSuffix); }

bool CKVDataSetSave::Recover(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = folder + kMarkerFile;
  CKVFileAccess::ReadBytes bytes;
  switch (files.ReadWhole(marker, bytes)) {
    case CKVFileAccess::kNotFound:
      DropStaged(folder);
      return true;
    case CKVFileAccess::kReadOk:
      break;
    default:
      return false;
  }
  std::vector<std::string> names;
  if (!DecodeMarker(bytes, names) || !PutInPlace(folder, names)) return false;
  files.Remove(marker);
  DropStaged(folder);
  return true;
}
