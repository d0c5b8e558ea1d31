/*
 * Supplies the rows that the base class hashes and searches in Find and Lookup.
 */
#include "sgml/CFidbSgmlTagTable.h"

namespace {

constexpr int kAggregate = CSgmlTagTable::kAggregate;
constexpr int kElement = CSgmlTagTable::kElement;

// Sorted in ascending byte order of the names.
const CSgmlTag kTags[] = {
  {"ADDREC", kAggregate},
  {"ADDRQ1", kAggregate},
  {"ADDRS1", kAggregate},
  {"APPID", kElement},
  {"APPVER", kElement},
  {"CHNO", kElement},
  {"DELREC", kAggregate},
  {"DELRQ1", kAggregate},
  {"DELRS1", kAggregate},
  {"FID", kElement},
  {"INFORQ1", kAggregate},
  {"INFORS1", kAggregate},
  {"KVFI", kAggregate},
  {"MODREC", kAggregate},
  {"MODRQ1", kAggregate},
  {"MODRS1", kAggregate},
  {"NAME", kElement},
  {"ORG", kElement},
  {"UID", kElement},
  {"UPDTRQ1", kAggregate},
  {"UPDTRS1", kAggregate},
  {"URL", kElement},
  {"VER", kElement},
};

}  // namespace

// Counted from the array, so a new row needs no second change.
int CFidbSgmlTagTable::GetTagCount() const { return static_cast<int>(sizeof kTags / sizeof kTags[0]); }

// The rows are static, so a row pointer from Find stays valid.
const CSgmlTag* CFidbSgmlTagTable::GetTags() const { return kTags; }

const CFidbSgmlTagTable& CFidbSgmlTagTable::Instance() {
  // Built on the first call; sharing it means the base class builds its slots just once.
  static const CFidbSgmlTagTable table;
  return table;
}
