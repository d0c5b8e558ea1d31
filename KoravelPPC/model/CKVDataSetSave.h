// One save of the data set, all or nothing across its files. Every file is
// written whole beside its own (name + ".saving"); once all are written
// they are synced, each finding its data already on their way; then a small
// marker naming them all is written in one step: that is the commit. Then
// each new file takes its old one's place and the marker goes. A start
// that finds the marker completes the save; new files without a marker are
// a save that never happened and are dropped. Pending import files can go
// with the save: the marker names them with their identities, and each is
// removed once the new files are in place if it is still that file. Once
// a file has left its staged name the save is finished, never undone, and
// while a marker is there no new save begins.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "CKVFileStatus.h"
#include "CKVSaveRemovals.h"
#include "CKVStagedFile.h"

class CKVDataSetSave {
 public:
  // `folder` ends with a backslash.
  explicit CKVDataSetSave(std::string folder) : m_folder(std::move(folder)) {}
  ~CKVDataSetSave();
  CKVDataSetSave(const CKVDataSetSave&) = delete;
  CKVDataSetSave& operator=(const CKVDataSetSave&) = delete;

  // Finishes what an earlier save left; a failure when it could not, or
  // when its marker stays.
  CKVFileStatus Begin();
  // The staged file that takes the new content of the folder's file
  // `fileName`, for its writer; the save keeps it (and its failure) until
  // the save ends.
  CKVStagedFile& Stage(const std::string& fileName);
  // Why a staged file could not be written: the first failure of this
  // save's staged files; success when none failed.
  CKVFileStatus StagingFailure() const;
  // The pending import files that go with this save (those still as they
  // were read; the others are dropped from `removals`): once the new files
  // are in place they are removed, by a start that completes the save too,
  // and `removals` is emptied. Before Begin, which then knows their folder.
  void RemoveWith(CKVSaveRemovals& removals);
  // After PutInPlace: whether every file RemoveWith named is gone.
  bool RemovedAll() const { return m_removedAll; }
  // Commits the staged files and puts them in place. A failure when the
  // marker could not be written (nothing changed, the staged files are
  // dropped unless a marker may be left: the next start completes it) or a
  // file could not be put in place (the next start completes it).
  CKVFileStatus Commit();
  // The two halves of Commit. Mark writes the marker; a failure when it
  // could not (the staged files are dropped). PutInPlace puts the files in
  // place and removes the marker; a failure when a file could not be put
  // in place (the next start completes it).
  CKVFileStatus Mark();
  CKVFileStatus PutInPlace();
  // Drops the staged files, and the marker once written: the old files
  // stay. False when the marker is left (the next start would complete it).
  bool Abandon();

  enum class Recovery {
    kNothingLeft,     // no marker (staged files without one are dropped)
    kCompleted,       // the marked save was completed
    kMarkerSetAside,  // a marker that cannot be read was renamed kSaveMarkerSetAsideFile (or after it)
    kMarkerLeft,      // the marked save was completed, but its marker could not be removed
    kFailed,          // a file could not be put in place, or the marker aside
  };
  // Completes or drops an interrupted save in the folder; of the files the
  // marker would remove, only verified pending imports of `importFolder`
  // go (none for an empty one). A marker that cannot be read names no save
  // that could be completed: it is set aside, and the files stay as they
  // are. On kFailed and kMarkerLeft `failure` (when given) says why: the
  // platform's code, or ERROR_INVALID_DATA for a marker that can be
  // neither read nor set aside.
  static Recovery RecoverFolder(const std::string& folder, const std::string& importFolder,
                                CKVFileStatus* failure = nullptr);
  static bool Recover(const std::string& folder) { return RecoverFolder(folder, std::string()) != Recovery::kFailed; }
  // Drops an interrupted save in the folder, committed or not, unless a
  // file has left its staged name: that save is completed. False when its
  // marker could not be removed.
  static bool Undo(const std::string& folder, const std::string& importFolder);
  // Whether the folder holds a marker that cannot be read.
  static bool HasUnreadableMarker(const std::string& folder);

 private:
  CKVFileStatus SyncStaged();
  static CKVFileStatus PutInPlace(const std::string& folder, const std::vector<std::string>& names);
  static CKVFileStatus SyncFolder(const std::string& folder);
  static CKVFileStatus SetMarkerAside(const std::string& folder);
  static std::string SetAsidePath(const std::string& folder);
  static bool RemoveMarker(const std::string& folder);
  static bool IsBeingPutInPlace(const std::string& folder);
  static void DropStaged(const std::string& folder);
  static void DropStaged(const std::string& folder, const std::vector<std::u16string>& names);

  // Other names a marker is set aside under when folders hold the first.
  static constexpr int kMostSetAsideNumber = 99;
  // At most this many staged files stay open; the oldest is synced first.
  static constexpr std::size_t kMostStagedOpen = 32;

  std::string m_folder;
  std::vector<std::string> m_staged;  // file names, without the suffix
  std::vector<std::unique_ptr<CKVStagedFile>> m_files;  // m_staged's files, in order
  CKVSaveRemovals* m_removals = nullptr;
  bool m_removedAll = true;
  bool m_marked = false;
  bool m_done = false;
};
