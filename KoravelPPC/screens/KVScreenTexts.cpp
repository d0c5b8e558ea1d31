/*
 * Copies each menu's items into storage that stays for the run, then contributes the strings and a
 * table of pointers to those copies, since the initialiser lists end with the constructor's
 * caller.
 */
#include "screens/KVScreenTexts.h"

#include <deque>
#include <vector>

#include "resources/ProgramResources.h"

namespace {

// The menus' items for the whole run: the menu table points into them.
std::deque<std::vector<platform::MenuResourceItem>>& KeptMenuItems() {
  // A deque keeps its earlier elements in place as more are appended, and a function-local static
  // is ready even when a namespace-scope object elsewhere is built first.
  static std::deque<std::vector<platform::MenuResourceItem>> kept;
  return kept;
}

}  // namespace

KVScreenTexts::KVScreenTexts(std::initializer_list<platform::StringResource> strings,
                             std::initializer_list<KVMenuTexts> menus) {
  std::vector<platform::MenuResource> table;
  for (const KVMenuTexts& menu : menus) {
    const auto& items = KeptMenuItems().emplace_back(menu.items);
    table.push_back({menu.id, items.data(), items.size()});
  }
  koravel::ProgramResourceContribution(strings.begin(), strings.size(), table.data(), table.size());
}
