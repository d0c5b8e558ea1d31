#pragma once

#include <string>

#include "sgml/CSgmlDocument.h"
#include "sgml/CSgmlElement.h"

class CSgmlTagTable;
class Stream;
struct CSgmlTag;

namespace finlet {

// Reads SGML text from a stream into the tree of one document.
class SgmlParser {
 public:
  // Aggregates nested deeper than this are refused, so that hostile input
  // cannot exhaust the stack.
  static constexpr int kMaxDepth = 128;

  SgmlParser(Stream& stream, const CSgmlTagTable& table,
             CSgmlElement::MParseEventHandler& handler, CSgmlDocument& document);

  bool ParseDocument();
  // The content of an element whose start tag was just read.
  bool ParseContent(CSgmlElement& element);

  // Entity and character-reference decoding, conversion to 1252 and
  // trimming of an element's raw value.
  static void DecodeValue(const char* raw, std::size_t length,
                          CSgmlDocument::TextEncoding encoding, std::string& value);

 private:
  bool Fill();
  bool IsText(const char* to) const;
  bool ReadTag();
  bool ReadMarkup();
  bool ReadData();
  bool ParseElement(CSgmlElement& element, int kind, int depth);
  bool ParseChildren(CSgmlElement& element, int depth);
  bool IsEndTagOf(const CSgmlElement& element) const;
  bool Poll();
  bool Fail(int code, const char* message = nullptr);

  Stream& stream_;
  const CSgmlTagTable& table_;
  CSgmlElement::MParseEventHandler& handler_;
  CSgmlDocument& document_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  std::string tag_;
  std::string raw_;
  std::string value_;
};

}  // namespace finlet
