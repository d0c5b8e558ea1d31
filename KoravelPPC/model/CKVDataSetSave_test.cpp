#include "CKVDataSetSave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "CKVAccountList.h"
#include "CKVImportAccountList.h"
#include "CKVPasswordChange.h"
#include "CTransaction.h"
#include "DataFolderNames.h"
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
  const std::string marker = kFolder + DataFolderNames::kSaveMarkerFile;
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
    const std::string aside = kFolder + DataFolderNames::kSaveMarkerSetAsideFile;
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
  WriteHostFile(kFolder + DataFolderNames::kSaveMarkerFile, Marker("KVS1", {{"Checking.kvd"}}));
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

// The identity words of a file as the marker holds them: size, modification
// time in nanoseconds, device and serial number, each 64-bit little-endian.
std::string IdentityBytes(const std::string& devicePath, std::uint64_t sizeChange = 0) {
  struct stat info {};
  EXPECT_EQ(::lstat(HostPathOf(devicePath).c_str(), &info), 0) << devicePath;
  const std::uint64_t words[] = {static_cast<std::uint64_t>(info.st_size) + sizeChange,
                                 static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                                     static_cast<std::uint64_t>(info.st_mtim.tv_nsec),
                                 static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  std::string bytes;
  for (std::uint64_t word : words)
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
  return bytes;
}

// A marker that completes Checking and removes one file, named by `path`
// with the identity bytes given.
std::string MarkerRemoving(const std::string& path, const std::string& identity) {
  std::string bytes = Marker("KVS3", {{"Checking.kvd"}});
  bytes += static_cast<char>(1);
  bytes += static_cast<char>(0);
  bytes += static_cast<char>(path.size() & 0xFF);
  bytes += static_cast<char>(path.size() >> 8);
  return bytes + path + identity;
}

// Every file under the host folder, with its bytes.
std::map<std::string, std::string> TreeFiles(const std::string& hostFolder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(hostFolder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// A start completes a marked save and removes only the pending import file
// the marker names as it was when it was read: a hand-made or older marker
// naming an account of the data folder, a file elsewhere, a file beside the
// pending one, or a pending file changed since removes nothing.
TEST_F(DataSetSaveMarkerTest, AStartRemovesOnlyTheVerifiedPendingImport) {
  const std::string desk = kImportFolder + "Desk.kvd";
  const std::string visa = kImportFolder + "Visa.kvd";
  const std::string backup = "\\Windows\\Backup.kvd";
  const std::string savings = kFolder + "Savings.kvd";
  const std::string lowerSavings = kFolder + "savings.kvd";
  const std::string lowerDesk = "\\my documents\\quillon\\koravel\\import\\DESK.kvd";
  struct Case {
    const char* what;
    std::function<std::string()> marker;
    std::string importFolder;
    bool deskRemoved;
  };
  const Case cases[] = {
      {"an older marker naming an account", [&] { return Marker("KVS2", {{"Checking.kvd"}, {kFolder + "Checking.kvd"}}); },
       kImportFolder, false},
      {"an older marker naming an account in other letter case",
       [&] { return Marker("KVS2", {{"Checking.kvd"}, {lowerSavings}}); }, kImportFolder, false},
      {"an older marker naming a file elsewhere", [&] { return Marker("KVS2", {{"Checking.kvd"}, {backup}}); },
       kImportFolder, false},
      {"an older marker naming the pending file", [&] { return Marker("KVS2", {{"Checking.kvd"}, {desk}}); },
       kImportFolder, false},
      {"an account with its identity", [&] { return MarkerRemoving(savings, IdentityBytes(savings)); },
       kImportFolder, false},
      {"an account in other letter case", [&] { return MarkerRemoving(lowerSavings, IdentityBytes(savings)); },
       kImportFolder, false},
      {"a file elsewhere", [&] { return MarkerRemoving(backup, IdentityBytes(backup)); }, kImportFolder, false},
      {"the file beside the pending one", [&] { return MarkerRemoving(visa, IdentityBytes(desk)); }, kImportFolder,
       false},
      {"a pending file changed since", [&] { return MarkerRemoving(desk, IdentityBytes(desk, 1)); }, kImportFolder,
       false},
      {"the pending file with no import folder known", [&] { return MarkerRemoving(desk, IdentityBytes(desk)); }, "",
       false},
      {"the pending file with the data folder as the import folder",
       [&] { return MarkerRemoving(savings, IdentityBytes(savings)); }, kFolder, false},
      {"the pending file", [&] { return MarkerRemoving(desk, IdentityBytes(desk)); }, kImportFolder, true},
      {"the pending file in other letter case", [&] { return MarkerRemoving(lowerDesk, IdentityBytes(desk)); },
       kImportFolder, true},
  };
  fs::create_directories(HostPathOf("\\Windows\\"));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    RestoreSaved();
    ASSERT_NO_FATAL_FAILURE(PlacePending("Desk"));
    ASSERT_NO_FATAL_FAILURE(PlacePending("Visa"));
    WriteHostFile(backup, "the system's");
    WriteHostFile(kFolder + "Checking.kvd.saving", ReadHostFile(savings));
    WriteHostFile(kFolder + DataFolderNames::kSaveMarkerFile, test.marker());
    std::map<std::string, std::string> before = TreeFiles(HostPathOf("\\"));
    CKVAccountList data;
    data.GetSaveRemovals().SetImportFolder(test.importFolder);
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    EXPECT_FALSE(data.WasSaveMarkerSetAside());
    EXPECT_EQ(data.GetCount(false), 5);
    EXPECT_EQ(ReadHostFile(kFolder + "Checking.kvd"), ReadHostFile(savings));
    std::map<std::string, std::string> after = TreeFiles(HostPathOf("\\"));
    before.erase(HostPathOf(kFolder + DataFolderNames::kSaveMarkerFile));
    before.erase(HostPathOf(kFolder + "Checking.kvd.saving"));
    before[HostPathOf(kFolder + "Checking.kvd")] = ReadHostFile(savings);
    if (test.deskRemoved) before.erase(HostPathOf(desk));
    EXPECT_EQ(after, before);
  }
}

// A save cut between its commit and its marker's removal, then a desktop
// sync that brings a new file of the pending file's name: the next start
// completes the save and keeps the new file, to be offered.
TEST_F(DataSetSaveMarkerTest, ANewerPendingFileOfTheSameNameIsKept) {
  const std::string desk = kImportFolder + "Desk.kvd";
  ASSERT_NO_FATAL_FAILURE(PlacePending("Desk"));
  {
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(HandOverPending(data));
    KVTestFileAccess access;
    CKVDataSetSave save(data.GetDataFolder());
    ASSERT_EQ(data.StageAll(save), 0);
    ASSERT_TRUE(save.Mark());
    access.CrashAfterSteps(access.StepsTaken());  // killed here
  }
  {
    CKVAccountList other;
    CKVAccount account(&other);
    account.SetName("Desk");
    account.InsertTransaction(new CTransaction());
    ASSERT_EQ(account.Save((desk + ".synced").c_str()), 0);
    fs::rename(HostPathOf(desk + ".synced"), HostPathOf(desk));
  }
  const std::string synced = ReadHostFile(desk);
  CKVAccountList data;
  data.GetSaveRemovals().SetImportFolder(kImportFolder);
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  EXPECT_FALSE(fs::exists(HostPathOf(kFolder + DataFolderNames::kSaveMarkerFile)));
  EXPECT_EQ(ReadHostFile(desk), synced);
  CKVImportAccountList imports;
  ASSERT_EQ(imports.LoadImportFolder(kImportFolder.c_str()), 0);
  EXPECT_EQ(TransactionsOf(imports, "Desk"), 1);
}

// Any one file call of a save that a pending file goes with fails (and the
// session goes on): a start then finds the transaction saved and the file
// gone, or neither, and the next save of the session stores the
// transaction and removes the file.
TEST_F(DataSetSaveMarkerTest, AFailedFileCallOfASaveNeverLosesThePendingImport) {
  const std::string pending = kImportFolder + "Desk.kvd";
  int steps = 0;
  for (int failed = 1; failed == 1 || failed <= steps; ++failed) {
    SCOPED_TRACE(failed);
    RestoreSaved();
    ASSERT_NO_FATAL_FAILURE(PlacePending("Desk"));
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    data.GetAccount(1)->InsertTransaction(new CTransaction());
    ASSERT_NO_FATAL_FAILURE(HandOverPending(data));
    {
      KVTestFileAccess access;
      access.FailStepNumber(failed);
      data.SaveAll();
      steps = std::max(steps, access.StepsTaken());
    }
    {
      CKVAccountList found;
      found.GetSaveRemovals().SetImportFolder(kImportFolder);
      ASSERT_EQ(found.Open(kFolder.c_str()), 0);
      EXPECT_EQ(CKVAccountList::FileExists(pending), TransactionsOf(found, "Checking") == 0);
    }
    ASSERT_EQ(data.SaveAll(), 0);
    CKVAccountList found;
    ASSERT_EQ(found.Open(kFolder.c_str()), 0);
    EXPECT_EQ(TransactionsOf(found, "Checking"), 1);
    EXPECT_FALSE(CKVAccountList::FileExists(pending));
  }
}

// A marker that cannot be removed keeps every later save from beginning,
// so none is staged under it; once it can go, saves go on.
TEST_F(DataSetSaveMarkerTest, NoSaveBeginsWhileAMarkerCannotBeRemoved) {
  const std::string marker = kFolder + DataFolderNames::kSaveMarkerFile;
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  data.GetAccount(1)->InsertTransaction(new CTransaction());
  {
    KVTestFileAccess access;
    access.FailEvery(platform::HostFileCalls::Step::kRemove);
    EXPECT_EQ(data.SaveAll(), 0);
    ASSERT_TRUE(fs::exists(HostPathOf(marker)));
    const std::map<std::string, ByteVector> first = FolderFiles(kFolder);
    data.GetAccount(1)->InsertTransaction(new CTransaction());
    EXPECT_NE(data.SaveAll(), 0);
    EXPECT_FALSE(data.GetFileFailure().IsOk());
    EXPECT_EQ(FolderFiles(kFolder), first);
    CKVAccountList reopened;
    ASSERT_EQ(reopened.Open(kFolder.c_str()), 0);
    EXPECT_EQ(TransactionsOf(reopened, "Checking"), 1);
  }
  ASSERT_EQ(data.SaveAll(), 0);
  EXPECT_FALSE(fs::exists(HostPathOf(marker)));
  CKVAccountList found;
  ASSERT_EQ(found.Open(kFolder.c_str()), 0);
  EXPECT_EQ(TransactionsOf(found, "Checking"), 2);
}

// A change of password whose marker does not match the stored verifier
// undoes its data save only while no file of it has left its staged name:
// one cut between its renames is completed, every account its new self.
TEST_F(DataSetSaveMarkerTest, APasswordMarkerNeverUndoesASaveBeingPutInPlace) {
  std::map<std::string, int> counts;
  {
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    for (int i = 0; CKVAccount* account = data.GetAccount(i); ++i) {
      account->InsertTransaction(new CTransaction());
      counts[account->GetName()] = account->GetTransactionCount(0);
    }
    KVTestFileAccess access;
    CKVDataSetSave save(data.GetDataFolder());
    ASSERT_EQ(data.StageAll(save), 0);
    ASSERT_TRUE(save.Mark());
    access.CrashAfterSteps(access.StepsTaken() + 1);  // killed after the first rename
    save.PutInPlace();
  }
  ASSERT_FALSE(fs::exists(HostPathOf(kFolder + "Cash.kvd.saving")) &&
               fs::exists(HostPathOf(kFolder + "Checking.kvd.saving")));
  WriteHostFile(kFolder + DataFolderNames::kPasswordMarkerFile, std::string(CKVCipher::kVerifierSize, 'v'));
  const std::uint8_t stored[CKVCipher::kVerifierSize] = {};
  ASSERT_TRUE(CKVPasswordChange::Recover(kFolder, kImportFolder, stored));
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  for (const auto& [name, count] : counts) EXPECT_EQ(TransactionsOf(data, name.c_str()), count) << name;
}

// A damaged marker is set aside beside a folder that holds the set-aside
// name; the accounts open and saves go on.
TEST_F(DataSetSaveMarkerTest, AFolderOfTheSetAsideNameStaysAndTheMarkerGoesBesideIt) {
  const std::string aside = kFolder + DataFolderNames::kSaveMarkerSetAsideFile;
  fs::create_directories(HostPathOf(aside) + "/inside");
  WriteHostFile(kFolder + DataFolderNames::kSaveMarkerFile, "damaged");
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  EXPECT_TRUE(data.WasSaveMarkerSetAside());
  EXPECT_EQ(data.GetCount(false), 5);
  EXPECT_TRUE(fs::is_directory(HostPathOf(aside) + "/inside"));
  EXPECT_EQ(ReadHostFile(aside + ".1"), "damaged");
  EXPECT_FALSE(CKVDataSetSave::HasUnreadableMarker(kFolder));
  EXPECT_EQ(data.SaveAll(), 0);
}

}  // namespace

namespace {

// A save's staged files, each written by hand.
class DataSetSaveStagingTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(HostPathOf(kFolder)); }
  static CKVFileStatus StageAndWrite(CKVDataSetSave& save, const std::string& name) {
    const unsigned char bytes[] = {1, 2, 3};
    CKVStagedFile& file = save.Stage(name);
    if (!file.Begin() || !file.Append(bytes, sizeof bytes)) return file.GetFailure();
    file.End();
    return CKVFileStatus();
  }
  platform::test::ScopedDeviceRoot root;
};

// The test access whose sync of the first file made fails for want of room.
class FirstSyncFails : public KVTestFileAccess {
 public:
  FileHandle CreateForWrite(const std::string& path) override {
    FileHandle file = KVTestFileAccess::CreateForWrite(path);
    if (m_first == nullptr) m_first = file;
    return file;
  }
  bool Sync(FileHandle file) override {
    if (file != m_first) return KVTestFileAccess::Sync(file);
    errno = ENOSPC;
    return false;
  }

 private:
  FileHandle m_first = nullptr;
};

// Each save answers for its own files: a failure one save's file met is
// not another's, and is still there after the other wrote its files.
TEST_F(DataSetSaveStagingTest, EachSaveKeepsTheFailuresOfItsOwnFiles) {
  CKVDataSetSave first(kFolder);
  CKVDataSetSave second(kFolder);
  {
    KVTestFileAccess access;
    access.FailWithError(ENOSPC);
    access.FailWriteNumber(1);
    EXPECT_FALSE(StageAndWrite(first, "A.kvd"));
  }
  EXPECT_TRUE(StageAndWrite(second, "B.kvd"));
  EXPECT_TRUE(second.StagingFailure());
  const CKVFileStatus failure = first.StagingFailure();
  EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), failure.GetError());
  EXPECT_EQ(kFolder + "A.kvd" + DataFolderNames::kSaveStagedSuffix, failure.GetPath());
  EXPECT_FALSE(fs::exists(HostPathOf(failure.GetPath()))) << "nothing left of the failed write";
}

// Past the files that stay open the oldest is synced to make room; when
// that sync fails the next file's write answers it, and nothing of either
// stays once the save is dropped.
TEST_F(DataSetSaveStagingTest, AFileBeyondTheOpenOnesAnswersTheOldestsFailedSync) {
  FirstSyncFails access;
  std::vector<std::string> names;
  for (int i = 0; i < 33; ++i) names.push_back("File" + std::to_string(i) + ".kvd");
  {
    CKVDataSetSave save(kFolder);
    ASSERT_TRUE(save.Begin());
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(StageAndWrite(save, names[i])) << names[i];
    const CKVFileStatus failure = StageAndWrite(save, names[32]);
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), failure.GetError());
    EXPECT_EQ(kFolder + names[0] + DataFolderNames::kSaveStagedSuffix, failure.GetPath());
    EXPECT_EQ(failure.GetPath(), save.StagingFailure().GetPath());
    EXPECT_FALSE(fs::exists(HostPathOf(kFolder + names[32] + DataFolderNames::kSaveStagedSuffix)));
  }
  EXPECT_TRUE(FolderFiles(kFolder).empty()) << "the dropped save leaves no staged file";
}

// Within the open files' limit and beyond it, a save whose files were all
// written commits every one of them.
TEST_F(DataSetSaveStagingTest, ASaveOfMoreFilesThanStayOpenCommitsThemAll) {
  for (const int count : {1, 32, 33, 70}) {
    SCOPED_TRACE(count);
    CKVDataSetSave save(kFolder);
    ASSERT_TRUE(save.Begin());
    for (int i = 0; i < count; ++i) ASSERT_TRUE(StageAndWrite(save, "File" + std::to_string(i) + ".kvd"));
    ASSERT_TRUE(save.Commit());
    const auto files = FolderFiles(kFolder);
    EXPECT_EQ(static_cast<std::size_t>(count), files.size());
    for (const auto& [name, bytes] : files) EXPECT_EQ(ByteVector({1, 2, 3}), bytes) << name;
    for (const auto& [name, bytes] : files) fs::remove(HostPathOf(kFolder + name));
  }
}

}  // namespace
