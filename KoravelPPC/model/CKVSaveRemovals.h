// What a save removes once its files are in place: pending import files
// whose transactions the save stores. Each is kept with the identity the
// file had when it was read, and only a file that is still that file, a
// plain account file of the import folder, is ever removed: by the save,
// or by a start that completes the save from its marker. A file changed
// or put in its place since stays to be offered again.
#pragma once

#include <string>
#include <vector>

#include "CKVFileAccess.h"
#include "CKVFileIdentity.h"

class CKVSaveRemovals {
 public:
  struct Removal {
    std::string path;  // a whole device path
    CKVFileIdentity identity;
  };

  // The folder of the pending import files (a device path ending with a
  // backslash); none until set, and then no file is removed.
  void SetImportFolder(const std::string& folder) { m_importFolder = folder; }
  const std::string& GetImportFolder() const { return m_importFolder; }

  // A pending import file that goes with the next save, as it was read.
  void Add(const std::string& path, const CKVFileIdentity& identity);
  bool IsEmpty() const { return m_removals.empty(); }
  const std::vector<Removal>& Entries() const { return m_removals; }
  // At a save's start: a file gone, changed, or of no pending import is
  // no longer the save's to remove.
  void KeepVerified();
  // Once the save is in place (its removals done): forgets them all.
  void Clear() { m_removals.clear(); }

  // Whether `path` names an account file directly in `importFolder`
  // (letter case aside, as the device resolves names).
  static bool IsPendingImportPath(const std::string& importFolder, const std::string& path);
  // Removes each file that is still the one recorded and a pending import
  // of `importFolder`, durably; the others stay. False when one could not
  // be removed (it stays).
  static bool RemoveVerified(const std::string& importFolder, const std::vector<Removal>& removals);

  // The marker's part: a 16-bit count, then each path as a 16-bit length
  // and its bytes followed by the identity's four 64-bit words (all
  // little-endian).
  static void Encode(const std::vector<Removal>& removals, CKVFileAccess::Bytes& bytes);
  // Reads that part at `at`, which it advances; false for bytes that are
  // no such part.
  static bool Decode(const CKVFileAccess::ReadBytes& bytes, std::size_t& at, std::vector<Removal>& removals);

 private:
  static bool IsStillThere(const std::string& importFolder, const Removal& removal);

  std::string m_importFolder;
  std::vector<Removal> m_removals;
};
