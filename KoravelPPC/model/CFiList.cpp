/*
 * Applies directory events to the list one at a time and moves the list to and from its file. An
 * added institution first deletes the live entry with its uid and is then inserted in order, while
 * the change number is stored only by its own event. Serialize handles both directions, and the
 * header and trailer go through the same calls either way.
 */
#include "CFiList.h"

#include <algorithm>
#include <cstring>

#include "CKVArchive.h"
#include "platform/kernel.h"

namespace {

// Stands between two entries, not before the first or after the last. Loading skips these bytes by
// size without comparing them.
constexpr std::uint8_t kSeparator[2] = {0x01, 0x80};

}  // namespace

CFiList::CFiList() {
  SetTypeName("CFiItem");
  SetHeaderWords(0xFFFF, 0);
}

void CFiList::ResetChangeNumber() {
  m_reserved16 = 0;
  m_changeNumber = 0;
  m_reserved32 = 0;
}

CFiItem* CFiList::FindById(std::uint32_t uid) const {
  for (int i = 0; CFiItem* item = GetFiAt(i); ++i)
    if (item->GetUid() == uid) return item;
  return nullptr;
}

CFiItem* CFiList::FindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; CFiItem* item = GetFiAt(i); ++i)
    if (std::strcmp(item->GetName(), name) == 0) return item;
  return nullptr;
}

int CFiList::OnAddFi(unsigned long uid, const char* name) {
  // Deleting first keeps one live entry per uid and lets a changed name take its new place in the
  // order.
  if (CFiItem* existing = FindById(static_cast<std::uint32_t>(uid))) Delete(existing, true);
  AddSorted(new CFiItem(static_cast<std::uint32_t>(uid), name));
  return 0;
}

int CFiList::OnDeleteFi(unsigned long uid) {
  if (CFiItem* existing = FindById(static_cast<std::uint32_t>(uid))) Delete(existing, true);
  return 0;
}

int CFiList::OnChangeNumber(unsigned long changeNumber) {
  m_changeNumber = static_cast<std::uint32_t>(changeNumber);
  return 0;
}

// Sorted by name, names equal but for case kept in file order, so a load
// followed by a save writes the file it read.
void CFiList::AddInNameOrder(std::vector<std::unique_ptr<CFiItem>>& items) {
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return platform::CompareNoCase1252(a->GetName(), b->GetName()) < 0;
  });
  for (auto& item : items) Add(item.release());
}

int CFiList::Serialize(CKVArchive& archive) {
  if (!archive.IsLoading()) {
    // The header gets the live count, the same number that drives the loop, so a later load
    // expects exactly the entries written.
    const int live = GetCount(false);
    if (SerializeHeader(archive, live) != 0) return 1;
    for (int i = 0; i < live; ++i) {
      if (i > 0) archive.Write(kSeparator, sizeof kSeparator);
      GetAt(i)->Serialize(archive);
    }
  } else {
    if (SerializeHeader(archive) != 0) return 1;
    // Entries gather here and join the list only once all are read; a failure midway frees them
    // and adds none.
    std::vector<std::unique_ptr<CFiItem>> loaded;
    for (int i = 0; i < GetFileCount(); ++i) {
      if (i > 0 && archive.Skip(sizeof kSeparator) != 0) return 1;
      auto item = std::make_unique<CFiItem>();
      if (item->Serialize(archive) != 0) return 1;
      loaded.push_back(std::move(item));
    }
    AddInNameOrder(loaded);
  }
  if (archive.SerializeWord(m_reserved16) != 0 || archive.SerializeDword(m_changeNumber) != 0) return 1;
  return archive.SerializeDword(m_reserved32);
}
