// The payee look-up rules of the data set by their downloaded name, exactly
// as FindByDownloadedName compares it, for the many look-ups of one
// statement. It is built when the statement is imported and learns the
// names the import adds; it holds while nothing else changes the list.
#pragma once

#include <string_view>
#include <unordered_map>

#include "CKVPayeeLookUpList.h"

class CKVPayeeLookUpIndex {
 public:
  explicit CKVPayeeLookUpIndex(CKVPayeeLookUpList& list);

  // As CKVPayeeLookUpList::FindByDownloadedName.
  CKVPayeeLookUpItem* Find(const char* downloadedName) const;
  // As CKVPayeeLookUpList::Add with an empty payee name; null when the list
  // is full.
  CKVPayeeLookUpItem* Learn(const char* downloadedName);

 private:
  CKVPayeeLookUpList& m_list;
  // Keys are the items' own name fields.
  std::unordered_map<std::string_view, CKVPayeeLookUpItem*> m_byName;
};
