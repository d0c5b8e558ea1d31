/*
 * Keeps the program's settings in three levels of registry keys: a fixed root key, a profile key
 * below it and account keys below the profile. SetupProfile must run first, since it sets the
 * profile path, which all instances share, and then this object's own account path. OpenAccountKey
 * later moves the object to another account. Numbers and flags pass through the small DWORD
 * helpers, while fonts, report data and view settings are turned into fixed-size byte records that
 * count only when their stored size matches exactly. Writes go straight to the registry and
 * nothing is cached but the two paths.
 */
#include "model/CKVPreferences.h"

#include <new>
#include <vector>

#include "model/CKVRegistry.h"
#include "model/LittleEndian.h"
#include "platform/kernel.h"
#include "platform/registry.h"

namespace {

const std::u16string kRoot = settings::kRootKeyPath;
constexpr char16_t kDataFolderSuffix[] = u"\\Quillon\\Koravel\\";
constexpr char16_t kImportFolderSuffix[] = u"\\Quillon\\Koravel\\Import\\";

// Gives the user's documents folder without creating it, or a fixed folder when the shell names
// none. Both suffixes above start with a backslash, so the fixed name ends without one.
std::u16string DocumentsFolder() {
  WCHAR path[MAX_PATH] = {};
  if (SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE) && path[0] != 0)
    return std::u16string(path);
  return u"\\My Documents";
}

}  // namespace

CKVPreferences::CKVPreferences() = default;
CKVPreferences::~CKVPreferences() = default;

// One path for the whole program: a SetupProfile call on one object changes the profile that every
// other object reads and writes. It is built on first use and stays empty until then.
std::u16string& CKVPreferences::SharedProfilePath() {
  static std::u16string path;
  return path;
}

const std::u16string& CKVPreferences::ProfilePath() { return SharedProfilePath(); }

bool CKVPreferences::IsStoreReadable() { return StoreError() == ERROR_SUCCESS; }

// A missing root key is the normal state before the first set-up, so it counts as no error.
// GetPasswordCribState relies on this to tell "nothing stored yet" from "cannot be read".
LONG CKVPreferences::StoreError() {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, kRoot.c_str(), 0, KEY_READ, &key);
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

// ------------------------------------------------------------------ set-up

int CKVPreferences::SetupProfile(const char16_t* profileName, COLORREF rowColor) {
  try {
    const std::u16string name =
        u"HandHeld - " + std::u16string(profileName != nullptr ? profileName : u"Generic");
    const std::u16string profilePath = kRoot + u"\\" + name;
    // The root path has 33 characters, the backslash 1 and "HandHeld - " 11, so a profile name of
    // up to 210 characters fits in 255. The test comes before any change, so a refused name leaves
    // the shared path and the registry as they were.
    if (profilePath.size() > kMaxKeyPathChars) return 1;

    {
      // The profile key and its defaults are committed together: a start cut
      // short leaves no profile key, and the next start writes them again.
      platform::RegistryBatch batch;
      CKVRegistry root(HKEY_CURRENT_USER, kRoot);
      if (!root.Open()) root.Create();
      // Must be set before WriteProfileDefaults, which finds its key through ProfilePath.
      SharedProfilePath() = profilePath;
      // Defaults go only into a profile that does not exist yet, so a later start keeps the user's
      // values. Without a root key they are not tried at all, and set-up still goes on: the
      // getters then answer with their defaults.
      if (!CKVRegistry::KeyExists(HKEY_CURRENT_USER, profilePath) &&
          CKVRegistry::KeyExists(HKEY_CURRENT_USER, kRoot))
        WriteProfileDefaults(rowColor);
    }

    // Read after the block above, when the batch has ended. A new profile holds no last account,
    // so the name is empty and the default account key becomes current.
    const std::u16string lastActive = GetLastActiveAccount();
    const std::u16string accountPath = AccountKeyPathFor(lastActive);
    // A stored name too long for a key path falls back to the default key.
    accountKeyPath_ = accountPath.size() <= kMaxKeyPathChars ? accountPath : AccountKeyPathFor(u"");
    return 0;
  } catch (const std::bad_alloc&) {
    // Joining the path strings can throw. The shared profile path may already be set by then,
    // while the account path keeps its former value.
    return 5;
  }
}

// Fills a profile key that SetupProfile found missing. The row colour goes into three records: the
// report data, the budget view and the report view.
void CKVPreferences::WriteProfileDefaults(COLORREF rowColor) {
  CKVRegistry profile(HKEY_CURRENT_USER, ProfilePath());
  // If the key cannot be made, no default is written; each getter then falls back by itself.
  if (!profile.Create()) return;

  std::uint8_t font[FontSetting::kSize];
  FontSetting().Write(font);
  profile.SetBinary(settings::kDefaultFont, font, sizeof font);

  std::uint8_t reportData[ReportDataRecord::kSize];
  ReportDataRecord::Defaults(rowColor).Write(reportData);
  profile.SetBinary(settings::kReportData, reportData, sizeof reportData);

  // One buffer serves both view records, so each must be stored before the next is written over
  // it.
  std::uint8_t view[ViewSettingRecord::kSize];
  ViewSettingRecord::BudgetDefaults(rowColor).Write(view);
  profile.SetBinary(settings::kBudgetSetting, view, sizeof view);
  ViewSettingRecord::ReportDefaults(rowColor).Write(view);
  profile.SetBinary(settings::kReportSetting, view, sizeof view);

  profile.SetDWord(settings::kLastReportType, 0);
  profile.SetString(settings::kUserPath, DefaultUserPath());
  profile.SetString(settings::kImportPath, DefaultImportPath());

  // The default account's key is made here because the account setters do not create keys. It gets
  // no values, so its columns all read as shown until one is stored as hidden.
  CKVRegistry defaultAccount(HKEY_CURRENT_USER, AccountKeyPathFor(u""));
  defaultAccount.Create();
  profile.SetDWord(settings::kShowDecimal, 1);
  profile.SetDWord(settings::kShowYear, 1);
}

// An account "Checking" gives the key "KV_ Checking", with a space after the prefix; an empty name
// gives "Preferences". The prefix keeps an account that is itself called "Preferences" apart from
// the default key. The length is not tested here, so callers compare it with kMaxKeyPathChars.
std::u16string CKVPreferences::AccountKeyPathFor(const std::u16string& accountName) const {
  if (accountName.empty()) return ProfilePath() + u"\\" + settings::kDefaultAccountKeyName;
  return ProfilePath() + u"\\" + settings::kAccountKeyPrefix + u" " + accountName;
}

// Switches the object to another account, and the account getters and setters follow from then on.
// A key that exists keeps its values; font and columns are written only when the key is new.
int CKVPreferences::OpenAccountKey(const std::u16string& accountName) {
  const std::u16string path = AccountKeyPathFor(accountName);
  // An empty profile path means SetupProfile has not set one, so there is no place for an account
  // key. With the profile "Generic" the path before the account name takes 57 characters, which
  // leaves 198 for the name.
  if (ProfilePath().empty() || path.size() > kMaxKeyPathChars) return 1;

  // Set before the key is made, since SetDefaultColumns below writes through this path.
  accountKeyPath_ = path;
  if (CKVRegistry::KeyExists(HKEY_CURRENT_USER, accountKeyPath_)) {
    // The default account is not remembered: after opening it, the next SetupProfile still returns
    // to the last named account.
    if (!accountName.empty()) SetLastActiveAccount(accountName);
  } else {
    // The choice of the account, its new key and the key's defaults are
    // committed together.
    platform::RegistryBatch batch;
    if (!accountName.empty()) SetLastActiveAccount(accountName);
    CKVRegistry key(HKEY_CURRENT_USER, accountKeyPath_);
    if (key.Create()) {
      std::uint8_t font[FontSetting::kSize];
      FontSetting().Write(font);
      key.SetBinary(settings::kFont, font, sizeof font);
      // The column setters reach the key by its path and not through this object, so its work ends
      // here.
      key.Close();
      SetDefaultColumns();
    }
  }
  return 0;
}

// A null name is taken as empty and so opens the default account key.
int CKVPreferences::OpenAccountKey(const char* accountName) {
  return OpenAccountKey(platform::Ansi1252ToUtf16(accountName != nullptr ? accountName : ""));
}

bool CKVPreferences::SetDefaultColumns() {
  // The results are joined with &=, which does not stop early: after a failed write the remaining
  // columns are still tried, and the answer is true only if all ten succeeded.
  bool written = true;
  written &= SetClearColumn(true);
  written &= SetIconColumn(true);
  written &= SetPayeeColumn(true);
  written &= SetAmountColumn(true);
  // Hidden columns need a stored 0, because a missing column value reads as shown.
  written &= SetDateColumn(false);
  written &= SetAccTypeColumn(false);
  written &= SetCategoryColumn(false);
  written &= SetClassColumn(false);
  written &= SetBalanceColumn(false);
  written &= SetMemoColumn(false);
  return written;
}

std::u16string CKVPreferences::DefaultUserPath() { return DocumentsFolder() + kDataFolderSuffix; }

std::u16string CKVPreferences::DefaultImportPath() {
  return DocumentsFolder() + kImportFolderSuffix;
}

// ------------------------------------------------------------ helpers

DWORD CKVPreferences::ReadProfileDWord(const char16_t* name, DWORD defaultValue) const {
  // Before set-up there is no profile key to ask, so the caller's default stands.
  if (ProfilePath().empty()) return defaultValue;
  return CKVRegistry::ReadDWord(HKEY_CURRENT_USER, ProfilePath(), name, defaultValue);
}

bool CKVPreferences::WriteProfileDWord(const char16_t* name, DWORD value) {
  return CKVRegistry::WriteDWord(HKEY_CURRENT_USER, ProfilePath(), name, value);
}

DWORD CKVPreferences::ReadAccountDWord(const char16_t* name, DWORD defaultValue) const {
  // No account key is current until SetupProfile or OpenAccountKey has set one.
  if (accountKeyPath_.empty()) return defaultValue;
  return CKVRegistry::ReadDWord(HKEY_CURRENT_USER, accountKeyPath_, name, defaultValue);
}

bool CKVPreferences::WriteAccountDWord(const char16_t* name, DWORD value) {
  return CKVRegistry::WriteDWord(HKEY_CURRENT_USER, accountKeyPath_, name, value);
}

// Reads a value of exactly the given size. The size goes in as the room in the buffer and comes
// back as the bytes read, so 36 bytes stored where 40 are expected give false. The buffer may hold
// part of the value then, which is why the record getters read into a local array and decode it
// only after true.
bool CKVPreferences::ReadRecord(const std::u16string& path, const char16_t* name,
                                std::uint8_t* buffer, std::size_t size) const {
  DWORD stored = static_cast<DWORD>(size);
  return !path.empty() &&
         CKVRegistry::ReadBinary(HKEY_CURRENT_USER, path, name, buffer, stored) && stored == size;
}

// ------------------------------------------------------------ root key

std::u16string CKVPreferences::GetInstallDir() const {
  return CKVRegistry::ReadString(HKEY_CURRENT_USER, kRoot, settings::kInstallDir, u"");
}

std::u16string CKVPreferences::GetFidbServer() const {
  return CKVRegistry::ReadString(HKEY_CURRENT_USER, kRoot, settings::kFidbServer, u"");
}

bool CKVPreferences::GetColumnWidths(const char16_t* valueName, std::int32_t* widths,
                                     std::size_t count) const {
  // Each width takes 4 bytes. For 5 widths there is room for 20; a stored value of 14 bytes holds
  // 3 whole widths, its last 2 bytes are ignored, and widths 4 and 5 become 0. On false the
  // caller's array is left untouched.
  std::vector<std::uint8_t> bytes(count * 4);
  DWORD stored = static_cast<DWORD>(bytes.size());
  if (!CKVRegistry::ReadBinary(HKEY_CURRENT_USER, kRoot, valueName, bytes.data(), stored) ||
      stored < 4 || stored > bytes.size())
    return false;
  // A width cut short counts as not held.
  const std::size_t held = stored / 4;
  for (std::size_t i = 0; i < count; ++i) widths[i] = i < held ? le::GetInt32(&bytes[4 * i]) : 0;
  return true;
}

bool CKVPreferences::GetAllColumnWidths(const char16_t* valueName, std::int32_t* widths,
                                        std::size_t count) const {
  std::vector<std::uint8_t> bytes(count * 4);
  // Stricter than GetColumnWidths: 5 widths need exactly 20 stored bytes, and a shorter value is
  // refused instead of being filled up with zeros.
  if (!ReadRecord(kRoot, valueName, bytes.data(), bytes.size())) return false;
  for (std::size_t i = 0; i < count; ++i) widths[i] = le::GetInt32(&bytes[4 * i]);
  return true;
}

bool CKVPreferences::SetColumnWidths(const char16_t* valueName, const std::int32_t* widths,
                                     std::size_t count) {
  // Widths are stored in little-endian order with no count beside them, so the value's size alone
  // tells a reader how many there are.
  std::vector<std::uint8_t> bytes(count * 4);
  for (std::size_t i = 0; i < count; ++i) le::PutInt32(&bytes[4 * i], widths[i]);
  return CKVRegistry::WriteBinary(HKEY_CURRENT_USER, kRoot, valueName, bytes.data(),
                                  static_cast<DWORD>(bytes.size()));
}

// An account "Checking" gives "CheckingColumnWidth". The width methods use the root key, so a name
// made here is shared by all profiles.
std::u16string CKVPreferences::RegisterColumnWidthsName(const std::u16string& accountName) {
  return accountName + settings::kRegisterColumnWidthSuffix;
}

// ---------------------------------------------------------- profile key

std::u16string CKVPreferences::GetLastActiveAccount() const {
  if (ProfilePath().empty()) return u"";
  return CKVRegistry::ReadString(HKEY_CURRENT_USER, ProfilePath(), settings::kLastActiveAccount,
                                 u"");
}

// An empty name skips the comparison and is always written, because an empty answer from
// GetLastActiveAccount can also mean that no value is stored.
bool CKVPreferences::SetLastActiveAccount(const std::u16string& name) {
  // Choosing the account chosen already writes nothing.
  if (!name.empty() && GetLastActiveAccount() == name) return true;
  return CKVRegistry::WriteString(HKEY_CURRENT_USER, ProfilePath(), settings::kLastActiveAccount,
                                  name);
}

bool CKVPreferences::GetPasswordCrib(std::uint8_t crib[kPasswordCribSize]) const {
  for (std::size_t i = 0; i < kPasswordCribSize; ++i) crib[i] = 0;
  if (ReadRecord(ProfilePath(), settings::kPasswordCrib, crib, kPasswordCribSize)) return true;
  // A short value must not leave part of a verifier behind.
  for (std::size_t i = 0; i < kPasswordCribSize; ++i) crib[i] = 0;
  return false;
}

// Sorts the stored value by what can be known of it, and reports a doubtful one as damaged or
// unreadable instead of as "no password". GetPasswordCrib cannot make that difference, as it
// answers false for all of these.
CKVPreferences::PasswordCribState CKVPreferences::GetPasswordCribState() const {
  CKVRegistry profile(HKEY_CURRENT_USER, ProfilePath());
  // A key that does not open is harmless only if the store itself answers; otherwise a password
  // may exist that cannot be seen.
  if (!profile.Open()) return IsStoreReadable() ? PasswordCribState::kNone : PasswordCribState::kUnreadable;
  const DWORD size = profile.GetValueSize(settings::kPasswordCrib);
  // A size of 0 stands for a missing value as well as an empty one, so a second query with no room
  // for data tells them apart.
  if (size == 0) {
    std::uint8_t probe = 0;
    DWORD probeSize = 0, type = 0;
    // A value stored empty is damaged; a missing one means no password.
    return profile.QueryValue(settings::kPasswordCrib, &probe, probeSize, type)
               ? PasswordCribState::kDamaged
               : PasswordCribState::kNone;
  }
  if (size != kPasswordCribSize) return PasswordCribState::kDamaged;
  std::uint8_t crib[kPasswordCribSize] = {};
  // The value is read again after its size was checked, so a failed read or a changed size still
  // ends as damaged.
  DWORD read = kPasswordCribSize;
  if (!profile.QueryBinary(settings::kPasswordCrib, crib, read) || read != kPasswordCribSize)
    return PasswordCribState::kDamaged;
  // One byte other than zero makes it a verifier. Storing 40 zero bytes with SetPasswordCrib
  // therefore means no password.
  for (std::uint8_t b : crib)
    if (b != 0) return PasswordCribState::kSet;
  return PasswordCribState::kNone;
}

bool CKVPreferences::SetPasswordCrib(const std::uint8_t crib[kPasswordCribSize]) {
  return CKVRegistry::WriteBinary(HKEY_CURRENT_USER, ProfilePath(), settings::kPasswordCrib, crib,
                                  kPasswordCribSize);
}

std::u16string CKVPreferences::GetUserPath() const {
  // The default is worked out from the documents folder at each call, so it follows that folder
  // for as long as no path is stored.
  if (ProfilePath().empty()) return DefaultUserPath();
  return CKVRegistry::ReadString(HKEY_CURRENT_USER, ProfilePath(), settings::kUserPath,
                                 DefaultUserPath());
}

std::u16string CKVPreferences::GetImportPath() const {
  if (ProfilePath().empty()) return DefaultImportPath();
  return CKVRegistry::ReadString(HKEY_CURRENT_USER, ProfilePath(), settings::kImportPath,
                                 DefaultImportPath());
}

PalmDateTime CKVPreferences::GetLockSecurityTime() const {
  // A result of 0 means that no deadline is stored or that it could not be read.
  return ReadProfileDWord(settings::kLockSecurityTime, 0);
}

bool CKVPreferences::SetLockSecurityTime(PalmDateTime deadline) {
  return WriteProfileDWord(settings::kLockSecurityTime, deadline);
}

DWORD CKVPreferences::GetLockTime() const { return ReadProfileDWord(settings::kLockTime, 0); }

// The index is stored as given, with no range check, so the caller must pass a valid one.
bool CKVPreferences::SetLockTime(DWORD index) { return WriteProfileDWord(settings::kLockTime, index); }

// A missing value reads as shown, matching the 1 that WriteProfileDefaults stores. Any value other
// than 0 counts as true.
bool CKVPreferences::GetShowYear() const { return ReadProfileDWord(settings::kShowYear, 1) != 0; }

bool CKVPreferences::SetShowYear(bool show) {
  return WriteProfileDWord(settings::kShowYear, show ? 1 : 0);
}

bool CKVPreferences::GetShowDecimal() const {
  return ReadProfileDWord(settings::kShowDecimal, 1) != 0;
}

bool CKVPreferences::SetShowDecimal(bool show) {
  return WriteProfileDWord(settings::kShowDecimal, show ? 1 : 0);
}

bool CKVPreferences::GetReportData(ReportDataRecord& record) const {
  std::uint8_t bytes[ReportDataRecord::kSize];
  // The record is decoded only after a full read, so on false the caller's own defaults in it
  // survive.
  if (!ReadRecord(ProfilePath(), settings::kReportData, bytes, sizeof bytes)) return false;
  record.Read(bytes);
  return true;
}

bool CKVPreferences::SetReportData(const ReportDataRecord& record) {
  std::uint8_t bytes[ReportDataRecord::kSize];
  record.Write(bytes);
  return CKVRegistry::WriteBinary(HKEY_CURRENT_USER, ProfilePath(), settings::kReportData, bytes,
                                  sizeof bytes);
}

bool CKVPreferences::GetBudgetSetting(ViewSettingRecord& record) const {
  std::uint8_t bytes[ViewSettingRecord::kSize];
  if (!ReadRecord(ProfilePath(), settings::kBudgetSetting, bytes, sizeof bytes)) return false;
  record.Read(bytes);
  return true;
}

bool CKVPreferences::SetBudgetSetting(const ViewSettingRecord& record) {
  // The array has the size that GetBudgetSetting insists on. If the record's size ever changes,
  // values stored earlier are refused and the caller's defaults apply.
  std::uint8_t bytes[ViewSettingRecord::kSize];
  record.Write(bytes);
  return CKVRegistry::WriteBinary(HKEY_CURRENT_USER, ProfilePath(), settings::kBudgetSetting,
                                  bytes, sizeof bytes);
}

bool CKVPreferences::GetReportSetting(ViewSettingRecord& record) const {
  std::uint8_t bytes[ViewSettingRecord::kSize];
  if (!ReadRecord(ProfilePath(), settings::kReportSetting, bytes, sizeof bytes)) return false;
  record.Read(bytes);
  return true;
}

bool CKVPreferences::SetReportSetting(const ViewSettingRecord& record) {
  std::uint8_t bytes[ViewSettingRecord::kSize];
  record.Write(bytes);
  return CKVRegistry::WriteBinary(HKEY_CURRENT_USER, ProfilePath(), settings::kReportSetting,
                                  bytes, sizeof bytes);
}

bool CKVPreferences::GetDefaultFont(FontSetting& font) const {
  std::uint8_t bytes[FontSetting::kSize];
  if (!ReadRecord(ProfilePath(), settings::kDefaultFont, bytes, sizeof bytes)) return false;
  font.Read(bytes);
  return true;
}

bool CKVPreferences::SetDefaultFont(const FontSetting& font) {
  std::uint8_t bytes[FontSetting::kSize];
  font.Write(bytes);
  return CKVRegistry::WriteBinary(HKEY_CURRENT_USER, ProfilePath(), settings::kDefaultFont, bytes,
                                  sizeof bytes);
}

WORD CKVPreferences::GetLastReportType() const {
  // Only the low 16 bits are returned, though SetLastReportType stores the whole number: a stored
  // 0x00010002 reads back as 2.
  return LOWORD(ReadProfileDWord(settings::kLastReportType, 0));
}

bool CKVPreferences::SetLastReportType(DWORD type) {
  return WriteProfileDWord(settings::kLastReportType, type);
}

DWORD CKVPreferences::GetUpcomingThroughMode() const {
  // WriteProfileDefaults stores no value for this setting, so a new profile reads 1 until the
  // first SetUpcomingThroughMode.
  return ReadProfileDWord(settings::kUpcomingThroughMode, 1);
}

bool CKVPreferences::SetUpcomingThroughMode(DWORD index) {
  return WriteProfileDWord(settings::kUpcomingThroughMode, index);
}

// ---------------------------------------------------------- account key

#define KV_ACCOUNT_COLUMN(Name, valueName)                                       \
  bool CKVPreferences::Get##Name##Column() const {                               \
    return ReadAccountDWord(valueName, 1) != 0;                                  \
  }                                                                              \
  bool CKVPreferences::Set##Name##Column(bool shown) {                           \
    return WriteAccountDWord(valueName, shown ? 1 : 0);                          \
  }

// Each of these lines defines a getter and a setter, such as GetClearColumn and SetClearColumn,
// for the current account. The getter takes a missing value, or no current account, as shown.
KV_ACCOUNT_COLUMN(Clear, settings::kClearColumn)
KV_ACCOUNT_COLUMN(Icon, settings::kIconColumn)
KV_ACCOUNT_COLUMN(Date, settings::kDateColumn)
KV_ACCOUNT_COLUMN(AccType, settings::kAccTypeColumn)
KV_ACCOUNT_COLUMN(Payee, settings::kPayeeColumn)
KV_ACCOUNT_COLUMN(Category, settings::kCategoryColumn)
KV_ACCOUNT_COLUMN(Class, settings::kClassColumn)
KV_ACCOUNT_COLUMN(Amount, settings::kAmountColumn)
KV_ACCOUNT_COLUMN(Balance, settings::kBalanceColumn)
KV_ACCOUNT_COLUMN(Memo, settings::kMemoColumn)
#undef KV_ACCOUNT_COLUMN

bool CKVPreferences::GetViewFont(FontSetting& font) const {
  std::uint8_t bytes[FontSetting::kSize];
  // There is no step back to the profile's default font here: on false the caller keeps the font
  // it passed in.
  if (!ReadRecord(accountKeyPath_, settings::kFont, bytes, sizeof bytes)) return false;
  font.Read(bytes);
  return true;
}

bool CKVPreferences::SetViewFont(const FontSetting& font) {
  std::uint8_t bytes[FontSetting::kSize];
  font.Write(bytes);
  return CKVRegistry::WriteBinary(HKEY_CURRENT_USER, accountKeyPath_, settings::kFont, bytes,
                                  sizeof bytes);
}

DWORD CKVPreferences::GetTransactionFilter() const {
  return ReadAccountDWord(settings::kTransactionFilter, 0);
}

bool CKVPreferences::SetTransactionFilter(DWORD filter) {
  return WriteAccountDWord(settings::kTransactionFilter, filter);
}

COLORREF CKVPreferences::GetRowColor(COLORREF defaultColor) const {
  // The value 0 doubles as "no colour chosen", so RGB(0, 0, 0) stored by SetRowColor also reads
  // back as the default colour.
  const DWORD stored = ReadAccountDWord(settings::kRowColor, 0);
  return stored != 0 ? stored : defaultColor;
}

bool CKVPreferences::SetRowColor(COLORREF color) {
  return WriteAccountDWord(settings::kRowColor, color);
}
