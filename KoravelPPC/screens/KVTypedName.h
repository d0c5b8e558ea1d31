// A name the user typed, read for the data files: without the blanks at
// either end, in the system code page. Names become file names, so the
// nine characters a file name may not hold are a fault, and so is a
// character the code page cannot hold.
#pragma once

#include <string>

#include "platform/win32.h"

// What is wrong with a name the user typed.
enum class NameFault { kNone, kEmpty, kForbiddenCharacter, kOutsideCodePage };

class KVTypedName {
 public:
  static bool IsValidFileName(const std::u16string& text);
  // The trimmed name in `narrow` (empty unless kNone).
  static NameFault Read(const std::u16string& typed, std::string* narrow);
  // The message for a fault; 0 for kNone and kEmpty, whose text each form
  // chooses.
  static UINT FaultMessageId(NameFault fault);
};
