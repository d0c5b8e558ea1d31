#pragma once

#include <string>
#include <vector>

class CSgmlElement;
class CSgmlTagTable;

namespace finlet {

// What a document keeps of each aggregate of one name once its content is
// read: what it finds at a few paths (see CSgmlElement), in a record that
// takes the place of the aggregate's children. A statement of a hundred
// thousand transactions so keeps the few texts of each that its walk reads
// instead of a node for every element.
struct SgmlFold {
  // A path's finding in a record.
  enum Found : char { kMissing = 0, kAggregate = 1, kValue = 2 };

  const char* name;
  const char* const* paths;
  int pathCount;

  // The paths' steps as the names of a tag table's rows, which the nodes
  // of a tree it reads carry, so that a step is matched by its address;
  // each path's steps end with a null entry.
  std::vector<const char*> StepsIn(const CSgmlTagTable& table) const;
  // The record of the aggregate's findings, in the order of the paths:
  // each a Found, a value followed by its text and a zero byte. `steps`
  // from StepsIn with the table that read the aggregate.
  static void AppendRecord(const CSgmlElement& aggregate, const std::vector<const char*>& steps,
                           std::string& record);
  // Reads the findings of a record back: the value at each path (null
  // when there is none) and whether anything was there.
  void ReadRecord(const char* record, const char** values, bool* found) const;
};

// Takes folded aggregates as they are read, so that a document need not
// keep them: one taken is dropped from the tree with its memory.
class SgmlFoldTaker {
 public:
  enum class Outcome { kKeep, kTaken, kStop };

  // The aggregate just read, with its record. `settled`: no unknown tag is
  // open, so nothing already read can yet be dropped from the document
  // (see SgmlParser). kStop ends the parse; the taker has set the
  // document's error.
  virtual Outcome OnFolded(const CSgmlElement& aggregate, const char* record, bool settled) = 0;

 protected:
  ~SgmlFoldTaker() = default;
};

}  // namespace finlet
