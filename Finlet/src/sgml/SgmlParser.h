#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sgml/CSgmlDocument.h"
#include "sgml/CSgmlElement.h"

class CSgmlTagTable;
class Stream;
struct CSgmlTag;

namespace finlet {

// Reads SGML text from a stream into the tree of one document.
//
// Tag names are read whatever their case. A tag the table does not know is
// left out with what it holds: when its end tag comes before the end of
// the aggregate it stands in, everything up to that end tag; else its
// value. The end tag of an aggregate closes the aggregates still open
// inside it, whose end tags were left out.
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
  // An aggregate being read, or an unknown tag whose end tag may yet come.
  struct OpenTag {
    std::string name;
    // For an unknown tag, the last child of the aggregate it stands in
    // before it.
    CSgmlNode* lastBefore;
    bool unknown;
  };
  static constexpr std::size_t kNotOpen = static_cast<std::size_t>(-1);

  bool Fill();
  bool ReadTag();
  bool ReadMarkup();
  bool ReadText(bool keep);
  bool ReadData(const char*& data);
  bool ParseElement(CSgmlElement& element, int kind, int depth);
  bool ParseChildren(CSgmlElement& element, int depth);
  bool ReadChildren(CSgmlElement& element, int depth, std::size_t own);
  bool SkipUnknown(CSgmlNode* lastChild);
  bool FoldChild(CSgmlElement& child, const SgmlArena::Mark& before, const SgmlArena::Mark& content,
                 bool& taken);
  bool IsSettled() const;
  bool IsEndTagOf(const CSgmlElement& element) const;
  std::size_t OpenTagClosedByEndTag() const;
  bool Poll();
  bool Fail(int code, const char* message = nullptr);
  bool FailAtTag(int code);

  Stream& stream_;
  const CSgmlTagTable& table_;
  CSgmlElement::MParseEventHandler& handler_;
  CSgmlDocument& document_;
  // The row of the aggregates to fold; null for none.
  const CSgmlTag* foldRow_ = nullptr;
  std::vector<const char*> foldSteps_;
  std::string record_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  // The tag just read: in the stream's chunk while no further chunk is
  // read, else in tagText_.
  std::string_view tag_;
  std::string tagText_;
  // The end tag in tag_ closes open_[closing_], further out than the
  // aggregate that read it.
  std::size_t closing_ = kNotOpen;
  std::vector<OpenTag> open_;
  // The text just read, in the chunk or in rawText_ as tag_ is.
  std::string_view raw_;
  std::string rawText_;
  std::string value_;
};

}  // namespace finlet
