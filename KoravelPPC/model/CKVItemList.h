// Root of every record list: the items in list order with the live items
// first and the deleted items (tombstones) after them, plus the list-file
// format. The items are held in one array, so a position costs no walk.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "CKVFileAccess.h"
#include "CKVItem.h"

class CKVArchive;
class CKVStagedFile;

class CKVItemList {
 public:
  static constexpr std::uint16_t kDefaultHeaderWord1 = 0xFFFF;
  static constexpr std::uint16_t kDefaultHeaderWord2 = 0x0100;
  static constexpr std::size_t kMaxTypeName = 254;
  static constexpr std::uint32_t kMaxFileItems = 0xFFFF;
  static constexpr int kModeSave = 0;
  static constexpr int kModeLoad = 1;

  // Forward walk over the live items (or every item, tombstones included).
  // A walk over the live items ends at the first tombstone. It holds a
  // position: an insertion before it shifts what it stands on.
  class Iterator {
   public:
    CKVItem* operator*() const { return m_list->m_items[m_at]; }
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return m_at == other.m_at; }

   private:
    friend class CKVItemList;
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
    Iterator(const CKVItemList* list, std::size_t at, bool all) : m_list(list), m_at(at), m_all(all) {}
    const CKVItemList* m_list;
    std::size_t m_at;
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
  Iterator end() const { return Iterator(this, Iterator::kEnd, false); }
  Iterator BeginIncludingDeleted() const { return Iterator(this, m_items.empty() ? Iterator::kEnd : 0, true); }

  CKVItem* GetFirst(bool includeTombstones = false);
  CKVItem* GetNext(bool includeTombstones = false);
  int GetCount(bool includeTombstones = false) const;
  CKVItem* GetAt(int index) const;
  // The live items in order, for walks that read ahead.
  std::span<CKVItem* const> LiveItems() const {
    Sync();
    return {m_items.data(), m_livePrefix};
  }
  CKVItem* GetAtIncludingDeleted(int index) const;
  int IndexOf(const CKVItem* item, bool includeTombstones = false) const;

  int Remove(CKVItem* item);
  // Items already flagged deleted, in this order, ahead of the tombstones
  // held: where an Add of each, the last first, puts them, in one step.
  void AddTombstones(const std::vector<CKVItem*>& items) { AddTombstones(items.begin(), items.end()); }
  // As above, for a range of pointers to items of a derived class.
  template <typename ItemIterator>
  void AddTombstones(ItemIterator first, ItemIterator last) {
    if (first == last) return;
    Sync();
    const std::size_t before = m_items.size();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(m_livePrefix), first, last);
    const std::size_t added = m_items.size() - before;
    m_tombstoneCount += static_cast<std::uint32_t>(added);
    if (m_cursor != kNoCursor && m_cursor >= m_livePrefix) m_cursor += added;
    Changed(nullptr);
  }
  int RemoveAll(bool freeNodes = true, bool deleteItems = true);
  // Holds these items, in this order, in place of the list's own, deleting
  // none: a reordering in one step. The first `liveCount` are live, the
  // rest tombstones.
  void ReplaceAll(std::vector<CKVItem*> items, std::size_t liveCount);
  int Delete(CKVItem* item, bool mark = true);
  void DeleteItem(CKVItem* item);
  void ClearOwnsItems() { m_ownsItems = 0; }
  bool OwnsItems() const { return m_ownsItems != 0; }

  // Grows with every change of the list's items or their order.
  std::uint64_t GetVersion() const { return m_version; }
  // Room for this many items without growing again.
  void Reserve(std::size_t count) { m_items.reserve(count); }

  std::uint32_t GetNodeCount() const { return static_cast<std::uint32_t>(m_items.size()); }
  std::uint32_t GetTombstoneCount() const {
    Sync();
    return m_tombstoneCount;
  }
  std::uint16_t GetHeaderWord1() const { return m_headerWord1; }
  std::uint16_t GetHeaderWord2() const { return m_headerWord2; }
  const char* GetTypeName() const { return m_typeName; }

  // The list-file header. 0, or 1 on a read error, a type name too long or
  // a list too long for its file.
  int SerializeHeader(CKVArchive& archive);
  // As above; a save writes `count` items (lists that leave items out).
  int SerializeHeader(CKVArchive& archive, int count);

  // Saves the list as Serialize does, but only its first `count` items
  // (all when it holds fewer). 0, or 1 when an item could not be written.
  int SaveLeading(CKVArchive& archive, std::uint32_t count);

  // Loads (mode 1) or saves (mode 0) the list file at `path`. A missing file
  // gives the list's defaults, which the next save writes (until then a
  // start makes them again). 0, or 1 when the file could not be read whole
  // or written. A save with `staged` (a save's staged file at `path`) is
  // left for that save to commit.
  int LoadSave(const char* path, int mode, CKVStagedFile* staged = nullptr);
  // The load of a file known to be missing, without a look for it.
  int LoadMissing(const char* path) { return LoadDefaults(path); }

  // True after a load that failed: the file is not written back.
  bool HasLoadFailed() const { return m_loadFailed; }

 protected:
  // After every change of the items: `insertedLive` is the live item just
  // inserted when that was the whole change, else null.
  virtual void ItemsChanged(const CKVItem* insertedLive) { (void)insertedLive; }
  void SetTypeName(const char* name);
  void SetHeaderWords(std::uint16_t word1, std::uint16_t word2);

  // Writes or reads the header and every item with its separators. On load
  // `create` makes an empty item that then reads itself.
  int SerializeItems(CKVArchive& archive, const std::function<CKVItem*()>& create);
  // Appends a loaded item: live ones before the tombstones, tombstones in
  // the order they come, so a load followed by a save writes the same file.
  void AppendLoaded(CKVItem* item);

 private:
  static constexpr std::size_t kNoCursor = static_cast<std::size_t>(-1);

  // Writes the first `count` items with their separators.
  int WriteItems(CKVArchive& archive, std::size_t count);
  void InsertItem(std::size_t at, CKVItem* item);
  CKVItem* EraseItem(std::size_t at);
  std::size_t PositionOf(const CKVItem* item) const;
  void Changed(const CKVItem* insertedLive);
  // Counts again when an item became a tombstone since the last count: an
  // item may be flagged in place while it stands in this list.
  void Sync() const {
    if (m_deletionsSeen != CKVItem::GetDeletionCount()) Recount();
  }
  void Recount() const;
  int LoadFile(const char* path);
  int LoadDefaults(const char* path);
  int LoadFrom(CKVArchive& archive);
  int SaveFile(const char* path, CKVStagedFile* staged);

  std::vector<CKVItem*> m_items;
  // Tombstones, and the number of items before the first one (the live
  // items that positions and walks reach), as of m_deletionsSeen.
  mutable std::uint32_t m_tombstoneCount = 0;
  mutable std::size_t m_livePrefix = 0;
  mutable std::uint64_t m_deletionsSeen = 0;
  std::size_t m_cursor = kNoCursor;
  std::uint64_t m_version = 0;
  std::uint16_t m_headerWord1 = kDefaultHeaderWord1;
  std::uint16_t m_headerWord2 = kDefaultHeaderWord2;
  std::uint16_t m_fileCount = 0;
  char m_typeName[kMaxTypeName + 1] = {};
  std::uint8_t m_ownsItems = 1;
  bool m_loadFailed = false;

 protected:
  std::uint16_t GetFileCount() const { return m_fileCount; }
};
