// One save of the data set, all or nothing across its files. Every file is
// written whole beside its own (name + ".saving"); once all are written
// they are synced, each finding its data already on their way; then a small
// marker naming them all is written in one step: that is the commit. Then
// each new file takes its old one's place and the marker goes. A start
// that finds the marker completes the save; new files without a marker are
// a save that never happened and are dropped. Files of other folders can
// go with the save: the marker names them, and they are removed once the
// new files are in place.
#pragma once

#include <string>
#include <vector>

#include "CKVFileStatus.h"

class CKVDataSetSave {
 public:
  static constexpr const char* kMarkerFile = "DataSave.pending";
  static constexpr const char* kStagedSuffix = ".saving";
  // Where a marker that cannot be read is kept aside.
  static constexpr const char* kSetAsideFile = "DataSave.damaged";

  // `folder` ends with a backslash.
  explicit CKVDataSetSave(std::string folder) : m_folder(std::move(folder)) {}
  ~CKVDataSetSave();
  CKVDataSetSave(const CKVDataSetSave&) = delete;
  CKVDataSetSave& operator=(const CKVDataSetSave&) = delete;

  // Finishes what an earlier save left; a failure when it could not.
  CKVFileStatus Begin();
  // Where the new content of the folder's file `fileName` is written.
  std::string Stage(const std::string& fileName);
  // An account file of another folder (a whole device path) that goes with
  // this save: once the new files are in place it is removed, by a start
  // that completes the save too.
  void RemoveWith(const std::string& path);
  // After PutInPlace: whether every file RemoveWith named is gone.
  bool RemovedAll() const { return m_removedAll; }
  // Commits the staged files and puts them in place. A failure when the
  // marker could not be written (nothing changed, the staged files are
  // dropped) or a file could not be put in place (the next start completes it).
  CKVFileStatus Commit();
  // The two halves of Commit. Mark writes the marker; a failure when it
  // could not (the staged files are dropped). PutInPlace puts the files in
  // place and removes the marker; a failure when a file could not be put
  // in place (the next start completes it).
  CKVFileStatus Mark();
  CKVFileStatus PutInPlace();
  // Why the last file written for a save could not be (the staged write's
  // failure, which reaches the save's caller through an archive's result);
  // success when none failed since the last call.
  static CKVFileStatus TakeStagingFailure();
  // Drops the staged files, and the marker once written: the old files
  // stay. False when the marker is left (the next start would complete it).
  bool Abandon();

  enum class Recovery {
    kNothingLeft,     // no marker (staged files without one are dropped)
    kCompleted,       // the marked save was completed
    kMarkerSetAside,  // a marker that cannot be read was renamed kSetAsideFile
    kFailed,          // a file could not be put in place, or the marker aside
  };
  // Completes or drops an interrupted save in the folder. A marker that
  // cannot be read names no save that could be completed: it is set aside,
  // and the files stay as they are. On kFailed `failure` (when given) says
  // why: the platform's code, or ERROR_INVALID_DATA for a marker that can
  // be neither read nor set aside.
  static Recovery RecoverFolder(const std::string& folder, CKVFileStatus* failure = nullptr);
  static bool Recover(const std::string& folder) { return RecoverFolder(folder) != Recovery::kFailed; }
  // Drops an interrupted save in the folder, committed or not; false when
  // its marker could not be removed.
  static bool Undo(const std::string& folder);
  // Whether the folder holds a marker that cannot be read.
  static bool HasUnreadableMarker(const std::string& folder);
  // Whether `path` is where Stage puts a file's new content.
  static bool IsStaged(const std::string& path);

 private:
  CKVFileStatus SyncStaged();
  static CKVFileStatus PutInPlace(const std::string& folder, const std::vector<std::string>& names);
  static CKVFileStatus SyncFolder(const std::string& folder);
  static CKVFileStatus SetMarkerAside(const std::string& folder);
  static void DropStaged(const std::string& folder);
  static void DropStaged(const std::string& folder, const std::vector<std::u16string>& names);
  static bool RemoveFiles(const std::vector<std::string>& paths);

  std::string m_folder;
  std::vector<std::string> m_staged;  // file names, without the suffix
  std::vector<std::string> m_removals;
  bool m_removedAll = true;
  bool m_marked = false;
  bool m_done = false;
};
