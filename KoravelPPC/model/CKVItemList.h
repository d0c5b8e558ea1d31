// Root of every record list: a singly linked list with the live items first
// and the deleted items (tombstones) after them, plus the list-file format.
#pragma once

#include <cstdint>
#include <functional>

#include "CKVItem.h"

class CKVArchive;

class CKVItemList {
  struct Node;

 public:
  static constexpr std::uint16_t kDefaultHeaderWord1 = 0xFFFF;
  static constexpr std::uint16_t kDefaultHeaderWord2 = 0x0100;
  static constexpr std::size_t kMaxTypeName = 254;
  static constexpr std::uint32_t kMaxFileItems = 0xFFFF;
  static constexpr int kModeSave = 0;
  static constexpr int kModeLoad = 1;

  // Forward walk over the live items (or every node, tombstones included).
  // Walks and insertions at a walk's position stay linear where positions
  // would cost a walk each.
  class Iterator {
   public:
    CKVItem* operator*() const { return m_node->item; }
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return m_node == other.m_node; }

   private:
    friend class CKVItemList;
    Iterator(Node* node, bool all) : m_node(node), m_all(all) {}
    Node* m_node;
    bool m_all;
  };

  CKVItemList();
  virtual ~CKVItemList();
  virtual int CreateDefaults() { return 0; }
  virtual int Serialize(CKVArchive& archive) = 0;

  int AddHead(CKVItem* item);
  int Add(CKVItem* item);
  int InsertAt(int index, CKVItem* item);
  int AddSorted(CKVItem* item);
  // Inserts after the position, or at the head for end(); returns the new
  // item's position (end() for a null item).
  Iterator InsertAfter(Iterator position, CKVItem* item);

  Iterator begin() const;
  Iterator end() const { return Iterator(nullptr, false); }
  Iterator BeginIncludingDeleted() const { return Iterator(m_head, true); }

  CKVItem* GetFirst(bool includeTombstones = false);
  CKVItem* GetNext(bool includeTombstones = false);
  int GetCount(bool includeTombstones = false) const;
  CKVItem* GetAt(int index) const;
  CKVItem* GetAtIncludingDeleted(int index) const;
  int IndexOf(const CKVItem* item, bool includeTombstones = false) const;

  int Remove(CKVItem* item);
  int RemoveAll(bool freeNodes = true, bool deleteItems = true);
  int Delete(CKVItem* item, bool mark = true);
  void DeleteItem(CKVItem* item);
  void ClearOwnsItems() { m_ownsItems = 0; }
  bool OwnsItems() const { return m_ownsItems != 0; }

  std::uint32_t GetNodeCount() const { return m_nodeCount; }
  std::uint32_t GetTombstoneCount() const { return m_tombstoneCount; }
  std::uint16_t GetHeaderWord1() const { return m_headerWord1; }
  std::uint16_t GetHeaderWord2() const { return m_headerWord2; }
  const char* GetTypeName() const { return m_typeName; }

  // The list-file header. 0, or 1 on a read error, a type name too long or
  // a list too long for its file.
  int SerializeHeader(CKVArchive& archive);
  // As above; a save writes `count` items (lists that leave items out).
  int SerializeHeader(CKVArchive& archive, int count);

  // Loads (mode 1) or saves (mode 0) the list file at `path`. A missing file
  // is created with the list's defaults first. 0, or 1 when the file could
  // not be read whole or written.
  int LoadSave(const char* path, int mode);

  // True after a load that failed: the file is not written back.
  bool HasLoadFailed() const { return m_loadFailed; }

 protected:
  void SetTypeName(const char* name);
  void SetHeaderWords(std::uint16_t word1, std::uint16_t word2);

  // Writes or reads the header and every item with its separators. On load
  // `create` makes an empty item that then reads itself.
  int SerializeItems(CKVArchive& archive, const std::function<CKVItem*()>& create);
  // Appends a loaded item: live ones before the tombstones, tombstones in
  // the order they come, so a load followed by a save writes the same file.
  void AppendLoaded(CKVItem* item);

 private:
  struct Node {
    CKVItem* item;
    Node* next;
  };

  Node* LastLiveNode() const;
  Node* TailNode() const;
  void Unlinked(const Node* node);
  Node* NodeAt(int index) const;
  void LinkAfter(Node* previous, Node* node);
  void CountAdded(const CKVItem* item);
  int LoadFile(const char* path);
  int SaveFile(const char* path);

  std::uint32_t m_nodeCount = 0;
  std::uint32_t m_tombstoneCount = 0;
  Node* m_head = nullptr;
  // The last live node, kept so that appending stays constant-time; checked
  // and extended before each use.
  mutable Node* m_lastLive = nullptr;
  mutable bool m_lastLiveKnown = false;
  mutable Node* m_tail = nullptr;
  Node* m_cursor = nullptr;
  std::uint16_t m_headerWord1 = kDefaultHeaderWord1;
  std::uint16_t m_headerWord2 = kDefaultHeaderWord2;
  std::uint16_t m_fileCount = 0;
  char m_typeName[kMaxTypeName + 1] = {};
  std::uint8_t m_ownsItems = 1;
  bool m_loadFailed = false;

 protected:
  std::uint16_t GetFileCount() const { return m_fileCount; }
};
