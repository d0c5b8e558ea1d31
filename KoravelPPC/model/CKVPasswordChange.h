// A change of the application password re-enciphers the credentials in
// every account file: the whole data set, lists included, is written anew
// as a save writes it (CKVDataSetSave), and its commit is tied to the
// stored verifier. A marker holding the new verifier is written before the
// save's own marker, the caller then stores the new verifier (the moment
// the change takes effect), and the new files take their places. A start
// after an interruption finds the marker and lets the save complete when
// the stored verifier is the marker's, or drops it when it is not, so the
// files always match the stored password; a data save of which a file has
// left its staged name is completed all the same, never undone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKVCipher.h"
#include "CKVDataSetSave.h"

class CKVAccountList;

class CKVPasswordChange {
 public:
  explicit CKVPasswordChange(CKVAccountList& dataSet);

  // Writes every file of the data set beside its own, the accounts
  // enciphered with the data set's cipher. 0, or the first failure.
  int Stage();
  // Writes the marker with the new verifier, then commits the save under
  // it. 0, or 1 when either could not be written.
  int Prepare(const std::uint8_t verifier[CKVCipher::kVerifierSize]);
  // Puts the new files in place, then removes the marker. 0, or 1 when a
  // file could not be put in place (the next start completes it).
  int Complete();
  // Drops the new files and the markers: the change did not happen. False
  // when a marker is left for the next start to undo the change.
  bool Abandon();

  // Completes or undoes an interrupted change in the data folder (a data
  // save already being put in place is completed, its pending imports of
  // `importFolder` removed); false when its marker is left.
  static bool Recover(const std::string& folder, const std::string& importFolder,
                      const std::uint8_t storedVerifier[CKVCipher::kVerifierSize]);

 private:
  static std::vector<std::string> StagedFiles(const std::string& folder);
  static std::string FinalPath(const std::string& stagedPath);

  CKVAccountList& m_dataSet;
  CKVDataSetSave m_save;
};
