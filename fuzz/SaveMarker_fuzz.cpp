// A save marker as a crash or damage may leave it in the data folder: the
// start completes the save it names or keeps the marker aside; it never
// touches a file the marker could not name, nor leaves a staged file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryFileAccess.h"
#include "model/CKVDataSetSave.h"
#include "model/DataFolderNames.h"

namespace {

const std::string kFolder = "\\Data\\";
const std::string kAccount = kFolder + "Checking.kvd";
const std::string kPending = "\\Import\\Desk.kvd";
const std::string kNotes = "\\Import\\Notes.txt";
const CKVFileAccess::Bytes kOld = {'o', 'l', 'd'};
const CKVFileAccess::Bytes kNew = {'n', 'e', 'w'};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFileAccess files;
  files.Clear();
  files.CreateFolder(kFolder);
  files.CreateFolder("\\Import\\");
  const CKVFileAccess::Bytes marker(data, data + size);
  files.Put(kFolder + DataFolderNames::kSaveMarkerFile, marker);
  files.Put(kAccount, kOld);
  files.Put(kAccount + DataFolderNames::kSaveStagedSuffix, kNew);
  files.Put(kPending, kOld);
  files.Put(kNotes, kOld);

  const CKVDataSetSave::Recovery recovery = CKVDataSetSave::RecoverFolder(kFolder, std::string());
  FUZZ_REQUIRE(recovery != CKVDataSetSave::Recovery::kFailed);
  FUZZ_REQUIRE(recovery != CKVDataSetSave::Recovery::kNothingLeft);
  FUZZ_REQUIRE(!files.Exists(kFolder + DataFolderNames::kSaveMarkerFile));
  FUZZ_REQUIRE(!files.Exists(kAccount + DataFolderNames::kSaveStagedSuffix));
  FUZZ_REQUIRE(files.Exists(kNotes));
  if (recovery == CKVDataSetSave::Recovery::kMarkerSetAside) {
    FUZZ_REQUIRE(*files.Find(kAccount) == kOld);
    FUZZ_REQUIRE(files.Exists(kPending));
    FUZZ_REQUIRE(*files.Find(kFolder + DataFolderNames::kSaveMarkerSetAsideFile) == marker);
  }
  FUZZ_REQUIRE(!CKVDataSetSave::HasUnreadableMarker(kFolder));
  return 0;
}
