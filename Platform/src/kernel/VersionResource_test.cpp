/*
 * Checks the version queries against the running test binary, the one file whose resource can be
 * found. The fixture registers a sample resource before each test and withdraws it afterwards. Its
 * helper does the usual two calls, size and then data, and the tests look up values in the
 * resulting block. Further checks cover foreign names, a short buffer and a withdrawn resource.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel.h"

namespace {

// The product and file versions differ so that a mix-up would show, and the null description
// stands for an absent field.
const platform::VersionResource kVersion = {u"Test Program", u"2.5.0.17", u"2.5.1.3", u"Vendor",
                                            nullptr};

// The running test program's own name, as the device sees it.
std::u16string OwnFile() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string base(path, static_cast<size_t>(n));
  base = base.substr(base.find_last_of('/') + 1);
  // The folder is made up, since only the base name is compared, and the added .exe is stripped
  // again by the lookup.
  return u"\\Program Files\\Tests\\" + platform::Utf8ToUtf16(base) + u".exe";
}

class VersionResourceTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::RegisterVersionResource(&kVersion); }
  void TearDown() override { platform::RegisterVersionResource(nullptr); }

  std::vector<unsigned char> Block(const std::u16string& file) {
    // Starts at a value other than 0 to prove that the size query clears it.
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<unsigned char> block(size);
    if (size) {
      EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), handle, size, block.data()));
    }
    return block;
  }
};

}  // namespace

TEST_F(VersionResourceTest, ProductVersionOfTheFirstTranslation) {
  std::vector<unsigned char> block = Block(OwnFile());
  ASSERT_FALSE(block.empty());
  LPVOID value;
  UINT length;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  auto translation = static_cast<WORD*>(value);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04B0);

  WCHAR query[64];
  // %04x prints lower-case digits, so this asks for 040904b0 and also checks that the prefix
  // ignores case.
  wsprintfW(query, u"\\StringFileInfo\\%04x%04x\\ProductVersion", translation[0], translation[1]);
  ASSERT_TRUE(VerQueryValueW(block.data(), query, &value, &length));
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(value)), u"2.5.0.17");
  // Eight characters and the terminator.
  EXPECT_EQ(length, 9u);
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\CompanyName", &value, &length));
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(value)), u"Vendor");

  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  auto fixed = static_cast<VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // 2.5 fills the two halves of the upper DWORD; the 17 of 0.17 appears below as 0x11.
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020005u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000011u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010003u);

  SetLastError(0);
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\FileDescription", &value,
                              &length));
  // The field exists, but not under language 0407.
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040704B0\\ProductVersion", &value,
                              &length));
}

TEST_F(VersionResourceTest, OtherFilesAndShortBuffers) {
  // The last two have an empty base name, which must not match either.
  for (const char16_t* file : {u"\\Windows\\other.exe", u"", u"\\Program Files\\x\\"}) {
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeW(file, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  }
  std::u16string own = OwnFile();
  DWORD size = GetFileVersionInfoSizeW(own.c_str(), nullptr);
  std::vector<unsigned char> block(size);
  SetLastError(0);
  // One byte too few is already refused.
  EXPECT_FALSE(GetFileVersionInfoW(own.c_str(), 0, size - 1, block.data()));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  // Without a resource even the program's own name finds nothing.
  platform::RegisterVersionResource(nullptr);
  EXPECT_EQ(GetFileVersionInfoSizeW(own.c_str(), nullptr), 0u);
}
