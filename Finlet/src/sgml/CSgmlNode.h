#pragma once

class CSgmlDocument;

// A node of a parsed SGML tree. Nodes and their texts live in the arena of
// their document and go with it.
class CSgmlNode {
 public:
  explicit CSgmlNode(const char* name) : name_(name) {}
  virtual ~CSgmlNode() = default;
  CSgmlNode(const CSgmlNode&) = delete;
  CSgmlNode& operator=(const CSgmlNode&) = delete;

  // The document this node belongs to, null for a detached node.
  virtual CSgmlDocument* GetDocument();
  // Sets code and message on the document; a null text gives an empty one.
  void SetError(int code, const char* text);

  const char* Name() const { return name_; }
  CSgmlNode* Parent() const { return parent_; }
  // Found from the parent's first child: the tree keeps no back links.
  CSgmlNode* PreviousSibling() const;
  CSgmlNode* NextSiblingNode() const { return next_; }
  CSgmlNode* FirstChildNode() const { return first_; }
  CSgmlNode* LastChildNode() const { return last_; }

  void AppendChild(CSgmlNode* child);

 protected:
  CSgmlNode* parent_ = nullptr;
  CSgmlNode* next_ = nullptr;
  CSgmlNode* first_ = nullptr;
  CSgmlNode* last_ = nullptr;
  const char* name_;
};
