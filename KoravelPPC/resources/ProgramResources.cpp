#include "resources/ProgramResources.h"

#include <iterator>
#include <vector>

#include "platform/win32.h"
#include "resources/KoravelStringTable.h"
#include "resources/ProgramBitmaps.h"
#include "resources/ProgramMenus.h"
#include "resources/ShellStringTable.h"

namespace koravel {

namespace {

// The layer keeps one string table; the program's texts come from several.
const std::vector<platform::StringResource>& CombinedStrings() {
  static const std::vector<platform::StringResource> table = [] {
    std::vector<platform::StringResource> all(std::begin(kShellStringTable),
                                              std::end(kShellStringTable));
    all.insert(all.end(), std::begin(kStringTable), std::end(kStringTable));
    return all;
  }();
  return table;
}

}  // namespace

void RegisterProgramResources() {
  const auto& strings = CombinedStrings();
  platform::RegisterStringTable(strings.data(), strings.size());
  platform::RegisterBitmapResources(ProgramBitmaps(), ProgramBitmapCount());
  platform::RegisterIconResources(ProgramIcons(), ProgramIconCount());
  platform::RegisterMenuResources(ProgramMenus(), ProgramMenuCount());
}

}  // namespace koravel
