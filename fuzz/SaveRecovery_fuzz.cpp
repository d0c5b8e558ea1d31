// A save marker and the import folder together, as a crash, damage or a
// hand-made marker may leave them: the start never removes or changes a
// file other than the pending import the marker names with its identity
// (and the save's own staged file and marker), and never loses an account.
// The first byte chooses the folder's contents; the rest is the marker.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryFileAccess.h"
#include "model/CKVDataSetSave.h"
#include "model/DataFolderNames.h"

namespace {

const std::string kFolder = "\\Data\\";
const std::string kImportFolder = "\\Import\\";
const std::string kChecking = kFolder + "Checking.kvd";
const std::string kSavings = kFolder + "Savings.kvd";
const std::string kStaged = kChecking + DataFolderNames::kSaveStagedSuffix;
const std::string kMarker = kFolder + DataFolderNames::kSaveMarkerFile;
const std::string kDesk = kImportFolder + "Desk.kvd";
const std::string kVisa = kImportFolder + "Visa.kvd";
const std::string kNotes = kImportFolder + "Notes.txt";
const std::string kBackup = "\\Windows\\Backup.kvd";

enum Layout : std::uint8_t {
  kWithoutDesk = 1,      // no pending file
  kWithoutVisa = 2,      // no second pending file (of the same size)
  kImportIsData = 4,     // the import folder set to the data folder
  kWithoutStaged = 8,    // the save's staged file already in place
  kAsideIsFolder = 16,   // a folder holds the set-aside name
};

CKVFileAccess::Bytes Text(const std::string& text) { return CKVFileAccess::Bytes(text.begin(), text.end()); }

// The marker's bytes of a removal of `path` with the identity words of the
// memory files (size, no time, no device, serial), as it would write them.
std::string RemovalBytes(const std::string& path, std::uint64_t size, std::uint64_t serial) {
  std::string bytes;
  bytes += static_cast<char>(path.size() & 0xFF);
  bytes += static_cast<char>(path.size() >> 8);
  bytes += path;
  for (std::uint64_t word : {size, std::uint64_t{0}, std::uint64_t{0}, serial})
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
  return bytes;
}

// Letter case aside, as the device resolves names.
bool Contains(const CKVFileAccess::Bytes& bytes, const std::string& part) {
  const auto same = [](unsigned char a, char b) { return std::tolower(a) == std::tolower(static_cast<unsigned char>(b)); };
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end(), same) != bytes.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static MemoryFileAccess files;
  files.Clear();
  const std::uint8_t layout = data[0];
  const CKVFileAccess::Bytes marker(data + 1, data + size);
  for (const char* folder : {"\\Data\\", "\\Import\\", "\\Windows\\"}) files.CreateFolder(folder);
  const std::string aside = kFolder + DataFolderNames::kSaveMarkerSetAsideFile;
  if (layout & kAsideIsFolder) files.CreateFolder(aside);
  else files.RemoveFolder(aside);
  // Serial numbers in this order, from 1.
  files.Put(kChecking, Text("old"));
  files.Put(kSavings, Text("savings"));
  files.Put(kStaged, Text("new"));
  files.Put(kDesk, Text("desk"));
  files.Put(kVisa, Text("desk"));
  files.Put(kNotes, Text("notes"));
  files.Put(kBackup, Text("system"));
  files.Put(kMarker, marker);
  if (layout & kWithoutDesk) files.Remove(kDesk);
  if (layout & kWithoutVisa) files.Remove(kVisa);
  if (layout & kWithoutStaged) files.Remove(kStaged);
  std::map<std::string, CKVFileAccess::Bytes> before;
  for (const std::string& path : {kSavings, kDesk, kVisa, kNotes, kBackup})
    if (const CKVFileAccess::Bytes* bytes = files.Find(path)) before[path] = *bytes;
  const std::string importFolder = (layout & kImportIsData) ? kFolder : kImportFolder;

  const CKVDataSetSave::Recovery recovery = CKVDataSetSave::RecoverFolder(kFolder, importFolder);
  FUZZ_REQUIRE(recovery != CKVDataSetSave::Recovery::kFailed);
  FUZZ_REQUIRE(recovery != CKVDataSetSave::Recovery::kMarkerLeft);
  FUZZ_REQUIRE(!files.Exists(kMarker));
  FUZZ_REQUIRE(!files.Exists(kStaged));
  // No account is lost.
  FUZZ_REQUIRE(files.Find(kChecking) != nullptr);
  FUZZ_REQUIRE(*files.Find(kChecking) == Text("old") ||
               (recovery == CKVDataSetSave::Recovery::kCompleted && !(layout & kWithoutStaged)));
  for (const auto& [path, bytes] : before) {
    const CKVFileAccess::Bytes* now = files.Find(path);
    if (now != nullptr) {
      FUZZ_REQUIRE(*now == bytes);
      continue;
    }
    // Only the pending file goes, and only as a completed marker names it.
    FUZZ_REQUIRE(path == kDesk);
    FUZZ_REQUIRE(recovery == CKVDataSetSave::Recovery::kCompleted);
    FUZZ_REQUIRE(importFolder == kImportFolder);
    FUZZ_REQUIRE(marker.size() >= 4 && marker[3] == '3');
    FUZZ_REQUIRE(Contains(marker, RemovalBytes("Desk.kvd", 4, 4).substr(2)));
  }
  if (recovery == CKVDataSetSave::Recovery::kMarkerSetAside) {
    FUZZ_REQUIRE(*files.Find(kChecking) == Text("old"));
    const std::string setAside = (layout & kAsideIsFolder) ? aside + ".1" : aside;
    FUZZ_REQUIRE(files.Find(setAside) != nullptr && *files.Find(setAside) == marker);
  }
  FUZZ_REQUIRE(!CKVDataSetSave::HasUnreadableMarker(kFolder));
  return 0;
}
