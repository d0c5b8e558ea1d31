// A change of the application password re-enciphers the credentials in
// every account file. The files are written anew beside the old ones, a
// marker holding the new verifier is written, the caller stores the new
// verifier (the moment the change takes effect), and the new files then
// replace the old ones. A start after an interruption finds the marker and
// completes the change when the stored verifier is the marker's, or undoes
// it when it is not, so the files always match the stored password.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CKVCipher.h"

class CKVAccountList;

class CKVPasswordChange {
 public:
  static constexpr const char* kMarkerFile = "PasswordChange.pending";
  static constexpr const char* kStagedSuffix = ".new";

  explicit CKVPasswordChange(CKVAccountList& dataSet) : m_dataSet(dataSet) {}

  // Writes every account beside its file, enciphered with the model's
  // current cipher. 0, or 1 when an account could not be written.
  int StageAccounts();
  int WriteMarker(const std::uint8_t verifier[CKVCipher::kVerifierSize]);
  // Puts the staged files in place, then removes the marker. 0, or 1 when
  // a file could not be put in place (the next start completes it).
  int Complete();
  // Removes the staged files and the marker: the change did not happen.
  void Abandon();

  // Completes or undoes an interrupted change in the data folder.
  static void Recover(const std::string& folder,
                      const std::uint8_t storedVerifier[CKVCipher::kVerifierSize]);
  // Removes what an uncompleted change left, once every account file has
  // been written anew.
  static void Discard(const std::string& folder);

 private:
  static std::vector<std::string> StagedFiles(const std::string& folder);
  static std::string FinalPath(const std::string& stagedPath);

  CKVAccountList& m_dataSet;
  std::vector<std::string> m_staged;
};
