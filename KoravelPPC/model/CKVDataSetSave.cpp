/*
 * Saves a set of files so that either all of them change or none do. Each file is first written
 * under a staged name; then a marker listing them is written, and from then on the save counts as
 * decided. The staged files are renamed into place, pending import files are removed, and the
 * marker goes last. After an interruption, RecoverFolder completes a save whose marker is readable
 * and drops staged files that have no marker. The order of syncs, marker and renames is what makes
 * this work.
 */
#include "CKVDataSetSave.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "CKVAccount.h"
#include "CKVFileAccess.h"
#include "DataFolderNames.h"
#include "platform/kernel.h"

namespace {

using Names = DataFolderNames;

// Marker: "KVS1", a 16-bit count, then each file name as a 16-bit length
// and its bytes (little-endian). "KVS3" adds the pending import files that
// go with the save, each with its identity (CKVSaveRemovals). "KVS2", of
// earlier versions, added their paths alone: those are completed, but the
// files they name cannot be verified and stay.
constexpr unsigned char kMagic[] = {'K', 'V', 'S', '1'};
constexpr unsigned char kMagicWithPaths[] = {'K', 'V', 'S', '2'};
constexpr unsigned char kMagicWithRemovals[] = {'K', 'V', 'S', '3'};

// Writes the low byte first, so 258 becomes 2, 1. Only 16 bits are kept, so counts and lengths
// must not exceed 65535.
void PutWord(CKVFileAccess::Bytes& bytes, std::size_t value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// One name "A.lst" gives 1, 0 for the count, 5, 0 for the length, then its five bytes without a
// terminating zero.
void PutTexts(CKVFileAccess::Bytes& bytes, const std::vector<std::string>& texts) {
  PutWord(bytes, texts.size());
  for (const std::string& text : texts) {
    PutWord(bytes, text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
}

CKVFileAccess::Bytes EncodeMarker(const std::vector<std::string>& names,
                                  const std::vector<CKVSaveRemovals::Removal>& removals) {
  // A save without removals keeps the plain form. The magic is held as a pointer here, so its
  // length comes from the kMagic array; all three are four bytes long.
  const unsigned char* magic = removals.empty() ? kMagic : kMagicWithRemovals;
  CKVFileAccess::Bytes bytes(magic, magic + sizeof kMagic);
  PutTexts(bytes, names);
  if (!removals.empty()) CKVSaveRemovals::Encode(removals, bytes);
  return bytes;
}

// A plain name of the folder itself.
bool IsFolderFileName(const std::string& name) {
  // The names are appended to the folder path and renamed there, so a separator or ".." would lead
  // out of the folder.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

// A whole device path of an account file, without "." or ".." on the way.
bool IsRemovablePath(const std::string& path) {
  if (path.size() < 2 || path[0] != '\\' || path.find('/') != std::string::npos || !Names::IsAccountFileName(path))
    return false;
  std::size_t start = 1;
  // The bound includes the size itself: after a closing backslash one more round finds an empty
  // part and refuses the path. For "\A\B.kvd" the parts are "A" and "B.kvd".
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Reads the marker from front to back, with m_at as the shared position. A failed read may leave
// its output partly filled, so the caller must not use the output after false.
class MarkerReader {
 public:
  explicit MarkerReader(const CKVFileAccess::ReadBytes& bytes) : m_bytes(bytes) {}
  bool Magic(const unsigned char (&magic)[4]) {
    // The position moves only on a match, so the forms can be tried one after another.
    if (m_bytes.size() < sizeof magic || std::memcmp(m_bytes.data(), magic, sizeof magic) != 0) return false;
    m_at = sizeof magic;
    return true;
  }
  template <class Check>
  bool Texts(std::vector<std::string>& texts, Check check) {
    std::size_t count = 0;
    if (!Word(count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t length = 0;
      // Compares the length with the bytes still left, so a length that runs past the end is
      // refused before the text is copied.
      if (!Word(length) || m_bytes.size() - m_at < length) return false;
      std::string text(m_bytes.begin() + m_at, m_bytes.begin() + m_at + length);
      m_at += length;
      if (!check(text)) return false;
      texts.push_back(std::move(text));
    }
    return true;
  }
  bool Removals(std::vector<CKVSaveRemovals::Removal>& removals) {
    if (!CKVSaveRemovals::Decode(m_bytes, m_at, removals)) return false;
    // One path that fails the check makes the whole marker invalid, not just its own entry.
    return std::all_of(removals.begin(), removals.end(),
                       [](const CKVSaveRemovals::Removal& removal) { return IsRemovablePath(removal.path); });
  }
  bool AtEnd() const { return m_at == m_bytes.size(); }

 private:
  bool Word(std::size_t& value) {
    if (m_bytes.size() - m_at < 2) return false;
    value = m_bytes[m_at] | (static_cast<std::size_t>(m_bytes[m_at + 1]) << 8);
    m_at += 2;
    return true;
  }
  const CKVFileAccess::ReadBytes& m_bytes;
  std::size_t m_at = 0;
};

// A folder's entry of that name, though it may open nothing (a link to nothing).
bool HasEntry(const std::vector<std::u16string>& entries, const char* name) {
  return std::find(entries.begin(), entries.end(), platform::Ansi1252ToUtf16(name)) != entries.end();
}

// The marker's staged names and the removals it can verify.
bool DecodeMarker(const CKVFileAccess::ReadBytes& bytes, std::vector<std::string>& names,
                  std::vector<CKVSaveRemovals::Removal>& removals) {
  MarkerReader reader(bytes);
  const bool withRemovals = reader.Magic(kMagicWithRemovals);
  const bool withPaths = !withRemovals && reader.Magic(kMagicWithPaths);
  if (!withRemovals && !withPaths && !reader.Magic(kMagic)) return false;
  if (!reader.Texts(names, IsFolderFileName)) return false;
  std::vector<std::string> unverifiable;
  // These paths are read to check their form and to reach the end of the marker; they are then
  // dropped.
  if (withPaths && !reader.Texts(unverifiable, IsRemovablePath)) return false;
  if (withRemovals && !reader.Removals(removals)) return false;
  // Bytes left over make the marker unreadable as a whole.
  return reader.AtEnd();
}

// The import folder, unless it is the data folder itself.
std::string ImportFolderBeside(const std::string& dataFolder, const std::string& importFolder) {
  return platform::CompareNoCase1252(dataFolder.c_str(), importFolder.c_str()) == 0 ? std::string() : importFolder;
}

}  // namespace

// A save given up before its files are put in place is rolled back here. Once PutInPlace has
// begun, m_done keeps the staged files and the marker for a later recovery.
CKVDataSetSave::~CKVDataSetSave() {
  if (!m_done) Abandon();
}

// Deals with what an earlier save left before this one stages anything. A status that tests true
// means success.
CKVFileStatus CKVDataSetSave::Begin() {
  CKVFileStatus failure;
  const Recovery recovery =
      RecoverFolder(m_folder, m_removals != nullptr ? m_removals->GetImportFolder() : std::string(), &failure);
  // The marker is still there, so the save must not begin even if the error number carried no
  // error; access denied then stands in for it.
  if (recovery == Recovery::kMarkerLeft && failure)
    failure = CKVFileStatus(ERROR_ACCESS_DENIED, m_folder + Names::kSaveMarkerFile);
  return failure;
}

// If Mark fails, the save has been abandoned already. If putting in place fails, the marker stays
// and the next Begin tries to complete the save.
CKVFileStatus CKVDataSetSave::Commit() {
  if (CKVFileStatus marked = Mark(); !marked) return marked;
  return PutInPlace();
}

CKVFileStatus CKVDataSetSave::SyncFolder(const std::string& folder) {
  if (CKVFileAccess::Get().SyncFolder(folder)) return CKVFileStatus();
  return CKVFileStatus::FromErrno(errno, folder);
}

CKVStagedFile& CKVDataSetSave::Stage(const std::string& fileName) {
  const std::size_t open =
      std::count_if(m_files.begin(), m_files.end(), [](const auto& file) { return file->IsOpen(); });
  CKVFileStatus room;
  // Keeps the number of open staged files within bounds by syncing the earliest one still open
  // before another is made.
  if (open >= kMostStagedOpen)
    room = (*std::find_if(m_files.begin(), m_files.end(), [](const auto& file) { return file->IsOpen(); }))->Sync();
  m_staged.push_back(fileName);
  m_files.push_back(std::make_unique<CKVStagedFile>(m_folder + fileName + Names::kSaveStagedSuffix));
  // A failed sync of the earlier file is passed to the new one, so the caller meets it there. The
  // returned reference stays valid while more files are staged, because the vector holds pointers.
  if (!room) m_files.back()->FailWith(room);
  return *m_files.back();
}

CKVFileStatus CKVDataSetSave::StagingFailure() const {
  for (const auto& file : m_files)
    if (!file->GetFailure()) return file->GetFailure();
  return CKVFileStatus();
}

CKVFileStatus CKVDataSetSave::SyncStaged() {
  for (const auto& file : m_files)
    if (CKVFileStatus synced = file->Sync(); !synced) return synced;
  return CKVFileStatus();
}

CKVFileStatus CKVDataSetSave::Mark() {
  // The staged files and their names are durable before the marker names them.
  CKVFileStatus status = SyncStaged();
  if (status) status = SyncFolder(m_folder);
  if (status) {
    // A write that failed may have put the marker in place all the same.
    m_marked = true;
    static const std::vector<CKVSaveRemovals::Removal> kNone;
    status = CKVFileAccess::Get().WriteWhole(m_folder + Names::kSaveMarkerFile,
                                             EncodeMarker(m_staged, m_removals != nullptr ? m_removals->Entries() : kNone));
  }
  if (!status) {
    // Takes back the marker, if it was attempted, and the staged files, so a failed Mark leaves
    // the old files in force.
    Abandon();
    return status;
  }
  return status;
}

CKVFileStatus CKVDataSetSave::PutInPlace() {
  // Set before the first rename: from here some files may be new and others old, so the destructor
  // must not drop the staged ones that are still needed to finish.
  m_done = true;
  if (CKVFileStatus placed = PutInPlace(m_folder, m_staged); !placed) return placed;
  if (m_removals != nullptr) {
    // Runs after the new files are durable and before the marker goes, so an interruption here is
    // made good by recovery, which reads the same removals from the marker.
    m_removedAll = CKVSaveRemovals::RemoveVerified(ImportFolderBeside(m_folder, m_removals->GetImportFolder()),
                                                   m_removals->Entries());
    m_removals->Clear();
  }
  // A marker left keeps the next save from beginning (Begin).
  RemoveMarker(m_folder);
  return CKVFileStatus();
}

void CKVDataSetSave::RemoveWith(CKVSaveRemovals& removals) {
  removals.KeepVerified();
  // Only the address is kept, so the removals object has to live until the save is committed or
  // dropped.
  m_removals = &removals;
}

bool CKVDataSetSave::RemoveMarker(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = folder + Names::kSaveMarkerFile;
  if (files.Remove(marker)) return true;
  // Listing the folder may change errno, so the error of the failed removal is kept for the
  // caller. A marker that is no longer listed counts as removed.
  const int error = errno;
  std::vector<std::u16string> entries;
  if (files.ListFolder(folder, entries) && !HasEntry(entries, Names::kSaveMarkerFile)) return true;
  errno = error;
  return false;
}

bool CKVDataSetSave::Abandon() {
  m_done = true;
  CKVFileAccess& files = CKVFileAccess::Get();
  // The marker goes first. If it cannot be removed, the staged files it names must stay, since a
  // later recovery will put them in place.
  if (m_marked && !RemoveMarker(m_folder)) return false;
  m_marked = false;
  for (const auto& file : m_files) {
    file->Close();
    files.Remove(file->GetPath());
  }
  return true;
}

// The renames are made durable together, before the marker goes.
CKVFileStatus CKVDataSetSave::PutInPlace(const std::string& folder, const std::vector<std::string>& names) {
  CKVFileAccess& files = CKVFileAccess::Get();
  for (const std::string& name : names) {
    const std::string staged = folder + name + Names::kSaveStagedSuffix;
    // Put in place already by an earlier try.
    if (!files.Exists(staged)) continue;
    if (!files.ReplaceUnsynced(staged, folder + name)) return CKVFileStatus::FromErrno(errno, folder + name);
  }
  // One sync covers all the renames, which were made without syncs of their own.
  return SyncFolder(folder);
}

void CKVDataSetSave::DropStaged(const std::string& folder) {
  std::vector<std::u16string> names;
  if (CKVFileAccess::Get().ListFolder(folder, names)) DropStaged(folder, names);
}

void CKVDataSetSave::DropStaged(const std::string& folder, const std::vector<std::u16string>& names) {
  CKVFileAccess& files = CKVFileAccess::Get();
  for (const std::u16string& wide : names) {
    const std::string name = platform::Utf16ToAnsi1252(wide);
    // A name that does not survive the conversion to code page 1252 and back is skipped, since the
    // converted path would name another file or none.
    if (platform::Ansi1252ToUtf16(name) == wide && Names::EndsWith(name, Names::kSaveStagedSuffix))
      files.Remove(folder + name);
  }
}

// A marked save of which a file has left its staged name is being put in
// place: its other files are wanted too.
bool CKVDataSetSave::IsBeingPutInPlace(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  CKVFileAccess::ReadBytes bytes;
  std::vector<std::string> names;
  std::vector<CKVSaveRemovals::Removal> removals;
  if (files.ReadWhole(folder + Names::kSaveMarkerFile, bytes) != CKVFileAccess::kReadOk ||
      !DecodeMarker(bytes, names, removals))
    return false;
  // Mark syncs every staged file before it writes the marker, so a missing staged file means that
  // its rename has been done.
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return !files.Exists(folder + name + Names::kSaveStagedSuffix); });
}

bool CKVDataSetSave::Undo(const std::string& folder, const std::string& importFolder) {
  // Once a rename is done the old state cannot be had back, so the save is completed instead, and
  // only a full completion counts as success.
  if (IsBeingPutInPlace(folder)) return RecoverFolder(folder, importFolder) == Recovery::kCompleted;
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = folder + Names::kSaveMarkerFile;
  // The marker has to go before the staged files: a marker without them would look like a save
  // already being put in place.
  if (files.Exists(marker) && !files.Remove(marker)) return false;
  DropStaged(folder);
  return true;
}

bool CKVDataSetSave::HasUnreadableMarker(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  CKVFileAccess::ReadBytes bytes;
  std::vector<std::string> names;
  std::vector<CKVSaveRemovals::Removal> removals;
  switch (files.ReadWhole(folder + Names::kSaveMarkerFile, bytes)) {
    case CKVFileAccess::kReadOk:
      return !DecodeMarker(bytes, names, removals);
    // A marker that is listed but opens nothing, such as a link to nothing, counts as unreadable
    // too. If the folder cannot be listed, the answer is no.
    case CKVFileAccess::kNotFound: {
      std::vector<std::u16string> entries;
      return files.ListFolder(folder, entries) && HasEntry(entries, Names::kSaveMarkerFile);
    }
    default:
      return true;
  }
}

// Where a marker that cannot be read goes: the set-aside name, or, when a folder
// holds that name, the first free name after it.
std::string CKVDataSetSave::SetAsidePath(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  std::string aside = folder + Names::kSaveMarkerSetAsideFile;
  // Only folders are stepped over; a plain file of that name is replaced by the marker. With the
  // first name held by a folder the result ends in ".1", then ".2", up to the limit, where the
  // last name tried is returned.
  for (int number = 1; files.IsDirectory(aside) && number <= kMostSetAsideNumber; ++number)
    aside = folder + Names::kSaveMarkerSetAsideFile + "." + std::to_string(number);
  return aside;
}

// A storage that cannot be written is the cause to tell; any other failure
// leaves a marker that cannot be read.
CKVFileStatus CKVDataSetSave::SetMarkerAside(const std::string& folder) {
  const std::string marker = folder + Names::kSaveMarkerFile;
  if (CKVFileAccess::Get().ReplaceWith(marker, SetAsidePath(folder))) return CKVFileStatus();
  const CKVFileStatus failure = CKVFileStatus::FromErrno(errno, marker);
  if (failure.GetError() == ERROR_DISK_FULL || failure.GetError() == ERROR_ACCESS_DENIED) return failure;
  return CKVFileStatus(ERROR_INVALID_DATA, marker);
}

// Brings a folder back to a single state after an interrupted save. Without a marker the staged
// files are dropped; with an unreadable one the marker is moved aside and they are dropped too;
// with a readable one the save is completed. The optional failure status is reset first, and is
// set for kFailed and kMarkerLeft.
CKVDataSetSave::Recovery CKVDataSetSave::RecoverFolder(const std::string& folder, const std::string& importFolder,
                                                       CKVFileStatus* failure) {
  CKVFileStatus ignored;
  CKVFileStatus& status = failure != nullptr ? *failure : ignored;
  status = CKVFileStatus();
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = folder + Names::kSaveMarkerFile;
  CKVFileAccess::ReadBytes bytes;
  CKVFileAccess::ReadStatus read = files.ReadWhole(marker, bytes);
  if (read == CKVFileAccess::kNotFound) {
    std::vector<std::u16string> entries;
    const bool listed = files.ListFolder(folder, entries);
    if (!listed || !HasEntry(entries, Names::kSaveMarkerFile)) {
      // Without a marker the staged files belong to a save that was not decided, so the old files
      // stand. The listing just read is used again.
      if (listed) DropStaged(folder, entries);
      return Recovery::kNothingLeft;
    }
    read = CKVFileAccess::kReadFailed;  // there, but it opens nothing
  }
  std::vector<std::string> names;
  std::vector<CKVSaveRemovals::Removal> removals;
  if (read != CKVFileAccess::kReadOk || !DecodeMarker(bytes, names, removals)) {
    // It names no save that could be completed: the files stay as they are.
    if (status = SetMarkerAside(folder); !status) return Recovery::kFailed;
    DropStaged(folder);
    return Recovery::kMarkerSetAside;
  }
  // On failure the marker and the remaining staged files stay, so a later call can go on from
  // there.
  if (status = PutInPlace(folder, names); !status) return Recovery::kFailed;
  CKVSaveRemovals::RemoveVerified(ImportFolderBeside(folder, importFolder), removals);
  if (!RemoveMarker(folder)) {
    status = CKVFileStatus::FromErrno(errno, marker);
    // The files are in place by now, and only the marker remains. Running the recovery again is
    // harmless to them, as the renamed files are skipped.
    return Recovery::kMarkerLeft;
  }
  // Clears staged files the marker did not name, now that no marker refers to any.
  DropStaged(folder);
  return Recovery::kCompleted;
}
