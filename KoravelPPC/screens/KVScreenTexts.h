// A screen group's texts and soft-key menus, added to the program's
// resources at load time by one namespace-scope object:
//
//   const KVScreenTexts kTexts(
//       {
//           {kTitleId, u"Title"},
//       },
//       {
//           {kMenuId, {{0, MF_STRING, kDoneCommand, u"Done"}, {0, MF_POPUP, 0, u"Menu"}, ...}},
//       });
//
// A menu item is {depth, flags, command, text}: depth 0 is the soft key,
// 1 an entry of its pop-up, 2 an entry of a pop-up within it.
#pragma once

#include <initializer_list>

#include "platform/win32.h"

struct KVMenuTexts {
  UINT id;
  std::initializer_list<platform::MenuResourceItem> items;
};

class KVScreenTexts {
 public:
  KVScreenTexts(std::initializer_list<platform::StringResource> strings,
                std::initializer_list<KVMenuTexts> menus = {});
};
