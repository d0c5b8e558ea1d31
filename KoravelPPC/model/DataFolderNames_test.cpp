/*
 * Pins the naming rules with small tables of near misses and one run through all four-digit
 * retired numbers. The leftover test applies the same boundary rule to SaveLeftovers, using
 * temporary names built by the platform's own helper.
 */
#include "DataFolderNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "SaveLeftovers.h"
#include "platform/atomic_file.h"

namespace {

TEST(DataFolderNames, AnEndingNeedsSomethingBeforeIt) {
  struct Case {
    const char* name;
    const char* ending;
    bool ends;
  };
  // A name equal to its ending fails because EndsWith wants the name strictly longer: ".kvd" is 4
  // characters against 4, "x.kvd" is 5 against 4.
  const Case cases[] = {
      {"Checking.kvd", ".kvd", true},      {".kvd", ".kvd", false},         {"kvd", ".kvd", false},
      {"", ".kvd", false},                 {"x.kvd", ".kvd", true},         {"Checking.KVD", ".kvd", false},
      {"Checking.kvd.saving", ".saving", true}, {".saving", ".saving", false}, {"a.kvd.rename", ".kvd.rename", true},
      {".kvd.rename", ".kvd.rename", false}, {"Checking.kvdx", ".kvd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.ending);
    EXPECT_EQ(c.ends, DataFolderNames::EndsWith(c.name, c.ending));
  }
  EXPECT_TRUE(DataFolderNames::IsAccountFileName("a.kvd"));
  EXPECT_FALSE(DataFolderNames::IsAccountFileName(".kvd"));
}

// Every recogniser of the folder keeps the one rule: the temporary file of a
// name that is all ending is no data file's leftover.
TEST(DataFolderNames, LeftoversKeepTheSameBoundary) {
  // ".kvd.saving" does have text before ".saving", yet it is expected to be refused, since that
  // text is itself only an ending.
  for (const char* target : {".kvd", ".kvd.new", ".saving", ".kvd.saving"})
    EXPECT_FALSE(SaveLeftovers::IsLeftoverName(platform::AtomicTemporaryName(target, "abcdef"))) << target;
  for (const char* target : {"a.kvd", "a.kvd.new", "a.kvd.saving", "FiList.lst.saving", "DataSave.pending"})
    EXPECT_TRUE(SaveLeftovers::IsLeftoverName(platform::AtomicTemporaryName(target, "abcdef"))) << target;
}

TEST(DataFolderNames, EveryRetiredNameIsTold) {
  for (unsigned number = 0; number <= 0xFFFF; ++number) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "XXXXXXXXXXXXXXXXXXXXXX%04X.kvd", number);
    const std::string name = DataFolderNames::RetiredFileName(number);
    // ASSERT stops at the first bad number, where EXPECT could report up to 65536 of them.
    ASSERT_EQ(expected, name);
    ASSERT_TRUE(DataFolderNames::IsRetiredFileName(name.c_str())) << name;
    ASSERT_TRUE(DataFolderNames::IsAccountFileName(name)) << name;
  }
  // Each name breaks one part of the form: something after the extension, the length, the
  // extension's case, the first 'X', or everything.
  for (const char* name : {"XXXXXXXXXXXXXXXXXXXXXX00AF.kvd.rename", "XXXXXXXXXXXXXXXXXXXXX00AF.kvd",
                           "XXXXXXXXXXXXXXXXXXXXXX00AF.KVD", "YXXXXXXXXXXXXXXXXXXXXX00AF.kvd", ""})
    EXPECT_FALSE(DataFolderNames::IsRetiredFileName(name)) << name;
  EXPECT_FALSE(DataFolderNames::IsRetiredFileName(nullptr));
}

TEST(DataFolderNames, ListFilesAreTheEight) {
  int count = 0;
  for (const char* list : DataFolderNames::kListFiles) {
    EXPECT_TRUE(DataFolderNames::IsListFileName(list));
    // The whole name is compared, so a staged copy of a list is not taken for the list.
    EXPECT_FALSE(DataFolderNames::IsListFileName(std::string(list) + DataFolderNames::kSaveStagedSuffix));
    ++count;
  }
  // Adding or dropping a list file fails here until the number is changed on purpose.
  EXPECT_EQ(8, count);
  EXPECT_FALSE(DataFolderNames::IsListFileName("payeeslist.lst"));
}

}  // namespace
