// The settings object: every setting of the program lives in the registry
// under HKEY_CURRENT_USER. Profile values are read and written through the
// program-wide profile key, account values through the object's current
// account key. Reads give their defaults on any failure; writers report
// false and never create a key (only the set-up operations do).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "finlet/PalmDateTime.h"
#include "model/FontSetting.h"
#include "model/ReportDataRecord.h"
#include "model/ViewSettingRecord.h"
#include "platform/types.h"

// Key paths and value names, spelled as the other programs of the device
// read them.
namespace settings {
inline constexpr char16_t kRootKeyPath[] = u"Software\\Quillon\\Koravel HandHeld";
inline constexpr char16_t kReminderKeyName[] = u"Today_PlugIn";
inline constexpr char16_t kDefaultAccountKeyName[] = u"Preferences";
inline constexpr char16_t kAccountKeyPrefix[] = u"KV_";

// Reminder key, read by the reminder program and the Today-screen plug-in.
inline constexpr char16_t kNearestDateTime[] = u"Nearest Date Time";
inline constexpr char16_t kReminderStatus[] = u"Reminder Status";
inline constexpr char16_t kSnoozedTime[] = u"Snoozed Time";

// Root key.
inline constexpr char16_t kInstallDir[] = u"KoravelInstallDir";
inline constexpr char16_t kFidbServer[] = u"Fidb Server";
inline constexpr char16_t kAccountColumnWidth[] = u"AccountColumnWidth";
inline constexpr char16_t kBudgetPayeeColumnWidth[] = u"budgetPayeeColumnWidth";
inline constexpr char16_t kEditCurrencyColumnWidth[] = u"editCurrencyColumnWidth";
inline constexpr char16_t kEditTransTypeColumnWidth[] = u"editTransTypeColumnWidth";
inline constexpr char16_t kReportsPayeeColumnWidth[] = u"reportsPayeeColumnWidth";
inline constexpr char16_t kEditScheTransColumnWidth[] = u"editScheTransColumnWidth";
inline constexpr char16_t kSplitTransColumnWidth[] = u"splitTransColumnWidth";
inline constexpr char16_t kEditUpcommTransColumnWidth[] = u"editUpcommTransColumnWidth";
inline constexpr char16_t kRegisterColumnWidthSuffix[] = u"ColumnWidth";

// Profile key.
inline constexpr char16_t kLastActiveAccount[] = u"Last Active Account";
inline constexpr char16_t kPasswordCrib[] = u"Password Crib";
inline constexpr char16_t kUserPath[] = u"User Path";
inline constexpr char16_t kImportPath[] = u"Import Path";
inline constexpr char16_t kLockSecurityTime[] = u"LockSecurityTime Crib";
inline constexpr char16_t kLockTime[] = u"LockTime";
inline constexpr char16_t kShowYear[] = u"Show Year";
inline constexpr char16_t kShowDecimal[] = u"Show Decimal";
inline constexpr char16_t kReportData[] = u"Report Data";
inline constexpr char16_t kBudgetSetting[] = u"Budget Setting";
inline constexpr char16_t kReportSetting[] = u"Report Setting";
inline constexpr char16_t kDefaultFont[] = u"Default Font";
inline constexpr char16_t kLastReportType[] = u"Last Report Type";
inline constexpr char16_t kUpcomingThroughMode[] = u"Upcoming Through Mode";

// Account keys.
inline constexpr char16_t kClearColumn[] = u"Clear Coloumn";
inline constexpr char16_t kIconColumn[] = u"Icon Coloumn";
inline constexpr char16_t kDateColumn[] = u"Date Coloumn";
inline constexpr char16_t kAccTypeColumn[] = u"Acc Type Coloumn";
inline constexpr char16_t kPayeeColumn[] = u"Payee Coloumn";
inline constexpr char16_t kCategoryColumn[] = u"Category Coloumn";
inline constexpr char16_t kClassColumn[] = u"Class Coloumn";
inline constexpr char16_t kAmountColumn[] = u"Amount Coloumn";
inline constexpr char16_t kBalanceColumn[] = u"Balance Coloumn";
inline constexpr char16_t kMemoColumn[] = u"Memo";
inline constexpr char16_t kFont[] = u"Font";
inline constexpr char16_t kTransactionFilter[] = u"Transaction Filter";
inline constexpr char16_t kRowColor[] = u"Row Color";
}  // namespace settings

class CKVPreferences {
 public:
  static constexpr std::size_t kPasswordCribSize = 40;
  // The longest account key path; longer account names are refused.
  static constexpr std::size_t kMaxKeyPathChars = 255;

  enum class PasswordCribState {
    kNone,     // missing or 40 zero bytes: no password
    kSet,      // a verifier
    kDamaged,     // a value of another size: a password may be set, none can match
    kUnreadable,  // the settings store cannot be read: a password may be set
  };

  CKVPreferences();
  ~CKVPreferences();
  CKVPreferences(const CKVPreferences&) = delete;
  CKVPreferences& operator=(const CKVPreferences&) = delete;

  // Opens or creates the profile "HandHeld - <name>" ("Generic" when null),
  // writing a new profile's defaults with `rowColor` as its row colours, and
  // sets the account key from "Last Active Account". 0 on success, 1 for a
  // name that does not fit, 5 when memory ran out.
  int SetupProfile(const char16_t* profileName, COLORREF rowColor);
  // Makes the named account's key current (the default account key for an
  // empty name), creating it with its defaults when missing. 1 for a name
  // whose key path would not fit; nothing changes then.
  int OpenAccountKey(const std::u16string& accountName);
  int OpenAccountKey(const char* accountName);  // code page 1252
  bool SetDefaultColumns();

  static const std::u16string& ProfilePath();
  // False when the registry answers with a failure other than a missing
  // key (a damaged or unreadable database).
  static bool IsStoreReadable();
  // That failure (ERROR_SUCCESS for none).
  static LONG StoreError();
  const std::u16string& AccountKeyPath() const { return accountKeyPath_; }

  // Values of the root key.
  std::u16string GetInstallDir() const;
  std::u16string GetFidbServer() const;
  // The widths a value of at most `count` widths holds, the others 0; false
  // for a missing, empty or longer value.
  bool GetColumnWidths(const char16_t* valueName, std::int32_t* widths, std::size_t count) const;
  // True only when exactly `count` widths are stored.
  bool GetAllColumnWidths(const char16_t* valueName, std::int32_t* widths, std::size_t count) const;
  bool SetColumnWidths(const char16_t* valueName, const std::int32_t* widths, std::size_t count);
  static std::u16string RegisterColumnWidthsName(const std::u16string& accountName);

  // Values of the profile key.
  std::u16string GetLastActiveAccount() const;
  bool SetLastActiveAccount(const std::u16string& name);
  // Zeroes the buffer, then reads; true only when exactly 40 bytes were read.
  bool GetPasswordCrib(std::uint8_t crib[kPasswordCribSize]) const;
  PasswordCribState GetPasswordCribState() const;
  bool SetPasswordCrib(const std::uint8_t crib[kPasswordCribSize]);
  std::u16string GetUserPath() const;
  std::u16string GetImportPath() const;
  PalmDateTime GetLockSecurityTime() const;
  bool SetLockSecurityTime(PalmDateTime deadline);
  DWORD GetLockTime() const;
  bool SetLockTime(DWORD index);
  bool GetShowYear() const;
  bool SetShowYear(bool show);
  bool GetShowDecimal() const;
  bool SetShowDecimal(bool show);
  // Record getters are true only when exactly the record's size is stored;
  // otherwise the record is left as the caller prepared it.
  bool GetReportData(ReportDataRecord& record) const;
  bool SetReportData(const ReportDataRecord& record);
  bool GetBudgetSetting(ViewSettingRecord& record) const;
  bool SetBudgetSetting(const ViewSettingRecord& record);
  bool GetReportSetting(ViewSettingRecord& record) const;
  bool SetReportSetting(const ViewSettingRecord& record);
  bool GetDefaultFont(FontSetting& font) const;
  bool SetDefaultFont(const FontSetting& font);
  WORD GetLastReportType() const;
  bool SetLastReportType(DWORD type);
  DWORD GetUpcomingThroughMode() const;
  bool SetUpcomingThroughMode(DWORD index);

  // Values of the current account key.
  bool GetClearColumn() const;
  bool SetClearColumn(bool shown);
  bool GetIconColumn() const;
  bool SetIconColumn(bool shown);
  bool GetDateColumn() const;
  bool SetDateColumn(bool shown);
  bool GetAccTypeColumn() const;
  bool SetAccTypeColumn(bool shown);
  bool GetPayeeColumn() const;
  bool SetPayeeColumn(bool shown);
  bool GetCategoryColumn() const;
  bool SetCategoryColumn(bool shown);
  bool GetClassColumn() const;
  bool SetClassColumn(bool shown);
  bool GetAmountColumn() const;
  bool SetAmountColumn(bool shown);
  bool GetBalanceColumn() const;
  bool SetBalanceColumn(bool shown);
  bool GetMemoColumn() const;
  bool SetMemoColumn(bool shown);
  bool GetViewFont(FontSetting& font) const;
  bool SetViewFont(const FontSetting& font);
  DWORD GetTransactionFilter() const;
  bool SetTransactionFilter(DWORD filter);
  // A missing value or a stored 0 gives the default.
  COLORREF GetRowColor(COLORREF defaultColor) const;
  bool SetRowColor(COLORREF color);

  static std::u16string DefaultUserPath();
  static std::u16string DefaultImportPath();

 private:
  static std::u16string& SharedProfilePath();
  std::u16string AccountKeyPathFor(const std::u16string& accountName) const;
  void WriteProfileDefaults(COLORREF rowColor);

  DWORD ReadProfileDWord(const char16_t* name, DWORD defaultValue) const;
  bool WriteProfileDWord(const char16_t* name, DWORD value);
  DWORD ReadAccountDWord(const char16_t* name, DWORD defaultValue) const;
  bool WriteAccountDWord(const char16_t* name, DWORD value);
  bool ReadRecord(const std::u16string& path, const char16_t* name, std::uint8_t* buffer,
                  std::size_t size) const;

  std::u16string accountKeyPath_;
};
