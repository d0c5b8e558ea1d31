#pragma once

#include <cstdint>

class CSgmlDocument;

// A node of a parsed SGML tree. Nodes and their texts live in the arena of
// their document and go with it, never destroyed one by one. A statement
// makes hundreds of thousands of nodes, so a node is four words: no virtual
// functions, no link to its last child, and its children and its value
// share a word (a node holds one or the other; the low bit of the parent
// link says which). A folded aggregate holds, in place of its children,
// the record its document's fold kept of them (the next bit says so).
class CSgmlNode {
 public:
  explicit CSgmlNode(const char* name) : name_(name) {}
  CSgmlNode(const CSgmlNode&) = delete;
  CSgmlNode& operator=(const CSgmlNode&) = delete;

  // The document this node belongs to, null for a detached node.
  CSgmlDocument* GetDocument();
  // Sets code and message on the document; a null text gives an empty one.
  void SetError(int code, const char* text);

  const char* Name() const { return name_; }
  CSgmlNode* Parent() const { return IsDocument() ? nullptr : ParentLink(); }
  // Found from the parent's first child: the tree keeps no back links.
  CSgmlNode* PreviousSibling() const;
  CSgmlNode* NextSiblingNode() const { return next_; }
  CSgmlNode* FirstChildNode() const { return HoldsValue() ? nullptr : first_; }
  // The record of a folded aggregate; null for any other node.
  const char* FoldedRecord() const { return (parent_ & kFolded) != 0 ? value_ : nullptr; }

  // Links the child after `last`, this node's last child (null for the
  // first). False (nothing linked) on a node that holds a value.
  bool AppendChild(CSgmlNode* child, CSgmlNode* last);
  // Unlinks the children after `last` (all of them when null); they stay
  // in the arena.
  void RemoveChildrenAfter(CSgmlNode* last);

 protected:
  // The root of a document is its own parent.
  void MarkAsDocument() { parent_ = reinterpret_cast<std::uintptr_t>(this); }
  bool IsDocument() const { return ParentLink() == this; }
  // The value; null for a node that holds none.
  const char* Value() const { return HoldsValue() && (parent_ & kFolded) == 0 ? value_ : nullptr; }
  // False (nothing kept) on a node with children.
  bool SetValue(const char* value);
  // Drops the children, which stay in the arena, for the record.
  void Fold(const char* record);

  const char* name_;

 private:
  static constexpr std::uintptr_t kHoldsValue = 1;
  static constexpr std::uintptr_t kFolded = 2;
  static constexpr std::uintptr_t kFlags = kHoldsValue | kFolded;

  bool HoldsValue() const { return (parent_ & kHoldsValue) != 0; }
  CSgmlNode* ParentLink() const { return reinterpret_cast<CSgmlNode*>(parent_ & ~kFlags); }
  void SetParentLink(CSgmlNode* parent) {
    parent_ = reinterpret_cast<std::uintptr_t>(parent) | (parent_ & kFlags);
  }

  std::uintptr_t parent_ = 0;
  CSgmlNode* next_ = nullptr;
  union {
    CSgmlNode* first_ = nullptr;
    const char* value_;
  };
};
