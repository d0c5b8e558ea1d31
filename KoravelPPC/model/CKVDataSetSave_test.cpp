#include "CKVDataSetSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "CKVAccountList.h"
#include "CKVImportAccountList.h"
#include "CTransaction.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolder = "\\My Documents\\Quillon\\Koravel\\";
const std::string kImportFolder = kFolder + "Import\\";

std::string HostPathOf(const std::string& devicePath) {
  std::string host;
  platform::DevicePathToHostPath(devicePath, host);
  return host;
}

void WriteHostFile(const std::string& devicePath, const std::string& bytes) {
  std::ofstream(HostPathOf(devicePath), std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadHostFile(const std::string& devicePath) {
  std::ifstream in(HostPathOf(devicePath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A marker's bytes: the magic, then each list as a 16-bit count and its
// texts, each a 16-bit length and its bytes.
std::string Marker(const std::string& magic, std::initializer_list<std::initializer_list<std::string>> lists) {
  std::string bytes = magic;
  auto word = [&](std::size_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
  };
  for (const auto& texts : lists) {
    word(texts.size());
    for (const std::string& text : texts) {
      word(text.size());
      bytes += text;
    }
  }
  return bytes;
}

// The default data set, saved once.
class DataSetSaveMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    ASSERT_EQ(data.SaveAll(), 0);
    checking = ReadHostFile(kFolder + "Checking.kvd");
    saved = FolderFiles(kFolder);
  }
  // The data folder as SetUp saved it.
  void RestoreSaved() const {
    for (const auto& [name, bytes] : FolderFiles(kFolder))
      if (saved.count(name) == 0) fs::remove_all(HostPathOf(kFolder + name));
    for (const auto& [name, bytes] : saved)
      WriteHostFile(kFolder + name, std::string(bytes.begin(), bytes.end()));
  }
  // An account file waiting in the import folder.
  static void PlacePending(const std::string& name) {
    fs::create_directories(HostPathOf(kImportFolder));
    CKVAccountList other;
    CKVAccount account(&other);
    account.SetName(name.c_str());
    ASSERT_EQ(account.Save((kImportFolder + name + ".kvd").c_str()), 0);
  }
  // The import folder's first pending file goes with the data set's next save.
  static void HandOverPending(CKVAccountList& data) {
    data.GetSaveRemovals().SetImportFolder(kImportFolder);
    CKVImportAccountList imports;
    ASSERT_EQ(imports.LoadImportFolder(kImportFolder.c_str()), 0);
    ASSERT_EQ(imports.MarkImported(0, data.GetSaveRemovals()), 0);
  }
  static int TransactionsOf(const CKVAccountList& data, const char* name) {
    for (int i = 0; CKVAccount* account = data.GetAccount(i); ++i)
      if (std::string(account->GetName()) == name) return account->GetTransactionCount(0);
    return -1;
  }
  platform::test::ScopedDeviceRoot root;
  std::string checking;
  std::map<std::string, ByteVector> saved;
};

// A marker that cannot be read names no save that could be completed: the
// open sets it aside and says so, drops the staged files, loads the files
// as they are, and later saves work.
TEST_F(DataSetSaveMarkerTest, AMarkerThatCannotBeReadIsSetAsideAndTheDataOpenAsTheyAre) {
  const std::string marker = kFolder + CKVDataSetSave::kMarkerFile;
  const std::string notes = "\\My Documents\\notes.kvd.txt";
  struct Damage {
    const char* what;
    std::function<void()> make;
    bool keptAsFile;  // the aside file holds the marker's bytes
  };
  std::string written;
  auto file = [&](const std::string& bytes) {
    return [&, bytes] {
      written = bytes;
      WriteHostFile(marker, bytes);
    };
  };
  const std::string whole = Marker("KVS1", {{"Checking.kvd"}});
  const Damage damages[] = {
      {"garbage", file("\x13\x37 no marker at all"), true},
      {"empty", file(""), true},
      {"cut", file(whole.substr(0, whole.size() - 1)), true},
      {"a name up the tree", file(Marker("KVS1", {{"../Checking.kvd"}})), true},
      {"the parent folder", file(Marker("KVS1", {{".."}})), true},
      {"bytes after the lists", file(whole + "x"), true},
      {"a removal of no account file", file(Marker("KVS2", {{"Checking.kvd"}, {notes}})), true},
      {"a removal up the tree", file(Marker("KVS2", {{"Checking.kvd"}, {"\\My Documents\\..\\x.kvd"}})), true},
      {"a link to an account file", [&] { fs::create_symlink("Checking.kvd", HostPathOf(marker)); }, false},
      {"a link to nothing", [&] { fs::create_symlink("/nowhere/at/all", HostPathOf(marker)); }, false},
      {"a folder", [&] { fs::create_directory(HostPathOf(marker)); }, false},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    WriteHostFile(notes, "kept");
    WriteHostFile(kFolder + "Checking.kvd.saving", "half a save");
    damage.make();
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    EXPECT_TRUE(data.WasSaveMarkerSetAside());
    EXPECT_EQ(data.GetCount(false), 5);
    EXPECT_FALSE(fs::exists(fs::symlink_status(HostPathOf(marker))));
    const std::string aside = kFolder + CKVDataSetSave::kSetAsideFile;
    EXPECT_TRUE(fs::exists(fs::symlink_status(HostPathOf(aside))));
    if (damage.keptAsFile) {
      EXPECT_EQ(ReadHostFile(aside), written);
    }
    EXPECT_FALSE(fs::exists(HostPathOf(kFolder + "Checking.kvd.saving")));
    EXPECT_EQ(ReadHostFile(kFolder + "Checking.kvd"), checking);
    EXPECT_EQ(ReadHostFile(notes), "kept");
    EXPECT_EQ(data.SaveAll(), 0);
    fs::remove_all(HostPathOf(aside));
    fs::remove_all(HostPathOf(marker));
  }
  CKVAccountList again;
  ASSERT_EQ(again.Open(kFolder.c_str()), 0);
  EXPECT_FALSE(again.WasSaveMarkerSetAside());
}

// A marker of an earlier version, without removals, is still completed.
TEST_F(DataSetSaveMarkerTest, AMarkerWithoutRemovalsIsCompleted) {
  WriteHostFile(kFolder + "Checking.kvd.saving", ReadHostFile(kFolder + "Savings.kvd"));
  WriteHostFile(kFolder + CKVDataSetSave::kMarkerFile, Marker("KVS1", {{"Checking.kvd"}}));
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  EXPECT_FALSE(data.WasSaveMarkerSetAside());
  EXPECT_EQ(ReadHostFile(kFolder + "Checking.kvd"), ReadHostFile(kFolder + "Savings.kvd"));
}

// A crash (unsynced data lost) at any step of a save that a pending import
// file goes with: the next start finds the transaction saved and the file
// gone, or neither.
TEST_F(DataSetSaveMarkerTest, AFileRemovedWithASaveGoesExactlyWhenTheSaveTakesPlace) {
  const std::string pending = kImportFolder + "Desk.kvd";
  auto save = [&](const std::function<void(KVTestFileAccess&)>& fault) {
    CKVAccountList data;
    EXPECT_EQ(data.Open(kFolder.c_str()), 0);
    auto* transaction = new CTransaction();
    transaction->SetAmount(1250);
    data.GetAccount(1)->InsertTransaction(transaction);
    HandOverPending(data);
    KVTestFileAccess access;
    fault(access);
    const int saved = data.SaveAll();
    return std::make_pair(saved, access.StepsTaken());
  };
  ASSERT_NO_FATAL_FAILURE(PlacePending("Desk"));
  const auto [saved, steps] = save([](KVTestFileAccess&) {});
  ASSERT_EQ(saved, 0);
  EXPECT_FALSE(CKVAccountList::FileExists(pending));
  std::set<int> seen;
  for (int crash = 0; crash <= steps; ++crash) {
    SCOPED_TRACE(crash);
    RestoreSaved();
    ASSERT_NO_FATAL_FAILURE(PlacePending("Desk"));
    save([&](KVTestFileAccess& access) { access.CrashAfterSteps(crash); });
    CKVAccountList found;
    found.GetSaveRemovals().SetImportFolder(kImportFolder);
    ASSERT_EQ(found.Open(kFolder.c_str()), 0);
    const int transactions = TransactionsOf(found, "Checking");
    EXPECT_EQ(CKVAccountList::FileExists(pending), transactions == 0) << transactions;
    seen.insert(transactions);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

}  // namespace
