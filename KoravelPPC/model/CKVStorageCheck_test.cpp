/*
 * Runs Diagnose against a folder under a scoped device root, once for each row of a table. A row
 * brings about one condition, names the expected problem and undoes the condition, and the
 * folder's listing must be the same before and after.
 */
#include "CKVStorageCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "CKVAccountList.h"
#include "CKVDataSetSave.h"
#include "DataFolderNames.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"

namespace {

namespace fs = std::filesystem;
using Problem = CKVStorageCheck::Problem;

const std::string kFolder = "\\My Documents\\Quillon\\Koravel\\";

std::string HostPathOf(const std::string& devicePath) {
  std::string host;
  platform::DevicePathToHostPath(devicePath, host);
  return host;
}

// The cause found after a failure, each cause in turn; the probe leaves
// nothing behind.
TEST(StorageCheck, NamesTheCauseAndLeavesTheFolderAsItWas) {
  platform::test::ScopedDeviceRoot root;
  koravel::RegisterStringTable();
  {
    // Opening the data set has to leave the folder in place, since the listings below throw for a
    // missing one. The scope closes the list before the cases run.
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  }
  const std::string marker = HostPathOf(kFolder + DataFolderNames::kSaveMarkerFile);
  struct Case {
    const char* what;
    std::string folder;
    std::function<void()> make;
    std::function<void()> undo;
    Problem found;
  };
  // The rows share one folder and run in order, so each `undo` must restore it for the next. The
  // "Later" folders are never made, so the probe lands in kFolder. With 4096 bytes of room, the
  // 8192-byte probe can be created but not fully written.
  const Case cases[] = {
      {"nothing wrong", kFolder, [] {}, [] {}, Problem::kUnknown},
      {"a folder not made yet", kFolder + "Later\\Still\\", [] {}, [] {}, Problem::kUnknown},
      {"full storage", kFolder, [] { platform::test::FillStorageAfter(0); },
       [] { platform::test::FillStorageAfter(-1); }, Problem::kFull},
      {"full storage that takes a block", kFolder + "Later\\", [] { platform::test::FillStorageAfter(4096); },
       [] { platform::test::FillStorageAfter(-1); }, Problem::kFull},
      {"a damaged marker", kFolder, [&] { std::ofstream(marker) << "KVS"; }, [&] { fs::remove(marker); },
       Problem::kDamagedMarker},
      {"a link to nothing as the marker", kFolder, [&] { fs::create_symlink("nowhere", marker); },
       [&] { fs::remove(marker); }, Problem::kDamagedMarker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(HostPathOf(kFolder))) before.push_back(entry.path().string());
    // A directory iterator gives its entries in no set order, so both listings are sorted before
    // they are compared.
    std::sort(before.begin(), before.end());
    c.make();
    EXPECT_EQ(c.found, CKVStorageCheck::Diagnose(c.folder));
    // Undone before the second listing, or the row's own marker would count as something left
    // behind.
    c.undo();
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(HostPathOf(kFolder))) after.push_back(entry.path().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
  }
}

}  // namespace
