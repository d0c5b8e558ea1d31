#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace finlet {
class SgmlContentModel;
}

struct CSgmlTag {
  const char* name;
  int kind;
};

// A table of tag names sorted in ascending byte order of their upper-case
// forms, saying which names are aggregates (with end tags) and which are
// elements (with a value). Names are found whatever their case, as SGML
// reads them.
class CSgmlTagTable {
 public:
  enum Kind { kUnknown = 0, kAggregate = 1, kElement = 2, kRefused = 3 };

  virtual ~CSgmlTagTable() = default;
  virtual int GetTagCount() const = 0;
  virtual const CSgmlTag* GetTags() const = 0;
  // Which aggregates the table's aggregates may hold; null (the default)
  // when any may hold any.
  virtual const finlet::SgmlContentModel* ContentModel() const { return nullptr; }

  int Lookup(const char* name) const;
  // The row of a name given by its bytes, or null.
  const CSgmlTag* Find(const char* name, std::size_t length) const;
  // Whether a name given by its bytes is `other`, whatever their case.
  static bool IsSameName(const char* name, std::size_t length, const char* other);

 private:
  // Row numbers by a hash of the upper-case names, open addressed; -1 for
  // an empty slot. Built on the first Find.
  const std::vector<std::int16_t>& Slots() const;

  mutable std::once_flag slotsBuilt_;
  // Set once the slots are built: every Find after the first reads the
  // slots without going through call_once.
  mutable std::atomic<bool> slotsReady_{false};
  mutable std::vector<std::int16_t> slots_;
};
