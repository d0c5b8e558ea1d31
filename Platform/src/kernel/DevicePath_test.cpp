/*
 * Checks how device paths turn into host paths, which ones are refused, and what later calls on a
 * resolved path may reach. The fixture gives each test a temporary device root with a small known
 * tree. Plain mapping goes through DevicePathToHostPath, while tests on links and opened folders
 * look into ResolveDevicePath's result or use it with OpenResolved. Tests that need a place
 * outside the root make a second ScopedDeviceRoot; since that also moves the device root, they set
 * it back to root_ before resolving anything.
 */
#include "DevicePath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace fs = std::filesystem;

namespace {

class DevicePathTest : public ::testing::Test {
 protected:
  // The first DeviceRoot() call after scoped_ took effect also makes the fixed folders, so the
  // tests find more in the root than is created here.
  void SetUp() override {
    root_ = platform::DeviceRoot();
    fs::create_directories(root_ + "/My Documents/Finance");
    Touch("/My Documents/Finance/Checking.kvd");
    Touch("/Caf\xC3\xA9.txt");  // "Café.txt"
  }
  // Makes a file holding the single byte 'x', which the link test reads back. The folder must
  // exist already: the stream makes none and reports no failure here.
  void Touch(const std::string& relative) { std::ofstream(root_ + relative) << "x"; }

  // Built before SetUp runs, so DeviceRoot() already names the temporary folder there. Its
  // destructor restores the earlier root and deletes the tree.
  platform::test::ScopedDeviceRoot scoped_;
  // Absolute and without a trailing slash, so an expected path is root_ followed by "/...".
  std::string root_;
};

struct MappingCase {
  std::u16string device;
  std::string host;  // relative to the root
};

// Each existing component takes the spelling found on the host, and the first missing one ends
// that: "\my documents\New Folder\Data.TXT" gives "/My Documents" from the host and the rest as
// typed. A missing folder in the middle is no error. Repeated separators, "." and a trailing
// separator add nothing to the result.
TEST_F(DevicePathTest, MapsExistingComponentsWithoutRegardToCaseAndKeepsNewNames) {
  const MappingCase cases[] = {
      {u"\\My Documents\\Finance\\Checking.kvd", "/My Documents/Finance/Checking.kvd"},
      {u"\\MY DOCUMENTS\\finance\\CHECKING.KVD", "/My Documents/Finance/Checking.kvd"},
      {u"/my documents/Finance/New File.kvd", "/My Documents/Finance/New File.kvd"},
      {u"\\my documents\\New Folder\\Data.TXT", "/My Documents/New Folder/Data.TXT"},
      {u"\\\\My Documents//.\\Finance\\", "/My Documents/Finance"},
      {u"My Documents\\Finance", "/My Documents/Finance"},
      {u"\\CAF\u00C9.TXT", "/Caf\xC3\xA9.txt"},
      {u"\\", ""},
      {u"/etc/passwd", "/etc/passwd"},  // a host path stays below the root
  };
  for (const MappingCase& c : cases) {
    std::string host;
    ASSERT_TRUE(platform::DevicePathToHostPath(c.device, host)) << platform::Utf16ToUtf8(c.device);
    // For the root itself c.host is empty, so the result must be root_ without a slash at its end.
    EXPECT_EQ(host, root_ + c.host) << platform::Utf16ToUtf8(c.device);
  }
}

// The capital letter is given as C3 89 and the entry on disk holds C3 A9, so this shows both that
// case folding goes beyond ASCII and that the result carries the entry's own bytes.
TEST_F(DevicePathTest, AcceptsUtf8Paths) {
  std::string host;
  ASSERT_TRUE(platform::DevicePathToHostPath(std::string("\\caf\xC3\x89.txt"), host));
  EXPECT_EQ(host, root_ + "/Caf\xC3\xA9.txt");
}

struct RefusedCase {
  std::u16string device;
  DWORD error;
};

TEST_F(DevicePathTest, RefusesPathsThatLeaveTheRootOrCannotBeNames) {
  // The string with a NUL is built with an explicit length of 4, as a plain literal would end at
  // "\a" and be a valid name. The 300 units form one component, longer than the 255 bytes a host
  // file name may have.
  const RefusedCase cases[] = {
      {u"\\..\\etc\\passwd", ERROR_ACCESS_DENIED},
      {u"\\My Documents\\..\\..\\x", ERROR_ACCESS_DENIED},
      {u"../x", ERROR_ACCESS_DENIED},
      {u"C:\\Windows", ERROR_INVALID_NAME},
      {u"\\a<b", ERROR_INVALID_NAME},
      {u"\\a|b", ERROR_INVALID_NAME},
      {u"\\a*b", ERROR_INVALID_NAME},
      {u"\\a\tb", ERROR_INVALID_NAME},
      {std::u16string(u"\\a\0b", 4), ERROR_INVALID_NAME},
      {std::u16string(300, u'x'), ERROR_INVALID_NAME},
      {u"", ERROR_PATH_NOT_FOUND},
  };
  for (const RefusedCase& c : cases) {
    std::string host = "unchanged";
    // Cleared for each case, so that an error left by the one before cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(platform::DevicePathToHostPath(c.device, host)) << platform::Utf16ToUtf8(c.device);
    EXPECT_EQ(GetLastError(), c.error) << platform::Utf16ToUtf8(c.device);
    // A refused path must leave the caller's string untouched.
    EXPECT_EQ(host, "unchanged");
  }
  std::string host;
  EXPECT_FALSE(platform::DevicePathToHostPath(std::string("\\a\0b", 4), host));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(DevicePathTest, RefusesAFolderLinkThatLeadsOutOfTheRoot) {
  // Its constructor makes the new folder the device root, which SetDeviceRoot(root_) undoes below.
  platform::test::ScopedDeviceRoot outside;  // another folder to point at
  const std::string elsewhere = outside.path();
  std::ofstream(elsewhere + "/secret") << "s";
  fs::create_directory_symlink(elsewhere, root_ + "/Escape");
  fs::create_directory_symlink(root_ + "/My Documents", root_ + "/Docs");
  platform::test::SetDeviceRoot(root_);

  std::string host;
  EXPECT_FALSE(platform::DevicePathToHostPath(std::u16string(u"\\escape\\secret"), host));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A link that stays inside is followed, but the result keeps the link's own name, "Docs", rather
  // than the folder it leads to.
  EXPECT_TRUE(platform::DevicePathToHostPath(std::u16string(u"\\docs\\finance\\checking.kvd"), host));
  EXPECT_EQ(host, root_ + "/Docs/Finance/Checking.kvd");
}

// Links are checked at every resolve: a folder or file that resolved once
// and is then swapped for a link leading outside is refused the next time.
TEST_F(DevicePathTest, AFolderOrFileSwappedForALinkAfterAResolveIsRefused) {
  platform::test::ScopedDeviceRoot outside;
  const std::string elsewhere = outside.path();
  fs::create_directories(elsewhere + "/Finance");
  std::ofstream(elsewhere + "/Finance/Checking.kvd") << "s";
  platform::test::SetDeviceRoot(root_);
  const std::u16string file = u"\\my documents\\finance\\checking.kvd";
  platform::detail::HostPath resolved;
  // This resolve must succeed first: the rest shows that its outcome is not carried over once the
  // entries change.
  ASSERT_EQ(platform::detail::ResolveDevicePath(file, resolved), ERROR_SUCCESS);
  ASSERT_FALSE(resolved.leafLinkEscapes);

  fs::remove(root_ + "/My Documents/Finance/Checking.kvd");
  fs::create_symlink(elsewhere + "/Finance/Checking.kvd", root_ + "/My Documents/Finance/Checking.kvd");
  // A last component that leads outside does not make the resolve fail. It is only flagged, and
  // the refusal comes from the call that opens it, here CreateFileW.
  ASSERT_EQ(platform::detail::ResolveDevicePath(file, resolved), ERROR_SUCCESS);
  EXPECT_TRUE(resolved.leafLinkEscapes);
  EXPECT_EQ(CreateFileW(u"\\My Documents\\Finance\\Checking.kvd", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);

  // remove_all deletes the link inside the folder without following it, so the file outside is
  // still there for the next step.
  fs::remove_all(root_ + "/My Documents/Finance");
  fs::create_directory_symlink(elsewhere + "/Finance", root_ + "/My Documents/Finance");
  std::string host;
  EXPECT_FALSE(platform::DevicePathToHostPath(file, host));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // With the link above the last component the resolve itself fails, even for a name that does not
  // exist yet.
  EXPECT_EQ(platform::detail::ResolveDevicePath(u"\\my documents\\finance\\new.kvd", resolved),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // Swapped for a link that stays inside, the folder is reached again.
  fs::remove(root_ + "/My Documents/Finance");
  fs::create_directories(root_ + "/Kept/Finance");
  std::ofstream(root_ + "/Kept/Finance/Checking.kvd") << "k";
  // A relative target counts from the folder holding the link: "../Kept/Finance" from "/My
  // Documents" is "/Kept/Finance" below the root.
  fs::create_directory_symlink("../Kept/Finance", root_ + "/My Documents/Finance");
  ASSERT_TRUE(platform::DevicePathToHostPath(file, host));
  EXPECT_EQ(host, root_ + "/My Documents/Finance/Checking.kvd");
}

// What a resolve checked is what the calls on its result work on: a folder
// swapped for a link leading out after the walk takes no call outside, nor
// does a file swapped for one.
TEST_F(DevicePathTest, CallsOnAResolvedPathStayInTheFoldersItsWalkOpened) {
  platform::test::ScopedDeviceRoot outside;
  const std::string elsewhere = outside.path();
  fs::create_directories(elsewhere + "/Finance");
  std::ofstream(elsewhere + "/Finance/Checking.kvd") << "s";
  platform::test::SetDeviceRoot(root_);
  platform::detail::HostPath made;
  // The file does not exist yet, but its folder is opened now, and that descriptor is what the
  // create below works through.
  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\my documents\\finance\\new.kvd", made), ERROR_SUCCESS);
  platform::detail::HostPath existing;
  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\my documents\\finance\\checking.kvd", existing), ERROR_SUCCESS);

  // The open descriptors follow the renamed folder to "/Moved", while the old path now leads
  // outside.
  fs::rename(root_ + "/My Documents/Finance", root_ + "/Moved");
  fs::create_directory_symlink(elsewhere + "/Finance", root_ + "/My Documents/Finance");
  platform::detail::HostDescriptor created(
      platform::detail::OpenResolved(made, O_WRONLY | O_CREAT | O_EXCL, 0600));
  EXPECT_TRUE(created.valid());
  EXPECT_TRUE(fs::exists(root_ + "/Moved/new.kvd"));
  EXPECT_FALSE(fs::exists(elsewhere + "/Finance/new.kvd"));

  // The second half keeps the folder and swaps the last component, which no descriptor of the
  // resolve holds open.
  fs::remove(root_ + "/Moved/Checking.kvd");
  fs::create_symlink(elsewhere + "/Finance/Checking.kvd", root_ + "/Moved/Checking.kvd");
  errno = 0;
  // Following the link with O_TRUNC would empty the outside file; reading "s" from it at the end
  // shows that it was not touched.
  EXPECT_EQ(platform::detail::OpenResolved(existing, O_WRONLY | O_TRUNC), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(platform::detail::OpenResolved(existing, O_PATH), -1) << "not even as a place";
  std::ifstream kept(elsewhere + "/Finance/Checking.kvd");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "s");
}

// Links that stay inside, absolute or relative, to a folder or a file, are
// followed by the calls as by the resolve.
TEST_F(DevicePathTest, LinksThatStayInsideAreFollowedByTheCalls) {
  fs::create_directory_symlink(root_ + "/My Documents", root_ + "/Docs");
  fs::create_directory_symlink("My Documents/Finance", root_ + "/Money");
  // From "/My Documents/Finance" two steps up reach the root, so this leads to "/Café.txt".
  fs::create_symlink("../../Caf\xC3\xA9.txt", root_ + "/My Documents/Finance/Note.txt");
  for (const char16_t* path : {u"\\docs\\finance\\checking.kvd", u"\\money\\checking.kvd",
                               u"\\docs\\finance\\note.txt"}) {
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << platform::Utf16ToUtf8(path);
    // Starts as 0 so that a read that delivers nothing cannot match 'x'.
    char byte = 0;
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, &byte, 1, &read, nullptr));
    EXPECT_EQ(byte, 'x');
    CloseHandle(file);
  }
}

TEST_F(DevicePathTest, ReportsAFinalLinkLeadingOutsideSoFileFunctionsCanRefuseIt) {
  platform::test::ScopedDeviceRoot outside;
  const std::string target = outside.path() + "/program";
  std::ofstream(target) << "p";
  // "/Program Files" is not created by the fixture; it is among the folders DeviceRoot() makes.
  fs::create_symlink(target, root_ + "/Program Files/Tool.exe");
  fs::create_symlink(root_ + "/Caf\xC3\xA9.txt", root_ + "/Inside.txt");
  platform::test::SetDeviceRoot(root_);

  platform::detail::HostPath resolved;
  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\program files\\tool.exe", resolved), ERROR_SUCCESS);
  // The link counts as an existing entry although its target lies outside, so callers have to look
  // at leafLinkEscapes as well as exists.
  EXPECT_TRUE(resolved.exists);
  EXPECT_TRUE(resolved.leafLinkEscapes);
  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\inside.txt", resolved), ERROR_SUCCESS);
  EXPECT_FALSE(resolved.leafLinkEscapes);
}

TEST_F(DevicePathTest, DescribesTheParentAndLastComponent) {
  platform::detail::HostPath resolved;
  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\my documents\\finance\\checking.kvd", resolved),
            ERROR_SUCCESS);
  EXPECT_TRUE(resolved.exists);
  EXPECT_TRUE(resolved.parentIsFolder);
  EXPECT_EQ(resolved.parent, root_ + "/My Documents/Finance");
  EXPECT_EQ(resolved.leaf, "Checking.kvd");

  // A missing folder still resolves with ERROR_SUCCESS; callers learn of it from parentIsFolder.
  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\Missing\\x.txt", resolved), ERROR_SUCCESS);
  EXPECT_FALSE(resolved.exists);
  EXPECT_FALSE(resolved.parentIsFolder);

  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\caf\u00e9.txt\\x.txt", resolved), ERROR_SUCCESS);
  EXPECT_FALSE(resolved.parentIsFolder);  // a file is no folder

  // Without LastComponent::Pattern a '*' is refused with ERROR_INVALID_NAME, as "\a*b" is above.
  ASSERT_EQ(platform::detail::ResolveDevicePath(u"\\My Documents\\*.kvd", resolved,
                                                platform::detail::LastComponent::Pattern),
            ERROR_SUCCESS);
  EXPECT_EQ(resolved.parent, root_ + "/My Documents");
  EXPECT_EQ(resolved.leaf, "*.kvd");
}

// A file of the process's own user, named in any letter case; not a
// folder, a link (even to an own file), a missing name or another user's file.
TEST_F(DevicePathTest, OwnFilesAreFilesOfThisUserReachedWithoutALink) {
  fs::create_directories(root_ + "/Temp/Folder");
  Touch("/Temp/tmp1A.tmp");
  Touch("/Temp/theirs.tmp");
  fs::create_symlink(root_ + "/Temp/tmp1A.tmp", root_ + "/Temp/link.tmp");
  // Giving a file to another user generally needs root, so that check runs only when the chown
  // worked.
  const bool otherOwner = geteuid() == 0 && ::chown((root_ + "/Temp/theirs.tmp").c_str(), 4321, 4321) == 0;
  struct Case {
    const char16_t* path;
    bool own;
  } cases[] = {
      {u"\\Temp\\tmp1A.tmp", true},   {u"\\TEMP\\TMP1a.TMP", true}, {u"\\Temp\\Folder", false},
      {u"\\Temp\\link.tmp", false},   {u"\\Temp\\missing.tmp", false}, {u"\\Temp", false},
      {u"\\..\\Temp\\tmp1A.tmp", false},
  };
  // The ".." path is false although its last part names an own file: a path that does not resolve
  // has no own file.
  for (const Case& c : cases) EXPECT_EQ(c.own, platform::IsOwnFile(c.path)) << fs::path(std::u16string(c.path));
  if (otherOwner) {
    EXPECT_FALSE(platform::IsOwnFile(u"\\Temp\\theirs.tmp"));
  }
}

}  // namespace
