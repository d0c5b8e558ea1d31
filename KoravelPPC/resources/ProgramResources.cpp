/*
 * Gathers the texts and menus of the program and its screen groups and hands them to the platform
 * layer together with the pictures. Namespace-scope ProgramResourceContribution objects first
 * append their entries to one shared store during static initialisation. RegisterProgramResources
 * then builds the merged tables on its first call and registers them. The merged tables are built
 * once and kept, so a contribution made after that call no longer reaches them.
 */
#include "resources/ProgramResources.h"

#include <iterator>
#include <vector>

#include "platform/win32.h"
#include "resources/KoravelStringTable.h"
#include "resources/ProgramBitmaps.h"
#include "resources/ProgramMenus.h"
#include "resources/SharedScreenStringTable.h"
#include "resources/ShellStringTable.h"

namespace koravel {

namespace {

struct Contributions {
  std::vector<platform::StringResource> strings;
  std::vector<platform::MenuResource> menus;
};

// Filled during static initialisation by the screen groups.
Contributions& ScreenContributions() {
  // A function-local static is created on first use, so a contribution from any source file finds
  // the store ready, whichever file is initialised first.
  static Contributions contributions;
  return contributions;
}

// The layer keeps one string table and one menu table; the program's come
// from several places.
const std::vector<platform::StringResource>& CombinedStrings() {
  static const std::vector<platform::StringResource> table = [] {
    std::vector<platform::StringResource> all(std::begin(kShellStringTable),
                                              std::end(kShellStringTable));
    // The order is shell, program, shared screens, then the contributions. The order among
    // contributions from different source files is not fixed, so nothing should depend on it.
    all.insert(all.end(), std::begin(kStringTable), std::end(kStringTable));
    all.insert(all.end(), std::begin(kSharedScreenStringTable), std::end(kSharedScreenStringTable));
    const auto& extra = ScreenContributions().strings;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }();
  // The vector is static and never changed after it is built, so the data pointer given to the
  // platform layer stays valid.
  return table;
}

const std::vector<platform::MenuResource>& CombinedMenus() {
  static const std::vector<platform::MenuResource> table = [] {
    std::vector<platform::MenuResource> all(ProgramMenus(), ProgramMenus() + ProgramMenuCount());
    const auto& extra = ScreenContributions().menus;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }();
  return table;
}

}  // namespace

ProgramResourceContribution::ProgramResourceContribution(const platform::StringResource* strings,
                                                         std::size_t stringCount,
                                                         const platform::MenuResource* menus,
                                                         std::size_t menuCount) {
  Contributions& contributions = ScreenContributions();
  // Entries are copied into the store. A null pointer skips its kind, whatever its count, so a
  // group may add texts without menus or menus without texts.
  if (strings != nullptr) contributions.strings.insert(contributions.strings.end(), strings, strings + stringCount);
  if (menus != nullptr) contributions.menus.insert(contributions.menus.end(), menus, menus + menuCount);
}

void RegisterProgramResources() {
  // This first call fixes the merged string table, so it must come after static initialisation has
  // run the contributions' constructors.
  const auto& strings = CombinedStrings();
  platform::RegisterStringTable(strings.data(), strings.size());
  platform::RegisterBitmapResources(ProgramBitmaps(), ProgramBitmapCount());
  platform::RegisterIconResources(ProgramIcons(), ProgramIconCount());
  const auto& menus = CombinedMenus();
  platform::RegisterMenuResources(menus.data(), menus.size());
}

}  // namespace koravel
