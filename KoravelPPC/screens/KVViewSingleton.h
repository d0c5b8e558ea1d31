// The one object of a view class: made on first use, freed by
// DeleteInstance. A view derives from KVViewSingleton<itself>, declares it
// a friend and gives itself a private constructor and a Destroy that
// releases its windows, fonts and bitmaps.
#pragma once

#include <new>

template <class View>
class KVViewSingleton {
 public:
  // Null when the object cannot be allocated.
  static View* GetInstance() {
    if (instance_ == nullptr) instance_ = new (std::nothrow) View();
    return instance_;
  }
  // The object when it exists, without making one.
  static View* PeekInstance() { return instance_; }
  static void DeleteInstance() {
    if (instance_ == nullptr) return;
    View* view = instance_;
    view->Destroy();
    // Cleared before the object goes, so that messages of windows still
    // being torn down find no view.
    instance_ = nullptr;
    delete view;
  }

 protected:
  KVViewSingleton() = default;

 private:
  static inline View* instance_ = nullptr;
};
