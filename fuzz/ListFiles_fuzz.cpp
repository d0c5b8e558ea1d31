// The eight list files of a data folder: the first byte picks the list,
// the rest is its file. A file that loads saves, loads again and saves the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryFileAccess.h"
#include "model/CClassList.h"
#include "model/CCurrencyList.h"
#include "model/CFiList.h"
#include "model/CKVCategoryList.h"
#include "model/CKVPayeeList.h"
#include "model/CKVPayeeLookUpList.h"
#include "model/CScheduledList.h"
#include "model/CTransactionTypeList.h"

namespace {

// Goes with the cases of MakeList: the remainder 7 lands in its default, so a new list needs both
// changed.
constexpr int kListCount = 8;
const char* const kInput = "\\Data\\Input.lst";
const char* const kFirst = "\\Data\\First.lst";
const char* const kSecond = "\\Data\\Second.lst";

// The numbers are part of the input format. Renumbering them would make kept corpus files exercise
// a different list.
std::unique_ptr<CKVItemList> MakeList(int kind) {
  switch (kind) {
    case 0: return std::make_unique<CKVPayeeList>();
    case 1: return std::make_unique<CKVCategoryList>();
    case 2: return std::make_unique<CClassList>();
    case 3: return std::make_unique<CCurrencyList>();
    case 4: return std::make_unique<CTransactionTypeList>();
    case 5: return std::make_unique<CScheduledList>();
    case 6: return std::make_unique<CFiList>();
    default: return std::make_unique<CKVPayeeLookUpList>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no list to pick, and data + 1 below would pass the end.
  if (size == 0) return 0;
  static MemoryFileAccess files;
  files.Clear();
  files.CreateFolder("\\Data\\");
  // A first byte of 10 gives 10 % 8 = 2, the class list. A one-byte input loads an empty file.
  const int kind = data[0] % kListCount;
  files.Put(kInput, std::vector<unsigned char>(data + 1, data + size));
  std::unique_ptr<CKVItemList> list = MakeList(kind);
  if (list->LoadSave(kInput, CKVItemList::kModeLoad) != 0) {
    FUZZ_REQUIRE(list->LoadSave(kInput, CKVItemList::kModeSave) != 0);
    return 0;
  }
  FUZZ_REQUIRE(list->LoadSave(kFirst, CKVItemList::kModeSave) == 0);
  std::unique_ptr<CKVItemList> again = MakeList(kind);
  FUZZ_REQUIRE(again->LoadSave(kFirst, CKVItemList::kModeLoad) == 0);
  FUZZ_REQUIRE(again->LoadSave(kSecond, CKVItemList::kModeSave) == 0);
  // Compares two saved files, not the input, because loading may accept bytes that saving writes
  // differently.
  FUZZ_REQUIRE(*files.Find(kFirst) == *files.Find(kSecond));
  // The cast holds because MakeList builds a CKVCategoryList for 1.
  if (kind == 1) static_cast<CKVCategoryList&>(*list).Sort();
  return 0;
}
