#include "CKVItemList.h"

#include <cstring>

#include "CKVArchive.h"
#include "CKVFileAccess.h"
#include "platform/kernel.h"

namespace {

constexpr std::uint8_t kSeparator[2] = {0x01, 0x80};

}  // namespace

CKVItemList::CKVItemList() = default;

CKVItemList::~CKVItemList() {
  RemoveAll(true, true);
}

void CKVItemList::SetTypeName(const char* name) {
  std::memset(m_typeName, 0, sizeof m_typeName);
  if (name != nullptr) std::strncpy(m_typeName, name, kMaxTypeName);
}

void CKVItemList::SetHeaderWords(std::uint16_t word1, std::uint16_t word2) {
  m_headerWord1 = word1;
  m_headerWord2 = word2;
}

void CKVItemList::CountAdded(const CKVItem* item) {
  ++m_nodeCount;
  if (item->IsDeleted()) ++m_tombstoneCount;
}

void CKVItemList::LinkAfter(Node* previous, Node* node) {
  if (previous == nullptr) {
    node->next = m_head;
    m_head = node;
  } else {
    node->next = previous->next;
    previous->next = node;
  }
  if (node->next == nullptr) m_tail = node;
  if (!m_lastLiveKnown) return;
  const bool afterTombstone = previous != nullptr && previous->item->IsDeleted();
  if (!node->item->IsDeleted()) {
    if (previous == m_lastLive)
      m_lastLive = node;
    else if (afterTombstone)
      m_lastLiveKnown = false;
  } else if (previous != m_lastLive && !afterTombstone) {
    m_lastLiveKnown = false;
  }
}

void CKVItemList::Unlinked(const Node* node) {
  if (node == m_lastLive) m_lastLiveKnown = false;
  if (node == m_tail) m_tail = nullptr;
}

CKVItemList::Node* CKVItemList::LastLiveNode() const {
  Node* last = m_lastLiveKnown ? m_lastLive : nullptr;
  if (last != nullptr && last->item->IsDeleted()) last = nullptr;
  if (last == nullptr && m_head != nullptr && !m_head->item->IsDeleted()) last = m_head;
  while (last != nullptr && last->next != nullptr && !last->next->item->IsDeleted()) last = last->next;
  m_lastLive = last;
  m_lastLiveKnown = true;
  return last;
}

CKVItemList::Node* CKVItemList::TailNode() const {
  Node* tail = m_tail != nullptr ? m_tail : m_head;
  while (tail != nullptr && tail->next != nullptr) tail = tail->next;
  m_tail = tail;
  return tail;
}

CKVItemList::Node* CKVItemList::NodeAt(int index) const {
  if (index < 0) return nullptr;
  Node* node = m_head;
  for (int i = 0; node != nullptr && i < index; ++i) node = node->next;
  return node;
}

int CKVItemList::AddHead(CKVItem* item) {
  if (item == nullptr) return 1;
  Node* node = new Node{item, nullptr};
  LinkAfter(nullptr, node);
  CountAdded(item);
  m_cursor = node;
  return 0;
}

int CKVItemList::Add(CKVItem* item) {
  if (item == nullptr) return 1;
  LinkAfter(LastLiveNode(), new Node{item, nullptr});
  CountAdded(item);
  return 0;
}

void CKVItemList::AppendLoaded(CKVItem* item) {
  if (!item->IsDeleted()) {
    Add(item);
    return;
  }
  LinkAfter(TailNode(), new Node{item, nullptr});
  CountAdded(item);
}

int CKVItemList::InsertAt(int index, CKVItem* item) {
  if (item == nullptr) return -1;
  if (index <= 0) {
    AddHead(item);
    return static_cast<int>(m_nodeCount);
  }
  if (m_head == nullptr || static_cast<std::uint32_t>(index) > m_nodeCount) return -1;
  LinkAfter(NodeAt(index - 1), new Node{item, nullptr});
  CountAdded(item);
  return static_cast<int>(m_nodeCount);
}

int CKVItemList::AddSorted(CKVItem* item) {
  if (item == nullptr) return 1;
  const char* name = item->GetName() != nullptr ? item->GetName() : "";
  Node* previous = nullptr;
  for (Node* node = m_head; node != nullptr && !node->item->IsDeleted(); node = node->next) {
    const char* other = node->item->GetName() != nullptr ? node->item->GetName() : "";
    if (platform::CompareNoCase1252(other, name) >= 0) break;
    previous = node;
  }
  LinkAfter(previous, new Node{item, nullptr});
  CountAdded(item);
  return 0;
}

CKVItemList::Iterator& CKVItemList::Iterator::operator++() {
  m_node = m_node->next;
  if (!m_all && m_node != nullptr && m_node->item->IsDeleted()) m_node = nullptr;
  return *this;
}

CKVItemList::Iterator CKVItemList::begin() const {
  return Iterator(m_head != nullptr && !m_head->item->IsDeleted() ? m_head : nullptr, false);
}

CKVItemList::Iterator CKVItemList::InsertAfter(Iterator position, CKVItem* item) {
  if (item == nullptr) return end();
  Node* node = new Node{item, nullptr};
  LinkAfter(position.m_node, node);
  CountAdded(item);
  return Iterator(node, position.m_all);
}

CKVItem* CKVItemList::GetFirst(bool includeTombstones) {
  if (m_head == nullptr) return nullptr;
  if (!includeTombstones && m_head->item->IsDeleted()) return nullptr;
  m_cursor = m_head;
  return m_cursor->item;
}

CKVItem* CKVItemList::GetNext(bool includeTombstones) {
  if (m_head == nullptr || m_cursor == nullptr) return nullptr;
  m_cursor = m_cursor->next;
  if (m_cursor == nullptr) return nullptr;
  if (!includeTombstones && m_cursor->item->IsDeleted()) {
    m_cursor = nullptr;
    return nullptr;
  }
  return m_cursor->item;
}

int CKVItemList::GetCount(bool includeTombstones) const {
  int count = 0;
  for (Node* node = m_head; node != nullptr; node = node->next)
    if (includeTombstones || !node->item->IsDeleted()) ++count;
  return count;
}

CKVItem* CKVItemList::GetAt(int index) const {
  if (index < 0) return nullptr;
  int live = 0;
  for (Node* node = m_head; node != nullptr && !node->item->IsDeleted(); node = node->next)
    if (live++ == index) return node->item;
  return nullptr;
}

CKVItem* CKVItemList::GetAtIncludingDeleted(int index) const {
  Node* node = NodeAt(index);
  return node != nullptr ? node->item : nullptr;
}

int CKVItemList::IndexOf(const CKVItem* item, bool includeTombstones) const {
  int index = 0;
  for (Node* node = m_head; node != nullptr; node = node->next, ++index) {
    if (!includeTombstones && node->item->IsDeleted()) return -1;
    if (node->item == item) return index;
  }
  return -1;
}

int CKVItemList::Remove(CKVItem* item) {
  if (m_head == nullptr || item == nullptr) return 1;
  Node* previous = nullptr;
  Node* node = m_head;
  while (node != nullptr && node->item != item) {
    previous = node;
    node = node->next;
  }
  if (node == nullptr) return 0;
  (previous == nullptr ? m_head : previous->next) = node->next;
  Unlinked(node);
  --m_nodeCount;
  if (item->IsDeleted()) --m_tombstoneCount;
  if (m_cursor == node) m_cursor = nullptr;
  delete node;
  return 0;
}

int CKVItemList::RemoveAll(bool freeNodes, bool deleteItems) {
  (void)freeNodes;  // nodes are always freed: they belong to the list alone
  if (m_head == nullptr) return 1;
  Node* node = m_head;
  while (node != nullptr) {
    Node* next = node->next;
    if (OwnsItems() && deleteItems) DeleteItem(node->item);
    delete node;
    node = next;
  }
  m_head = m_cursor = nullptr;
  m_lastLive = m_tail = nullptr;
  m_lastLiveKnown = false;
  m_nodeCount = m_tombstoneCount = 0;
  return 0;
}

int CKVItemList::Delete(CKVItem* item, bool mark) {
  if (item == nullptr) return 1;
  if (!mark) return 0;
  const bool wasLive = !item->IsDeleted();
  Node* previous = nullptr;
  Node* node = m_head;
  while (node != nullptr && node->item != item) {
    previous = node;
    node = node->next;
  }
  if (node == nullptr) return 0;
  (previous == nullptr ? m_head : previous->next) = node->next;
  Unlinked(node);
  if (m_cursor == node) m_cursor = nullptr;
  item->SetDeleted();
  item->SetModified();
  LinkAfter(LastLiveNode(), node);
  if (wasLive) ++m_tombstoneCount;
  return 0;
}

void CKVItemList::DeleteItem(CKVItem* item) {
  delete item;
}

int CKVItemList::SerializeHeader(CKVArchive& archive) {
  return SerializeHeader(archive, GetCount(true));
}

int CKVItemList::SerializeHeader(CKVArchive& archive, int count) {
  if (!archive.IsLoading()) {
    if (static_cast<std::uint32_t>(count) > kMaxFileItems) return 1;
    m_fileCount = static_cast<std::uint16_t>(count);
    archive.WriteWord(m_fileCount);
    if (m_fileCount == 0) return 0;
    const auto length = static_cast<std::uint16_t>(std::strlen(m_typeName));
    archive.WriteWord(m_headerWord1);
    archive.WriteWord(m_headerWord2);
    archive.WriteWord(length);
    return archive.Write(m_typeName, length);
  }
  if (archive.SerializeWord(m_fileCount) != 0) return 1;
  if (m_fileCount == 0) return 0;
  std::uint16_t length = 0;
  if (archive.SerializeWord(m_headerWord1) != 0 || archive.SerializeWord(m_headerWord2) != 0 ||
      archive.SerializeWord(length) != 0)
    return 1;
  if (length > kMaxTypeName) {
    archive.MarkFailed();
    return 1;
  }
  std::memset(m_typeName, 0, sizeof m_typeName);
  return archive.Read(m_typeName, length);
}

int CKVItemList::SerializeItems(CKVArchive& archive, const std::function<CKVItem*()>& create) {
  if (SerializeHeader(archive) != 0) return 1;
  if (!archive.IsLoading()) {
    int index = 0;
    for (Node* node = m_head; node != nullptr; node = node->next, ++index) {
      if (index > 0) archive.Write(kSeparator, sizeof kSeparator);
      if (node->item->Serialize(archive) != 0) return 1;
    }
    return 0;
  }
  for (int i = 0; i < m_fileCount; ++i) {
    if (i > 0 && archive.Skip(sizeof kSeparator) != 0) return 1;
    CKVItem* item = create();
    if (item->Serialize(archive) != 0 || archive.HasFailed()) {
      delete item;
      archive.MarkFailed();
      return 1;
    }
    AppendLoaded(item);
  }
  return 0;
}

int CKVItemList::LoadFile(const char* path) {
  m_loadFailed = false;
  CKVArchive archive(path, CKVArchive::kLoad);
  int result = archive.Open();
  if (result == 0) result = Serialize(archive);
  if (result == 0 && archive.HasFailed()) result = 1;
  archive.FreeImage();
  if (result != 0) m_loadFailed = true;
  return result != 0 ? 1 : 0;
}

int CKVItemList::SaveFile(const char* path) {
  if (m_loadFailed) return 1;
  CKVArchive archive(path, CKVArchive::kSave);
  if (archive.Open() != 0) return 1;
  if (Serialize(archive) != 0) return 1;
  return archive.Close();
}

int CKVItemList::LoadSave(const char* path, int mode) {
  if (path == nullptr) return 1;
  if (mode != kModeLoad) return SaveFile(path);
  if (!CKVFileAccess::Get().Exists(path)) {
    CreateDefaults();
    if (SaveFile(path) != 0) return 1;
    RemoveAll(true, true);
  }
  return LoadFile(path);
}
