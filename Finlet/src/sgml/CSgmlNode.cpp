#include "sgml/CSgmlNode.h"

#include "sgml/CSgmlDocument.h"

CSgmlDocument* CSgmlNode::GetDocument() {
  return parent_ != nullptr ? parent_->GetDocument() : nullptr;
}

void CSgmlNode::SetError(int code, const char* text) {
  CSgmlDocument* document = GetDocument();
  if (document != nullptr) document->SetDocumentError(code, text);
}

CSgmlNode* CSgmlNode::PreviousSibling() const {
  if (parent_ == nullptr) return nullptr;
  CSgmlNode* previous = nullptr;
  for (CSgmlNode* node = parent_->first_; node != nullptr && node != this; node = node->next_)
    previous = node;
  return previous;
}

void CSgmlNode::AppendChild(CSgmlNode* child) {
  child->parent_ = this;
  child->next_ = nullptr;
  if (last_ != nullptr) {
    last_->next_ = child;
  } else {
    first_ = child;
  }
  last_ = child;
}
