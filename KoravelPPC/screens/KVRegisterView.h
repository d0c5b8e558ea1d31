// A view's registration in one line at namespace scope:
//   const KVRegisterView<CEditAccountsView> kRegistration(kEditAccountsView);
// Create is called as the view declares it: (instance, id, argument),
// (instance, argument) or (instance). SaveState, RestoreState and
// AfterCreate (window) are registered when the view has them.
#pragma once

#include "platform/win32.h"
#include "shell/KVViewTable.h"

template <class View>
class KVRegisterView {
 public:
  explicit KVRegisterView(ViewId id) { KVViewTable::Register(id, Ops()); }

  static KVViewOps Ops() {
    KVViewOps ops;
    ops.create = &Create;
    ops.deleteInstance = [](ViewId) { View::DeleteInstance(); };
    if constexpr (requires(View& view, void* block) { view.SaveState(block); }) {
      ops.saveState = [](ViewId, void* block) {
        if (View* view = View::PeekInstance()) view->SaveState(block);
      };
    }
    if constexpr (requires(View& view, void* block) { view.RestoreState(block); }) {
      ops.restoreState = [](ViewId, void* block) {
        if (View* view = View::PeekInstance()) view->RestoreState(block);
      };
    }
    if constexpr (requires(View& view, HWND window) { view.AfterCreate(window); }) {
      ops.afterCreate = [](ViewId, HWND window) {
        if (View* view = View::PeekInstance()) view->AfterCreate(window);
      };
    }
    return ops;
  }

 private:
  // A view that could not be made is freed with what it made, so that no
  // half-built window stays over the view the controller keeps.
  static HWND Create(HINSTANCE instance, ViewId id, LPARAM argument) {
    View* view = View::GetInstance();
    if (view == nullptr) return nullptr;
    HWND window = nullptr;
    if constexpr (requires { view->Create(instance, id, argument); })
      window = view->Create(instance, id, argument);
    else if constexpr (requires { view->Create(instance, argument); })
      window = view->Create(instance, argument);
    else
      window = view->Create(instance);
    if (window == nullptr) View::DeleteInstance();
    return window;
  }
};
