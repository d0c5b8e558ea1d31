// The payee look-up rules of the data set by their downloaded name, exactly
// as FindByDownloadedName compares it, for the many look-ups of one
// statement. It is built when the statement is imported and learns the
// names the import adds; it holds while nothing else changes the list.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "CKVPayeeLookUpList.h"

class CKVPayeeLookUpIndex {
 public:
  // Room is made for `learning` more names, so that learning them does not
  // grow the table.
  explicit CKVPayeeLookUpIndex(CKVPayeeLookUpList& list, std::size_t learning = 0);

  // As CKVPayeeLookUpList::FindByDownloadedName.
  CKVPayeeLookUpItem* Find(const char* downloadedName) const;
  // Asks for the table's memory that finding the name first reads, so that
  // a Find a few names later does not wait for it.
  void Prefetch(const char* downloadedName) const;
  // As CKVPayeeLookUpList::Add with an empty payee name; null when the list
  // is full.
  CKVPayeeLookUpItem* Learn(const char* downloadedName);

 private:
  // One place of the open-addressed table: an item and its name's hash.
  struct Slot {
    std::size_t hash = 0;
    CKVPayeeLookUpItem* item = nullptr;
  };

  static std::size_t HashOf(std::string_view name);
  // The slot holding `name`, or the empty one where it would go.
  const Slot& SlotOf(std::string_view name, std::size_t hash) const;
  // Adds the item unless its name is there already (the first stays).
  void Insert(CKVPayeeLookUpItem* item);
  void Grow();

  CKVPayeeLookUpList& m_list;
  // Never more than half full, its size a power of two; keys are the
  // items' own name fields.
  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
};
