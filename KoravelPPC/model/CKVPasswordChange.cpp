#include "CKVPasswordChange.h"

#include <algorithm>
#include <cstring>

#include "CKVAccountList.h"
#include "CKVFileAccess.h"
#include "platform/kernel.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string StagedEnding() {
  return std::string(".") + CKVAccount::kExtension + CKVPasswordChange::kStagedSuffix;
}

}  // namespace

int CKVPasswordChange::StageAccounts() {
  for (int i = 0; CKVAccount* account = m_dataSet.GetAccount(i); ++i) {
    std::string path;
    if (account->BuildFileName(account->GetName(), path) != 0) return 1;
    path += kStagedSuffix;
    m_staged.push_back(path);
    if (account->Save(path.c_str()) != 0) return 1;
  }
  return 0;
}

int CKVPasswordChange::WriteMarker(const std::uint8_t verifier[CKVCipher::kVerifierSize]) {
  std::string path;
  if (m_dataSet.MakeDataPath(path, kMarkerFile) != 0) return 1;
  const CKVFileAccess::Bytes bytes(verifier, verifier + CKVCipher::kVerifierSize);
  return CKVFileAccess::Get().WriteWhole(path, bytes) ? 0 : 1;
}

int CKVPasswordChange::Complete() {
  CKVFileAccess& files = CKVFileAccess::Get();
  for (const std::string& staged : m_staged)
    if (!files.ReplaceWith(staged, FinalPath(staged))) return 1;
  std::string marker;
  if (m_dataSet.MakeDataPath(marker, kMarkerFile) == 0) files.Remove(marker);
  return 0;
}

void CKVPasswordChange::Abandon() {
  CKVFileAccess& files = CKVFileAccess::Get();
  for (const std::string& staged : m_staged) files.Remove(staged);
  std::string marker;
  if (m_dataSet.MakeDataPath(marker, kMarkerFile) == 0) files.Remove(marker);
}

std::string CKVPasswordChange::FinalPath(const std::string& stagedPath) {
  return stagedPath.substr(0, stagedPath.size() - std::strlen(kStagedSuffix));
}

std::vector<std::string> CKVPasswordChange::StagedFiles(const std::string& folder) {
  std::vector<std::string> staged;
  std::vector<std::u16string> names;
  if (!CKVFileAccess::Get().ListFolder(folder, names)) return staged;
  const std::string unfinished = CKVFileAccess::TemporaryPathFor(StagedEnding());
  for (const std::u16string& name : names) {
    const std::string narrow = platform::Utf16ToAnsi1252(name);
    if (EndsWith(narrow, StagedEnding())) staged.push_back(folder + narrow);
    // A staged file whose write was cut short is of no use either way.
    if (EndsWith(narrow, unfinished)) CKVFileAccess::Get().Remove(folder + narrow);
  }
  return staged;
}

void CKVPasswordChange::Recover(const std::string& folder,
                                const std::uint8_t storedVerifier[CKVCipher::kVerifierSize]) {
  CKVFileAccess& files = CKVFileAccess::Get();
  const std::string marker = folder + kMarkerFile;
  CKVFileAccess::ReadBytes bytes;
  const bool haveMarker = files.ReadWhole(marker, bytes) == CKVFileAccess::kReadOk;
  const std::vector<std::string> staged = StagedFiles(folder);
  if (!haveMarker && staged.empty()) return;
  const bool stored = haveMarker && bytes.size() == CKVCipher::kVerifierSize &&
                      std::equal(bytes.begin(), bytes.end(), storedVerifier);
  for (const std::string& path : staged) {
    if (!stored) {
      files.Remove(path);
    } else if (!files.ReplaceWith(path, FinalPath(path))) {
      return;  // the marker stays for the next start
    }
  }
  files.Remove(marker);
}

void CKVPasswordChange::Discard(const std::string& folder) {
  CKVFileAccess& files = CKVFileAccess::Get();
  for (const std::string& path : StagedFiles(folder)) files.Remove(path);
  files.Remove(folder + kMarkerFile);
}
