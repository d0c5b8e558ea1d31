/*
 * Checks which names count as leftovers, and that opening the data folder deletes those and keeps
 * their neighbours. Both cases run over the same two lists, one of names to remove and one of
 * names to keep.
 */
#include "SaveLeftovers.h"

#include <gtest/gtest.h>

#include "CKVAccountList.h"
#include "platform/test_hooks.h"
#include "resources/KoravelStringTable.h"
#include "testing/KVTestSupport.h"

namespace {

const char* const kFolder = "\\My Documents\\Data\\";

// Temporary files of killed saves, and neighbours that only look like them.
const char* const kLeftovers[] = {".Checking.kvd.tmp-a1B2c3",        ".PayeesList.lst.tmp-ZZZZZZ",
                                  ".Joint . Account.kvd.tmp-000000", ".Visa.kvd.new.tmp-Qx9k2L",
                                  ".Visa.kvd.saving.tmp-Qx9k2L",     ".DataSave.pending.tmp-abc123",
                                  ".PasswordChange.pending.tmp-x7Y8z9"};
// Each name misses the pattern in some detail: the target is no data file (notes.txt, Other.lst, a
// bare kvd), the ending has five or seven characters, an underscore or nothing at all, or the
// leading dot is absent.
const char* const kKept[] = {".notes.txt.tmp-abcdef",  ".Checking.kvd.tmp-abc12", "Checking.kvd.tmp-abcdef",
                             ".Checking.kvd.tmp-ab_cde", ".Checking.kvd.tmp-abcdefg", ".kvd.tmp-abcdef",
                             ".Other.lst.tmp-abcdef",    "Checking.kvd.tmp",         ".notes.txt.saving.tmp-abcdef"};

TEST(SaveLeftovers, NamesOfTheDataFilesTemporariesOnly) {
  for (const char* name : kLeftovers) EXPECT_TRUE(SaveLeftovers::IsLeftoverName(name)) << name;
  for (const char* name : kKept) EXPECT_FALSE(SaveLeftovers::IsLeftoverName(name)) << name;
}

TEST(SaveLeftovers, OpeningTheDataFolderRemovesThemAndNothingElse) {
  platform::test::ScopedDeviceRoot root;
  koravel::RegisterStringTable();
  {
    CKVAccountList first;
    // This open and close come before the files are planted, so it is the second open that has to
    // remove them.
    ASSERT_EQ(first.Open(kFolder), 0);
  }
  const ByteVector bytes = {1, 2, 3};
  for (const char* name : kLeftovers) ASSERT_TRUE(WriteDeviceFile(std::string(kFolder) + name, bytes)) << name;
  for (const char* name : kKept) ASSERT_TRUE(WriteDeviceFile(std::string(kFolder) + name, bytes)) << name;
  CKVAccountList data;
  ASSERT_EQ(data.Open(kFolder), 0);
  for (const char* name : kLeftovers) EXPECT_FALSE(CKVFileAccess::Get().Exists(std::string(kFolder) + name)) << name;
  // Reading the bytes back shows that the kept files are unaltered as well as present.
  for (const char* name : kKept) EXPECT_EQ(ReadDeviceFile(std::string(kFolder) + name), bytes) << name;
}

}  // namespace
