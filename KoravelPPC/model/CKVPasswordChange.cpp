/*
 * Carries a password change through steps that can each be interrupted. Stage, Prepare and
 * Complete work on the same save object and run in that order, with the caller storing the
 * verifier between the last two. Recover needs no such object: it decides from the files in the
 * folder and the stored verifier alone.
 */
#include "CKVPasswordChange.h"

#include <algorithm>
#include <cstring>

#include "CKVAccountList.h"
#include "CKVFileAccess.h"
#include "DataFolderNames.h"
#include "platform/kernel.h"

namespace {

using Names = DataFolderNames;

std::string StagedEnding() {
  return std::string(Names::kAccountEnding) + Names::kPasswordStagedSuffix;
}

}  // namespace

CKVPasswordChange::CKVPasswordChange(CKVAccountList& dataSet)
    : m_dataSet(dataSet), m_save(dataSet.GetDataFolder()) {}

int CKVPasswordChange::Stage() { return m_dataSet.StageAll(m_save); }

int CKVPasswordChange::Prepare(const std::uint8_t verifier[CKVCipher::kVerifierSize]) {
  const CKVFileAccess::Bytes bytes(verifier, verifier + CKVCipher::kVerifierSize);
  // This goes before the save's own mark, so a committed save is never found without the verifier
  // it depends on.
  if (!CKVFileAccess::Get().WriteWhole(m_dataSet.GetDataFolder() + Names::kPasswordMarkerFile, bytes)) return 1;
  return m_save.Mark() ? 0 : 1;
}

int CKVPasswordChange::Complete() {
  // On failure the marker stays, so that Recover can still tell that the change took effect.
  if (!m_save.PutInPlace()) return 1;
  CKVFileAccess::Get().Remove(m_dataSet.GetDataFolder() + Names::kPasswordMarkerFile);
  return 0;
}

bool CKVPasswordChange::Abandon() {
  // The marker goes last: while it is there a start undoes the change.
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = m_dataSet.GetDataFolder() + Names::kPasswordMarkerFile;
  return m_save.Abandon() && (files.Remove(marker) || !files.Exists(marker));
}

std::string CKVPasswordChange::FinalPath(const std::string& stagedPath) {
  // The path must end in the suffix; StagedFiles returns only such paths.
  return stagedPath.substr(0, stagedPath.size() - std::strlen(Names::kPasswordStagedSuffix));
}

std::vector<std::string> CKVPasswordChange::StagedFiles(const std::string& folder) {
  std::vector<std::string> staged;
  std::vector<std::u16string> names;
  if (!CKVFileAccess::Get().ListFolder(folder, names)) return staged;
  for (const std::u16string& name : names) {
    const std::string narrow = platform::Utf16ToAnsi1252(name);
    if (Names::EndsWith(narrow, StagedEnding())) staged.push_back(folder + narrow);
  }
  return staged;
}

bool CKVPasswordChange::Recover(const std::string& folder, const std::string& importFolder,
                                const std::uint8_t storedVerifier[CKVCipher::kVerifierSize]) {
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = folder + Names::kPasswordMarkerFile;
  CKVFileAccess::ReadBytes bytes;
  const bool haveMarker = files.ReadWhole(marker, bytes) == CKVFileAccess::kReadOk;
  const std::vector<std::string> staged = StagedFiles(folder);
  // With nothing staged, a marker that exists but could not be read still gives false.
  if (!haveMarker && staged.empty()) return !files.Exists(marker);
  // The size is compared first because std::equal reads as many verifier bytes as the marker
  // holds. A marker of another length counts as not stored, and the change is dropped.
  const bool stored = haveMarker && bytes.size() == CKVCipher::kVerifierSize &&
                      std::equal(bytes.begin(), bytes.end(), storedVerifier);
  for (const std::string& path : staged) {
    if (!stored) {
      // Also reached without a readable marker.
      files.Remove(path);
    } else if (!files.ReplaceWith(path, FinalPath(path))) {
      return false;  // the marker stays for the next start
    }
  }
  // The save under the new key: completed by the data set's open when the
  // change took effect, dropped here when it did not.
  if (haveMarker && !stored && !CKVDataSetSave::Undo(folder, importFolder)) return false;
  return !haveMarker || files.Remove(marker);
}
