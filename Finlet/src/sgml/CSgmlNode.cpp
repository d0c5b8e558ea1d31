/*
 * Keeps the links of the tree and the flags packed into the parent link. The flags decide how the
 * word shared by children and value is read, so they must change together with it.
 */
#include "sgml/CSgmlNode.h"

#include "sgml/CSgmlDocument.h"

// An alignment of at least 4 leaves bits 1 and 2 clear for kHoldsValue and kFolded.
static_assert(alignof(CSgmlNode) > 2, "the two low bits of a node's address are free");

CSgmlDocument* CSgmlNode::GetDocument() {
  CSgmlNode* node = this;
  while (node->ParentLink() != nullptr && !node->IsDocument()) node = node->ParentLink();
  return node->IsDocument() ? static_cast<CSgmlDocument*>(node) : nullptr;
}

void CSgmlNode::SetError(int code, const char* text) {
  CSgmlDocument* document = GetDocument();
  if (document != nullptr) document->SetDocumentError(code, text);
}

CSgmlNode* CSgmlNode::PreviousSibling() const {
  const CSgmlNode* parent = Parent();
  if (parent == nullptr) return nullptr;
  CSgmlNode* previous = nullptr;
  // Walks the siblings from the first, so the cost grows with the position.
  for (CSgmlNode* node = parent->FirstChildNode(); node != nullptr && node != this; node = node->next_)
    previous = node;
  return previous;
}

bool CSgmlNode::AppendChild(CSgmlNode* child, CSgmlNode* last) {
  if (HoldsValue()) return false;
  child->SetParentLink(this);
  child->next_ = nullptr;
  if (last != nullptr) {
    last->next_ = child;
  } else {
    first_ = child;
  }
  return true;
}

void CSgmlNode::RemoveChildrenAfter(CSgmlNode* last) {
  if (HoldsValue()) return;
  if (last != nullptr) {
    last->next_ = nullptr;
  } else {
    first_ = nullptr;
  }
}

bool CSgmlNode::SetValue(const char* value) {
  if (FirstChildNode() != nullptr) return false;
  value_ = value;
  // A new value ends any folded state; null clears both flags.
  parent_ = value != nullptr ? (parent_ & ~kFolded) | kHoldsValue : parent_ & ~kFlags;
  if (value == nullptr) first_ = nullptr;
  return true;
}

void CSgmlNode::Fold(const char* record) {
  value_ = record;
  // With both flags set, FirstChildNode and Value each give null and only FoldedRecord sees the
  // record.
  parent_ |= kFlags;
}
