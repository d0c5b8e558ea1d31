// The accounts waiting in the import folder: a data-set object used only for
// its accounts, with the folder they were read from.
#pragma once

#include <map>
#include <string>

#include "CKVAccountList.h"
#include "CKVFileIdentity.h"
#include "CKVSaveRemovals.h"

class CKVImportAccountList : public CKVAccountList {
 public:
  CKVImportAccountList() = default;
  CKVImportAccountList(const CKVImportAccountList&) = delete;
  CKVImportAccountList& operator=(const CKVImportAccountList&) = delete;

  // Loads every "*.kvd" file of the folder (a narrow path ending with a
  // backslash) as an account named after the file; a file that cannot be
  // loaded is skipped and named by GetUnreadableFiles. 0 when at least one
  // account was loaded, else 1.
  int LoadImportFolder(const char* folder);
  // Deletes the import file of the account at the index and marks the
  // account deleted. 0; 1 for no account at the index or a file that could
  // not be deleted (it would be imported again at the next start: the
  // caller tells the user; the account is marked deleted all the same);
  // 2 when memory ran out.
  int DeleteImportedAccount(int index);
  // The import file of the account at the index; empty for none.
  std::string GetFilePath(int index) const;
  // Marks the account at the index deleted, its file left where it is
  // (removed with the save that stores its transactions). 1 for none.
  int MarkImported(int index);
  // As MarkImported, the file handed to `removals` to go with the next
  // save, if it is still as it was read (a file that could not be told
  // so stays).
  int MarkImported(int index, CKVSaveRemovals& removals);

  const std::string& GetImportFolder() const { return m_importFolder; }

 private:
  std::string m_importFolder;
  // The file each account came from (a file name may be longer than an
  // account name).
  std::map<const CKVAccount*, std::string> m_fileNames;
  // Each file's identity when it was read, for those that did not change
  // while being read.
  std::map<const CKVAccount*, CKVFileIdentity> m_identities;
};
