#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sgml/CSgmlDocument.h"
#include "sgml/CSgmlElement.h"
#include "sgml/SgmlArena.h"
#include "sgml/SgmlFold.h"
#include "sgml/SgmlOpenTags.h"

class CSgmlTagTable;
class Stream;
struct CSgmlTag;

namespace finlet {

// Reads SGML text from a stream into the tree of one document.
//
// Tag names are read whatever their case, with blanks before the ">". A "<"
// that opens no markup (one followed by a blank or a digit) is text.
// Comments and processing instructions are passed over, in a value too; a
// marked section in a value gives its text (a CDATA section's as it
// stands), and a line break inside a value becomes one blank. A tag
// the table does not know is left out with what it holds: a value, after
// which it is closed; or, when its end tag comes before the end of the
// aggregate it stands in, everything up to that end tag. An end tag left
// out is read from the content model: the end tag of an aggregate closes
// the aggregates still open inside it, and the start tag of an element or
// aggregate that the open one cannot hold closes it and those around it up
// to one that can.
class SgmlParser {
 public:
  // Aggregates nested deeper than this are refused, so that hostile input
  // cannot exhaust the stack.
  static constexpr int kMaxDepth = 128;

  SgmlParser(Stream& stream, const CSgmlTagTable& table,
             CSgmlElement::MParseEventHandler& handler, CSgmlDocument& document);

  // The root element and all it holds; no tag the table knows may follow.
  bool ParseDocument();
  // The content of an element whose start tag was just read.
  bool ParseContent(CSgmlElement& element);

  // Entity and character-reference decoding, conversion to 1252 and
  // trimming of an element's raw value, whose line breaks become blanks.
  static void DecodeValue(const char* raw, std::size_t length,
                          CSgmlDocument::TextEncoding encoding, std::string& value);

 private:
  // How reading an element's content ended; the result carries a tag read
  // inside an aggregate out to the one further out that it is for.
  struct Ending {
    enum Kind : unsigned char {
      // The document holds the error.
      kFailed,
      // By the element's own end tag, or as a value.
      kClosed,
      // By the tag in tag_, which is for open_[owner], further out: an end
      // tag that closes it or an aggregate inside it, or the start tag of a
      // child only it can hold. The aggregate reading open_[owner] reads
      // that tag next.
      kHandedOut,
    };
    Kind kind;
    std::size_t owner;

    static Ending Failed() { return {kFailed, 0}; }
    static Ending Closed() { return {kClosed, 0}; }
    static Ending ClosedIf(bool read) { return {read ? kClosed : kFailed, 0}; }
    static Ending HandedOut(std::size_t owner) { return {kHandedOut, owner}; }
  };
  // Where a child's memory begins in the arena: before its node, and before
  // what it holds.
  struct ChildMemory {
    SgmlArena::Mark node;
    SgmlArena::Mark content;
  };
  // What folding an aggregate just read came to.
  enum class Folded { kFailed, kKept, kTaken };

  bool Fill();
  bool FillAByte();
  bool ReadTag();
  bool ReadEpilog();
  bool ReadMarkup();
  bool ReadText(bool keep, bool* blank = nullptr);
  bool ReadData(const char*& data);
  bool IsDeclarationNext() const;
  bool ReadMarkedValue();
  bool ReadValue(CSgmlElement& element);
  Ending ParseElement(CSgmlElement& element, const CSgmlTag* row, int depth);
  Ending ParseChildren(CSgmlElement& element, const CSgmlTag* row, int depth);
  Ending ReadChildren(CSgmlElement& element, int depth, std::size_t own);
  Ending ReadChild(CSgmlElement& element, const CSgmlTag* row, int depth, CSgmlNode*& lastChild);
  CSgmlNode* CloseUnknown(CSgmlElement& element, std::size_t at);
  bool SkipUnknown(CSgmlNode* lastChild, bool& isValue);
  Folded FoldChild(CSgmlElement& child, const ChildMemory& memory);
  SgmlFoldTaker::Outcome OfferToTaker(const CSgmlElement& child);
  bool IsSettled() const { return !open_.HasUnknown(); }
  bool IsEndTagOf(const char* name) const;
  std::size_t OpenTagClosedByEndTag() const;
  bool Poll();
  bool Fail(int code, const char* message = nullptr);
  bool FailAtTag(int code);
  Ending FailedWith(int code, const char* message = nullptr);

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
  // A "<" that opens markup was read at the end of a chunk.
  bool markupBegun_ = false;
  // The name of the unknown element just read, whose end tag may follow.
  std::string unknownValueName_;
  SgmlOpenTags open_;
  // The text just read, in the chunk or in rawText_ as tag_ is.
  std::string_view raw_;
  std::string rawText_;
  std::string value_;
  // A value's text with what its marked sections give, still to decode.
  std::string markedText_;
};

}  // namespace finlet
