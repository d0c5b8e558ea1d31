/*
 * Checks, with GoogleTest, how a data folder of account and list files is opened, saved, renamed
 * and retired, and how amounts, currencies, categories and scheduled items behave in memory. The
 * fixtures build on DataSetTest, whose scoped device root gives a test its own folder tree.
 * Opening kFolder with no account file in it creates five default accounts, which the tests then
 * change through a CKVAccountList. Results are checked in memory, as raw bytes on disk or through
 * a second list opened on the folder. Fault tests create a KVTestFileAccess, which replaces the
 * file access while it lives.
 */
#include "CKVAccountList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "Amounts.h"
#include "CKVBackgroundCommit.h"
#include "CKVCipher.h"
#include "DataFolderNames.h"
#include "DateUtils.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"
#include "testing/KVTransferTestData.h"

namespace {

const std::string kFolder = "\\My Documents\\Quillon\\Koravel\\";

// Drops the result of the conversion, so it suits only paths known to convert;
// OpenLoadsAccountFilesOnly calls DevicePathToHostPath itself to assert that it succeeds.
std::string HostPathOf(const std::string& devicePath) {
  std::string host;
  platform::DevicePathToHostPath(devicePath, host);
  return host;
}

// Names in list order, each closed by a semicolon, so one string comparison checks the set of
// accounts, their order and their spelling. The loop ends at the first null, which GetAccount
// returns for the index after the last account.
std::string AccountNames(const CKVAccountList& data) {
  std::string names;
  for (int i = 0; CKVAccount* account = data.GetAccount(i); ++i) names += std::string(account->GetName()) + ";";
  return names;
}

// The root is a member of the fixture, so it is there before SetUp runs and outlasts the lists and
// file accesses that a test body creates.
class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override { koravel::RegisterStringTable(); }
  // A data folder holding account files of the given names (empty accounts).
  void MakeAccountFiles(std::initializer_list<const char*> names) {
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    // The open has just written the default accounts. Their files are deleted directly, without
    // telling the list, so the folder ends with the given names alone; this list must not be saved
    // afterwards.
    for (int i = 0; i < data.GetCount(false); ++i)
      CKVFileAccess::Get().Remove(kFolder + data.GetAccount(i)->GetName() + ".kvd");
    for (const char* name : names) {
      // The account is never added to the list. The pointer to the list is enough for Save to
      // write the file into the opened folder.
      CKVAccount account(&data);
      account.SetName(name);
      ASSERT_EQ(account.Save(), 0);
    }
  }
  platform::test::ScopedDeviceRoot root;
};

// The lists' defaults, which a start makes again, are written by the first
// save with everything else.
TEST_F(DataSetTest, FirstStartCreatesTheDefaultAccountsAndTheFirstSaveTheLists) {
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  EXPECT_EQ(AccountNames(data), "American Express;Checking;Master Card;Savings;Visa;");
  // Before any save the folder holds the account files alone: the open writes the accounts, while
  // the lists exist only in memory.
  std::string started;
  for (const auto& [name, bytes] : FolderFiles(kFolder)) started += name + ";";
  EXPECT_EQ(started, "American Express.kvd;Checking.kvd;Master Card.kvd;Savings.kvd;Visa.kvd;");
  ASSERT_EQ(data.SaveAll(), 0);
  const auto files = FolderFiles(kFolder);
  std::string names;
  for (const auto& [name, bytes] : files) names += name + ";";
  EXPECT_EQ(names,
            "American Express.kvd;CategoriesList.lst;Checking.kvd;ClassList.lst;CurrenciesList.lst;"
            "FiList.lst;Master Card.kvd;PayeeLookupList.lst;PayeesList.lst;Savings.kvd;"
            "ScheduledTransList.lst;TransTypes.lst;Visa.kvd;");
  EXPECT_EQ(files.at("PayeesList.lst"), ByteVector({0, 0}));
  EXPECT_EQ(files.at("PayeeLookupList.lst"), ByteVector({0, 0}));
  EXPECT_EQ(files.at("ScheduledTransList.lst"), ByteVector({0, 0}));
  EXPECT_EQ(files.at("FiList.lst"), ByteVector(12, 0));
  // The sums allow two bytes for each record after the first: 8 currencies take 7 * 2, 30
  // categories 29 * 2. The class list comes to 2 + 6 + 10 + 118 + 2 = 138 bytes, the currencies to
  // 2 + 6 + 13 + 184 + 14 + 2 = 221.
  EXPECT_EQ(files.at("ClassList.lst").size(), 2u + 6 + 10 + 2 * (5 + 50 + 4) + 2);
  EXPECT_EQ(files.at("CurrenciesList.lst").size(), 2u + 6 + 13 + 8 * (5 + 14 + 4) + 7 * 2 + 2);
  EXPECT_EQ(files.at("CategoriesList.lst").size(), 2u + 6 + 13 + 30 * (5 + 60 + 4) + 29 * 2 + 19);
  EXPECT_EQ(files.at("TransTypes.lst").size(), 2u + 6 + 16 + 7 * (5 + 41 + 5) + 6 * 2);

  // The Visa account: record of its default values.
  const ByteVector visa = files.at("Visa.kvd");
  // An empty account file has 389 bytes: 2 in front, a record of 360 at offsets 2 to 361, and 27
  // behind it. Other tests use 389 as the sign of a whole file.
  ASSERT_EQ(visa.size(), 389u);
  const ByteVector record(visa.begin() + 2, visa.begin() + 362);
  // The parts before the last padding add up to 160 bytes, so Zeros(360 - 160) fills the record to
  // its full 360. A field added or widened here must change that 160 as well.
  ByteVector expected = ByteBuilder()
                            .U32(9).Field("Visa", 26).U8(3).U8(0).I64(0).I64(0).I64(0).U8(1)
                            .Zeros(21 + 34 + 4 + 4).Bytes({0, 0, 0, 0, 0, 0, 0, 9}).Zeros(2).U16(3)
                            .U8(0).U8(1).Zeros(22).U32(0x1).Zeros(360 - 160);
  EXPECT_EQ(record, expected);
  // The colour lies 16 bytes after the record, at file offsets 378 to 381.
  EXPECT_EQ(ByteVector(visa.begin() + 362 + 16, visa.begin() + 362 + 20),
            ByteBuilder().U32(RGB(255, 230, 255)).Get());
}

// Also under a umask that leaves the group writing.
TEST_F(DataSetTest, NewDataFilesAndFoldersAreTheOwnersAlone) {
  // The umask belongs to the whole process, so it is put back before the checks. The block in
  // between uses EXPECT, not ASSERT: an ASSERT would return from the test at once and leave the
  // changed umask to the tests that follow.
  const mode_t previous = ::umask(002);
  {
    CKVAccountList data;
    EXPECT_EQ(data.Open(kFolder.c_str()), 0);
    EXPECT_EQ(data.SaveAll(), 0);
  }
  ::umask(previous);
  const auto files = FolderFiles(kFolder);
  ASSERT_EQ(files.size(), 13u);
  // Masking with perms::all keeps the nine read, write and execute bits and drops set-id and
  // sticky bits, so the comparison is about the access of owner, group and others only.
  const auto permissions = [](const std::string& devicePath) {
    return std::filesystem::status(HostPathOf(devicePath)).permissions() & std::filesystem::perms::all;
  };
  for (const auto& [name, bytes] : files)
    EXPECT_EQ(permissions(kFolder + name), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << name;
  for (const std::string folder : {"\\My Documents\\Quillon", "\\My Documents\\Quillon\\Koravel"})
    EXPECT_EQ(permissions(folder), std::filesystem::perms::owner_all) << folder;
}

// Three decoys lie beside A and b: a name that does not end in .kvd, a retired name (22 times X
// and four hexadecimal digits), and a host file with a backslash in its name. The last is an
// ordinary character to the host but a separator in a device path, so no device name can stand for
// that file.
TEST_F(DataSetTest, OpenLoadsAccountFilesOnly) {
  MakeAccountFiles({"A", "b"});
  ASSERT_TRUE(WriteDeviceFile(kFolder + "C.kvd.bak", ByteVector(389, 0)));
  ASSERT_TRUE(WriteDeviceFile(kFolder + std::string(22, 'X') + "00aF.kvd", ByteVector(389, 0)));
  std::string host;
  ASSERT_TRUE(platform::DevicePathToHostPath(kFolder, host));
  std::ofstream(host + "/a\\b.kvd") << "not an account name";
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  EXPECT_EQ(AccountNames(data), "A;b;");
}

// The accounts a list loads and writes are enciphered with the list's key.
TEST_F(DataSetTest, AccountsOfAListUseTheListsKey) {
  const std::string secret = "bank-secret";
  CKVCipher key;
  key.SetKey("app password", 12);
  {
    CKVAccountList data;
    // The cipher is set before the open because the open already writes the default accounts.
    data.SetCipher(&key);
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    data.GetAccount(1)->SetSavedPassword(secret.c_str());
    ASSERT_EQ(data.SaveAll(), 0);
  }
  const ByteVector file = ReadDeviceFile(kFolder + "Checking.kvd");
  // std::search returns the end when the password's bytes occur nowhere in the file, so this fails
  // if the password is stored as plain text.
  EXPECT_EQ(std::search(file.begin(), file.end(), secret.begin(), secret.end()), file.end());

  CKVCipher another;
  another.SetKey("another one", 11);
  const CKVCipher unkeyed;
  const struct {
    const char* label;
    const CKVCipher* cipher;
    bool deciphered;
  } cases[] = {{"the key", &key, true}, {"another key", &another, false}, {"no key", &unkeyed, false},
               {"no cipher", nullptr, false}};
  // A wrong or absent key does not stop the open: it returns 0 and the account still shows its
  // name. Only the saved password comes back as something other than the secret, so a caller
  // cannot tell a wrong key from the result of Open.
  for (const auto& c : cases) {
    CKVAccountList data;
    data.SetCipher(c.cipher);
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    ASSERT_STREQ(data.GetAccount(1)->GetName(), "Checking");
    EXPECT_EQ(data.GetAccount(1)->GetSavedPassword() == secret, c.deciphered) << c.label;
  }
}

// A retired name has exactly 22 X and four hexadecimal digits in either case: 00aF passes, G is no
// such digit, and a 23rd X makes the name too long. The extension is the text after the last dot,
// and a name that only starts with a dot has none.
TEST_F(DataSetTest, RetiredNames) {
  const std::string x22(22, 'X');
  EXPECT_TRUE(DataFolderNames::IsRetiredFileName((x22 + "00aF.kvd").c_str()));
  EXPECT_FALSE(DataFolderNames::IsRetiredFileName((x22 + "00aG.kvd").c_str()));
  EXPECT_FALSE(DataFolderNames::IsRetiredFileName((x22 + "X00aF.kvd").c_str()));
  std::string extension;
  CKVAccountList::GetExtension(".kvd", extension);
  EXPECT_EQ(extension, "");
  CKVAccountList::GetExtension("a.b.kvd", extension);
  EXPECT_EQ(extension, "kvd");
}

// A file of random bytes among good account files: the others load, keep
// their edits through a save, and the bad file is never written or reused.
TEST_F(DataSetTest, UnreadableAccountFileIsLeftOutAndLeftAlone) {
  MakeAccountFiles({"Alpha", "Broken", "Zulu"});
  ByteVector noise(300);
  // The formula gives the same bytes in every run, so a failure can be repeated: index 1 gives
  // 7919 % 251 = 138. The remainder stays below 251 and so fits a byte.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 7919 % 251);
  ASSERT_TRUE(WriteDeviceFile(kFolder + "Broken.kvd", noise));
  {
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    EXPECT_EQ(AccountNames(data), "Alpha;Zulu;");
    EXPECT_EQ(data.GetUnreadableFiles(), std::vector<std::string>{"Broken.kvd"});
    // Index 1 is Zulu, because the unreadable file takes no place in the list. The edit shows that
    // a save still writes the good accounts.
    data.GetAccount(1)->SetOpeningBalance(4200);
    auto* again = new CKVAccount(&data);
    // The name differs from the file's in case only, so the refusal must compare names without
    // regard to case and must know files that were not loaded.
    again->SetName("broken");
    EXPECT_NE(data.AddAccount(again), 0) << "no account over the unreadable file";
    data.Remove(again);
    // A refused account stays with the caller, who deletes it; an account that was added is left
    // to the list.
    delete again;
    EXPECT_EQ(data.SaveAll(), 0);
  }
  EXPECT_EQ(ReadDeviceFile(kFolder + "Broken.kvd"), noise);
  CKVAccountList reopened;
  ASSERT_EQ(reopened.Open(kFolder.c_str()), 0);
  EXPECT_EQ(reopened.GetAccount(1)->GetOpeningBalance(), 4200);
  EXPECT_EQ(reopened.GetUnreadableFiles().size(), 1u);
}

// The first start's default accounts committed before the open returns
// (false) or in the background (true).
class FirstStartTest : public DataSetTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The test access, noting the thread that commits first.
  class CommitNotingAccess : public KVTestFileAccess {
   public:
    // A default-constructed thread id stands for no thread, so only the first sync is noted. A
    // later sync, such as the one of a save on the test's own thread, does not overwrite it.
    bool SyncFolder(const std::string& folder) override {
      if (committedOn == std::thread::id()) committedOn = std::this_thread::get_id();
      return KVTestFileAccess::SyncFolder(folder);
    }
    std::thread::id committedOn;
  };
  // Opens `data` as the start does; whether the open and its commit succeeded.
  static bool OpenAsAStart(CKVAccountList& data) {
    data.CommitDefaultsInBackground(GetParam());
    const bool opened = data.Open(kFolder.c_str()) == 0;
    // Finish stands first so that it runs even when the open failed. With the operands swapped, &&
    // would skip it and a commit could go on running into the next step of the test.
    return CKVBackgroundCommit::Finish() && opened;
  }
  // Makes the data folder, as every round of a cut-short start finds it.
  static void MakeDataFolder() {
    for (std::size_t end = kFolder.find('\\', 1); end != std::string::npos; end = kFolder.find('\\', end + 1))
      ASSERT_TRUE(CKVFileAccess::Get().IsDirectory(kFolder.substr(0, end + 1)) ||
                  CKVFileAccess::Get().CreateFolder(kFolder.substr(0, end + 1)));
  }
  // As OpenAsAStart: the failure of the open, else of its commit.
  static CKVFileStatus FailureOfAStart(CKVAccountList& data) {
    data.CommitDefaultsInBackground(GetParam());
    const bool opened = data.Open(kFolder.c_str()) == 0;
    // The commit is waited for in either case, but its status is returned only if the open
    // succeeded; a failed open has its own failure in the list.
    const CKVFileStatus committed = CKVBackgroundCommit::Finish();
    return opened ? committed : data.GetFileFailure();
  }
};

// Runs each TEST_P of the fixture twice, with GetParam() false for a commit that is waited for and
// true for one in the background.
INSTANTIATE_TEST_SUITE_P(CommitWaitedOrInBackground, FirstStartTest, ::testing::Bool());

// What the data set reads or writes after the open waits for the commit
// the open left running.
TEST_P(FirstStartTest, TheDataSetsFilesAfterTheOpenAreTheCommittedDefaultAccounts) {
  const std::vector<std::string> accountFiles = {"American Express.kvd", "Checking.kvd", "Master Card.kvd",
                                                 "Savings.kvd", "Visa.kvd"};
  // Each case reaches the files in another way right after the open: a static look-up, a load, a
  // rename and a save. In the background runs each of them could meet a commit that is still going
  // on, and each must give the finished result.
  const std::vector<std::pair<const char*, std::function<bool(CKVAccountList&)>>> cases = {
      {"a look-up of the account files",
       [&](CKVAccountList&) {
         return std::all_of(accountFiles.begin(), accountFiles.end(),
                            [](const std::string& name) { return CKVAccountList::FileExists(kFolder + name); });
       }},
      {"a load of an account", [](CKVAccountList& data) {
         CKVAccount account(&data);
         return account.Load((kFolder + "Savings.kvd").c_str()) == 0;
       }},
      {"a rename of an account", [](CKVAccountList& data) {
         return data.RenameAccount(data.GetAccount(1), "Everyday") == 0;
       }},
      {"a save", [](CKVAccountList& data) { return data.SaveAll() == 0; }},
  };
  for (const auto& [name, access] : cases) {
    SCOPED_TRACE(name);
    // Emptying the folder makes the next open a first start again; otherwise it would find the
    // accounts of the case before and write no defaults.
    for (const auto& [file, bytes] : FolderFiles(kFolder)) CKVFileAccess::Get().Remove(kFolder + file);
    std::thread::id committedOn;
    {
      CommitNotingAccess noting;
      CKVAccountList data;
      data.CommitDefaultsInBackground(GetParam());
      ASSERT_EQ(data.Open(kFolder.c_str()), 0);
      EXPECT_TRUE(access(data));
      // Finish must come before committedOn is read, since the committing thread may still be
      // writing it until then.
      EXPECT_TRUE(CKVBackgroundCommit::Finish());
      committedOn = noting.committedOn;
    }
    // The two sides are truth values: the first sync came from another thread exactly when the
    // parameter asks for the background.
    EXPECT_EQ(committedOn != std::this_thread::get_id(), GetParam()) << "committed on a thread of its own";
    for (const auto& [file, bytes] : FolderFiles(kFolder))
      EXPECT_TRUE(file.ends_with(".kvd") || file.ends_with(".lst")) << file << ": no save left to finish";
  }
}

// A first start that makes its data folder reads nothing from it: what it
// leaves is what a start on an empty folder that was there leaves.
TEST_P(FirstStartTest, ADataFolderTheOpenMakesEndsAsAnEmptyOneThatWasThere) {
  std::map<bool, std::string> accounts;
  std::map<bool, std::map<std::string, ByteVector>> files;
  for (const bool made : {true, false}) {
    SCOPED_TRACE(made ? "made by the open" : "there, empty");
    // Takes the folder away with all that is in it, so both rounds start alike; in the first round
    // nothing is there yet and remove_all does nothing. Only the second round then makes the
    // folder itself.
    std::filesystem::remove_all(HostPathOf(kFolder));
    if (!made) MakeDataFolder();
    CKVAccountList data;
    ASSERT_TRUE(OpenAsAStart(data));
    accounts[made] = AccountNames(data);
    EXPECT_EQ(data.GetUnreadableFiles().size(), 0u);
    ASSERT_EQ(data.SaveAll(), 0);
    files[made] = FolderFiles(kFolder);
  }
  EXPECT_EQ(accounts[true], "American Express;Checking;Master Card;Savings;Visa;");
  EXPECT_EQ(accounts[true], accounts[false]);
  EXPECT_EQ(files[true].size(), 13u) << "the five accounts and the eight lists";
  // The comparison is byte for byte, so it also requires that nothing in these files depends on
  // the run, such as a time or a random identifier.
  EXPECT_EQ(files[true], files[false]);
}

// A first start cut short at any step of writing the default accounts
// leaves a folder whose next start has all five, each file whole.
TEST_P(FirstStartTest, AFirstStartCutShortAtAnyStepLeavesTheNextStartAllTheDefaultAccounts) {
  const auto emptyFolder = [] {
    for (const auto& [name, bytes] : FolderFiles(kFolder)) CKVFileAccess::Get().Remove(kFolder + name);
  };
  // The folder is made before the steps are counted, and emptyFolder removes files only, so
  // creating folders is no step in the uninterrupted start or in the cut ones.
  MakeDataFolder();
  int steps = 0;
  {
    KVTestFileAccess access;
    CKVAccountList data;
    ASSERT_TRUE(OpenAsAStart(data));
    steps = access.StepsTaken();
  }
  // Guards the loop below: with too few steps counted, the test would pass without cutting the
  // writing of five accounts short.
  ASSERT_GT(steps, 5);
  for (int crash = 0; crash <= steps; ++crash) {
    SCOPED_TRACE(crash);
    emptyFolder();
    {
      KVTestFileAccess access;
      access.CrashAfterSteps(crash);
      CKVAccountList cut;
      // The last step may fail without being reported. With 20 steps, crashes after 0 to 18 steps
      // make the start fail, while crashes after 19 or 20 leave it successful.
      EXPECT_EQ(OpenAsAStart(cut), crash >= steps - 1) << "a crash before the last step is reported";
    }
    // The test access is gone by now, so this start runs on ordinary file access and has to finish
    // or replace what the cut one left.
    CKVAccountList next;
    ASSERT_EQ(next.Open(kFolder.c_str()), 0);
    EXPECT_EQ(AccountNames(next), "American Express;Checking;Master Card;Savings;Visa;");
    std::string files;
    for (const auto& [name, bytes] : FolderFiles(kFolder))
      files += name + (bytes.size() == 389 ? ";" : " (cut);");
    EXPECT_EQ(files, "American Express.kvd;Checking.kvd;Master Card.kvd;Savings.kvd;Visa.kvd;")
        << "whole account files, no save left to finish";
  }
}

// Wherever a first start on a full storage stops, its failure names the
// platform's cause and a file of the data folder.
TEST_P(FirstStartTest, AFirstStartStoppedAtAnyStepCarriesTheCause) {
  MakeDataFolder();
  int steps = 0;
  {
    KVTestFileAccess access;
    CKVAccountList data;
    ASSERT_TRUE(OpenAsAStart(data));
    steps = access.StepsTaken();
  }
  // Ends before steps - 1, because a start whose last step alone fails reports success and so has
  // no cause to carry.
  for (int crash = 0; crash < steps - 1; ++crash) {
    SCOPED_TRACE(crash);
    for (const auto& [name, bytes] : FolderFiles(kFolder)) CKVFileAccess::Get().Remove(kFolder + name);
    KVTestFileAccess access;
    access.CrashAfterSteps(crash);
    // The simulated stop carries ENOSPC, the host's error for a full storage, which must come out
    // as ERROR_DISK_FULL.
    access.FailWithError(ENOSPC);
    CKVAccountList cut;
    const CKVFileStatus failure = FailureOfAStart(cut);
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), failure.GetError());
    // Compares only the front of the path, since the file that failed changes with the step; it
    // must lie in the data folder.
    EXPECT_EQ(kFolder, failure.GetPath().substr(0, kFolder.size()));
  }
}

TEST_F(DataSetTest, FolderWhoseOnlyAccountFileIsUnreadableGetsNoDefaults) {
  MakeAccountFiles({"Mine"});
  const ByteVector damaged(100, 0);
  ASSERT_TRUE(WriteDeviceFile(kFolder + "Mine.kvd", damaged));
  CKVAccountList data;
  // An unreadable account file still counts as an account file, so the folder is not taken for a
  // first start and the open succeeds with an empty list. Writing defaults here would mix new
  // accounts with data the user may still recover.
  EXPECT_EQ(data.Open(kFolder.c_str()), 0);
  EXPECT_EQ(data.GetCount(true), 0) << "no defaults over a folder with account files";
  EXPECT_EQ(data.SaveAll(), 0);
  EXPECT_EQ(ReadDeviceFile(kFolder + "Mine.kvd"), damaged);
  for (const auto& [name, bytes] : FolderFiles(kFolder))
    EXPECT_TRUE(name == "Mine.kvd" || name.ends_with(".lst")) << name << ": no account file besides";
}

// A damaged list file (cut, with trailing bytes, a folder in its place)
// costs only itself: the accounts load and are saved, and the file is
// never written.
TEST_F(DataSetTest, DamagedListFileCostsOnlyItself) {
  const char* lists[] = {DataFolderNames::kPayeesFile,      DataFolderNames::kCategoriesFile,
                         DataFolderNames::kClassesFile,     DataFolderNames::kCurrenciesFile,
                         DataFolderNames::kTransactionTypesFile, DataFolderNames::kScheduledFile,
                         DataFolderNames::kFiListFile,      DataFolderNames::kPayeeLookUpsFile};
  {
    CKVAccountList first;
    ASSERT_EQ(first.Open(kFolder.c_str()), 0);
    ASSERT_EQ(first.SaveAll(), 0);
  }
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(lists[i]);
    const std::string list = kFolder + lists[i];
    const std::string host = HostPathOf(list);
    const ByteVector good = ReadDeviceFile(list);
    ByteVector damaged = good;
    // The index picks the damage: lists 0, 3 and 6 lose their last byte, 1, 4 and 7 gain a zero
    // byte, and 2 and 5 are replaced by a folder of the same name.
    if (i % 3 == 0) damaged.pop_back();
    if (i % 3 == 1) damaged.push_back(0);
    if (i % 3 == 2) {
      std::filesystem::remove(host);
      std::filesystem::create_directory(host);
    } else {
      ASSERT_TRUE(WriteDeviceFile(list, damaged));
    }
    {
      CKVAccountList data;
      ASSERT_EQ(data.Open(kFolder.c_str()), 0);
      EXPECT_EQ(AccountNames(data), "American Express;Checking;Master Card;Savings;Visa;");
      EXPECT_EQ(data.GetUnreadableFiles(), std::vector<std::string>{lists[i]});
      // The value differs in each round, 700 to 707, so the reopened balance proves that this
      // round's save was written and not an earlier one.
      data.GetAccount(1)->SetOpeningBalance(700 + i);
      EXPECT_EQ(data.SaveAll(), 0);
    }
    if (i % 3 == 2) EXPECT_TRUE(std::filesystem::is_directory(host));
    else EXPECT_EQ(ReadDeviceFile(list), damaged);
    {
      CKVAccountList reopened;
      ASSERT_EQ(reopened.Open(kFolder.c_str()), 0);
      EXPECT_EQ(reopened.GetAccount(1)->GetOpeningBalance(), 700 + i);
    }
    // remove_all copes with both a file and a folder in the list's place. The good bytes are then
    // put back, so each round has one damaged list only.
    std::filesystem::remove_all(host);
    ASSERT_TRUE(WriteDeviceFile(list, good));
  }
}

TEST_F(DataSetTest, ChangesSurviveSaveAndOpen) {
  {
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    CKVPayeeList* payees = nullptr;
    ASSERT_EQ(data.GetPayeeList(&payees), 0);
    payees->SetBudgetAmount("Grocer", 5000);
    auto* t = new CTransaction();
    t->SetPayee("Grocer");
    data.GetAccount(1)->GetRegister().Add(t);
    ASSERT_EQ(data.SaveAll(), 0);
  }
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  CKVPayeeList* payees = nullptr;
  data.GetPayeeList(&payees);
  // The payee was stored as Grocer and is found as grocer: payee names are compared without regard
  // to case.
  EXPECT_EQ(payees->GetBudgetAmount("grocer"), 5000);
  EXPECT_EQ(data.GetAccount(1)->GetTransactionCount(0), 1);
  EXPECT_EQ(data.GetCount(true), 5);
}

// Every field of a transaction, split lines and their memos included.
std::string Describe(const CTransaction& t) {
  // Numbers are parted by blanks and the texts by bars within brackets, so a text that moved from
  // one field to the next gives another string.
  std::string text = std::to_string(t.GetFlags()) + " " + std::to_string(t.GetDate()) + " " +
                     std::to_string(t.GetAmount()) + " " + std::to_string(t.GetCheckNumber()) + " " +
                     std::to_string(t.GetStatus()) + " " + std::to_string(t.GetOrigin()) + " " +
                     std::to_string(t.GetSplitIndex()) + " " + std::to_string(t.GetDownloadedAmount()) + " [" +
                     t.GetName() + "|" + t.GetMemo() + "|" + t.GetFitId() + "]";
  // Seven identifiers go in byte by byte in a fixed order, so two that were swapped show. The dot
  // after each byte keeps 1 and 12 from reading like 11 and 2.
  for (const ItemUid* id : {&t.GetId(), &t.GetCategoryId(), &t.GetClassId(), &t.GetTransferLink(), &t.GetTypeId(),
                            &t.GetMatchedId(), &t.GetPayeeLookupId()})
    for (std::uint8_t byte : id->bytes) text += std::to_string(byte) + ".";
  for (int line = 0; line < CSplitArray::kLineCount; ++line)
    text += " " + std::to_string(t.GetSplitAmount(line)) + ":" + std::to_string(t.GetSplitCategoryId(line).bytes[7]) +
            ":" + t.GetSplitMemo(line);
  return text;
}

// Gives, for each account in list order, its name, then its register and then its deleted
// transactions. Comparing two results therefore checks the order within the lists as well as the
// values.
std::vector<std::string> DescribeFolder(const CKVAccountList& data) {
  std::vector<std::string> lines;
  for (int i = 0; CKVAccount* account = data.GetAccount(i); ++i) {
    lines.push_back(account->GetName());
    for (CKVTxnList* list : {&account->GetRegister(), &account->GetDeletedTransactions()})
      for (const CTransaction* t : list->All()) lines.push_back(Describe(*t));
  }
  return lines;
}

// A folder read back holds the values it was written from, and saving it
// writes the same bytes, also when a second load reuses the first one's
// room: texts of every length (a shortened text leaves nothing of the
// longer one), split lines, downloads and deleted transactions in their
// order.
TEST_F(DataSetTest, LoadedFolderHoldsTheSameValuesAndSavesTheSameBytes) {
  std::vector<std::string> written;
  {
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    for (int i = 0; i < 300; ++i) {
      // Spreads the 300 transactions over the first three accounts, 100 for each.
      CKVAccount* account = data.GetAccount(i % 3);
      auto* t = new CTransaction();
      // One day apart, so no two dates are equal. The last one, 3600000000 + 299 * 86400 =
      // 3625833600, still fits 32 bits.
      t->SetDate(3600000000u + static_cast<std::uint32_t>(i) * 86400u);
      t->SetAmount(100 + i);
      t->SetTypeId(i % 2 == 0 ? kDepositTypeUid : kWithdrawalTypeUid);
      t->SetStatus(static_cast<std::uint8_t>(i % 4));
      t->SetPayee(std::string(static_cast<std::size_t>(i % 40), static_cast<char>('A' + i % 26)).c_str());
      // Every seventh payee is written twice, the second time shorter. Transaction 35 first gets
      // 35 letters and then Short; the 30 letters behind it must not turn up in the file.
      if (i % 7 == 0) t->SetPayee("Short");
      t->SetMemo(std::string(static_cast<std::size_t>(i % 170), 'm').c_str());
      if (i % 5 == 0) {
        t->SetOrigin(CTransaction::kWaiting);
        t->SetFitId(std::string(static_cast<std::size_t>(i % 260), 'f').c_str());
        t->SetDownloadedAmount(i);
      }
      if (i % 11 == 0) {
        CSplitArray lines;
        lines[0].amount = 60;
        lines[0].category = DefaultItemUid(static_cast<std::uint16_t>(i));
        lines[0].memo = "first line";
        lines[3].amount = 40;
        lines[3].memo = std::string(40, 's');
        t->SetCategoryId(kSplitItemUid);
        t->SetSplits(lines);
      }
      account->GetRegister().Add(t);
      // Deleting after the add moves the transaction to the account's deleted ones: 24 of the 300,
      // from number 0 to number 299. That puts something into both lists that DescribeFolder
      // reads.
      if (i % 13 == 0) account->DeleteTransaction(t, false);
    }
    ASSERT_EQ(data.SaveAll(), 0);
    written = DescribeFolder(data);
  }
  const auto files = FolderFiles(kFolder);
  // Each round loads, compares and saves again, so the second load also reads what the first
  // round's save wrote.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    EXPECT_EQ(DescribeFolder(data), written);
    ASSERT_EQ(data.SaveAll(), 0);
    EXPECT_EQ(FolderFiles(kFolder), files);
  }
}

// The two refused names are one that differs from an existing account in case only and one that
// would lead out of the data folder. Both return 1 and change neither the list nor the existing
// file. The accepted account has its file at once, without a SaveAll.
TEST_F(DataSetTest, AddAccountNeverOverwritesAFile) {
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  const ByteVector before = ReadDeviceFile(kFolder + "Visa.kvd");
  auto* again = new CKVAccount(&data);
  again->SetName("visa");
  EXPECT_EQ(data.AddAccount(again), 1);
  delete again;
  auto* bad = new CKVAccount(&data);
  bad->SetName("..\\..\\escape");
  EXPECT_EQ(data.AddAccount(bad), 1);
  delete bad;
  EXPECT_EQ(data.GetCount(true), 5);
  EXPECT_EQ(ReadDeviceFile(kFolder + "Visa.kvd"), before);

  auto* fresh = new CKVAccount(&data);
  fresh->SetName("Brokerage");
  EXPECT_EQ(data.AddAccount(fresh), 0);
  // The new account lands between American Express and Checking, so indexes taken before an add
  // may name another account after it.
  EXPECT_EQ(data.GetAccount(1), fresh) << "inserted by name";
  EXPECT_EQ(ReadDeviceFile(kFolder + "Brokerage.kvd").size(), 389u);
}

// Files a save leaves open until its commit, counted in /proc/self/fd.
std::size_t OpenDescriptors() {
  // The count includes the descriptor that the iterator itself opens to read the folder. That is
  // the same in each call, so only comparisons between two calls mean anything.
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                std::filesystem::directory_iterator()));
}

// A save of more files than stay open until its commit, then one whose
// write fails half-way: each leaves no file open, and the next start reads
// the first save's every account.
TEST_F(DataSetTest, SavesOfManyFilesLeaveNoneOpen) {
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  for (int i = 0; i < 45; ++i) {
    auto* account = new CKVAccount(&data);
    account->SetName(("Account " + std::to_string(i)).c_str());
    ASSERT_EQ(data.AddAccount(account), 0);
  }
  // Taken after the accounts were added, so that only what a save leaves open can change the
  // count.
  const std::size_t open = OpenDescriptors();
  EXPECT_EQ(data.SaveAll(), 0);
  EXPECT_EQ(OpenDescriptors(), open);
  {
    KVTestFileAccess failing;
    // The list has 45 + 5 = 50 accounts, so the 40th write fails with a good part of the save
    // already written and more still to come.
    failing.FailWriteNumber(40);
    EXPECT_NE(data.SaveAll(), 0);
    EXPECT_EQ(OpenDescriptors(), open);
  }
  CKVAccountList next;
  ASSERT_EQ(next.Open(kFolder.c_str()), 0);
  EXPECT_EQ(next.GetCount(true), 50);
  EXPECT_TRUE(next.GetUnreadableFiles().empty());
}

TEST_F(DataSetTest, RetireTakesTheNextFreeName) {
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  const std::string x22(22, 'X');
  // Takes the first retired name, so the account must go to the one ending in 0001 and the file
  // already there is kept.
  ASSERT_TRUE(WriteDeviceFile(kFolder + x22 + "0000.kvd", {1}));
  const ByteVector visa = ReadDeviceFile(kFolder + "Visa.kvd");
  // Index 4 is Visa, the last of the five. Retiring the current account leaves none current, which
  // the index -1 shows.
  ASSERT_EQ(data.SetCurrentAccountIndex(4), 0);
  ASSERT_EQ(data.RetireAccount(4), 0);
  EXPECT_EQ(ReadDeviceFile(kFolder + x22 + "0001.kvd"), visa);
  EXPECT_FALSE(CKVAccountList::FileExists(kFolder + "Visa.kvd"));
  EXPECT_EQ(data.GetCount(true), 4);
  EXPECT_EQ(data.GetCurrentAccountIndex(), -1);
  // With four accounts left, index 9 is out of range and is refused with 1.
  EXPECT_EQ(data.RetireAccount(9), 1);

  CKVAccountList again;
  ASSERT_EQ(again.Open(kFolder.c_str()), 0);
  EXPECT_EQ(AccountNames(again), "American Express;Checking;Master Card;Savings;");
}

TEST_F(DataSetTest, FailedRetireIsReportedAndKeepsTheAccount) {
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  KVTestFileAccess access;
  // Not even the first step succeeds, so the move of the file fails. The account must then stay in
  // the list, or its file would turn up again at the next open.
  access.CrashAfterSteps(0);
  EXPECT_EQ(data.RetireAccount(0), 1);
  EXPECT_EQ(data.GetCount(true), 5);
  EXPECT_TRUE(CKVAccountList::FileExists(kFolder + "American Express.kvd"));
}

// The default data set and, after a save, the same with one more transfer
// from Checking to Savings and a changed payee list; the folder's files
// before and after that save.
class DataSetSaveTest : public DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    {
      CKVAccountList data;
      ASSERT_EQ(data.Open(kFolder.c_str()), 0);
      ASSERT_EQ(data.SaveAll(), 0);
    }
    // Taken after a first SaveAll, so the old set holds the list files too and the later save
    // replaces them rather than creating them.
    before = FolderFiles(kFolder);
    CKVAccountList data;
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    Change(data);
    ASSERT_EQ(data.SaveAll(), 0);
    after = FolderFiles(kFolder);
    // If the change wrote nothing, the old and the new set would be the same and the tests below
    // could not tell them apart.
    ASSERT_NE(before, after);
  }
  static void Change(CKVAccountList& data) {
    CKVAccount* checking = data.GetAccount(1);
    CKVAccount* savings = data.GetAccount(3);
    auto* transfer = NewTransfer(2500, savings->GetId());
    transfer->SetId(DefaultItemUid(77));  // the same bytes in every run
    // AddTransaction also makes the counterpart in Savings, so this change touches two account
    // files. The payee budget below adds a list file to the same save.
    ASSERT_EQ(checking->AddTransaction(transfer), 0);
    CKVPayeeList* payees = nullptr;
    data.GetPayeeList(&payees);
    payees->SetBudgetAmount("Rent", 1);
  }
  // The folder as before the save, opened and changed.
  void OpenChanged(CKVAccountList& data) {
    RestoreBefore();
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    Change(data);
  }
  // The steps and writes of the save, counted.
  struct Counted {
    int steps;
    int writes;
    int StepsTaken() const { return steps; }
    int WritesTaken() const { return writes; }
  };
  Counted CountedSave() {
    CKVAccountList data;
    OpenChanged(data);
    // Created after the folder is restored, opened and changed, so the counts cover the steps and
    // writes of the save alone.
    KVTestFileAccess counting;
    EXPECT_EQ(data.SaveAll(), 0);
    return {counting.StepsTaken(), counting.WritesTaken()};
  }
  // The changed folder saved with a fault of the test access; the save fails.
  Counted FailedSave(CKVAccountList& data, const std::function<void(KVTestFileAccess&)>& fault) {
    OpenChanged(data);
    // The faulty access lives until this method returns. The caller's list keeps its unsaved
    // changes and can be saved again on ordinary file access, as
    // AFailedWriteLeavesEveryFileAsItWas does.
    KVTestFileAccess access;
    fault(access);
    EXPECT_NE(data.SaveAll(), 0);
    return {access.StepsTaken(), access.WritesTaken()};
  }
  // Removes what a save has added, such as files of a save that did not finish, before writing the
  // old bytes back; a leftover would otherwise be seen by the next open.
  void RestoreBefore() {
    for (const auto& [name, bytes] : FolderFiles(kFolder))
      if (before.count(name) == 0) CKVFileAccess::Get().Remove(kFolder + name);
    // Plain writes: nothing here needs to survive a crash.
    for (const auto& [name, bytes] : before)
      std::ofstream(HostPathOf(kFolder + name), std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The folder as the next start leaves it.
  static std::map<std::string, ByteVector> FolderAtNextStart() {
    {
      CKVAccountList data;
      EXPECT_EQ(data.Open(kFolder.c_str()), 0);
    }
    return FolderFiles(kFolder);
  }
  // "old" when every file is as before the save, "new" when every file the
  // save changes is changed and the others are as they were, else "mixed"
  // (a counterpart's identifier differs from run to run: no byte equality).
  std::string SetFound(const std::map<std::string, ByteVector>& found) const {
    if (found == before) return "old";
    if (found.size() != after.size()) return "mixed";
    for (const auto& [name, bytes] : found) {
      if (after.count(name) == 0) return "mixed";
      // A file changes in the save if it is new or its bytes in the two sets differ. The test
      // below it then fails a file that should have changed but has its old bytes, as well as one
      // that should have stayed but has others. With Checking new and Savings still old, the
      // answer is mixed.
      const bool changes = before.count(name) == 0 || after.at(name) != before.at(name);
      if (changes == (before.count(name) != 0 && bytes == before.at(name))) return "mixed";
    }
    return "new";
  }
  std::map<std::string, ByteVector> before;
  std::map<std::string, ByteVector> after;
};

// Each write of the save failing in turn: the save stops, reports it and
// leaves every file as it was; the data in memory are saved whole later.
TEST_F(DataSetSaveTest, AFailedWriteLeavesEveryFileAsItWas) {
  const int writes = CountedSave().WritesTaken();
  ASSERT_GT(writes, 9);
  // Writes are numbered from 1, so the loop makes the first fail, then the second, up to the last
  // one. The count of writes taken must equal that number, which shows that the save did not go
  // on.
  for (int failing = 1; failing <= writes; ++failing) {
    SCOPED_TRACE(failing);
    CKVAccountList data;
    const Counted counted = FailedSave(data, [&](KVTestFileAccess& access) { access.FailWriteNumber(failing); });
    EXPECT_EQ(counted.writes, failing) << "nothing is written after the failure";
    EXPECT_EQ(SetFound(FolderAtNextStart()), "old");
    // One round also saves the same list again without the fault. The failed save must not have
    // marked the changes as written, or this save would leave them out.
    if (failing == 3) {
      EXPECT_EQ(data.SaveAll(), 0);
      EXPECT_EQ(SetFound(FolderAtNextStart()), "new");
    }
  }
}

// A crash (unsynced data lost) at any step of a save: the next start finds
// every file as it was before the save or every file as it was after it.
TEST_F(DataSetSaveTest, ACrashAtAnyStepLeavesTheOldSetOrTheNewSet) {
  const int steps = CountedSave().StepsTaken();
  std::set<std::string> seen;
  // Its last step, the marker's removal, is not one it reports: a start
  // removes the marker again.
  for (int crash = 0; crash < steps - 1; ++crash) {
    SCOPED_TRACE(crash);
    CKVAccountList data;
    FailedSave(data, [&](KVTestFileAccess& access) {
      access.CrashAfterSteps(crash);
      access.FailWithError(ENOSPC);
    });
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), data.GetFileFailure().GetError()) << "the cause is carried";
    EXPECT_EQ(kFolder, data.GetFileFailure().GetPath().substr(0, kFolder.size()));
    seen.insert(SetFound(FolderAtNextStart()));
  }
  // Both results must occur and no other. Early crashes give the old set and late ones the new; if
  // only one were seen, the loop would not have crossed the point where the save takes effect.
  EXPECT_EQ(seen, (std::set<std::string>{"new", "old"}));
}

// A process killed (SIGKILL) at a random moment while it saves transfer
// after transfer: every transfer the next start finds has both sides.
TEST_F(DataSetSaveTest, AKilledSaveNeverLeavesOneSideOfATransfer) {
  // SetUp leaves the folder with its transfer already in it; going back to the old set starts this
  // test with no transfer.
  RestoreBefore();
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder.c_str()), 0);
  // The kills fall within the first few saves after each child's first one,
  // however fast this machine saves and starts a child.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(data.SaveAll(), 0);
  const auto oneSave = std::chrono::steady_clock::now() - started;
  std::mt19937 random(20260316);
  // The delay is drawn from zero to three times the measured save: if a save takes 4 ms, between 0
  // and 12000 microseconds. The fixed seed repeats the same sequence of random numbers in each
  // run.
  std::uniform_int_distribution<long> moment(0, 3 * std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count());
  int sidesSeen = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    int firstSaved[2];
    ASSERT_EQ(pipe(firstSaved), 0);
    // The child works on its own copy of the list in memory, so the parent's list never gains a
    // transfer. Each round's child starts from the same data and writes over what the child before
    // it left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(firstSaved[0]);
      for (std::int64_t amount = 1;; ++amount) {
        // The amount holds both counters: the third transfer of round 2 is 302. Two transfers
        // therefore never share an amount, and a side without its partner cannot be hidden by
        // another.
        data.GetAccount(1)->AddTransaction(NewTransfer(amount * 100 + round, data.GetAccount(3)->GetId()));
        // The child leaves by _exit, which skips the exit handlers and buffered output it
        // inherited from the test process.
        if (data.SaveAll() != 0) _exit(3);
        // The byte tells the parent that the first save is complete, so the time to start the
        // child and to save once does not eat into the random delay.
        if (amount == 1 && (write(firstSaved[1], "s", 1) != 1 || close(firstSaved[1]) != 0)) _exit(4);
      }
    }
    // The parent gives up its own writing end. Otherwise read would wait for ever if the child
    // ended before sending the byte; now it returns 0 and childSaved is false.
    close(firstSaved[1]);
    char saved = 0;
    const bool childSaved = read(firstSaved[0], &saved, 1) == 1;
    close(firstSaved[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that ended through one of its _exit calls was not killed in a save, so the round
    // would prove nothing; the exit code tells which call it was.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
    ASSERT_TRUE(childSaved);
    CKVAccountList found;
    ASSERT_EQ(found.Open(kFolder.c_str()), 0);
    const std::vector<std::int64_t> checking = TransferAmounts(*found.GetAccount(1));
    // The two accounts must list the same amounts in the same order, so a missing side on either
    // account fails.
    EXPECT_EQ(checking, TransferAmounts(*found.GetAccount(3)));
    sidesSeen += static_cast<int>(checking.size());
  }
  // Two empty lists are equal too; this makes sure that at least one round found transfers.
  EXPECT_GT(sidesSeen, 0);
}

// The default data set with a second currency of the given rate.
class DataSetLookUpTest : public DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    ASSERT_EQ(data.Open(kFolder.c_str()), 0);
    data.GetCurrencyList(&currencies);
    data.GetCategoryList(&categories);
  }
  // Returns null for an unknown name. The tests use the result without a check, so they may only
  // ask for accounts that exist.
  CKVAccount* Named(const char* name) {
    for (int i = 0; CKVAccount* account = data.GetAccount(i); ++i)
      if (std::string(account->GetName()) == name) return account;
    return nullptr;
  }
  // The currency must be in the list, since the pointer from FindById is used unchecked; the tests
  // set the rates of 2, 3 and 4.
  void SetRate(std::uint8_t id, double rate) { currencies->FindById(id)->SetRate(rate); }
  CKVAccountList data;
  CCurrencyList* currencies = nullptr;
  CKVCategoryList* categories = nullptr;
};

TEST_F(DataSetLookUpTest, ConversionRoundsToTheNearestHundredth) {
  EXPECT_EQ(CKVAccountList::ConvertAmount(29, 1.0), 29) << "truncation would give 28";
  EXPECT_EQ(CKVAccountList::ConvertAmount(-29, 1.0), -29);
  // 1000 / 1.35 is 740.74, so the nearest hundredth is 741; the negative amount mirrors it.
  EXPECT_EQ(CKVAccountList::ConvertAmount(1000, 1 / 1.35), 741);
  EXPECT_EQ(CKVAccountList::ConvertAmount(-1000, 1 / 1.35), -741);
  EXPECT_EQ(CKVAccountList::ConvertAmount(5, 0.5), 3) << "half away from zero";
  EXPECT_EQ(CKVAccountList::ConvertAmount(INT64_MAX, 2.0), INT64_MAX);
  EXPECT_EQ(CKVAccountList::ConvertAmount(INT64_MIN, 2.0), INT64_MIN);
  // Exactly, at any size: the rate as the shortest decimal that reads back as it.
  const struct {
    std::int64_t amount;
    double rate;
    std::int64_t converted;
  } exact[] = {
      {kMaxAmount, 1.0, kMaxAmount},
      {-kMaxAmount, 1.0, -kMaxAmount},
      {INT64_MIN, 1.0, INT64_MIN},
      {kMaxAmount, 0.5, 3602879701896396850},
      {-kMaxAmount, 0.5, -3602879701896396850},
      {kMaxAmount, 1.1, 7926335344172073069},
      {kMaxAmount, 1 / 1.35, 5337599558365032076},
      {9007199254740993, 1.25, 11258999068426241},
      {kMaxAmount, 1e-300, 0},
      {1, 1e300, INT64_MAX},
      {-1, 1e300, INT64_MIN},
      {1, std::numeric_limits<double>::infinity(), INT64_MAX},
      {0, std::numeric_limits<double>::infinity(), 0},
      {1000, std::numeric_limits<double>::quiet_NaN(), 0},
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. Times 1.25 it is
  // 11258999068426241.25, so the result must end in 241; worked out in doubles it would end in
  // 240. Results beyond 64 bits stop at the limit of their sign, a rate that is no number gives 0,
  // and 0 stays 0 even at an infinite rate.
  for (const auto& c : exact)
    EXPECT_EQ(CKVAccountList::ConvertAmount(c.amount, c.rate), c.converted) << c.amount << " at " << c.rate;
  int lost = 0;
  // Goes through 20001 amounts and counts the changed ones, so a rounding error shows as one
  // number and not as thousands of failures.
  for (std::int64_t cents = -10000; cents <= 10000; ++cents)
    if (CKVAccountList::ConvertAmount(cents, 1.0) != cents) ++lost;
  EXPECT_EQ(lost, 0);

  SetRate(2, 1.5);
  SetRate(3, 0.0);
  EXPECT_EQ(data.ConvertToHomeCurrency(1000, 2), 1500);
  EXPECT_EQ(data.ConvertToHomeCurrency(1000, 1), 1000) << "home";
  // An amount in a currency without a rate stays as it is here, whereas GetTotalBalance leaves
  // such an account out of its sum. The next test holds the other half of this rule.
  EXPECT_EQ(data.ConvertToHomeCurrency(1000, 3), 1000) << "rate 0";
  EXPECT_EQ(data.ConvertToHomeCurrency(1000, 99), 1000) << "unknown currency";
}

TEST_F(DataSetLookUpTest, TotalsInTheHomeCurrency) {
  SetRate(2, 1.5);
  SetRate(3, 0.0);
  Named("Checking")->SetCurrentBalance(1000);
  Named("Savings")->SetCurrentBalance(1000);
  Named("Savings")->SetCurrencyId(2);
  // Checking counts 1000 and Savings 1000 * 1.5 = 1500; the other balances are still 0.
  EXPECT_EQ(data.GetTotalBalance(0), 2500);
  Named("Visa")->SetCurrentBalance(-29);
  Named("Visa")->SetCurrencyId(4);  // rate 1.0, not the home currency
  EXPECT_EQ(data.GetTotalBalance(0), 2471);
  Named("Master Card")->SetCurrentBalance(700);
  Named("Master Card")->SetCurrencyId(3);
  EXPECT_EQ(data.GetTotalBalance(0), 2471) << "a rate of 0 counts nothing in the total";
  Named("Master Card")->SetCurrencyId(99);
  EXPECT_EQ(data.GetTotalBalance(0), 3171) << "an unknown currency counts unchanged";
  // Savings stood for 1500 of the total, so taking it out leaves 3171 - 1500 = 1671.
  Named("Savings")->SetInTotal(false);
  EXPECT_EQ(data.GetTotalBalance(0), 1671);

  // Only accounts in the given currency go back to currency 1; Savings keeps its 2.
  data.ResetAccountCurrency(99);
  EXPECT_EQ(Named("Master Card")->GetCurrencyId(), 1);
  EXPECT_EQ(Named("Savings")->GetCurrencyId(), 2);
}

// The accounts total sums the balances exactly, in whatever order the
// accounts come: max + max - max is max, not the held max less max.
TEST_F(DataSetLookUpTest, TheTotalOfLargeBalancesIsTheirExactSum) {
  const char* const names[] = {"Checking", "Savings", "Visa"};
  const std::int64_t balances[] = {kMaxAmount, kMaxAmount, -kMaxAmount};
  int order[] = {0, 1, 2};
  // The array starts sorted, so next_permutation goes through all six orders before it returns
  // false. In some of them the two large balances come first, and their sum is beyond 64 bits
  // before the negative one brings it back.
  do {
    for (int i = 0; i < 3; ++i) Named(names[i])->SetCurrentBalance(balances[order[i]]);
    for (const char* other : {"Master Card", "American Express"}) Named(other)->SetInTotal(false);
    EXPECT_EQ(data.GetTotalBalance(0), kMaxAmount);
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST_F(DataSetLookUpTest, RebasingRestatesEveryRateInTheNewHomeCurrency) {
  SetRate(2, 0.5);  // one unit of 2 is worth half a unit of 1
  SetRate(3, 2.0);
  SetRate(4, 0.0);
  Named("Savings")->SetCurrencyId(2);
  Named("Savings")->SetCurrentBalance(1000);
  Named("Checking")->SetCurrentBalance(1000);
  Named("Visa")->SetInTotal(false);
  Named("Master Card")->SetInTotal(false);
  // Checking counts 1000 and Savings 1000 * 0.5 = 500.
  const std::int64_t total = data.GetTotalBalance(0);
  ASSERT_EQ(total, 1500);

  // Each rate is divided by the new home currency's old rate of 0.5: 1.0 becomes 2.0 and 2.0
  // becomes 4.0. The total follows, 1500 / 0.5 = 3000, or 1000 * 2.0 for Checking and 1000 for
  // Savings.
  ASSERT_EQ(currencies->RebaseHomeCurrency(currencies->FindById(2)), 0);
  EXPECT_EQ(currencies->GetHomeCurrencyId(), 2);
  EXPECT_TRUE(currencies->IsHomeChanged());
  EXPECT_DOUBLE_EQ(currencies->FindById(2)->GetRate(), 1.0);
  EXPECT_DOUBLE_EQ(currencies->FindById(1)->GetRate(), 2.0);
  EXPECT_DOUBLE_EQ(currencies->FindById(3)->GetRate(), 4.0);
  EXPECT_DOUBLE_EQ(currencies->FindById(4)->GetRate(), 0.0) << "an unset rate stays unset";
  EXPECT_EQ(data.GetTotalBalance(0), 3000) << "the same money, counted in the new home currency";

  SetRate(3, 0.0);
  // The new base has a rate of 0, so dividing by it is not possible. The other rates stay as they
  // are and the base alone gets 1.0.
  ASSERT_EQ(currencies->RebaseHomeCurrency(currencies->FindById(3)), 0);
  EXPECT_DOUBLE_EQ(currencies->FindById(1)->GetRate(), 2.0) << "a base without a rate divides nothing";
  EXPECT_DOUBLE_EQ(currencies->FindById(3)->GetRate(), 1.0);
  EXPECT_EQ(currencies->RebaseHomeCurrency(nullptr), 1);
}

TEST_F(DataSetLookUpTest, AccountsCountedByCurrency) {
  const int all = data.GetCount(false);
  EXPECT_EQ(data.CountAccountsInCurrency(1), all);
  EXPECT_EQ(data.CountAccountsInCurrency(2), 0);
  Named("Savings")->SetCurrencyId(2);
  Named("Visa")->SetCurrencyId(2);
  EXPECT_EQ(data.CountAccountsInCurrency(2), 2);
  EXPECT_EQ(data.CountAccountsInCurrency(1), all - 2);
}

TEST_F(DataSetLookUpTest, CategoryTextsLabelsAndIcons) {
  const CKVAccount* savings = Named("Savings");
  ItemUid gas;
  categories->FindOrAddByText(&gas, "Utilities:Gas", false);
  ASSERT_FALSE(ItemUid::IsZero(gas));
  struct Case {
    ItemUid id;
    int result;
    std::string text, label;
    std::uint16_t icon;
  };
  // The text names the whole path and the label only the last part; an account's label is its name
  // in brackets. No category is a success with empty text, while an unknown identifier returns 1
  // with the same empty text.
  const Case cases[] = {
      {kNoItemUid, 0, "", "", 0},
      {kSplitItemUid, 0, "-SPLIT-", "-SPLIT-", 64},
      {savings->GetId(), 0, "Savings", "[Savings]", savings->GetIcon()},
      {gas, 0, "Utilities:Gas", "Gas", 59},
      {DefaultItemUid(140), 0, "Utilities", "Utilities", 38},
      {DefaultItemUid(999), 1, "", "", 0},
  };
  for (const Case& c : cases) {
    // Text and icon start with values that no case expects, so a call that left them unwritten
    // would be noticed, also where it fails.
    std::string text = "old";
    std::uint16_t icon = 77;
    EXPECT_EQ(data.GetCategoryText(c.id, text, &icon), c.result) << c.text;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(icon, c.icon) << c.text;
    EXPECT_EQ(data.GetCategoryLabel(c.id, text, &icon), c.result);
    EXPECT_EQ(text, c.label);
    EXPECT_EQ(data.GetCategoryIcon(c.id), c.icon) << c.text;
  }
}

TEST_F(DataSetLookUpTest, ParseCategoryText) {
  const ItemUid savings = Named("Savings")->GetId();
  struct Case {
    const char* text;
    ItemUid expected;
  };
  // A missing closing bracket or text behind it does not matter, but the account name in brackets
  // must match in case: [savings] finds nothing, while the category travel is found. An unknown
  // account still returns 0, so callers must look at the identifier and not at the result.
  const Case cases[] = {
      {"", kNoItemUid},          {"-SPLIT-", kSplitItemUid},    {"[Savings]", savings},
      {"[Savings", savings},     {"[Savings] x", savings},      {"[Nobody]", kNoItemUid},
      {"[savings]", kNoItemUid}, {"Travel:Meals", DefaultItemUid(150)}, {"travel", DefaultItemUid(139)},
  };
  for (const Case& c : cases) {
    ItemUid id = DefaultItemUid(5);
    EXPECT_EQ(data.ParseCategoryText(c.text, &id), 0) << c.text;
    EXPECT_EQ(id, c.expected) << c.text;
  }
  ItemUid id = DefaultItemUid(5);
  // A null text is the case that returns 1, and the identifier is cleared all the same.
  EXPECT_EQ(data.ParseCategoryText(nullptr, &id), 1);
  EXPECT_TRUE(ItemUid::IsZero(id));

  // Text that names no category creates it, so a parse can change the category list. Here both
  // Hobby and its child Models are new, which makes two.
  const int before = categories->GetCount();
  ASSERT_EQ(data.ParseCategoryText("Hobby:Models", &id), 0);
  EXPECT_EQ(categories->GetCount(), before + 2) << "parent and child created";
  std::string text;
  data.GetCategoryText(id, text, nullptr);
  EXPECT_EQ(text, "Hobby:Models");
}

TEST_F(DataSetLookUpTest, AccountLookUps) {
  CKVAccount* visa = Named("Visa");
  auto* t = new CTransaction();
  visa->InsertTransaction(t);
  EXPECT_EQ(data.FindAccountByTransactionUid(t->GetId()), visa);
  EXPECT_EQ(data.GetAccountIndexByTransactionUid(t->GetId()), 4);
  EXPECT_EQ(data.FindAccountByTransactionUid(DefaultItemUid(3)), nullptr);
  EXPECT_EQ(data.GetAccountIndexByTransactionUid(DefaultItemUid(3)), -1);

  EXPECT_EQ(data.GetAccountName(visa->GetId()), "Visa");
  EXPECT_EQ(data.GetAccountLabel(visa->GetId()), "[Visa]");
  EXPECT_EQ(data.GetAccountName(DefaultItemUid(3)), "");
  // The brackets come even without a name, so an empty label is no test for an unknown account;
  // the name is.
  EXPECT_EQ(data.GetAccountLabel(DefaultItemUid(3)), "[]");

  visa->SetBankId("123456789");
  visa->SetAccountNumber("4000-1");
  EXPECT_TRUE(data.IsOnlineAccountInUse("123456789", "4000-1"));
  EXPECT_FALSE(data.IsOnlineAccountInUse("123456789", "4000-2"));
  // Bank and account number must both match in full; a bank number that is only the beginning of
  // the stored one does not count.
  EXPECT_FALSE(data.IsOnlineAccountInUse("12345678", "4000-1"));
  EXPECT_FALSE(data.IsOnlineAccountInUse("123456789", "4000-1", visa)) << "the account being set up";
  EXPECT_TRUE(data.IsOnlineAccountInUse("123456789", "4000-1", Named("Checking")));

  EXPECT_TRUE(data.AccountNameExists("VISA"));
  EXPECT_FALSE(data.AccountNameExists("VISA", visa)) << "the account being renamed does not count";
  EXPECT_TRUE(data.AccountNameExists("savings", visa));
}

TEST_F(DataSetLookUpTest, PostingANumberedScheduledItemTakesTheNextCheckNumber) {
  CKVAccount* checking = Named("Checking");
  checking->SetLastCheckNumber(100);
  CScheduledList* scheduled = nullptr;
  data.GetScheduledList(&scheduled);
  auto* item = new CScheduledItem();
  item->SetAccountId(checking->GetId());
  item->SetTypeId(kCheckTypeUid);
  item->SetPayee("Landlord");
  item->SetAmount(90000);
  item->SetFrequency(5);
  item->SetRemainingCount(2);
  const PalmDateTime due = 3'900'000'000u;
  item->SetNextDate(due);
  scheduled->Add(item);

  // Pairs the scheduled item with one of its due dates. Posting and skipping both take such a pair
  // and advance the item behind it.
  CUpcomingTransItem first(item, due);
  ASSERT_EQ(data.PostScheduledTransaction(&first), 0);
  ASSERT_EQ(checking->GetTransactionCount(0), 1);
  const CTransaction* posted = checking->GetTransaction(0, 0);
  EXPECT_EQ(posted->GetCheckNumber(), 101u);
  EXPECT_EQ(checking->GetLastCheckNumber(), 101u);
  EXPECT_STREQ(posted->GetName(), "Landlord");
  EXPECT_EQ(posted->GetAmount(), 90000);
  EXPECT_EQ(GetDayBoundary(posted->GetDate(), kDayBoundaryStart), GetDayBoundary(due, kDayBoundaryStart));
  EXPECT_NE(posted->GetId(), item->GetId());
  // A check takes money out: 0 - 90000.
  EXPECT_EQ(checking->GetCurrentBalance(), -90000);
  EXPECT_EQ(item->GetNextDate(), CScheduledList::GetNextDate(due, 5, due));
  EXPECT_EQ(item->GetRemainingCount(), 1);

  // One occurrence is left of the two. Skipping uses it up just as posting would, so the item ends
  // as finished.
  CUpcomingTransItem second(item, item->GetNextDate());
  ASSERT_EQ(data.SkipScheduledTransaction(&second), 0);
  EXPECT_EQ(item->GetNextDate(), CScheduledItem::kFinished);
  EXPECT_EQ(checking->GetTransactionCount(0), 1) << "skipping records nothing";

  // Brings the finished item back to the due date with no limit, so that the pair made at the
  // start can be posted again.
  item->SetTypeId(kWithdrawalTypeUid);
  item->SetNextDate(due);
  item->SetRemainingCount(CScheduledItem::kNoLimit);
  ASSERT_EQ(data.PostScheduledTransaction(&first), 0);
  EXPECT_EQ(checking->GetLastCheckNumber(), 101u) << "an unnumbered type takes no number";

  CKVAccount* savings = Named("Savings");
  // An account's identifier as the category makes the item a transfer. Posting it adds the other
  // side to Savings, with Checking as its category and the amount coming in.
  item->SetCategoryId(savings->GetId());
  ASSERT_EQ(data.PostScheduledTransaction(&first), 0);
  ASSERT_EQ(savings->GetTransactionCount(0), 1) << "a scheduled transfer reaches the other account";
  EXPECT_EQ(savings->GetTransaction(0, 0)->GetCategoryId(), checking->GetId());
  EXPECT_EQ(savings->GetCurrentBalance(), 90000);

  // With an unknown account the post must fail before the item moves on, or that payment would be
  // lost.
  item->SetAccountId(DefaultItemUid(999));
  const PalmDateTime next = item->GetNextDate();
  EXPECT_EQ(data.PostScheduledTransaction(&first), 1);
  EXPECT_EQ(item->GetNextDate(), next) << "nothing advanced without an account";
  CUpcomingTransItem lone(nullptr, due);
  EXPECT_EQ(data.PostScheduledTransaction(&lone), 1);
  EXPECT_EQ(data.PostScheduledTransaction(nullptr), 1);
}

TEST_F(DataSetLookUpTest, SortingTwiceGivesOppositeOrders) {
  Named("Visa")->SetCurrentBalance(-500);
  Named("Checking")->SetCurrentBalance(2000);
  Named("Savings")->SetCurrentBalance(2000);
  ASSERT_EQ(data.SetCurrentAccountIndex(1), 0);  // Checking
  data.SortAccounts(0);
  EXPECT_EQ(AccountNames(data), "American Express;Checking;Master Card;Savings;Visa;");
  // The same key a second time turns the order round. Checking goes from index 1 to index 3, and
  // the current index goes with it.
  data.SortAccounts(0);
  EXPECT_EQ(AccountNames(data), "Visa;Savings;Master Card;Checking;American Express;");
  EXPECT_EQ(data.GetCurrentAccountIndex(), 3) << "the current account is followed";
  // A new key starts ascending again: -500, then 0 twice, then 2000 twice. Equal balances are
  // ordered by name, American Express before Master Card, and the descending order turns those
  // round too.
  data.SortAccounts(1);
  EXPECT_EQ(AccountNames(data), "Visa;American Express;Master Card;Checking;Savings;");
  EXPECT_TRUE(data.IsSortAscending());
  data.SortAccounts(1);
  EXPECT_EQ(AccountNames(data), "Savings;Checking;Master Card;American Express;Visa;");
  EXPECT_EQ(data.GetSortKey(), 1);

  CKVAccount a(&data), b(&data);
  a.SetName("alpha");
  b.SetName("ALPHA");
  b.SetCurrentBalance(1);
  // The names are equal but for case, so the balances 0 and 1 decide. An unknown key, such as 7,
  // makes any two accounts equal.
  EXPECT_LT(CKVAccountList::CompareAccounts(0, true, &a, &b), 0) << "equal names, then balances";
  EXPECT_GT(CKVAccountList::CompareAccounts(0, false, &a, &b), 0);
  EXPECT_EQ(CKVAccountList::CompareAccounts(7, true, &a, &b), 0);
}

TEST_F(DataSetLookUpTest, MemorizedPayeeFillsANewTransaction) {
  CKVPayeeList* payees = nullptr;
  data.GetPayeeList(&payees);
  // Creates the payee first, because MemorizePayee fills in payees that exist and adds none.
  payees->SetBudgetAmount("Grocer", 300);
  CTransaction entered;
  entered.SetPayee("grocer");
  entered.SetAmount(4250);
  entered.SetTypeId(kChargeTypeUid);
  entered.SetCategoryId(DefaultItemUid(119));
  entered.SetClassId(DefaultItemUid(102));
  entered.SetMemo("weekly shop");
  CSplitArray lines;
  lines[0].category = DefaultItemUid(119);
  lines[0].amount = 4000;
  lines[0].memo = "food";
  lines[1].category = DefaultItemUid(120);
  lines[1].classId = DefaultItemUid(101);
  lines[1].amount = 250;
  entered.SetSplits(lines);
  ASSERT_EQ(data.MemorizePayee(&entered), 0);
  const CKVPayeeItem* grocer = payees->FindByName("GROCER");
  ASSERT_NE(grocer, nullptr);
  EXPECT_EQ(grocer->GetBudget(), 300) << "the budget is left alone";

  CTransaction fresh;
  // The payee serves as a template: type, amount, category, class, memo and split lines are copied
  // to a transaction that had none of them.
  grocer->ApplyToTransaction(&fresh);
  EXPECT_EQ(fresh.GetAmount(), 4250);
  EXPECT_EQ(fresh.GetTypeId(), kChargeTypeUid);
  EXPECT_EQ(fresh.GetCategoryId(), DefaultItemUid(119));
  EXPECT_EQ(fresh.GetClassId(), DefaultItemUid(102));
  EXPECT_STREQ(fresh.GetMemo(), "weekly shop");
  EXPECT_EQ(fresh.GetSplitAmount(0), 4000);
  EXPECT_STREQ(fresh.GetSplitMemo(0), "") << "split memos are not memorised";
  EXPECT_EQ(fresh.GetSplitCategoryId(1), DefaultItemUid(120));
  EXPECT_EQ(fresh.GetSplitClassId(1), DefaultItemUid(101));

  CTransaction stranger;
  stranger.SetPayee("Nobody");
  // A payee that is not in the list is no error: the call returns 0 and remembers nothing. Only a
  // null transaction returns 1.
  EXPECT_EQ(data.MemorizePayee(&stranger), 0);
  EXPECT_EQ(payees->FindByName("Nobody"), nullptr) << "no payee is created";
  EXPECT_EQ(data.MemorizePayee(nullptr), 1);
}

TEST_F(DataSetLookUpTest, RenameKeepsThePlaceAndAllowsAChangeOfCase) {
  CKVAccount* savings = Named("Savings");
  const ByteVector file = ReadDeviceFile(kFolder + "Savings.kvd");
  ASSERT_EQ(data.SetCurrentAccountIndex(3), 0);
  EXPECT_EQ(data.RenameAccount(savings, "SAVINGS"), 0);
  EXPECT_STREQ(savings->GetName(), "SAVINGS");
  std::vector<std::u16string> names;
  // Lists the folder to get the names as they are stored, which shows whether the file really took
  // the new case.
  CKVFileAccess::Get().ListFolder(kFolder, names);
  EXPECT_NE(std::find(names.begin(), names.end(), u"SAVINGS.kvd"), names.end()) << "the file takes the new case";
  EXPECT_EQ(ReadDeviceFile(kFolder + "SAVINGS.kvd"), file);

  // A refused rename gives the reason as an error code and leaves the account's name as it was.
  EXPECT_EQ(data.RenameAccount(savings, "visa"), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(data.RenameAccount(savings, "a:b"), ERROR_INVALID_NAME);
  EXPECT_STREQ(savings->GetName(), "SAVINGS");
  EXPECT_EQ(data.RenameAccount(savings, "Bank"), 0);
  // The renamed account keeps its place, so the list is no longer in the order of names until it
  // is sorted again.
  EXPECT_EQ(AccountNames(data), "American Express;Checking;Master Card;Bank;Visa;");
  EXPECT_EQ(data.GetCurrentAccountIndex(), 3);
  // The file is moved and not written anew: its bytes are those from before both renames.
  EXPECT_EQ(ReadDeviceFile(kFolder + "Bank.kvd"), file);
  EXPECT_FALSE(CKVAccountList::FileExists(kFolder + "SAVINGS.kvd"));
}

// A change of case moves the file aside and back: cut short between the
// two moves, it leaves the file aside, and the next open puts it back
// under the name it had.
TEST_F(DataSetLookUpTest, ACaseChangeCutShortBetweenItsMovesKeepsTheAccount) {
  const ByteVector file = ReadDeviceFile(kFolder + "Savings.kvd");
  {
    KVTestFileAccess access;
    // One step goes through and the next does not, so the file is left under its name aside.
    access.CrashAfterSteps(1);  // the move aside
    data.RenameAccount(Named("Savings"), "SAVINGS");
    ASSERT_TRUE(access.Crashed());
  }
  CKVAccountList again;
  ASSERT_EQ(again.Open(kFolder.c_str()), 0);
  EXPECT_EQ(AccountNames(again), "American Express;Checking;Master Card;Savings;Visa;");
  EXPECT_EQ(ReadDeviceFile(kFolder + "Savings.kvd"), file);
  std::string names;
  for (const auto& [name, bytes] : FolderFiles(kFolder)) names += name + ";";
  // The name aside contains .rename; none may be left once the open has put the file back.
  EXPECT_EQ(names.find(".rename"), std::string::npos) << names;
}

TEST_F(DataSetLookUpTest, TypedNamesLoseTheBlanksAtEitherEnd) {
  EXPECT_TRUE(data.AccountNameExists(" Visa\t"));
  CKVAccount* savings = Named("Savings");
  // A name of blanks alone is empty once they are cut off, so it is invalid. The blanks also go
  // before names are compared, which is why the next name counts as taken.
  EXPECT_EQ(data.RenameAccount(savings, "   "), ERROR_INVALID_NAME);
  EXPECT_EQ(data.RenameAccount(savings, " visa "), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(data.RenameAccount(savings, "  Bank "), 0);
  EXPECT_STREQ(savings->GetName(), "Bank");
  EXPECT_TRUE(CKVAccountList::FileExists(kFolder + "Bank.kvd"));

  auto* trail = new CKVAccount(&data);
  trail->SetName(" ZqTrail ");
  ASSERT_EQ(data.AddAccount(trail), 0);
  // The account itself has the shortened name after the add, not only its file.
  EXPECT_STREQ(trail->GetName(), "ZqTrail");
  EXPECT_TRUE(CKVAccountList::FileExists(kFolder + "ZqTrail.kvd"));
  // This account may live on the stack only because the add is refused; an account that is
  // accepted passes to the list and has to come from new.
  CKVAccount again(&data);
  again.SetName("ZqTrail ");
  EXPECT_EQ(data.AddAccount(&again), 1) << "the same name as the one just added";
}

}  // namespace
