#pragma once

#include <string>

#include "sgml/CSgmlNode.h"

class CSgmlTagTable;
class Stream;

namespace finlet {
class SgmlParser;
}

// An aggregate (with children) or an element (with a value).
//
// A path is a list of tag names separated by NUL characters and ended by an
// empty name: "SONRS\0STATUS\0CODE\0".
class CSgmlElement : public CSgmlNode {
 public:
  class MEventHandler {
   public:
    // Polled with 0; false cancels.
    virtual bool OnProgress(unsigned short progress) = 0;

   protected:
    ~MEventHandler() = default;
  };
  class MParseEventHandler : public MEventHandler {
   protected:
    ~MParseEventHandler() = default;
  };
  class MGenerateEventHandler : public MEventHandler {
   protected:
    ~MGenerateEventHandler() = default;
  };

  explicit CSgmlElement(const char* name) : CSgmlNode(name) {}

  // Parses the content of this element, whose start tag was just read.
  bool Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler);

  // The value of an element; null for an aggregate.
  const char* Data() const { return Value(); }

  // First match at each level; null (and error 53 on the document) when a
  // step is missing. The empty path is this element.
  CSgmlElement* FindElement(const char* path);
  // The value at the path; null (and 53) when missing or an aggregate.
  const char* GetValue(const char* path);
  CSgmlElement* FirstChild(const char* name) const;
  // The next sibling after this element that has the name.
  CSgmlElement* NextSibling(const char* name) const;

  // Appends the element and its subtree as SGML text.
  bool Generate(std::string& output, MGenerateEventHandler& handler);

 private:
  friend class finlet::SgmlParser;
};
