/*
 * Frees kept GDI objects and forgets their handles, so DeleteAll can run again, as from the
 * destructor, with nothing left to delete.
 */
#include "screens/KVOwnedHandles.h"

#include <algorithm>

bool KVOwnedHandles::Delete(HGDIOBJ handle) {
  auto found = std::find(handles_.begin(), handles_.end(), handle);
  if (found == handles_.end()) return false;
  DeleteObject(*found);
  handles_.erase(found);
  return true;
}

void KVOwnedHandles::DeleteAll() {
  for (HGDIOBJ handle : handles_) DeleteObject(handle);
  handles_.clear();
}
