/*
 * Checks the registry from two sides: through the Reg calls a program makes, and through
 * RegistryStore and SQLite connections of the test's own that see what is on disk. Tests run on a
 * ScopedDeviceRoot of their own, so no test meets another's keys. Tests that edit the database
 * file keep an order: make the keys, have the process let go of the database by opening another
 * root's, change the bytes, then name the root again and open. Lock tests play the other process
 * with a second SQLite connection, and count waits by callback instead of measuring time.
 */
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"
#include "NewRegistryImage.h"
#include "RegistryPreparation.h"
#include "RegistrySchema.h"
#include "RegistryStore.h"

namespace {

// Three levels below the current user. Creating it makes Software and Vendor on the way, so a
// fresh registry holding only this key has seven rows in its key table: four predefined roots and
// these three.
constexpr const char16_t* kRoot = u"Software\\Vendor\\Sample HandHeld";

// Gives a test its own root and closes the handles it opened. Keys made with Create or Open belong
// to the fixture; a test that closes a key itself must get it from the Reg call directly, or the
// handle is closed twice.
class RegistryTest : public ::testing::Test {
 protected:
  // Results are ignored because some handles are dead by now, such as those a change of root made
  // invalid. GoogleTest runs this before the fixture's members are destroyed, so the root is still
  // there.
  void TearDown() override {
    for (HKEY key : open_) RegCloseKey(key);
  }
  // Returns a key the fixture closes later. It uses EXPECT because ASSERT can't be used in a
  // function that returns a value; after a failure the test goes on with whatever handle the call
  // left.
  HKEY Create(const char16_t* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition),
              ERROR_SUCCESS);
    open_.push_back(key);
    return key;
  }
  // Hands the result back instead of expecting success, since many tests want the error. Only a
  // key that was opened is kept for closing.
  LONG Open(const char16_t* path, HKEY& key) {
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (result == ERROR_SUCCESS) open_.push_back(key);
    return result;
  }
  // The size is in bytes and counts the terminating NUL: a text of 2 characters is written as (2 +
  // 1) * 2 = 6 bytes.
  static LONG SetString(HKEY key, const char16_t* name, const std::u16string& text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * 2));
  }
  static LONG SetDword(HKEY key, const char16_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  // Lists names by asking for index 0, 1, 2 and so on until the registry says there are no more,
  // so the result also shows the order of enumeration.
  static std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
      WCHAR name[256];
      // Goes in as the buffer's room in characters and comes back as the name's length without its
      // NUL. It has to be set again for each value, or a short name would shrink the room for the
      // next.
      DWORD chars = 256;
      LONG result = RegEnumValueW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(result, ERROR_SUCCESS);
      // An unexpected error ends the loop too; otherwise an index that keeps failing would loop
      // for ever.
      if (result != ERROR_SUCCESS) break;
      names.emplace_back(name, chars);
    }
    return names;
  }
  static std::vector<std::u16string> SubkeyNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
      WCHAR name[256];
      DWORD chars = 256;
      FILETIME written{};
      LONG result = RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, &written);
      if (result == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(result, ERROR_SUCCESS);
      if (result != ERROR_SUCCESS) break;
      // A FILETIME counts 100 ns steps from 1601, and its low half overflows after about 429
      // seconds. A real time therefore has a high half above zero, and a zero here means no time
      // was filled in.
      EXPECT_NE(written.dwHighDateTime, 0u);
      names.emplace_back(name, chars);
    }
    return names;
  }

  // Declared before the handles, so it is built first and destroyed last.
  platform::test::ScopedDeviceRoot root_;
  std::vector<HKEY> open_;
};

TEST_F(RegistryTest, CreatesMissingKeysAndReportsWhetherTheKeyIsNew) {
  DWORD disposition = 0;
  // Makes all four levels in one call; the disposition speaks of the last one.
  Create(u"Software\\Vendor\\Sample HandHeld\\HandHeld - Generic", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  Create(u"SOFTWARE\\vendor\\Sample Handheld\\handheld - generic", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  // Nobody asked for this key by itself: it exists because the first call made it on the way down.
  Create(u"Software\\Vendor", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  HKEY key = nullptr;
  EXPECT_EQ(Open(u"software\\VENDOR\\sample handheld", key), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(key), std::vector<std::u16string>{u"HandHeld - Generic"});  // case as created

  // Folding has to cover more than A to Z, or the second spelling would make a second key beside
  // the first.
  Create(u"Software\\Vendor\\Caf\u00E9 \u0153uvre", &disposition);  // beyond ASCII: "Café œuvre"
  Create(u"Software\\Vendor\\CAF\u00C9 \u0152UVRE", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  // Starts as something other than null, so the check below proves that a failed open clears the
  // caller's handle.
  HKEY missing = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(Open(u"Software\\Vendor\\Other", missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // The same path under another predefined root is another key, and nothing was made there.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRoot, 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, QueriesReportSizeTypeAndMoreDataWithoutCopying) {
  HKEY key = Create(kRoot);
  const std::u16string path = u"\\My Documents\\Vendor\\Finance\\";
  ASSERT_EQ(SetString(key, u"User Path", path), ERROR_SUCCESS);
  // The path has 29 characters, so (29 + 1) * 2 = 60 bytes with the NUL.
  const DWORD expectedBytes = static_cast<DWORD>((path.size() + 1) * 2);

  DWORD type = 0, bytes = 0;
  // A null buffer with a size pointer asks for type and size only. The name is spelled in another
  // case on purpose.
  EXPECT_EQ(RegQueryValueExW(key, u"user path", nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(bytes, expectedBytes);

  WCHAR small[8];
  std::fill(std::begin(small), std::end(small), u'#');
  // 8 characters are 16 bytes, too few for 60. The call must answer with the size needed, so a
  // caller can allocate and ask again.
  bytes = sizeof small;
  EXPECT_EQ(RegQueryValueExW(key, u"User Path", nullptr, &type, reinterpret_cast<BYTE*>(small), &bytes), ERROR_MORE_DATA);
  EXPECT_EQ(bytes, expectedBytes);
  EXPECT_EQ(small[0], u'#') << "nothing is copied into a short buffer";

  WCHAR text[64];
  // States exactly the 60 bytes needed although the buffer has 128, to test the boundary: a size
  // equal to the data's is enough.
  bytes = expectedBytes;
  EXPECT_EQ(RegQueryValueExW(key, u"User Path", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes, expectedBytes);
  EXPECT_EQ(std::u16string(text), path);

  EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, nullptr, &bytes), ERROR_FILE_NOT_FOUND);
  // A buffer without a size pointer is refused, because the call couldn't know how much fits.
  EXPECT_EQ(RegQueryValueExW(key, u"User Path", nullptr, &type, reinterpret_cast<BYTE*>(text), nullptr),
            ERROR_INVALID_PARAMETER);
}

// Data goes in and comes out byte for byte, except that string types get the NUL they lack. "ab"
// written as 4 bytes is stored as 6, an empty REG_SZ as 2, and the 16 bytes of the list, which end
// in one NUL, as 18 with the second NUL a list needs.
TEST_F(RegistryTest, StoresEveryTypeAsWrittenAndTerminatesStrings) {
  HKEY key = Create(kRoot);
  const BYTE binary[5] = {0, 1, 2, 0xFE, 0xFF};
  const char16_t unterminated[] = {u'a', u'b'};
  const char16_t multi[] = u"one\0two";  // one final NUL missing
  const BYTE qword[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Holds bytes in std::string with explicit lengths, since the data contains NULs that would end
  // a plain literal early.
  struct Case {
    const char16_t* name;
    DWORD type;
    std::string written;
    std::string stored;
  } cases[] = {
      {u"Show Year", REG_DWORD, std::string("\x01\0\0\0", 4), std::string("\x01\0\0\0", 4)},
      {u"Password Crib", REG_BINARY, std::string(reinterpret_cast<const char*>(binary), 5),
       std::string(reinterpret_cast<const char*>(binary), 5)},
      {u"Empty", REG_BINARY, "", ""},
      {u"Unterminated", REG_SZ, std::string(reinterpret_cast<const char*>(unterminated), 4),
       std::string("a\0b\0\0\0", 6)},
      {u"Nothing", REG_SZ, "", std::string("\0\0", 2)},
      {u"List", REG_MULTI_SZ, std::string(reinterpret_cast<const char*>(multi), sizeof multi),
       std::string(reinterpret_cast<const char*>(multi), sizeof multi) + std::string("\0\0", 2)},
      {u"Big", REG_QWORD, std::string(reinterpret_cast<const char*>(qword), 8),
       std::string(reinterpret_cast<const char*>(qword), 8)},
      {u"", REG_SZ, std::string("d\0\0\0", 4), std::string("d\0\0\0", 4)},
  };
  // Everything is written before anything is read back, so the second loop also shows that no
  // later write disturbed an earlier value.
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.written.data()),
                             static_cast<DWORD>(c.written.size())),
              ERROR_SUCCESS);
  }
  for (const Case& c : cases) {
    // Larger than the longest stored value, the list's 18 bytes, so no case here runs into
    // ERROR_MORE_DATA.
    BYTE buffer[64] = {};
    DWORD type = 0, bytes = sizeof buffer;
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, buffer, &bytes), ERROR_SUCCESS)
        << platform::Utf16ToUtf8(c.name);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), bytes), c.stored) << platform::Utf16ToUtf8(c.name);
  }
  DWORD bytes = 0;
  // A null name and an empty name mean the same value: this finds the 4 bytes the last case stored
  // under u"".
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &bytes), ERROR_SUCCESS);  // the default value
  EXPECT_EQ(bytes, 4u);
  // Null data is refused when the size says there are 4 bytes to read.
  EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
  HKEY key = Create(kRoot);
  ASSERT_EQ(SetDword(key, u"Show Year", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, u"LockTime", 3), ERROR_SUCCESS);
  // Replaces the data of the first value. Both its spelling and its place before LockTime have to
  // survive, as the list below checks.
  ASSERT_EQ(SetDword(key, u"SHOW YEAR", 0), ERROR_SUCCESS);
  // Starts at 9, so that reading 0 proves the call filled it in.
  DWORD value = 9, bytes = sizeof value;
  EXPECT_EQ(RegQueryValueExW(key, u"show year", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes), ERROR_SUCCESS);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"Show Year", u"LockTime"}));

  // Names are data, never part of a statement.
  const char16_t* hostile = u"x'); DROP TABLE vals; --";
  ASSERT_EQ(SetDword(key, hostile, 5), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, hostile, nullptr, nullptr, nullptr, &bytes), ERROR_SUCCESS);
  // Show Year, LockTime and the odd name. Had the name run as SQL, the table of values would be
  // gone and the enumeration would fail.
  EXPECT_EQ(ValueNames(key).size(), 3u);

  EXPECT_EQ(RegDeleteValueW(key, u"show YEAR"), ERROR_SUCCESS);
  // The delete above matched in another case, so the first spelling finds nothing either.
  EXPECT_EQ(RegDeleteValueW(key, u"Show Year"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"LockTime", hostile}));
}

TEST_F(RegistryTest, EnumeratesSubkeysSortedAndChecksNameBuffers) {
  HKEY root = Create(kRoot);
  // Made out of order, and with a lower-case "alpha": a plain comparison of character codes would
  // put "Beta" before it.
  for (const char16_t* name : {u"Today_PlugIn", u"HandHeld - Generic", u"alpha", u"Beta"})
    Create((std::u16string(kRoot) + u"\\" + name).c_str());
  EXPECT_EQ(SubkeyNames(root),
            (std::vector<std::u16string>{u"alpha", u"Beta", u"HandHeld - Generic", u"Today_PlugIn"}));

  WCHAR name[5];
  DWORD chars = 5;  // "alpha" needs 6 with its NUL
  EXPECT_EQ(RegEnumKeyExW(root, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  chars = 6;
  // Four subkeys have the indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(RegEnumKeyExW(root, 4, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  ASSERT_EQ(SetDword(root, u"LongValueName", 1), ERROR_SUCCESS);
  chars = 5;
  DWORD bytes = 0;
  // Here the name is what doesn't fit: "LongValueName" needs 14 characters with its NUL and the
  // buffer has 5.
  EXPECT_EQ(RegEnumValueW(root, 0, name, &chars, nullptr, nullptr, nullptr, &bytes), ERROR_MORE_DATA);
  WCHAR longName[32];
  chars = 32;
  BYTE data[2];
  bytes = sizeof data;
  // Now the name fits and the data doesn't: a DWORD needs 4 bytes and 2 are offered. The size
  // comes back as 4, as it does for a query.
  EXPECT_EQ(RegEnumValueW(root, 0, longName, &chars, nullptr, nullptr, data, &bytes), ERROR_MORE_DATA);
  EXPECT_EQ(bytes, 4u);
}

TEST_F(RegistryTest, DeletingAKeyRemovesItsSubtree) {
  HKEY profile = Create(u"Software\\Vendor\\Sample HandHeld\\HandHeld - Generic");
  HKEY account = Create(u"Software\\Vendor\\Sample HandHeld\\HandHeld - Generic\\KV_ Checking");
  ASSERT_EQ(SetDword(account, u"Memo", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(profile, u"LockTime", 1), ERROR_SUCCESS);
  // A sibling of the key about to be deleted, to show that the delete stays inside its subtree.
  HKEY other = Create(u"Software\\Vendor\\Other");

  // Deletes two levels above the account key, which still has an open handle, as does the profile
  // key between them.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"software\\vendor\\SAMPLE HANDHELD"), ERROR_SUCCESS);
  HKEY key = nullptr;
  EXPECT_EQ(Open(kRoot, key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(u"Software\\Vendor\\Sample HandHeld\\HandHeld - Generic\\KV_ Checking", key), ERROR_FILE_NOT_FOUND);
  // A handle outlives its key. Using it reports that the key was deleted, which is another answer
  // than the one for a handle that was closed or made up.
  EXPECT_EQ(SetDword(account, u"Memo", 0), ERROR_KEY_DELETED);
  DWORD bytes = 0;
  EXPECT_EQ(RegQueryValueExW(profile, u"LockTime", nullptr, nullptr, nullptr, &bytes), ERROR_KEY_DELETED);
  EXPECT_EQ(SetDword(other, u"Kept", 1), ERROR_SUCCESS);

  // Creating the key again gives a new, empty key.
  DWORD disposition = 0;
  HKEY again = Create(kRoot, &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  EXPECT_TRUE(SubkeyNames(again).empty());

  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Missing"), ERROR_FILE_NOT_FOUND);
  // An empty subkey would name the predefined root itself, and that can't be deleted.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, RefusesHandlesThatNameNoKey) {
  // An arbitrary number that no call returned as a handle.
  HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
  DWORD bytes = 0;
  EXPECT_EQ(RegQueryValueExW(bogus, u"x", nullptr, nullptr, nullptr, &bytes), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetDword(bogus, u"x", 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
  HKEY key = nullptr;
  // Calls the registry directly rather than through Create, because this test closes the key
  // itself and the fixture would close it again.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  // Predefined roots are not handles a caller opened, yet closing one reports success.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, EachDeviceRootHasItsOwnRegistry) {
  HKEY key = Create(kRoot);
  ASSERT_EQ(SetDword(key, u"LockTime", 7), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(root_.path() + "/registry.db"));
  {
    // Becomes the current root while this scope lasts; when it ends, the fixture's root is current
    // again, as the reopening below relies on.
    platform::test::ScopedDeviceRoot other;
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetDword(key, u"LockTime", 8), ERROR_INVALID_HANDLE) << "handles of the previous root are gone";
  }
  HKEY reopened = nullptr;
  // The old handle stays invalid after the root is back, so the key is opened anew.
  ASSERT_EQ(Open(kRoot, reopened), ERROR_SUCCESS);
  DWORD value = 0, bytes = sizeof value;
  EXPECT_EQ(RegQueryValueExW(reopened, u"LockTime", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes),
            ERROR_SUCCESS);
  // 7 and not 8: the write through the old handle was refused and reached neither registry.
  EXPECT_EQ(value, 7u);
}

TEST(RegistryDamage, ADamagedDatabaseGivesAClearErrorAndIsLeftAlone) {
  platform::test::ScopedDeviceRoot root;
  const std::string file = root.path() + "/registry.db";
  // Two pages' worth of one letter, without the header every SQLite database starts with.
  const std::string garbage(8192, 'Z');
  std::ofstream(file, std::ios::binary) << garbage;
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_BADDB);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, 0, &key), ERROR_BADDB);
  DWORD bytes = 0;
  // A predefined root needs no open before it is used, so this query is the first to reach the
  // database on its own path and must report the same damage.
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"x", nullptr, nullptr, nullptr, &bytes), ERROR_BADDB);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

// A database cut short or with a page overwritten may still answer some
// reads; it is reported damaged as a whole and never written.
TEST(RegistryDamage, ACutOrOverwrittenDatabaseIsDamagedAsAWhole) {
  // One way to spoil a database. The lambdas capture nothing, so they convert to a plain function
  // pointer.
  struct Damage {
    const char* name;
    void (*apply)(std::string& bytes);
  };
  const Damage damages[] = {
      {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
      {"second page overwritten", [](std::string& bytes) { bytes.replace(4096, 4096, std::string(4096, 'Z')); }},
  };
  for (const Damage& damage : damages) {
    platform::test::ScopedDeviceRoot root;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    // 400 values of 40 bytes are 16000 bytes of data alone, more than the 12288 the size check
    // below asks for. That makes sure a second page exists to overwrite.
    for (int i = 0; i < 400; ++i) {
      const std::u16string name = u"Value " + platform::Utf8ToUtf16(std::to_string(i));
      const std::string data(40, static_cast<char>(i));
      ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()), 40),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
    const std::string file = root.path() + "/registry.db";
    {
      // Another root closes this one's database.
      platform::test::ScopedDeviceRoot other;
      HKEY none = nullptr;
      // This open is what makes the process let go. When the last connection closes, SQLite moves
      // its log into the database file, so the bytes read next are the whole registry.
      RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, 0, &none);
    }
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 3u * 4096) << damage.name;
    damage.apply(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // Names the root again after the file was changed, so the next call opens the altered bytes.
    platform::test::SetDeviceRoot(root.path());
    // Even a plain read is refused, though the key asked for might lie on a page that is still
    // intact.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, 0, &key), ERROR_BADDB) << damage.name;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Other", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_BADDB) << damage.name;
    std::ifstream in(file, std::ios::binary);
    // Neither the open nor the attempt to create a key may have touched the file, so whatever can
    // still be recovered from it stays.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << damage.name;
  }
}

// A link in the database's place, or in its log's, is never followed: the
// registry refuses to open and nothing outside the root is made or written.
TEST(RegistryDamage, ALinkInTheDatabasesPlaceIsNotFollowed) {
  // The last two are the companions SQLite keeps beside a database in WAL mode. SQLite would open
  // or create them by name, so they need the same check as the database.
  for (const char* linked : {"registry.db", "registry.db-wal", "registry.db-shm"}) {
    platform::test::ScopedDeviceRoot outside;
    // Nothing exists here. If the link were followed, creating the file would make it appear,
    // which is what the last check looks for.
    const std::string target = outside.path() + "/elsewhere";
    platform::test::ScopedDeviceRoot root;
    std::filesystem::create_symlink(target, root.path() + "/" + linked);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED) << linked;
    EXPECT_FALSE(std::filesystem::exists(target)) << linked;
  }
}

// The folded name of a key as stored, read by another connection.
std::string StoredFold(const std::string& file, const char* keyName) {
  sqlite3* reader = nullptr;
  std::string fold;
  if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(reader, "SELECT fold FROM keys WHERE name = ?1", -1, &query, nullptr);
    const std::u16string name = platform::Utf8ToUtf16(keyName);
    // Names are stored as blobs of UTF-16, 2 bytes a character. SQLite holds no blob equal to a
    // text, so a name bound as text would match no row.
    sqlite3_bind_blob(query, 1, name.data(), static_cast<int>(name.size() * 2), SQLITE_TRANSIENT);
    if (sqlite3_step(query) == SQLITE_ROW)
      fold.assign(static_cast<const char*>(sqlite3_column_blob(query, 0)), sqlite3_column_bytes(query, 0));
    // The bytes were copied out above because SQLite's pointer to the column is dead once the
    // statement is finalized.
    sqlite3_finalize(query);
  }
  // Needed after a failed open as well, since SQLite can hand out a connection along with the
  // error. Closing a null one does nothing.
  sqlite3_close(reader);
  return fold;
}

// This process lets go of the database it has open, by opening another root's.
void LetGoOfTheDatabase() {
  platform::test::ScopedDeviceRoot other;
  HKEY none = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, 0, &none);
}

// A flipped bit in a key's name in the index of names leaves every page
// well formed, so only the rows checked against the index show it: the
// registry is damaged, and left as it is.
TEST(RegistryDamage, AFlippedBitInAnIndexIsDamage) {
  platform::test::ScopedDeviceRoot root;
  // Two-digit numbers keep all 30 names at the same length, so changing a digit changes no
  // record's size.
  for (int i = 10; i < 40; ++i) {
    const std::u16string path = u"Software\\Key" + platform::Utf8ToUtf16(std::to_string(i));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  LetGoOfTheDatabase();
  const std::string file = root.path() + "/registry.db";
  const std::string fold = StoredFold(file, "Key15");
  // Five characters of 2 bytes. An empty answer, which means the row wasn't found, stops the test
  // here before any byte is changed.
  ASSERT_EQ(fold.size(), 10u);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The table's rows hold the name twice and the folded name once; the
  // index holds the folded name alone, on its own page.
  const size_t inTable = bytes.find(fold);
  // Starts looking at the page after the one with the table's row. With the row at 5000, 5000 /
  // 4096 + 1 = 2, so the search begins at 8192 and can't find the table's copy again.
  const size_t inIndex = bytes.find(fold, (inTable / 4096 + 1) * 4096);
  ASSERT_NE(inIndex, std::string::npos);
  bytes[inIndex + fold.size() - 1] ^= 0x01;  // "KEY15" reads "KEY14"
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  platform::test::SetDeviceRoot(root.path());
  HKEY key = nullptr;
  // The first call asks for the key whose entry was altered, the next for one that has nothing to
  // do with it. Both must fail, as the damage counts for the whole registry.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Key15", 0, 0, &key), ERROR_BADDB);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Key50", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_BADDB);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST(RegistryDamage, ANewDatabaseIsTheOwnersAlone) {
  platform::test::ScopedDeviceRoot root;
  // This mask by itself would leave a new file readable by everyone, so the owner-only mode
  // checked below has to come from the registry.
  const mode_t previous = ::umask(022);
  HKEY key = nullptr;
  // The result is kept and checked only after the mask is restored. The mask belongs to the whole
  // process, and an assertion returning early would leave it changed for later tests.
  const LONG created = RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr);
  ::umask(previous);
  ASSERT_EQ(created, ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(std::filesystem::status(root.path() + "/registry.db").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The mode and schema a database file holds, as another connection reads
// them: "wal 4" for a set-up registry (its four predefined roots).
std::string ModeAndRoots(const std::string& file) {
  sqlite3* reader = nullptr;
  std::string found;
  // Called by SQLite once for each row; puts a space before every result but the first. Returning
  // 0 lets the query go on.
  const auto append = [](void* out, int, char** row, char**) {
    *static_cast<std::string*>(out) += std::string(static_cast<std::string*>(out)->empty() ? "" : " ") + row[0];
    return 0;
  };
  if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(reader, "PRAGMA journal_mode", append, &found, nullptr);
    // Counts all keys, so it gives 4 only while nobody has added one.
    sqlite3_exec(reader, "SELECT count(*) FROM keys", append, &found, nullptr);
  }
  sqlite3_close(reader);
  return found;
}

// The tables, indexes and rows of a database, as text.
std::string Contents(sqlite3* db) {
  std::string found;
  const auto append = [](void* out, int columns, char** row, char**) {
    // A null column becomes empty text. That happens for indexes SQLite makes by itself, which
    // have no SQL.
    for (int i = 0; i < columns; ++i) *static_cast<std::string*>(out) += std::string(row[i] ? row[i] : "") + "|";
    *static_cast<std::string*>(out) += "\n";
    return 0;
  };
  // Sorted by name so that the order in which things were created doesn't count.
  sqlite3_exec(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name", append, &found, nullptr);
  // Names are UTF-16 blobs with zero bytes in them, which would cut the text short, so they are
  // compared as hex. The times are compared too, which works only while the schema gives the roots
  // fixed ones.
  sqlite3_exec(db, "SELECT id, parent, hex(name), hex(fold), written FROM keys ORDER BY id", append, &found, nullptr);
  sqlite3_exec(db, "SELECT count(*) FROM vals", append, &found, nullptr);
  return found;
}

// The image made when the layer was built is the schema as this SQLite
// makes it, marked for the write-ahead log.
TEST(RegistryCreation, TheBuiltImageHoldsTheSchema) {
  const std::string_view image = platform::detail::NewRegistryImage();
  // A SQLite file begins with a header of 100 bytes, so an image must be longer; this also covers
  // the reads at 18 and 19 below.
  ASSERT_GT(image.size(), 100u);
  EXPECT_EQ(std::string(image.substr(0, 16)), std::string("SQLite format 3\0", 16));
  // Bytes 18 and 19 are the header's write and read versions: 2 stands for the write-ahead log, 1
  // for the older rollback journal.
  EXPECT_EQ(image[18], 2);
  EXPECT_EQ(image[19], 2);
  sqlite3* made = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &made));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(made, platform::detail::kRegistrySchema, nullptr, nullptr, nullptr));
  sqlite3* built = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &built));
  // Must come from SQLite's own allocator, because the connection is told below to free it on
  // close. The copy also gives a buffer that can be changed, which the image's view does not.
  auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
  ASSERT_NE(bytes, nullptr);
  std::memcpy(bytes, image.data(), image.size());
  bytes[18] = bytes[19] = 1;  // read in memory, where there is no log
  ASSERT_EQ(SQLITE_OK, sqlite3_deserialize(built, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                                           static_cast<sqlite3_int64>(image.size()),
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY));
  const std::string expected = Contents(made);
  // Guards the comparison that follows: if both queries had failed, two empty texts would be
  // equal.
  EXPECT_NE(expected.find("keys"), std::string::npos);
  EXPECT_EQ(expected, Contents(built));
  sqlite3_close(built);
  sqlite3_close(made);
}

// A new database takes its place whole, in WAL mode and with the schema;
// an empty file (a start of an earlier version cut short) is set up in
// place. Nothing else is left in the folder.
TEST(RegistryCreation, ANewDatabaseIsSetUpWholeBeforeItIsUsed) {
  struct Case {
    const char* name;
    bool emptyFileThere;
  };
  // The two starting points differ in who made the file, which decides whether its mode can be
  // checked at the end.
  for (const Case& c : {Case{"no file", false}, Case{"an empty file", true}}) {
    platform::test::ScopedDeviceRoot root;
    // In a folder of its own, so the listing below sees the store's files and nothing else the
    // root may contain.
    const std::string file = root.path() + "/store/registry.db";
    std::filesystem::create_directory(root.path() + "/store");
    if (c.emptyFileThere) std::ofstream(file, std::ios::binary).close();
    {
      platform::detail::RegistryStore store(file);
      ASSERT_EQ(ERROR_SUCCESS, store.Open()) << c.name;
      // Read while the store is still open, so another connection already finds the schema and the
      // mode in place.
      EXPECT_EQ("wal 4", ModeAndRoots(file)) << c.name;
    }
    // The store is closed by now. Its last connection takes the log and its companion away, so
    // anything beside the database would be a leftover of the setup.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(root.path() + "/store"))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"registry.db"}, left) << c.name;
    // The empty file was made by this test's stream, so its mode says nothing about the store.
    if (!c.emptyFileThere) {
      EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
  }
}

// A database prepared on a thread of its own at the start, made whole and
// opened there, is the one the first open takes, once; the registry calls
// then find it.
TEST(RegistryCreation, APreparedDatabaseIsTakenByTheFirstOpen) {
  platform::test::ScopedDeviceRoot root;
  const std::string file = root.path() + "/registry.db";
  // No wait follows: the create below has to cope whether the preparation is done, under way or
  // not begun.
  platform::PrepareRegistryInBackground();
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueExW(key, u"Prepared", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // Asks for the prepared database again after the first open; a second taker must get neither the
  // mark that it was made nor a connection, or two owners would close the same one.
  const platform::detail::RegistryPreparation::Prepared left = platform::detail::RegistryPreparation::Take(file);
  EXPECT_FALSE(left.made) << "taken once";
  EXPECT_EQ(nullptr, left.connection) << "taken once";
  // Position 0 means the text starts with "wal ". The count after it is not fixed at 4 here,
  // because creating the test's key added three rows.
  EXPECT_EQ(0u, ModeAndRoots(file).rfind("wal ", 0)) << ModeAndRoots(file);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The root's registry, made with the test's key and let go of by this
// process; its file.
std::string RegistryLetGoOf(const platform::test::ScopedDeviceRoot& root) {
  // The root passed in must be the current one, since the key is created through the registry and
  // not through the path.
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegCloseKey(key);
  LetGoOfTheDatabase();
  return root.path() + "/registry.db";
}

// A tool keeping the database in exclusive locking mode with a write open.
constexpr const char* kExclusiveWrite =
    "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE keys SET written = written + 1";

// Another connection on the database; `hold` is run on it at once.
sqlite3* Holder(const std::string& file, const char* hold) {
  // The caller has to end the hold with LetGo. The SQL given is expected to leave a transaction
  // open, since that is what keeps the lock.
  sqlite3* holder = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &holder));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(holder, hold, nullptr, nullptr, nullptr)) << hold;
  return holder;
}

// Commits and closes, and both matter: in exclusive locking mode a connection keeps its locks
// after the commit until it is closed.
void LetGo(sqlite3* holder) {
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
}

// Another process holding the database (a tool keeping it in exclusive
// locking mode with a write open) is waited for: once it lets go the open
// goes on; while it keeps it the open gives up after one wait, not one for
// every try of the switch to WAL.
TEST(RegistryLock, AnOpenWaitsOnceForAnotherConnectionThatHoldsTheDatabase) {
  platform::test::ScopedDeviceRoot root;
  const std::string file = RegistryLetGoOf(root);
  sqlite3* holder = Holder(file, kExclusiveWrite);
  using platform::detail::RegistryStore;
  int waits = 0;
  {
    // A short limit, as this store waits it out in full: the holder lets go only in the second
    // part.
    RegistryStore kept(file, 200, [&](std::chrono::milliseconds) { ++waits; });
    EXPECT_EQ(ERROR_SHARING_VIOLATION, kept.Open()) << "the cause the caller tells";
    EXPECT_EQ(1, waits);
  }
  waits = 0;
  // Runs on the opening thread just as its wait begins. Letting go from here makes the order
  // certain without a second thread or a sleep.
  RegistryStore released(file, RegistryStore::kBusyTimeoutMs, [&](std::chrono::milliseconds) {
    // A second wait is counted but does nothing more, so the holder isn't closed twice and the
    // check for one wait can fail.
    if (++waits > 1 || holder == nullptr) return;
    LetGo(holder);
    holder = nullptr;
  });
  EXPECT_EQ(ERROR_SUCCESS, released.Open());
  EXPECT_EQ(1, waits) << "the open waited for the holder";
  EXPECT_EQ(nullptr, holder);
  // Reached with a holder only if no wait began; closes it so that the root can be removed.
  if (holder != nullptr) sqlite3_close(holder);
}

// The preparation opens nothing it would have to wait for, and follows no
// link: a database another connection holds is left to the registry's open,
// which waits for it as ever.
TEST(RegistryLock, APreparationLeavesAHeldDatabaseToTheOpen) {
  platform::test::ScopedDeviceRoot root;
  const std::string file = RegistryLetGoOf(root);
  sqlite3* holder = Holder(file, kExclusiveWrite);
  platform::PrepareRegistryInBackground();
  // Whoever takes a prepared connection owns it, so the test closes one it didn't expect.
  const platform::detail::RegistryPreparation::Prepared prepared = platform::detail::RegistryPreparation::Take(file);
  EXPECT_FALSE(prepared.made);
  EXPECT_EQ(nullptr, prepared.connection);
  if (prepared.connection != nullptr) sqlite3_close(prepared.connection);
  LetGo(holder);
  HKEY key = nullptr;
  // The hold ended just before, so the ordinary open gets through even though the preparation had
  // given up.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, 0, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(RegistryDamage, APreparationFollowsNoLinkBesideTheDatabase) {
  platform::test::ScopedDeviceRoot outside;
  const std::string target = outside.path() + "/elsewhere";
  platform::test::ScopedDeviceRoot root;
  const std::string file = root.path() + "/registry.db";
  // The database itself doesn't exist yet. The link lies where SQLite would put the log of a new
  // one.
  std::filesystem::create_symlink(target, file + "-wal");
  platform::PrepareRegistryInBackground();
  const platform::detail::RegistryPreparation::Prepared prepared = platform::detail::RegistryPreparation::Take(file);
  EXPECT_EQ(nullptr, prepared.connection);
  if (prepared.connection != nullptr) sqlite3_close(prepared.connection);
  HKEY key = nullptr;
  // The preparation's refusal must not hide the cause: the registry's own open still reports the
  // link.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(std::filesystem::exists(target));
}

// Reads a file whole, past any zero bytes. A file that can't be opened gives an empty string,
// which is why a caller that compares must first check for content.
std::string HostFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The database or a companion swapped for a link after the registry's link
// check: the open follows none of them out of the root, and the file
// beyond is left as it was.
TEST(RegistryDamage, AnOpenFollowsNoLinkSwappedInAfterTheCheck) {
  platform::test::ScopedDeviceRoot outside;
  HKEY key = nullptr;
  // Makes a complete registry outside. A link to it would open without any complaint from SQLite,
  // so only a refusal to follow links can make the open fail.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Outside", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegCloseKey(key);
  LetGoOfTheDatabase();
  const std::string beyond = outside.path() + "/registry.db";
  const std::string bytes = HostFileBytes(beyond);
  ASSERT_FALSE(bytes.empty());
  for (const char* ending : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(std::string("registry.db") + ending);
    platform::test::ScopedDeviceRoot root;
    const std::string file = RegistryLetGoOf(root);
    // Makes room for the link. Removing a companion that is already gone is no error.
    std::filesystem::remove(file + ending);
    // The database's link leads to the real registry outside, a companion's to a name that doesn't
    // exist. The first is checked for changes, the second for having been created.
    const std::string target = std::string(ending).empty() ? beyond : outside.path() + "/elsewhere" + ending;
    std::filesystem::create_symlink(target, file + ending);
    // Opens the store directly, which stands for the moment when the registry's own check has
    // passed and the link appears.
    platform::detail::RegistryStore store(file);
    const DWORD opened = store.Open();
    EXPECT_NE(ERROR_SUCCESS, opened);
    // Only the database's own link has a fixed error. For a companion it is enough that the open
    // fails.
    if (std::string(ending).empty()) {
      EXPECT_EQ(ERROR_ACCESS_DENIED, opened) << "as the link check answers";
    }
    EXPECT_EQ(bytes, HostFileBytes(beyond));
    // Files beside the outside registry would show that SQLite had begun to work there, even with
    // its bytes unchanged.
    for (const char* companion : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(std::filesystem::exists(beyond + companion)) << companion;
    if (!std::string(ending).empty()) {
      EXPECT_FALSE(std::filesystem::exists(target));
    }
  }
}

std::vector<bool> g_waitsTold;
// The observer is a plain function pointer and can't capture, so what it hears goes into a global
// that the test clears first.
void RecordWaitTold(bool waiting) { g_waitsTold.push_back(waiting); }

// A hold is waited for once: after a wait ran out, connections made again
// and later calls try only briefly, until a call of the kind held gets
// through. Reads a write hold leaves free end no hold of writes. A wait
// the user notices is told to the observer, beginning and end.
TEST(RegistryLock, AHoldIsWaitedForOnceUntilACallGetsThrough) {
  platform::test::ScopedDeviceRoot root;
  const std::string file = RegistryLetGoOf(root);
  using platform::detail::RegistryStore;
  using std::chrono::milliseconds;
  // Longer than kNoticedWait, 250 ms, so a wait that uses it up is one the observer hears of.
  constexpr milliseconds kFull{1000};
  constexpr milliseconds kTry = platform::detail::RegistryHold::kTryTime;
  std::vector<milliseconds> limits;
  const auto record = [&](milliseconds limit) { limits.push_back(limit); };
  g_waitsTold.clear();
  platform::SetRegistryWaitObserver(&RecordWaitTold);

  sqlite3* holder = Holder(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE keys SET written = 1");
  // Each round builds a new store, so the second can only know of the hold because that knowledge
  // is kept outside the store.
  for (int attempt = 0; attempt < 2; ++attempt) {
    RegistryStore store(file, static_cast<int>(kFull.count()), record);
    EXPECT_NE(ERROR_SUCCESS, store.Open());
  }
  EXPECT_EQ((std::vector<milliseconds>{kFull, kTry}), limits) << "a connection made again tries briefly";
  EXPECT_EQ((std::vector<bool>{true, false}), g_waitsTold) << "the long wait alone is told";
  LetGo(holder);

  // This open gets through, and that ends the remembered hold. The records are cleared after it so
  // the next part starts from nothing.
  RegistryStore store(file, static_cast<int>(kFull.count()), record);
  ASSERT_EQ(ERROR_SUCCESS, store.Open()) << "the hold has ended";
  limits.clear();
  g_waitsTold.clear();
  RegistryStore::KeyId id = 0;
  std::vector<std::u16string> path{u"Software", u"Vendor", u"Sample HandHeld"};
  ASSERT_EQ(ERROR_SUCCESS, store.FindKey(RegistryStore::kCurrentUser, path, id));

  // A plain write transaction this time, without exclusive mode. In WAL mode it blocks other
  // writers but lets readers go on.
  holder = Holder(file, "BEGIN IMMEDIATE; UPDATE keys SET written = 2");
  EXPECT_EQ(ERROR_SHARING_VIOLATION, store.SetValue(id, u"First", REG_DWORD, std::string(4, '\1')));
  EXPECT_NE(ERROR_SUCCESS, store.SetValue(id, u"Second", REG_DWORD, std::string(4, '\2')));
  RegistryStore::Value value;
  // "Not found" is the good answer here: the read reached the database and saw that the refused
  // write left nothing.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, store.GetValue(id, u"First", value)) << "reads go on beside a write";
  // Comes after a read that succeeded and still tries only briefly. If that read had ended the
  // hold, the limit recorded would be the full second again.
  EXPECT_NE(ERROR_SUCCESS, store.SetValue(id, u"Third", REG_DWORD, std::string(4, '\3')));
  EXPECT_EQ((std::vector<milliseconds>{kFull, kTry, kTry}), limits);
  LetGo(holder);
  // The first write to get through ends the hold, which is why the next holder is given a full
  // wait.
  EXPECT_EQ(ERROR_SUCCESS, store.SetValue(id, u"Fourth", REG_DWORD, std::string(4, '\4')));

  holder = Holder(file, "BEGIN IMMEDIATE; UPDATE keys SET written = 3");
  EXPECT_NE(ERROR_SUCCESS, store.SetValue(id, u"Fifth", REG_DWORD, std::string(4, '\5')));
  EXPECT_EQ((std::vector<milliseconds>{kFull, kTry, kTry, kFull}), limits) << "a new hold is waited for again";
  // Two full waits give two pairs of beginning and end; the brief tries in between are not told.
  EXPECT_EQ((std::vector<bool>{true, false, true, false}), g_waitsTold);
  LetGo(holder);
  // The observer is shared by the process, so it is taken away before other tests run.
  platform::SetRegistryWaitObserver(nullptr);
}

// The number of values committed, as another connection reads them.
int CommittedValues(const std::string& file) {
  // Its own connection sees committed rows only, which is how the batch tests tell written from
  // committed. The count stays -1 when the database can't be read, so a failure isn't mistaken for
  // an empty table.
  sqlite3* reader = nullptr;
  int count = -1;
  if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        reader, "SELECT count(*) FROM vals",
        [](void* out, int, char** row, char**) {
          *static_cast<int*>(out) = std::atoi(row[0]);
          return 0;
        },
        &count, nullptr);
  }
  sqlite3_close(reader);
  return count;
}

TEST_F(RegistryTest, ABatchIsCommittedWholeByItsOutermostEnd) {
  const std::string file = root_.path() + "/registry.db";
  // Gives the batch a handle whose key is already deleted, so that one write in it is sure to
  // fail.
  HKEY doomed = Create(u"Doomed");
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Doomed"), ERROR_SUCCESS);
  {
    platform::RegistryBatch outer;
    HKEY key = Create(kRoot);
    EXPECT_EQ(SetDword(key, u"First", 1), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(doomed, u"Lost", 2), ERROR_KEY_DELETED) << "a failed write fails alone";
    {
      platform::RegistryBatch inner;
      EXPECT_EQ(SetDword(key, u"Second", 3), ERROR_SUCCESS);
      // Succeeds without a commit: the inner batch joined the outer one's transaction.
      EXPECT_EQ(inner.End(), ERROR_SUCCESS);
    }
    // Reads on the registry's own connection see the open transaction, while the separate
    // connection used next does not.
    EXPECT_EQ((std::vector<std::u16string>{u"First", u"Second"}), ValueNames(key)) << "read back in the batch";
    EXPECT_EQ(CommittedValues(file), 0) << "nothing is committed before the outermost end";
    EXPECT_EQ(outer.End(), ERROR_SUCCESS);
    // First and Second. The failed write between them was undone by itself and cost the batch
    // nothing.
    EXPECT_EQ(CommittedValues(file), 2);
  }
  EXPECT_EQ(platform::EndRegistryBatch(), ERROR_INVALID_FUNCTION) << "no batch is open";
  HKEY after = Create(kRoot);
  EXPECT_EQ(SetDword(after, u"Third", 4), ERROR_SUCCESS);
  EXPECT_EQ(CommittedValues(file), 3) << "a write after the batch is committed at once";
}

// A batch finds the keys it has found or made without looking them up again,
// but never one it deleted, nor one made by a batch whose commit failed.
TEST_F(RegistryTest, ABatchFindsItsKeysAsTheStoreHoldsThem) {
  HKEY key = nullptr;
  {
    platform::RegistryBatch batch;
    EXPECT_EQ(SetDword(Create(u"Kept\\Inner"), u"Value", 1), ERROR_SUCCESS);
    // Spelled in another case, so a key remembered from the create has to be found by its folded
    // name.
    ASSERT_EQ(Open(u"KEPT\\inner", key), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"Value"}));
    // Deletes the parent only. The remembered child must be forgotten with it, or the next open
    // would return an id that no longer has a row.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Kept"), ERROR_SUCCESS);
    EXPECT_EQ(Open(u"Kept\\Inner", key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Open(u"Kept", key), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(ValueNames(Create(u"Kept\\Inner")).empty()) << "made again, without the deleted key's values";
    EXPECT_EQ(batch.End(), ERROR_SUCCESS);
  }
  // Makes the next commit fail. The keys created in that batch are then rolled back and must not
  // be remembered by the batch after it.
  platform::test::FailRegistryCommits(1);
  {
    platform::RegistryBatch batch;
    Create(u"Undone\\Inner");
    EXPECT_NE(batch.End(), ERROR_SUCCESS);
  }
  platform::RegistryBatch next;
  EXPECT_EQ(Open(u"Undone\\Inner", key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(u"Undone", key), ERROR_FILE_NOT_FOUND);
  // The first batch's commit did succeed, so the failure of the second takes nothing from it.
  EXPECT_EQ(Open(u"Kept\\Inner", key), ERROR_SUCCESS);
}

// Every call after the end waits for its commit, on this thread or another.
TEST_F(RegistryTest, ABatchEndedInTheBackgroundIsCommittedBeforeTheNextCallGoesOn) {
  const std::string file = root_.path() + "/registry.db";
  HKEY key = Create(kRoot);
  // The first round follows the end with a read on this thread, the second with a write on another
  // one. Either has to wait for the commit.
  for (int round = 0; round < 2; ++round) {
    const std::u16string first = u"First" + platform::Utf8ToUtf16(std::to_string(round));
    const std::u16string second = u"Second" + platform::Utf8ToUtf16(std::to_string(round));
    platform::RegistryBatch batch;
    EXPECT_EQ(SetDword(key, first.c_str(), 1), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, second.c_str(), 2), ERROR_SUCCESS);
    {
      platform::RegistryBatch inner;
      EXPECT_EQ(inner.EndInBackground(), ERROR_SUCCESS);
      // 0 in the first round and 2 in the second, the values of the round before.
      EXPECT_EQ(CommittedValues(file), round * 2) << "an inner end commits nothing";
    }
    EXPECT_EQ(batch.EndInBackground(), ERROR_SUCCESS);
    // The batch was already handed over, so this end has nothing left to do and reports success.
    EXPECT_EQ(batch.End(), ERROR_SUCCESS) << "ended once";
    if (round == 0) {
      DWORD value = 0, bytes = sizeof value;
      EXPECT_EQ(RegQueryValueExW(key, second.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes),
                ERROR_SUCCESS);
      EXPECT_EQ(value, 2u);
      // Counted only after the query, because the query is what guarantees that the commit is
      // done.
      EXPECT_EQ(CommittedValues(file), 2);
    } else {
      std::thread([&] { EXPECT_EQ(SetDword(key, u"Third", 3), ERROR_SUCCESS); }).join();
      // Two values from each round and the one the other thread wrote: 2 + 2 + 1.
      EXPECT_EQ(CommittedValues(file), 5);
    }
  }
  EXPECT_EQ(platform::EndRegistryBatchInBackground(), ERROR_INVALID_FUNCTION) << "no batch is open";
}

// What a commit made in the background met is told, as the end would
// have reported it.
std::vector<LONG> g_commitsMet;
void RecordCommit(LONG result) { g_commitsMet.push_back(result); }

TEST_F(RegistryTest, ABatchEndedInTheBackgroundTellsWhatItsCommitMet) {
  const std::string file = root_.path() + "/registry.db";
  HKEY key = Create(kRoot);
  g_commitsMet.clear();
  // Fails first and succeeds second, so the second round also shows that a failed commit leaves
  // the registry able to go on.
  for (const LONG expected : {static_cast<LONG>(ERROR_DISK_FULL), static_cast<LONG>(ERROR_SUCCESS)}) {
    platform::RegistryBatch batch;
    EXPECT_EQ(SetDword(key, u"Kept", 1), ERROR_SUCCESS);
    // The number is how many commits are to fail: one for the round that expects a full disk, none
    // for the other.
    platform::test::FailRegistryCommits(expected == ERROR_SUCCESS ? 0 : 1);
    // Success means only that the commit was handed over, even in the round where it fails. The
    // callback is the way to learn the outcome.
    ASSERT_EQ(batch.EndInBackground(&RecordCommit), ERROR_SUCCESS) << "handed over";
    DWORD bytes = 0;
    RegQueryValueExW(key, u"Kept", nullptr, nullptr, nullptr, &bytes);  // waits for the commit
    // Exactly one entry: the outcome is told once for a batch, and before the waiting call
    // returns.
    EXPECT_EQ(std::vector<LONG>{expected}, g_commitsMet);
    EXPECT_EQ(CommittedValues(file), expected == ERROR_SUCCESS ? 1 : 0);
    g_commitsMet.clear();
  }
  // The setting outlives this test's root, so it is put back for the tests that follow.
  platform::test::FailRegistryCommits(0);
}

}  // namespace
