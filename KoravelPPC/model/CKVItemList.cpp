/*
 * Holds a list's items in one array and moves them to and from a list file. Single insertions and
 * removals go through InsertItem and EraseItem, which adjust the cursor, the tombstone count and
 * the live prefix, and then through Changed, which raises the version and informs the derived
 * class. Members that rely on the counts call Sync first, because an item can be flagged deleted
 * without the list being told. LoadSave leads to LoadFile, LoadDefaults or SaveFile; these call
 * the derived class's Serialize, which can use SerializeItems for the header and records. A failed
 * load blocks later saves of the same list.
 */
#include "CKVItemList.h"

#include <algorithm>
#include <cstring>

#include "CKVArchive.h"
#include "CKVFileAccess.h"
#include "ReadAhead.h"
#include "platform/kernel.h"

namespace {

// Stands between two items, not after the last. A load skips these two bytes without comparing
// them.
constexpr std::uint8_t kSeparator[2] = {0x01, 0x80};

}  // namespace

CKVItemList::CKVItemList() = default;

// The derived part is already gone here, so ItemsChanged reaches this class's empty version. A
// list that does not own its items frees none.
CKVItemList::~CKVItemList() {
  RemoveAll(true, true);
}

// A name over 254 characters is cut. strncpy adds no terminator then; the cleared last byte of the
// buffer serves as one.
void CKVItemList::SetTypeName(const char* name) {
  std::memset(m_typeName, 0, sizeof m_typeName);
  if (name != nullptr) std::strncpy(m_typeName, name, kMaxTypeName);
}

void CKVItemList::SetHeaderWords(std::uint16_t word1, std::uint16_t word2) {
  m_headerWord1 = word1;
  m_headerWord2 = word2;
}

void CKVItemList::Changed(const CKVItem* insertedLive) {
  ++m_version;
  ItemsChanged(insertedLive);
}

// The prefix is the lowest tombstone position. Live, tombstone, live gives a prefix of 1 and one
// tombstone: GetCount(false) is 2, but GetAt reaches index 0 alone.
void CKVItemList::Recount() const {
  m_tombstoneCount = 0;
  m_livePrefix = m_items.size();
  WalkReadingAhead(
      m_items, [](const CKVItem* item) { __builtin_prefetch(item); },
      [this](std::size_t i, const CKVItem* item) {
        if (!item->IsDeleted()) return;
        ++m_tombstoneCount;
        m_livePrefix = std::min(m_livePrefix, i);
      });
  m_deletionsSeen = CKVItem::GetDeletionCount();
}

void CKVItemList::InsertItem(std::size_t at, CKVItem* item) {
  // Must come before the insertion: a recount after it would include the new item, and the steps
  // below would count it twice.
  Sync();
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), item);
  if (item->IsDeleted()) ++m_tombstoneCount;
  // Keeps a walk on the item it stood on.
  if (m_cursor != kNoCursor && m_cursor >= at) ++m_cursor;
  // With a prefix of 3, a live item at 1 makes it 4, while a tombstone at 1 cuts it to 1.
  if (at < m_livePrefix) {
    m_livePrefix = item->IsDeleted() ? at : m_livePrefix + 1;
  } else if (at == m_livePrefix && !item->IsDeleted()) {
    ++m_livePrefix;
  }
}

// Hands the item back undeleted. Erasing the item under the cursor ends that walk: the next
// GetNext returns null.
CKVItem* CKVItemList::EraseItem(std::size_t at) {
  Sync();
  CKVItem* item = m_items[at];
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
  if (item->IsDeleted() && m_tombstoneCount > 0) --m_tombstoneCount;
  if (m_cursor == at)
    m_cursor = kNoCursor;
  else if (m_cursor != kNoCursor && m_cursor > at)
    --m_cursor;
  if (at < m_livePrefix) {
    --m_livePrefix;
  } else if (at == m_livePrefix) {
    // The first tombstone went: live items behind it now lead on.
    while (m_livePrefix < m_items.size() && !m_items[m_livePrefix]->IsDeleted()) ++m_livePrefix;
  }
  return item;
}

std::size_t CKVItemList::PositionOf(const CKVItem* item) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i] == item) return i;
  return kNoCursor;
}

int CKVItemList::AddHead(CKVItem* item) {
  if (item == nullptr) return 1;
  InsertItem(0, item);
  // The walk now stands on the new item, wherever it was before.
  m_cursor = 0;
  Changed(item->IsDeleted() ? nullptr : item);
  return 0;
}

int CKVItemList::Add(CKVItem* item) {
  if (item == nullptr) return 1;
  // m_livePrefix is read as an argument, before InsertItem gets to its own Sync, so it must be
  // current here.
  Sync();
  InsertItem(m_livePrefix, item);
  Changed(item->IsDeleted() ? nullptr : item);
  return 0;
}

void CKVItemList::AppendLoaded(CKVItem* item) {
  if (!item->IsDeleted()) {
    Add(item);
    return;
  }
  // Add would put each tombstone ahead of those already loaded and so reverse their order.
  InsertItem(m_items.size(), item);
  Changed(nullptr);
}

// Returns the new item count, tombstones included, or -1. With two items, index 2 appends and
// index 3 is refused; 0 or less means the head.
int CKVItemList::InsertAt(int index, CKVItem* item) {
  if (item == nullptr) return -1;
  if (index <= 0) {
    AddHead(item);
    return static_cast<int>(m_items.size());
  }
  if (m_items.empty() || static_cast<std::size_t>(index) > m_items.size()) return -1;
  InsertItem(static_cast<std::size_t>(index), item);
  Changed(nullptr);
  return static_cast<int>(m_items.size());
}

// Searches the live items one by one and stops at the first that is not smaller, so a new name
// goes before an equal one. Tombstones are not compared, and a null name sorts as an empty one.
int CKVItemList::AddSorted(CKVItem* item) {
  if (item == nullptr) return 1;
  const char* name = item->GetName() != nullptr ? item->GetName() : "";
  Sync();
  std::size_t at = 0;
  for (; at < m_livePrefix; ++at) {
    const char* other = m_items[at]->GetName() != nullptr ? m_items[at]->GetName() : "";
    if (platform::CompareNoCase1252(other, name) >= 0) break;
  }
  InsertItem(at, item);
  Changed(item->IsDeleted() ? nullptr : item);
  return 0;
}

// The end position must not be advanced: kEnd plus one is 0, the head again.
CKVItemList::Iterator& CKVItemList::Iterator::operator++() {
  ++m_at;
  if (m_at >= m_list->m_items.size() || (!m_all && m_list->m_items[m_at]->IsDeleted())) m_at = kEnd;
  return *this;
}

CKVItemList::Iterator CKVItemList::begin() const {
  return Iterator(this, !m_items.empty() && !m_items[0]->IsDeleted() ? 0 : Iterator::kEnd, false);
}

CKVItemList::Iterator CKVItemList::InsertAfter(Iterator position, CKVItem* item) {
  if (item == nullptr) return end();
  const std::size_t at = position.m_at == Iterator::kEnd ? 0 : position.m_at + 1;
  InsertItem(at, item);
  Changed(nullptr);
  return Iterator(this, at, position.m_all);
}

// A null result leaves the cursor where it was, so GetNext would go on with an earlier walk.
CKVItem* CKVItemList::GetFirst(bool includeTombstones) {
  if (m_items.empty()) return nullptr;
  if (!includeTombstones && m_items[0]->IsDeleted()) return nullptr;
  m_cursor = 0;
  return m_items[0];
}

CKVItem* CKVItemList::GetNext(bool includeTombstones) {
  if (m_items.empty() || m_cursor == kNoCursor) return nullptr;
  if (++m_cursor >= m_items.size()) {
    m_cursor = kNoCursor;
    return nullptr;
  }
  if (!includeTombstones && m_items[m_cursor]->IsDeleted()) {
    m_cursor = kNoCursor;
    return nullptr;
  }
  return m_items[m_cursor];
}

int CKVItemList::GetCount(bool includeTombstones) const {
  Sync();
  const std::size_t count = includeTombstones ? m_items.size() : m_items.size() - m_tombstoneCount;
  return static_cast<int>(count);
}

CKVItem* CKVItemList::GetAt(int index) const {
  Sync();
  if (index < 0 || static_cast<std::size_t>(index) >= m_livePrefix) return nullptr;
  CKVItem* item = m_items[static_cast<std::size_t>(index)];
  return item->IsDeleted() ? nullptr : item;
}

// Needs no Sync: flagging an item does not move it.
CKVItem* CKVItemList::GetAtIncludingDeleted(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) return nullptr;
  return m_items[static_cast<std::size_t>(index)];
}

// Without tombstones, the position decides and not the item's own flag: at or past the first
// tombstone gives -1.
int CKVItemList::IndexOf(const CKVItem* item, bool includeTombstones) const {
  Sync();
  const std::size_t at = PositionOf(item);
  if (at == kNoCursor || (!includeTombstones && at >= m_livePrefix)) return -1;
  return static_cast<int>(at);
}

// An item the list does not hold also gives 0, so 0 is no proof that something was removed. The
// item itself is not deleted.
int CKVItemList::Remove(CKVItem* item) {
  if (m_items.empty() || item == nullptr) return 1;
  const std::size_t at = PositionOf(item);
  if (at == kNoCursor) return 0;
  EraseItem(at);
  Changed(nullptr);
  return 0;
}

int CKVItemList::RemoveAll(bool freeNodes, bool deleteItems) {
  (void)freeNodes;  // the positions belong to the list alone and always go
  if (m_items.empty()) return 1;
  // Taken out first, so the list is already empty and its counts agree while the items are
  // destroyed.
  std::vector<CKVItem*> items;
  items.swap(m_items);
  m_cursor = kNoCursor;
  m_livePrefix = 0;
  m_tombstoneCount = 0;
  m_deletionsSeen = CKVItem::GetDeletionCount();
  if (OwnsItems() && deleteItems)
    for (CKVItem* item : items) DeleteItem(item);
  Changed(nullptr);
  return 0;
}

// The caller's `liveCount` is taken without looking at the flags and stands until the next
// deletion triggers a recount. Items held before and left out of `items` are the caller's to
// delete.
void CKVItemList::ReplaceAll(std::vector<CKVItem*> items, std::size_t liveCount) {
  m_items = std::move(items);
  m_cursor = kNoCursor;
  m_livePrefix = std::min(liveCount, m_items.size());
  m_tombstoneCount = static_cast<std::uint32_t>(m_items.size() - m_livePrefix);
  m_deletionsSeen = CKVItem::GetDeletionCount();
  Changed(nullptr);
}

int CKVItemList::Delete(CKVItem* item, bool mark) {
  if (item == nullptr) return 1;
  if (!mark) return 0;
  const std::size_t at = PositionOf(item);
  if (at == kNoCursor) return 0;
  // Erased while its flag is still the old one, so the counts are reduced for what the item was.
  // It comes back as the first tombstone, even if it was one already.
  EraseItem(at);
  item->SetDeleted();
  item->SetModified();
  // The item is out of the list while it changes: the counts stay right.
  m_deletionsSeen = CKVItem::GetDeletionCount();
  InsertItem(m_livePrefix, item);
  Changed(nullptr);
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
    // The file's count has 16 bits, so 65536 would be stored as 0. A negative count turns into a
    // huge one here and is refused too.
    if (static_cast<std::uint32_t>(count) > kMaxFileItems) return 1;
    m_fileCount = static_cast<std::uint16_t>(count);
    archive.WriteWord(m_fileCount);
    // An empty list has neither header words nor type name; the load below stops at the same
    // point.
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
  // A longer name would run past m_typeName, whose last byte is kept for the terminator.
  if (length > kMaxTypeName) {
    archive.MarkFailed();
    return 1;
  }
  std::memset(m_typeName, 0, sizeof m_typeName);
  return archive.Read(m_typeName, length);
}

int CKVItemList::WriteItems(CKVArchive& archive, std::size_t count) {
  // Lets the first item's length be measured without the header. For 101 items and a first one of
  // 6 bytes, (6 + 2) * 100 * 5 / 4 reserves 1000 bytes more.
  const std::size_t start = archive.GetSavedSize();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) archive.Write(kSeparator, sizeof kSeparator);
    if (m_items[i]->Serialize(archive) != 0) return 1;
    // The rest taken to be as long as the first, with a quarter to spare.
    if (i == 0) archive.ReserveMore((archive.GetSavedSize() - start + sizeof kSeparator) * (count - 1) * 5 / 4);
  }
  return 0;
}

int CKVItemList::SaveLeading(CKVArchive& archive, std::uint32_t count) {
  const std::size_t saved = std::min<std::size_t>(count, m_items.size());
  // The header gets the clamped number, since a load expects as many items as it says.
  if (SerializeHeader(archive, static_cast<int>(saved)) != 0) return 1;
  return WriteItems(archive, saved);
}

int CKVItemList::SerializeItems(CKVArchive& archive, const std::function<CKVItem*()>& create) {
  if (SerializeHeader(archive) != 0) return 1;
  if (!archive.IsLoading()) return WriteItems(archive, m_items.size());
  Reserve(m_items.size() + m_fileCount);
  for (int i = 0; i < m_fileCount; ++i) {
    if (i > 0 && archive.Skip(sizeof kSeparator) != 0) return 1;
    CKVItem* item = create();
    if (item->Serialize(archive) != 0 || archive.HasFailed()) {
      // Not in the list yet, so nothing else would free it. Items read before it stay in the list.
      delete item;
      archive.MarkFailed();
      return 1;
    }
    AppendLoaded(item);
  }
  return 0;
}

int CKVItemList::LoadFile(const char* path) {
  CKVArchive archive(path, CKVArchive::kLoad);
  if (archive.Open() != 0) {
    // A file that exists but cannot be opened is protected from the next save as well.
    m_loadFailed = true;
    return 1;
  }
  return LoadFrom(archive);
}

// The defaults as a load of their file would give them, read back from the
// bytes a save would write.
int CKVItemList::LoadDefaults(const char* path) {
  CreateDefaults();
  CKVArchive written(path, CKVArchive::kSave);
  if (written.Open() != 0 || Serialize(written) != 0) return 1;
  CKVFileAccess::ReadBytes image(written.GetOutput().begin(), written.GetOutput().end());
  // Without this the list would hold the defaults twice, once as built and once as read back.
  RemoveAll(true, true);
  CKVArchive archive(path, CKVArchive::kLoad);
  if (archive.OpenImage(std::move(image)) != 0) return 1;
  return LoadFrom(archive);
}

int CKVItemList::LoadFrom(CKVArchive& archive) {
  // A new load clears the mark of an earlier failed one.
  m_loadFailed = false;
  int result = Serialize(archive);
  // Bytes after the last record are no part of a list file.
  if (result == 0 && (archive.HasFailed() || archive.GetRemaining() != 0)) result = 1;
  archive.FreeImage();
  if (result != 0) m_loadFailed = true;
  return result != 0 ? 1 : 0;
}

int CKVItemList::SaveFile(const char* path, CKVStagedFile* staged) {
  // Part of the file's records may be missing from the list, and a save would lose them for good.
  if (m_loadFailed) return 1;
  CKVArchive archive(path, CKVArchive::kSave, staged);
  if (archive.Open() != 0) return 1;
  if (Serialize(archive) != 0) return 1;
  return archive.Close();
}

int CKVItemList::LoadSave(const char* path, int mode, CKVStagedFile* staged) {
  if (path == nullptr) return 1;
  if (mode != kModeLoad) return SaveFile(path, staged);
  // Nothing to lose in a file that holds only what a start makes again: it
  // comes with the data set's next save, written whole.
  if (!CKVFileAccess::Get().Exists(path)) return LoadDefaults(path);
  return LoadFile(path);
}
