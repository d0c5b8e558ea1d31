/*
 * Runs the preferences object against registry keys below HKEY_CURRENT_USER, with a scoped device
 * root for every test. Each test calls SetupProfile to create or find the profile, then reads and
 * writes through the accessors. Values that the accessors would not write, such as wrong types,
 * wrong sizes and overlong names, are planted with the raw helpers. Results are checked through
 * the getters, through a dump of the key tree, or through a second object that stands for the next
 * start of the program.
 */
#include "model/CKVPreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/CKVRegistry.h"
#include "platform/registry.h"
#include "platform/test_hooks.h"
#include "testing/RegistryDump.h"

namespace {

const std::u16string kRoot = u"Software\\Quillon\\Koravel HandHeld";
const std::u16string kProfile = kRoot + u"\\HandHeld - Generic";
// Three different bytes show their order in the dumps: stored little-endian, the colour is C0 B0
// A0 at offsets 84 to 86 of the view records and 120 to 122 of the report data.
constexpr COLORREF kWorkspace = 0x00A0B0C0;

// The dumps are compared line by line, so the expected lines are put in sorted order here and can
// be written in any order in the tests.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Writes past the preferences object, with whatever type and size is asked for, and creates the
// key when it is missing. A failed ASSERT leaves only this helper: the test is marked as failed
// but runs on.
void SetRaw(const std::u16string& path, const char16_t* name, DWORD type, const void* data,
            DWORD size) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &key, &disposition));
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size));
  RegCloseKey(key);
}

void SetRawDWord(const std::u16string& path, const char16_t* name, DWORD value) {
  SetRaw(path, name, REG_DWORD, &value, sizeof value);  // the host is little-endian
}

void SetRawString(const std::u16string& path, const char16_t* name, const std::u16string& text) {
  // The size is in bytes and includes the terminating null: "0" takes 4 bytes, an empty text 2.
  SetRaw(path, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
}

class CKVPreferencesTest : public ::testing::Test {
 protected:
  // Declared before the preferences, so it is set up before them and torn down after them.
  platform::test::ScopedDeviceRoot root_;
  CKVPreferences preferences_;
};

TEST_F(CKVPreferencesTest, FirstStartCreatesTheProfileLayout) {
  // A null profile name selects "HandHeld - Generic".
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));

  const std::string p = "Software\\Quillon\\Koravel HandHeld\\HandHeld - Generic";
  // A binary value is listed as its size and then its nonzero bytes as offset=value. The fourth
  // byte of the colour is 0 and so has no entry, and "bin 72:" is a font record of zeros.
  const std::vector<std::string> expected = Sorted({
      "Software\\Quillon\\Koravel HandHeld",
      p,
      p + " | Budget Setting | bin 92: 9=01 10=01 84=C0 85=B0 86=A0",
      p + " | Default Font | bin 72:",
      p + " | Import Path | sz \"\\My Documents\\Quillon\\Koravel\\Import\\\"",
      p + " | Last Report Type | dword 0",
      p + " | Report Data | bin 132: 120=C0 121=B0 122=A0",
      p + " | Report Setting | bin 92: 10=01 11=01 84=C0 85=B0 86=A0",
      p + " | Show Decimal | dword 1",
      p + " | Show Year | dword 1",
      p + " | User Path | sz \"\\My Documents\\Quillon\\Koravel\\\"",
      p + "\\Preferences",
  });
  // The whole tree below the root is compared, so an extra key or value fails the test as well as
  // a missing one.
  EXPECT_EQ(expected, registry_dump::Dump(HKEY_CURRENT_USER, kRoot));

  EXPECT_EQ(kProfile, CKVPreferences::ProfilePath());
  EXPECT_EQ(kProfile + u"\\Preferences", preferences_.AccountKeyPath());
  EXPECT_TRUE(preferences_.GetShowYear());
  EXPECT_TRUE(preferences_.GetShowDecimal());
  // The dump lists no value for this mode, for the last account or for the crib, so these three
  // checks show what the getters give when nothing is stored.
  EXPECT_EQ(1u, preferences_.GetUpcomingThroughMode());
  EXPECT_EQ(u"", preferences_.GetLastActiveAccount());
  EXPECT_EQ(CKVPreferences::PasswordCribState::kNone, preferences_.GetPasswordCribState());
}

TEST_F(CKVPreferencesTest, LaterStartKeepsTheStoredValues) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  ASSERT_TRUE(preferences_.SetShowYear(false));
  // The row colour 1 differs from both workspace colours used in this test, so a default record
  // written over this one would show.
  ViewSettingRecord budget = ViewSettingRecord::BudgetDefaults(1);
  budget.period = 4;
  ASSERT_TRUE(preferences_.SetBudgetSetting(budget));

  CKVPreferences again;
  // Another workspace colour must not reach the stored record: the colour goes into the defaults
  // of a first start only.
  ASSERT_EQ(0, again.SetupProfile(nullptr, 0x00FFFFFF));
  EXPECT_FALSE(again.GetShowYear());
  ViewSettingRecord read;
  ASSERT_TRUE(again.GetBudgetSetting(read));
  EXPECT_EQ(4, read.period);
  EXPECT_EQ(1u, read.rowColor);
}

TEST_F(CKVPreferencesTest, RootKeyNamesCompareWithoutRegardToCase) {
  const std::int32_t widths[2] = {90, 150};
  // The key is made with a small h in "Handheld" before the first setup, while kRoot spells it
  // "HandHeld". The widths are found only if both spellings lead to the same key. They lie in the
  // root key, not in the profile.
  SetRaw(u"Software\\Quillon\\Koravel Handheld", settings::kAccountColumnWidth, REG_BINARY, widths,
         sizeof widths);
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));

  std::int32_t read[2] = {};
  ASSERT_TRUE(preferences_.GetColumnWidths(settings::kAccountColumnWidth, read, 2));
  EXPECT_EQ(90, read[0]);
  EXPECT_EQ(150, read[1]);
  // Three wanted of two stored: the two, and 0; not all of them.
  std::int32_t three[3] = {1, 1, 1};
  ASSERT_TRUE(preferences_.GetColumnWidths(settings::kAccountColumnWidth, three, 3));
  EXPECT_EQ(150, three[1]);
  EXPECT_EQ(0, three[2]);
  // The strict getter wants as many widths as were asked for and does not fill up with zeros.
  EXPECT_FALSE(preferences_.GetAllColumnWidths(settings::kAccountColumnWidth, three, 3));
  std::int32_t one[1] = {};
  // Two widths take 8 bytes and the buffer holds 4. The read fails instead of returning the first
  // width alone.
  EXPECT_FALSE(preferences_.GetColumnWidths(settings::kAccountColumnWidth, one, 1));

  const std::int32_t register10[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // A register's widths are stored under the account name followed by "ColumnWidth", so each
  // account has its own value.
  const std::u16string name = CKVPreferences::RegisterColumnWidthsName(u"Checking");
  EXPECT_EQ(u"CheckingColumnWidth", name);
  ASSERT_TRUE(preferences_.SetColumnWidths(name.c_str(), register10, 10));
  std::int32_t back[10] = {};
  ASSERT_TRUE(preferences_.GetColumnWidths(name.c_str(), back, 10));
  EXPECT_EQ(10, back[9]);
}

TEST_F(CKVPreferencesTest, OpeningAnAccountCreatesItsKeyWithDefaults) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  // This call passes a narrow string, the other tests a UTF-16 one; both forms are accepted.
  ASSERT_EQ(0, preferences_.OpenAccountKey("Savings"));

  // The account key is the profile path, a backslash, "KV_ " with its space, and the account name.
  const std::string a = "Software\\Quillon\\Koravel HandHeld\\HandHeld - Generic\\KV_ Savings";
  const std::vector<std::string> expected = Sorted({
      a,
      a + " | Acc Type Coloumn | dword 0",
      a + " | Amount Coloumn | dword 1",
      a + " | Balance Coloumn | dword 0",
      a + " | Category Coloumn | dword 0",
      a + " | Class Coloumn | dword 0",
      a + " | Clear Coloumn | dword 1",
      a + " | Date Coloumn | dword 0",
      a + " | Font | bin 72:",
      a + " | Icon Coloumn | dword 1",
      a + " | Memo | dword 0",
      a + " | Payee Coloumn | dword 1",
  });
  EXPECT_EQ(expected, registry_dump::Dump(HKEY_CURRENT_USER, kProfile + u"\\KV_ Savings"));
  EXPECT_EQ(u"Savings", preferences_.GetLastActiveAccount());
  EXPECT_TRUE(preferences_.GetPayeeColumn());
  EXPECT_FALSE(preferences_.GetBalanceColumn());

  // Opening an account also stores its name in the profile, and the next start goes straight back
  // to that account's key.
  CKVPreferences next;
  ASSERT_EQ(0, next.SetupProfile(nullptr, kWorkspace));
  EXPECT_EQ(kProfile + u"\\KV_ Savings", next.AccountKeyPath());
}

TEST_F(CKVPreferencesTest, ReopeningAnAccountKeepsItsValues) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  ASSERT_EQ(0, preferences_.OpenAccountKey(u"Checking"));
  ASSERT_TRUE(preferences_.SetBalanceColumn(true));
  ASSERT_TRUE(preferences_.SetTransactionFilter(5));
  // An empty name leads to the shared Preferences key.
  ASSERT_EQ(0, preferences_.OpenAccountKey(u""));
  EXPECT_EQ(kProfile + u"\\Preferences", preferences_.AccountKeyPath());
  EXPECT_EQ(u"Checking", preferences_.GetLastActiveAccount());  // an empty name keeps it
  // Key names ignore case, so this is the key of "Checking". The balance column is created as 0,
  // so reading true shows that the defaults were not written again.
  ASSERT_EQ(0, preferences_.OpenAccountKey(u"checking"));
  EXPECT_TRUE(preferences_.GetBalanceColumn());
  EXPECT_EQ(5u, preferences_.GetTransactionFilter());
}

// When the profile key was last written, as its parent lists it.
ULONGLONG ProfileWritten() {
  // The enumeration of a parent reports the last write time of each child, hence the root is
  // opened and not the profile. The result is 0 when the root cannot be opened or the profile is
  // not listed.
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRoot.c_str(), 0, KEY_READ, &root) != ERROR_SUCCESS) return 0;
  ULONGLONG written = 0;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    // Goes in as the room in the buffer and comes back as the length of the name without its null,
    // so it must be set again on every round.
    DWORD chars = 256;
    FILETIME time{};
    if (RegEnumKeyExW(root, i, name, &chars, nullptr, nullptr, nullptr, &time) != ERROR_SUCCESS) break;
    // Skips the root path and one backslash, which leaves "HandHeld - Generic".
    if (std::u16string(name, chars) == kProfile.substr(kRoot.size() + 1))
      written = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  }
  RegCloseKey(root);
  return written;
}

TEST_F(CKVPreferencesTest, ChoosingTheChosenAccountAgainWritesNothing) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  ASSERT_EQ(0, preferences_.OpenAccountKey(u"Checking"));
  const ULONGLONG chosen = ProfileWritten();
  // Without this check two failed lookups, 0 and 0, would pass as an unchanged time.
  ASSERT_NE(0u, chosen);
  ASSERT_EQ(0, preferences_.OpenAccountKey(u"Checking"));
  EXPECT_TRUE(preferences_.SetLastActiveAccount(u"Checking"));
  // Setting a value or adding a subkey moves a key's write time, so an equal time means that
  // neither call wrote to the profile.
  EXPECT_EQ(chosen, ProfileWritten());
  ASSERT_EQ(0, preferences_.OpenAccountKey(u"Savings"));
  EXPECT_NE(chosen, ProfileWritten());
  EXPECT_EQ(u"Savings", preferences_.GetLastActiveAccount());
  // The key exists from before, so nothing has to be created, but "Savings" was chosen in between
  // and the name must be stored again.
  ASSERT_EQ(0, preferences_.OpenAccountKey(u"Checking"));
  EXPECT_EQ(u"Checking", preferences_.GetLastActiveAccount()) << "a key there already";
}

TEST_F(CKVPreferencesTest, OverlongAccountNameIsRefused) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  ASSERT_EQ(0, preferences_.OpenAccountKey(u"Checking"));
  const std::u16string longName(300, u'x');
  // The refusal comes before any change: the open key, the stored last account and the registry
  // all stay as they were.
  EXPECT_EQ(1, preferences_.OpenAccountKey(longName));
  EXPECT_EQ(kProfile + u"\\KV_ Checking", preferences_.AccountKeyPath());
  EXPECT_EQ(u"Checking", preferences_.GetLastActiveAccount());
  EXPECT_FALSE(CKVRegistry::KeyExists(HKEY_CURRENT_USER, kProfile + u"\\KV_ " + longName));

  // The longest name that fits is taken.
  const std::size_t room = CKVPreferences::kMaxKeyPathChars - (kProfile.size() + 5);
  // The profile path has 52 characters and "\KV_ " has 5, so 57 of the limit are used before the
  // name begins. The path may be exactly as long as the limit.
  EXPECT_EQ(0, preferences_.OpenAccountKey(std::u16string(room, u'y')));
  EXPECT_EQ(CKVPreferences::kMaxKeyPathChars, preferences_.AccountKeyPath().size());
}

TEST_F(CKVPreferencesTest, OverlongStoredLastAccountFallsBackToTheDefaultKey) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  // Written raw, because OpenAccountKey refuses such a name and would not store it. Setup must
  // still succeed with it in place.
  SetRawString(kProfile, settings::kLastActiveAccount, std::u16string(400, u'z'));
  CKVPreferences next;
  ASSERT_EQ(0, next.SetupProfile(nullptr, kWorkspace));
  EXPECT_EQ(kProfile + u"\\Preferences", next.AccountKeyPath());
}

TEST_F(CKVPreferencesTest, MissingValuesReadAsTheirDefaults) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  // The default account key exists but holds no values.
  EXPECT_TRUE(preferences_.GetClearColumn());
  // A missing column value reads as true, although a newly created account key stores 0 for these
  // six columns. The two sets of defaults are separate, and changing one does not change the
  // other.
  EXPECT_TRUE(preferences_.GetDateColumn());
  EXPECT_TRUE(preferences_.GetAccTypeColumn());
  EXPECT_TRUE(preferences_.GetCategoryColumn());
  EXPECT_TRUE(preferences_.GetClassColumn());
  EXPECT_TRUE(preferences_.GetBalanceColumn());
  EXPECT_TRUE(preferences_.GetMemoColumn());
  EXPECT_EQ(0u, preferences_.GetTransactionFilter());
  // The caller passes the default colour and gets it back when nothing is stored.
  EXPECT_EQ(0x123456u, preferences_.GetRowColor(0x123456));
  FontSetting font;
  // A failed read must leave the caller's record alone, so 11 has to survive the next call.
  font.pointSize = 11;
  EXPECT_FALSE(preferences_.GetViewFont(font));
  EXPECT_EQ(11, font.pointSize);
  EXPECT_EQ(0u, preferences_.GetLockTime());
  EXPECT_EQ(0u, preferences_.GetLockSecurityTime());
  EXPECT_EQ(u"", preferences_.GetInstallDir());
  EXPECT_EQ(u"", preferences_.GetFidbServer());
}

TEST_F(CKVPreferencesTest, StoredValuesReadBack) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  ASSERT_TRUE(preferences_.SetRowColor(0x00FF00FF));
  EXPECT_EQ(0x00FF00FFu, preferences_.GetRowColor(1));
  ASSERT_TRUE(preferences_.SetRowColor(0));
  EXPECT_EQ(7u, preferences_.GetRowColor(7));  // 0 stands for the default

  // The high word is dropped: 0x00030001 reads as 1.
  SetRawDWord(kProfile, settings::kLastReportType, 0x00030001);
  EXPECT_EQ(1, preferences_.GetLastReportType());
  // With the top bit set the value would turn negative in a signed type; it has to come back
  // unchanged.
  ASSERT_TRUE(preferences_.SetLockSecurityTime(0xF0000000u));
  EXPECT_EQ(0xF0000000u, preferences_.GetLockSecurityTime());
  // The default is 1, so a stored 0 must be told apart from a missing value.
  ASSERT_TRUE(preferences_.SetUpcomingThroughMode(0));
  EXPECT_EQ(0u, preferences_.GetUpcomingThroughMode());

  FontSetting font;
  font.SetFaceName(u"Courier New");
  font.pointSize = 14;
  font.style = FontSetting::kItalic;
  ASSERT_TRUE(preferences_.SetDefaultFont(font));
  FontSetting read;
  ASSERT_TRUE(preferences_.GetDefaultFont(read));
  EXPECT_EQ(font, read);

  // The install directory is read from the root key, not from the profile.
  SetRawString(kRoot, settings::kInstallDir, u"\\Program Files\\Koravel");
  EXPECT_EQ(u"\\Program Files\\Koravel", preferences_.GetInstallDir());
}

TEST_F(CKVPreferencesTest, WrongValueTypesAndEmptyTextsReadAsDefaults) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  // Text is not converted to a number. If it were, "0" would read as false.
  SetRawString(kProfile, settings::kShowYear, u"0");
  EXPECT_TRUE(preferences_.GetShowYear());
  // The type is right but the value is two bytes short. Taken as it is, it would read as false.
  const BYTE twoBytes[2] = {0, 0};
  SetRaw(kProfile, settings::kShowDecimal, REG_DWORD, twoBytes, 2);
  EXPECT_TRUE(preferences_.GetShowDecimal());

  // An empty path counts as missing, and the default path is returned.
  SetRawString(kProfile, settings::kUserPath, u"");
  EXPECT_EQ(u"\\My Documents\\Quillon\\Koravel\\", preferences_.GetUserPath());
  SetRawDWord(kProfile, settings::kImportPath, 5);
  EXPECT_EQ(u"\\My Documents\\Quillon\\Koravel\\Import\\", preferences_.GetImportPath());
  // A text that is not empty is taken, so the checks above do not pass merely because the getter
  // ignores the value.
  SetRawString(kProfile, settings::kUserPath, u"\\Storage Card\\Money\\");
  EXPECT_EQ(u"\\Storage Card\\Money\\", preferences_.GetUserPath());
}

TEST_F(CKVPreferencesTest, RecordsOfTheWrongSizeAreNotTaken) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  const std::vector<BYTE> bytes(200, 0x11);
  // The record is 132 bytes: one byte less, one more and an empty value are all refused.
  for (DWORD size : {DWORD{0}, DWORD{131}, DWORD{133}}) {
    SetRaw(kProfile, settings::kReportData, REG_BINARY, bytes.data(), size);
    ReportDataRecord record;
    // Neither the initial value nor the planted bytes give 6, so finding it afterwards shows that
    // the record was not touched.
    record.periodPreset = 6;
    EXPECT_FALSE(preferences_.GetReportData(record)) << size;
    EXPECT_EQ(6, record.periodPreset);
  }
  for (const char16_t* name : {settings::kBudgetSetting, settings::kReportSetting}) {
    // One byte to either side of the 92 that both view records take.
    for (DWORD size : {DWORD{91}, DWORD{93}}) {
      SetRaw(kProfile, name, REG_BINARY, bytes.data(), size);
      ViewSettingRecord record;
      record.period = 3;
      // Comparing the pointers is enough, since name was copied from one of these two constants.
      EXPECT_FALSE(name == settings::kBudgetSetting ? preferences_.GetBudgetSetting(record)
                                                    : preferences_.GetReportSetting(record));
      EXPECT_EQ(3, record.period);
    }
  }
  // One byte short of the 72 of a font record.
  SetRaw(kProfile, settings::kDefaultFont, REG_BINARY, bytes.data(), 71);
  FontSetting font;
  EXPECT_FALSE(preferences_.GetDefaultFont(font));
  EXPECT_EQ(0, font.pointSize);
}

// The state depends on the stored value as a whole: missing or 40 zeros is kNone, 40 bytes that
// are not all zero is kSet, and any other size tried here is kDamaged.
TEST_F(CKVPreferencesTest, PasswordCribStates) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  using State = CKVPreferences::PasswordCribState;
  std::uint8_t crib[40];
  EXPECT_FALSE(preferences_.GetPasswordCrib(crib));
  EXPECT_EQ(State::kNone, preferences_.GetPasswordCribState());

  const std::vector<BYTE> zeros(40, 0);
  ASSERT_TRUE(preferences_.SetPasswordCrib(zeros.data()));
  // The read succeeds because the size is right; it is the state that treats zeros as no password.
  EXPECT_TRUE(preferences_.GetPasswordCrib(crib));
  EXPECT_EQ(State::kNone, preferences_.GetPasswordCribState());

  std::vector<BYTE> verifier(40);
  // The bytes 1 to 40 all differ, so a shifted or shortened copy fails the comparison.
  for (int i = 0; i < 40; ++i) verifier[i] = static_cast<BYTE>(i + 1);
  ASSERT_TRUE(preferences_.SetPasswordCrib(verifier.data()));
  std::memset(crib, 0, sizeof crib);
  EXPECT_TRUE(preferences_.GetPasswordCrib(crib));
  EXPECT_EQ(0, std::memcmp(crib, verifier.data(), 40));
  EXPECT_EQ(State::kSet, preferences_.GetPasswordCribState());

  // Size 0 belongs here too: a value that exists but is empty is damaged, not missing.
  for (DWORD size : {DWORD{0}, DWORD{8}, DWORD{39}, DWORD{41}}) {
    const std::vector<BYTE> damaged(64, 0x5A);
    SetRaw(kProfile, settings::kPasswordCrib, REG_BINARY, damaged.data(), size);
    EXPECT_FALSE(preferences_.GetPasswordCrib(crib)) << size;
    EXPECT_EQ(0, crib[0]);  // zeroed first
    EXPECT_EQ(State::kDamaged, preferences_.GetPasswordCribState()) << size;
  }
}

TEST_F(CKVPreferencesTest, WritersNeverCreateKeys) {
  ASSERT_EQ(0, preferences_.SetupProfile(nullptr, kWorkspace));
  // The profile still has its Preferences subkey, so this deletion has to take subkeys along.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CURRENT_USER, kProfile.c_str()));
  // The three writers cover a value of the profile, a value of the account key and a binary
  // record. Each opens an existing key and fails when it is gone.
  EXPECT_FALSE(preferences_.SetShowYear(true));
  EXPECT_FALSE(preferences_.SetClearColumn(true));
  EXPECT_FALSE(preferences_.SetReportData(ReportDataRecord{}));
  EXPECT_FALSE(CKVRegistry::KeyExists(HKEY_CURRENT_USER, kProfile));
  EXPECT_TRUE(preferences_.GetShowYear());  // reads fall back to defaults
}

TEST_F(CKVPreferencesTest, NamedProfile) {
  ASSERT_EQ(0, preferences_.SetupProfile(u"Work", kWorkspace));
  // The path is static: it follows the latest SetupProfile and is shared by all objects of the
  // class.
  EXPECT_EQ(kRoot + u"\\HandHeld - Work", CKVPreferences::ProfilePath());
  EXPECT_TRUE(CKVRegistry::KeyExists(HKEY_CURRENT_USER, kRoot + u"\\HandHeld - Work\\Preferences"));
  // A profile name that makes the path too long is refused with 1, like an overlong account name.
  EXPECT_EQ(1, preferences_.SetupProfile(std::u16string(300, u'p').c_str(), kWorkspace));
}

}  // namespace
