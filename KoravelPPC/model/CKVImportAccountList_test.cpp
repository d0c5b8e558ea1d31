/*
 * Runs an import folder through its whole life on a scratch device tree: account files are written
 * with CKVAccount::Save, loaded into a CKVImportAccountList and deleted through it, and the folder
 * is then looked at again. SetUp has to make the folders before a test can write into them. A
 * failing file access stands in for the real one where a deletion has to fail.
 */
#include "CKVImportAccountList.h"

#include <gtest/gtest.h>

#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"

namespace {

const std::string kImport = "\\My Documents\\Quillon\\Koravel\\Import\\";

class ImportFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    koravel::RegisterStringTable();
    CKVFileAccess& files = CKVFileAccess::Get();
    // The outermost folder comes first, so the parent exists when its child is made.
    for (const char* folder : {"\\My Documents\\", "\\My Documents\\Quillon\\",
                               "\\My Documents\\Quillon\\Koravel\\", kImport.c_str()})
      ASSERT_TRUE(files.CreateFolder(folder));
  }
  // Saves under the name "x", so a loaded account called "Savings" can only have got that name
  // from its file.
  static void WriteAccount(const std::string& fileName, std::int64_t openingBalance) {
    CKVAccount account(nullptr);
    account.SetName("x");
    account.SetOpeningBalance(openingBalance);
    ASSERT_EQ(0, account.Save((kImport + fileName).c_str()));
  }
  platform::test::ScopedDeviceRoot root_;
};

TEST_F(ImportFolderTest, LoadsAccountFilesOnlyNamedAfterTheFile) {
  WriteAccount("Savings.kvd", 1200);
  // Not counted below: the upper-case extension does not match "*.kvd".
  WriteAccount("Old.KVD", 1);
  ASSERT_TRUE(WriteDeviceFile(kImport + "notes.txt", {'h', 'i'}));
  CKVImportAccountList list;
  EXPECT_EQ(0, list.LoadImportFolder(kImport.c_str()));
  ASSERT_EQ(1, list.GetCount(false));
  EXPECT_STREQ("Savings", list.GetAccount(0)->GetName());
  EXPECT_EQ(1200, list.GetAccount(0)->GetOpeningBalance());
}

TEST_F(ImportFolderTest, EmptyOrMissingFolderIsNoAccount) {
  CKVImportAccountList empty;
  EXPECT_EQ(1, empty.LoadImportFolder(kImport.c_str()));
  CKVImportAccountList missing;
  EXPECT_EQ(1, missing.LoadImportFolder("\\Nowhere\\"));
  EXPECT_EQ(0, missing.GetCount(true));
}

TEST_F(ImportFolderTest, DamagedFileIsSkippedAndNamedAndTheOthersLoad) {
  WriteAccount("A.kvd", 1);
  const ByteVector damaged(20, 7);
  ASSERT_TRUE(WriteDeviceFile(kImport + "B.kvd", damaged));
  WriteAccount("C.kvd", 3);
  CKVImportAccountList list;
  EXPECT_EQ(0, list.LoadImportFolder(kImport.c_str()));
  ASSERT_EQ(2, list.GetCount(false));
  EXPECT_STREQ("A", list.GetAccount(0)->GetName());
  EXPECT_STREQ("C", list.GetAccount(1)->GetName());
  EXPECT_EQ(3, list.GetAccount(1)->GetOpeningBalance());
  EXPECT_EQ(std::vector<std::string>{"B.kvd"}, list.GetUnreadableFiles());
  EXPECT_EQ(damaged, ReadDeviceFile(kImport + "B.kvd"));
}

TEST_F(ImportFolderTest, DeletingAnImportedAccountRemovesItsFile) {
  // Longer than an account name may be, so the file must be found by the file name kept at
  // loading, not by the account's name.
  const std::string longName(30, 'L');
  WriteAccount(longName + ".kvd", 1);
  WriteAccount("Savings.kvd", 2);
  CKVImportAccountList list;
  ASSERT_EQ(0, list.LoadImportFolder(kImport.c_str()));
  ASSERT_EQ(2, list.GetCount(false));
  EXPECT_EQ(0, list.DeleteImportedAccount(0));  // the long name, cut in the account
  EXPECT_FALSE(CKVFileAccess::Get().Exists(kImport + longName + ".kvd"));
  ASSERT_EQ(1, list.GetCount(false));
  // Index 0 again: the first account is a tombstone now, and Savings has moved up among the live
  // ones.
  EXPECT_EQ(0, list.DeleteImportedAccount(0));
  EXPECT_FALSE(CKVFileAccess::Get().Exists(kImport + "Savings.kvd"));
  EXPECT_EQ(0, list.GetCount(false));
  EXPECT_EQ(2, list.GetCount(true)) << "kept as tombstones";
  EXPECT_EQ(1, list.DeleteImportedAccount(0));
}

TEST_F(ImportFolderTest, AFileThatCannotBeDeletedIsReported) {
  WriteAccount("Savings.kvd", 2);
  CKVImportAccountList list;
  ASSERT_EQ(0, list.LoadImportFolder(kImport.c_str()));
  {
    // Lives only in this block, so the checks after it use the normal file access.
    KVTestFileAccess access;
    access.CrashAfterSteps(0);
    EXPECT_EQ(1, list.DeleteImportedAccount(0));
  }
  EXPECT_TRUE(CKVFileAccess::Get().Exists(kImport + "Savings.kvd"));
  EXPECT_EQ(0, list.GetCount(false)) << "imported all the same";
}

}  // namespace
