#include "sgml/CSgmlNode.h"

#include "sgml/CSgmlDocument.h"

CSgmlDocument* CSgmlNode::GetDocument() {
  return parent_ != nullptr ? parent_->GetDocument() : nullptr;
}

void CSgmlNode::SetError(int code, const char* text) {
  CSgmlDocument* document = GetDocument();
  if (document != nullptr) document->SetDocumentError(code, text);
}

void CSgmlNode::AppendChild(CSgmlNode* child) {
  child->parent_ = this;
  child->previous_ = last_;
  child->next_ = nullptr;
  if (last_ != nullptr) {
    last_->next_ = child;
  } else {
    first_ = child;
  }
  last_ = child;
}
