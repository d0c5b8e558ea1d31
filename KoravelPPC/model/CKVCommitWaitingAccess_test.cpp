/*
 * Starts a commit on another thread and at once uses the same folder from the test's thread, first
 * through plain file calls, then through the import list and an account rename. Each test passes
 * only if the call waits for the commit, since nothing in the tests waits in between.
 */
#include "CKVCommitWaitingAccess.h"

#include <gtest/gtest.h>

#include <string>

#include "CKVAccount.h"
#include "CKVAccountList.h"
#include "CKVBackgroundCommit.h"
#include "CKVImportAccountList.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestSupport.h"

namespace {

const std::string kFolder = "\\My Documents\\Quillon\\Koravel\\";
const std::string kImport = kFolder + "Import\\";

// A commit started on its own thread writes a file; whatever the model
// asks of the folder right after sees it, with no wait of the caller's.
class CommitWaitTest : public ::testing::Test {
 protected:
  // Makes the folders from the outside in, since each lies in the one before it.
  void SetUp() override {
    koravel::RegisterStringTable();
    CKVFileAccess& files = CKVFileAccess::Get();
    for (const char* folder : {"\\My Documents\\", "\\My Documents\\Quillon\\", kFolder.c_str(), kImport.c_str()})
      ASSERT_TRUE(files.CreateFolder(folder));
  }
  // Ends a commit that may still run before the device root goes away with the fixture, and checks
  // that it succeeded.
  void TearDown() override { EXPECT_TRUE(CKVBackgroundCommit::Finish()); }
  // An account file's bytes, named `name` inside.
  static CKVFileAccess::Bytes AccountFile(const char* name) {
    // Saves a real account to a scratch file, takes its bytes and removes the file, so the folder
    // is left without it.
    CKVAccountList owner;
    CKVAccount account(&owner);
    account.SetName(name);
    const std::string scratch = kFolder + "scratch";
    EXPECT_EQ(0, account.Save(scratch.c_str()));
    const ByteVector bytes = ReadDeviceFile(scratch);
    CKVFileAccess::Get().Remove(scratch);
    return CKVFileAccess::Bytes(bytes.begin(), bytes.end());
  }
  static void CommitWrites(const std::string& path, CKVFileAccess::Bytes bytes) {
    // The path and the bytes are captured by copy, because the commit may run after this function
    // has returned.
    CKVBackgroundCommit::Start([path, bytes] { return CKVFileAccess::Get().WriteWhole(path, bytes); });
  }
  platform::test::ScopedDeviceRoot root;
};

TEST_F(CommitWaitTest, EveryFileCallWaitsForTheCommit) {
  CommitWrites(kFolder + "Late.lst", {1, 2});
  EXPECT_TRUE(CKVFileAccess::Get().Exists(kFolder + "Late.lst"));
  CommitWrites(kFolder + "Later.lst", {3});
  std::vector<std::u16string> names;
  ASSERT_TRUE(CKVFileAccess::Get().ListFolder(kFolder, names));
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), u"Later.lst"));
}

TEST_F(CommitWaitTest, TheImportListReadsTheFolderAsTheCommitLeftIt) {
  CommitWrites(kImport + "Late.kvd", AccountFile("Late"));
  CKVImportAccountList imports;
  ASSERT_EQ(0, imports.LoadImportFolder(kImport.c_str()));
  ASSERT_EQ(1, imports.GetCount(false));
  EXPECT_STREQ("Late", imports.GetAccount(0)->GetName());
}

TEST_F(CommitWaitTest, ARenameSeesTheFileTheCommitPutInPlace) {
  CKVAccountList data;
  ASSERT_EQ(0, data.Open(kFolder.c_str()));
  CKVAccount* account = data.GetAccount(0);
  ASSERT_NE(nullptr, account);
  const std::string old = account->GetName();
  const CKVFileAccess::Bytes theirs = AccountFile("Taken");
  CommitWrites(kFolder + "Taken.kvd", theirs);
  // No account of the list is called "Taken"; only the file put there by the commit blocks the
  // name. The account keeps its old name and file, and the commit's file keeps its bytes.
  EXPECT_EQ(ERROR_ALREADY_EXISTS, account->Rename("Taken"));
  EXPECT_EQ(old, account->GetName());
  EXPECT_TRUE(CKVFileAccess::Get().Exists(kFolder + old + ".kvd"));
  EXPECT_EQ(ByteVector(theirs.begin(), theirs.end()), ReadDeviceFile(kFolder + "Taken.kvd"));
}

}  // namespace
