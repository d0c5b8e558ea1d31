/*
 * Registers kStringTable alone, through koravel's own RegisterStringTable, not the platform's.
 */
#include "KoravelStrings.h"

#include "KoravelStringTable.h"

namespace koravel {

void RegisterProgramStrings() {
  RegisterStringTable();
}

}  // namespace koravel
