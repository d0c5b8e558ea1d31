#include "CKVArchive.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CKVDataSetSave.h"
#include "DataFolderNames.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "testing/KVTestFileAccess.h"
#include "testing/KVTestSupport.h"

namespace {

const char* const kPath = "\\My Documents\\archive.bin";

class ArchiveTest : public ::testing::Test {
 protected:
  platform::test::ScopedDeviceRoot root;
};

TEST_F(ArchiveTest, LoadHandsOutTheFileAndStopsAtItsEnd) {
  ASSERT_TRUE(WriteDeviceFile(kPath, {1, 2, 3, 4, 5}));
  CKVArchive archive(kPath, CKVArchive::kLoad);
  ASSERT_EQ(archive.Open(), 0);
  std::uint16_t word = 0;
  EXPECT_EQ(archive.SerializeWord(word), 0);
  EXPECT_EQ(word, 0x0201);
  unsigned char rest[3] = {};
  EXPECT_EQ(archive.Read(rest, 3), 0);  // exactly what remains
  EXPECT_EQ(archive.GetRemaining(), 0u);
  EXPECT_FALSE(archive.HasFailed());
  unsigned char one = 0xAA;
  EXPECT_EQ(archive.Read(&one, 1), 1);
  EXPECT_EQ(one, 0xAA);
  EXPECT_TRUE(archive.HasFailed());
}

TEST_F(ArchiveTest, ReadAfterTheImageIsFreedFindsNothing) {
  ASSERT_TRUE(WriteDeviceFile(kPath, {1, 2, 3, 4}));
  CKVArchive archive(kPath, CKVArchive::kLoad);
  ASSERT_EQ(archive.Open(), 0);
  EXPECT_EQ(archive.FreeImage(), 0);
  EXPECT_EQ(archive.GetRemaining(), 0u);
  unsigned char byte = 0xAA;
  EXPECT_EQ(archive.Read(&byte, 1), 1);
  EXPECT_EQ(byte, 0xAA);
}

std::vector<unsigned char> ReadRest(CKVArchive& archive) {
  std::vector<unsigned char> bytes(archive.GetRemaining());
  if (!bytes.empty()) archive.Read(bytes.data(), bytes.size());
  return bytes;
}

// Loads one after another reuse the memory of the last image: each still
// sees its own file whole, whatever the earlier one's size, and archives
// open side by side keep their own bytes.
TEST_F(ArchiveTest, EachLoadSeesItsOwnFileWhenImagesAreReused) {
  const char* const kLarge = "\\My Documents\\large.bin";
  const char* const kSmall = "\\My Documents\\small.bin";
  const std::vector<unsigned char> large(5000, 0x5A);
  const std::vector<unsigned char> small{1, 2, 3};
  ASSERT_TRUE(WriteDeviceFile(kLarge, large));
  ASSERT_TRUE(WriteDeviceFile(kSmall, small));
  {
    CKVArchive first(kLarge, CKVArchive::kLoad);
    ASSERT_EQ(first.Open(), 0);
    EXPECT_EQ(first.FreeImage(), 0);
  }
  CKVArchive second(kSmall, CKVArchive::kLoad);
  ASSERT_EQ(second.Open(), 0);
  CKVArchive third(kLarge, CKVArchive::kLoad);
  ASSERT_EQ(third.Open(), 0);
  EXPECT_EQ(ReadRest(second), small);
  EXPECT_EQ(ReadRest(third), large);

  CKVArchive missing("\\My Documents\\none.bin", CKVArchive::kLoad);
  EXPECT_EQ(missing.Open(), 1);
  EXPECT_EQ(missing.GetRemaining(), 0u);
  CKVArchive::ReleaseSpareImage();
  CKVArchive again(kSmall, CKVArchive::kLoad);
  ASSERT_EQ(again.Open(), 0);
  EXPECT_EQ(ReadRest(again), small);
}

TEST_F(ArchiveTest, EmptyAndMissingFiles) {
  ASSERT_TRUE(WriteDeviceFile(kPath, {}));
  CKVArchive empty(kPath, CKVArchive::kLoad);
  ASSERT_EQ(empty.Open(), 0);
  unsigned char byte = 0;
  EXPECT_EQ(empty.Read(&byte, 1), 1);

  CKVArchive missing("\\My Documents\\none.bin", CKVArchive::kLoad);
  EXPECT_EQ(missing.Open(), 1);
  EXPECT_EQ(missing.Read(&byte, 1), 1);
}

TEST_F(ArchiveTest, SaveWritesLittleEndianFieldsOnClose) {
  CKVArchive archive(kPath, CKVArchive::kSave);
  ASSERT_EQ(archive.Open(), 0);
  std::uint32_t dword = 0x11223344;
  std::int64_t wide = -2;
  double rate = 1.0;
  archive.SerializeDword(dword);
  archive.SerializeInt64(wide);
  archive.SerializeDouble(rate);
  EXPECT_TRUE(ReadDeviceFile(kPath).empty()) << "nothing reaches the file before Close";
  ASSERT_EQ(archive.Close(), 0);
  EXPECT_EQ(ReadDeviceFile(kPath), ByteBuilder()
                                       .Bytes({0x44, 0x33, 0x22, 0x11})
                                       .Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
                                       .Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})
                                       .Get());
}

TEST_F(ArchiveTest, WriteInLoadModeLeavesTheFile) {
  ASSERT_TRUE(WriteDeviceFile(kPath, {9}));
  CKVArchive archive(kPath, CKVArchive::kLoad);
  ASSERT_EQ(archive.Open(), 0);
  const unsigned char data[2] = {1, 2};
  EXPECT_EQ(archive.Write(data, 2), 0);
  EXPECT_EQ(archive.Close(), 0);
  EXPECT_EQ(ReadDeviceFile(kPath), ByteVector({9}));
}

TEST_F(ArchiveTest, FailedWriteReportsFailureAndKeepsTheOldFile) {
  ASSERT_TRUE(WriteDeviceFile(kPath, {7, 7}));
  KVTestFileAccess access;
  access.FailWriteNumber(1);
  CKVArchive archive(kPath, CKVArchive::kSave);
  ASSERT_EQ(archive.Open(), 0);
  archive.WriteDword(1);
  EXPECT_EQ(archive.Close(), 1);
  EXPECT_EQ(ReadDeviceFile(kPath), ByteVector({7, 7}));
  EXPECT_EQ(FolderFiles("\\My Documents\\").size(), 1u) << "no temporary beside it";
}

// A data set's staged file is written where it stands (its save's commit
// renames it), but a link put in its place is not written through.
TEST_F(ArchiveTest, AStagedFileIsWrittenInPlaceButNeverThroughALink) {
  const std::string staged = std::string(kPath) + DataFolderNames::kSaveStagedSuffix;
  const auto save = [&] {
    CKVStagedFile file(staged);
    CKVArchive archive(staged.c_str(), CKVArchive::kSave, &file);
    archive.Open();
    archive.WriteDword(5);
    return archive.Close();
  };
  ASSERT_EQ(save(), 0);
  EXPECT_EQ(ReadDeviceFile(staged), ByteVector({5, 0, 0, 0}));
  EXPECT_EQ(FolderFiles("\\My Documents\\").size(), 1u) << "no temporary beside it";

  platform::test::ScopedDeviceRoot outside;
  const std::string elsewhere = outside.path() + "/kept";
  std::ofstream(elsewhere) << "kept";
  platform::test::SetDeviceRoot(root.path());
  std::string host;
  ASSERT_TRUE(platform::DevicePathToHostPath(staged, host));
  std::filesystem::remove(host);
  std::filesystem::create_symlink(elsewhere, host);
  EXPECT_EQ(save(), 1);
  std::ifstream kept(elsewhere);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

// A staged save larger than the buffer it writes from: every byte in its
// place, however the pieces fall (values, runs of bytes longer than the
// buffer), and the size it reports counts what was already written.
TEST_F(ArchiveTest, ALargeStagedSaveWritesEveryByteInOrder) {
  const std::string staged = std::string(kPath) + DataFolderNames::kSaveStagedSuffix;
  ByteVector expected;
  CKVStagedFile file(staged);
  CKVArchive archive(staged.c_str(), CKVArchive::kSave, &file);
  ASSERT_EQ(archive.Open(), 0);
  for (std::uint32_t i = 0; expected.size() < 3 * 1024 * 1024; ++i) {
    archive.WriteDword(i);
    for (int b = 0; b < 4; ++b) expected.push_back(static_cast<unsigned char>(i >> (8 * b)));
    if (i % 50000 == 7) {
      const ByteVector run(300 * 1024 + i % 13, static_cast<unsigned char>(i));
      archive.Write(run.data(), run.size());
      expected.insert(expected.end(), run.begin(), run.end());
    }
    ASSERT_EQ(archive.GetSavedSize(), expected.size());
  }
  ASSERT_EQ(archive.Close(), 0);
  ASSERT_TRUE(file.Sync());
  EXPECT_TRUE(ReadDeviceFile(staged) == expected);
}

// A write of a staged save that fails, early or at its close, or a save
// given up before its close, leaves no staged file; the failure is kept
// for the data set's save to tell.
TEST_F(ArchiveTest, AStagedSaveThatFailsOrIsGivenUpLeavesNoFile) {
  const std::string staged = std::string(kPath) + DataFolderNames::kSaveStagedSuffix;
  const ByteVector piece(100 * 1024, 3);
  for (int failing : {1, 2, 9, 14, 0}) {
    KVTestFileAccess access;
    access.FailWriteNumber(failing);
    CKVStagedFile file(staged);
    {
      CKVArchive archive(staged.c_str(), CKVArchive::kSave, &file);
      ASSERT_EQ(archive.Open(), 0);
      for (int i = 0; i < 8; ++i) archive.Write(piece.data(), piece.size());
      if (failing != 0) {
        EXPECT_EQ(archive.Close(), 1) << "write " << failing;
        EXPECT_FALSE(file.GetFailure()) << "write " << failing;
      }
    }
    EXPECT_TRUE(FolderFiles("\\My Documents\\").empty()) << "write " << failing;
    EXPECT_EQ(failing == 0, file.GetFailure().IsOk()) << "write " << failing;
  }
}

// A crash at any step of a save leaves either the old or the new file.
TEST_F(ArchiveTest, CrashAtAnyStepLeavesOldOrNewFile) {
  const ByteVector before = {1, 1, 1};
  const ByteVector after = {2, 2, 2, 2, 2, 2};
  int steps = 0;
  {
    KVTestFileAccess counting;
    ASSERT_TRUE(WriteDeviceFile(kPath, after));
    steps = counting.StepsTaken();
  }
  ASSERT_GT(steps, 3);
  for (int crash = 0; crash <= steps; ++crash) {
    ASSERT_TRUE(WriteDeviceFile(kPath, before));
    {
      KVTestFileAccess access;
      access.CrashAfterSteps(crash);
      CKVArchive archive(kPath, CKVArchive::kSave);
      ASSERT_EQ(archive.Open(), 0);
      archive.Write(after.data(), after.size());
      EXPECT_EQ(archive.Close(), crash < steps ? 1 : 0) << "crash after " << crash;
    }
    const ByteVector now = ReadDeviceFile(kPath);
    EXPECT_TRUE(now == before || now == after) << "crash after " << crash;
    // The last step syncs the folder that the rename before it changed.
    if (crash < steps - 1) {
      EXPECT_EQ(now, before);
    }
  }
}

}  // namespace
