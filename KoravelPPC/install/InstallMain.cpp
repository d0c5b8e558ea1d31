// koravel-install: records the program folder in the registry as the
// device's installer does ("KoravelInstallDir"), when it is missing.
#include <cstdio>
#include <string>

#include "platform/win32.h"

// Creates or opens the settings key and writes the folder, from the first argument or a default,
// only when no value is there yet.
int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "\\Program Files\\Koravel";
  std::u16string wide(folder.begin(), folder.end());
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quillon\\Koravel HandHeld", 0, nullptr, 0, 0,
                      nullptr, &key, &disposition) != ERROR_SUCCESS) {
    std::fprintf(stderr, "koravel-install: cannot open the settings key\n");
    return 1;
  }
  DWORD type = 0;
  DWORD bytes = 0;
  // Passing no data buffer asks only whether the value exists.
  bool present = RegQueryValueExW(key, u"KoravelInstallDir", nullptr, &type, nullptr, &bytes) ==
                 ERROR_SUCCESS;
  LONG result = ERROR_SUCCESS;
  if (!present)
    result = RegSetValueExW(key, u"KoravelInstallDir", 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(wide.c_str()),
                            static_cast<DWORD>((wide.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? 0 : 1;
}
