// The names of the data folder's files and the endings that tell them
// apart. Every file of the model that makes or recognises one of these
// names takes it from here.
#pragma once

#include <string>

class DataFolderNames {
 public:
  // An account file: the account's name, '.', the extension.
  static constexpr const char* kAccountExtension = "kvd";
  static constexpr const char* kAccountEnding = ".kvd";

  // The reference lists' files, in the order they are read and written.
  static constexpr const char* kPayeesFile = "PayeesList.lst";
  static constexpr const char* kCategoriesFile = "CategoriesList.lst";
  static constexpr const char* kClassesFile = "ClassList.lst";
  static constexpr const char* kCurrenciesFile = "CurrenciesList.lst";
  static constexpr const char* kTransactionTypesFile = "TransTypes.lst";
  static constexpr const char* kScheduledFile = "ScheduledTransList.lst";
  static constexpr const char* kFiListFile = "FiList.lst";
  static constexpr const char* kPayeeLookUpsFile = "PayeeLookupList.lst";
  static constexpr const char* kListFiles[] = {kPayeesFile,      kCategoriesFile,       kClassesFile,
                                               kCurrenciesFile,  kTransactionTypesFile, kScheduledFile,
                                               kFiListFile,      kPayeeLookUpsFile};

  // A data-set save: each file staged as its name and this suffix, the
  // marker that commits them, and where a marker that cannot be read is
  // set aside.
  static constexpr const char* kSaveStagedSuffix = ".saving";
  static constexpr const char* kSaveMarkerFile = "DataSave.pending";
  static constexpr const char* kSaveMarkerSetAsideFile = "DataSave.damaged";
  // A password change's marker, and the suffix of the account files that
  // changes of earlier versions staged alone.
  static constexpr const char* kPasswordMarkerFile = "PasswordChange.pending";
  static constexpr const char* kPasswordStagedSuffix = ".new";
  // An account file moved aside while its name changes case.
  static constexpr const char* kCaseChangeSuffix = ".rename";

  // `name` ends with `ending` and has something before it: a name that is
  // all ending names nothing.
  static bool EndsWith(const std::string& name, const std::string& ending);
  static bool IsAccountFileName(const std::string& name) { return EndsWith(name, kAccountEnding); }
  static bool IsListFileName(const std::string& name);

  // A retired account file: 22 'X', four hexadecimal digits, ".kvd".
  static std::string RetiredFileName(unsigned number);
  static bool IsRetiredFileName(const char* fileName);
};
