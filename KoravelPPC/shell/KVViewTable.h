// The views by identifier: state-block sizes, and how each existing view
// is created, saved, restored and deleted. A view's module registers its
// operations for its ids; an id nobody registered creates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"
#include "resources/KoravelIds.h"

// The operations the controller calls on a view. `create` gets the view id
// so that one class can serve several ids with their modes.
struct KVViewOps {
  HWND (*create)(HINSTANCE instance, ViewId id, LPARAM argument) = nullptr;
  void (*deleteInstance)(ViewId id) = nullptr;
  void (*saveState)(ViewId id, void* block) = nullptr;
  void (*restoreState)(ViewId id, void* block) = nullptr;
  // Runs after a successful creation (the accounts summary's start-up prompts).
  void (*afterCreate)(ViewId id, HWND window) = nullptr;
};

class KVViewTable {
 public:
  // Bytes of the id's state block; 0 for a view without state.
  static std::size_t StateBlockSize(ViewId id);
  static bool IsStateBlockZeroFilled(ViewId id);
  // Ids whose window comes to the foreground once created.
  static bool BringsToForeground(ViewId id);

  static void Register(ViewId id, const KVViewOps& ops);
  static void Unregister(ViewId id);
  // Null for an id without a registered view.
  static const KVViewOps* Find(ViewId id);
};

// A view module registers its ids at load time with a namespace-scope
// object of this type; the program links every screen library whole.
struct KVViewRegistration {
  KVViewRegistration(ViewId id, const KVViewOps& ops) { KVViewTable::Register(id, ops); }
};
