/*
 * Exercises the stream classes and helpers by writing known text, seeking back and comparing what
 * is read. The small stream is checked for growth and wiping, the compound stream for passing from
 * one part to the next, and the large stream against a real temporary file. Reading starts at the
 * current position, so a test that has just written must seek first. The large-stream tests set up
 * a device root before they create the stream.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "finlet/CompoundStream.h"
#include "finlet/ReadOnlyMemoryStream.h"
#include "finlet/Win32LargeStream.h"
#include "finlet/Win32SmallStream.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "platform/testing_freed_memory.h"

namespace {

std::string ReadAll(Stream& stream) {
  std::string text;
  char c = 0;
  while (stream.ReadByte(c)) text += c;
  return text;
}

TEST(SmallStream, GrowsInWholeStepsAndKeepsData) {
  Win32SmallStream stream;
  EXPECT_EQ(stream.Capacity(), 0u);
  ASSERT_TRUE(stream.Write("a", 1));
  EXPECT_EQ(stream.Capacity(), 4096u);
  // 1 + 4095 bytes fill the 4096-byte block exactly. Write already grows when its end reaches the
  // capacity, hence 8192 for 4096 bytes of data.
  const std::string more(4095, 'b');
  ASSERT_TRUE(stream.Write(more.data(), 4095));
  EXPECT_EQ(stream.Capacity(), 8192u);
  EXPECT_EQ(stream.Size(), 4096u);
  ASSERT_TRUE(stream.Seek(0));
  EXPECT_EQ(ReadAll(stream), "a" + more);
}

// A request stream holds the password: neither a grown nor a freed block
// goes back to the heap with it.
TEST(SmallStream, NoFreedBlockKeepsWhatWasWritten) {
  if (!freed_memory_watch::Scope::Available()) GTEST_SKIP() << "the sanitizer owns free";
  freed_memory_watch::Scope watch("<USERPASS>s3cr3t");
  {
    Win32SmallStream stream;
    ASSERT_TRUE(WriteString(stream, "<USERPASS>s3cr3t"));
    // 16 bytes plus three steps do not fit the first block, so a block that holds the text is
    // replaced and freed during the test.
    const std::string filler(3 * Win32SmallStream::kGrowStep, 'f');
    ASSERT_TRUE(stream.Write(filler.data(), static_cast<unsigned>(filler.size())));
    EXPECT_GE(stream.Capacity(), 4 * Win32SmallStream::kGrowStep);
    EXPECT_EQ(std::memcmp(stream.Data(), "<USERPASS>s3cr3t", 16), 0) << "the data moved with the growth";
  }
  // Looked at after the inner scope, so the block freed by the destructor counts as well as the
  // one freed by growth.
  EXPECT_EQ(watch.Found(), 0);
}

TEST(SmallStream, SeekBeyondEndStopsAtEnd) {
  ReadOnlyMemoryStream stream("12345");
  EXPECT_FALSE(stream.Seek(10));
  EXPECT_EQ(stream.Tell(), 5u);
  char c = 0;
  EXPECT_FALSE(stream.ReadByte(c));
}

TEST(SmallStream, WriteBufferAndOverwrite) {
  Win32SmallStream stream;
  char* room = nullptr;
  unsigned size = 0;
  ASSERT_TRUE(stream.GetWriteBuffer(room, size));
  // Position and capacity are both 0 at first, so asking for a buffer makes the first block.
  EXPECT_EQ(size, 4096u);
  room[0] = 'x';
  room[1] = 'y';
  ASSERT_TRUE(stream.CommitWrite(2));
  ASSERT_TRUE(stream.Seek(1));
  // Written at position 1, this replaces the y and extends the length from 2 to 3.
  ASSERT_TRUE(WriteString(stream, "Z!"));
  ASSERT_TRUE(stream.Seek(0));
  EXPECT_EQ(ReadAll(stream), "xZ!");
}

TEST(ReadOnlyMemoryStream, CannotGrow) {
  ReadOnlyMemoryStream stream("abc");
  EXPECT_EQ(stream.Size(), 3u);
  // Seeking to the length itself is allowed; the write then fails because the capacity is 3 as
  // well and Grow refuses.
  stream.Seek(3);
  EXPECT_FALSE(stream.Write("d", 1));
}

TEST(StreamHelpers, ReadTokenSplitsStatusLine) {
  ReadOnlyMemoryStream stream("HTTP/1.1 200 OK\r\nNext");
  char token[64];
  ASSERT_TRUE(ReadToken(stream, token, sizeof token, false));
  EXPECT_STREQ(token, "HTTP/1.1");
  ASSERT_TRUE(ReadToken(stream, token, sizeof token, false));
  EXPECT_STREQ(token, "200");
  ASSERT_TRUE(ReadToken(stream, token, sizeof token, true));
  EXPECT_STREQ(token, "OK");
  // The call before ended on the \r, so the \n is skipped here as leading white space. A size of 3
  // leaves two characters and the terminating zero.
  ASSERT_TRUE(ReadToken(stream, token, 3, true));
  EXPECT_STREQ(token, "Ne");
}

TEST(StreamHelpers, SkipPastStopsAfterPattern) {
  ReadOnlyMemoryStream stream("A\r\n\r\nB");
  ASSERT_TRUE(SkipPast(stream, "\r\n\r\n", 4));
  char c = 0;
  ASSERT_TRUE(stream.ReadByte(c));
  EXPECT_EQ(c, 'B');
  // Only the end of the stream is left, so the search runs out and reports false.
  EXPECT_FALSE(SkipPast(stream, "\r\n\r\n", 4));
}

TEST(StreamHelpers, CopyStreamCopiesEverything) {
  ReadOnlyMemoryStream source("hello world");
  Win32SmallStream destination;
  ASSERT_TRUE(CopyStream(destination, source));
  // Copying leaves the destination at its end, where nothing could be read back.
  destination.Seek(0);
  EXPECT_EQ(ReadAll(destination), "hello world");
}

TEST(CompoundStream, ReadsBothPartsInOrderAndSeeks) {
  CompoundStream stream(new ReadOnlyMemoryStream("abc"), new ReadOnlyMemoryStream("de"));
  EXPECT_EQ(stream.Size(), 5u);
  EXPECT_EQ(ReadAll(stream), "abcde");
  // Position 4 lies in the second part, at 4 - 3 = 1, which is the e.
  ASSERT_TRUE(stream.Seek(4));
  char c = 0;
  ASSERT_TRUE(stream.ReadByte(c));
  EXPECT_EQ(c, 'e');
  // The second part was read to its end above. This seek must rewind it, or the chunks would stop
  // after "bc".
  ASSERT_TRUE(stream.Seek(1));
  std::string chunks;
  const char* data = nullptr;
  unsigned length = 0;
  while (stream.ReadChunk(data, length)) chunks.append(data, length);
  EXPECT_EQ(chunks, "bcde");
  EXPECT_FALSE(stream.Write("x", 1));
}

// An answer's file holds account numbers and balances: only the owner
// can read it, whatever the umask.
TEST(Win32LargeStream, ItsFileIsTheOwnersAlone) {
  platform::test::ScopedDeviceRoot root;
  // A umask of 0 takes no permission bits away, so the 0600 found below must come from the way the
  // file is created.
  const mode_t umaskWas = ::umask(0);
  std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
  ::umask(umaskWas);
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(stream->Write("1234567890", 10));
  std::string host;
  ASSERT_TRUE(platform::DevicePathToHostPath(stream->FileName(), host));
  struct stat info {};
  ASSERT_EQ(0, ::stat(host.c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777u);
}

TEST(Win32LargeStream, ReadsBackInWindowsAndDeletesItsFile) {
  platform::test::ScopedDeviceRoot root;
  // Declared outside the inner scope because the name is needed after the stream is gone.
  std::u16string fileName;
  {
    std::unique_ptr<Win32LargeStream> stream(Win32LargeStream::Create());
    ASSERT_NE(stream, nullptr);
    fileName = stream->FileName();
    // Two whole windows and part of a third.
    constexpr unsigned kWindow = Win32LargeStream::kWindowSize;
    std::string data(2 * kWindow + kWindow / 3, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(stream->Write(data.data(), 3000));
    // Bytes of the first write are still waiting in the window here, so this one has to continue
    // behind them.
    ASSERT_TRUE(stream->Write(data.data() + 3000, static_cast<unsigned>(data.size()) - 3000));
    EXPECT_EQ(stream->Size(), data.size());
    ASSERT_TRUE(stream->Seek(0));
    std::vector<unsigned> windows;
    std::string back;
    const char* chunk = nullptr;
    unsigned length = 0;
    while (stream->ReadChunk(chunk, length)) {
      windows.push_back(length);
      back.append(chunk, length);
    }
    // After the seek each chunk is one filled window, and only the last is short.
    EXPECT_EQ(windows, (std::vector<unsigned>{kWindow, kWindow, kWindow / 3}));
    EXPECT_EQ(back, data);
    const unsigned last = static_cast<unsigned>(data.size()) - 1;
    ASSERT_TRUE(stream->Seek(last));
    char c = 0;
    ASSERT_TRUE(stream->ReadByte(c));
    EXPECT_EQ(c, data[last]);
    EXPECT_EQ(stream->Tell(), data.size());
    EXPECT_NE(GetFileAttributesW(fileName.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  EXPECT_EQ(GetFileAttributesW(fileName.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
