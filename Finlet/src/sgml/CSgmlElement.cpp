/*
 * Finds, reads and writes elements in a parsed tree. Path lookups go down one level at a time
 * through FirstChild and report a missing step on the owning document. Generate calls itself for
 * the children and passes a cancellation up through its result.
 */
#include "sgml/CSgmlElement.h"

#include <cstring>

#include "finlet/CFinlet.h"
#include "sgml/CSgmlDocument.h"
#include "sgml/SgmlParser.h"

bool CSgmlElement::Parse(Stream& stream, const CSgmlTagTable& table,
                         MParseEventHandler& handler) {
  CSgmlDocument* document = GetDocument();
  // The parser needs a document, which a detached element lacks.
  if (document == nullptr) return false;
  finlet::SgmlParser parser(stream, table, handler, *document);
  return parser.ParseContent(*this);
}

CSgmlElement* CSgmlElement::FirstChild(const char* name) const {
  for (CSgmlNode* child = FirstChildNode(); child != nullptr; child = child->NextSiblingNode()) {
    // Nodes have no virtual functions, so the cast is unchecked and relies on the tree holding
    // only elements.
    if (std::strcmp(child->Name(), name) == 0) return static_cast<CSgmlElement*>(child);
  }
  return nullptr;
}

CSgmlElement* CSgmlElement::NextSibling(const char* name) const {
  for (CSgmlNode* sibling = NextSiblingNode(); sibling != nullptr; sibling = sibling->NextSiblingNode()) {
    if (std::strcmp(sibling->Name(), name) == 0) return static_cast<CSgmlElement*>(sibling);
  }
  return nullptr;
}

CSgmlElement* CSgmlElement::FindElement(const char* path) {
  CSgmlElement* node = this;
  // Each step skips a name and its NUL: in "STATUS\0CODE\0" it moves 7 bytes to CODE, then 5 to
  // the empty name that ends the path.
  for (const char* step = path; *step != '\0'; step += std::strlen(step) + 1) {
    node = node->FirstChild(step);
    if (node == nullptr) {
      SetError(kFinletMissingElement, nullptr);
      return nullptr;
    }
  }
  return node;
}

const char* CSgmlElement::GetValue(const char* path) {
  CSgmlElement* node = FindElement(path);
  if (node == nullptr) return nullptr;
  const char* value = node->Data();
  // The node exists here but holds no value, as with an aggregate.
  if (value == nullptr) SetError(kFinletMissingElement, nullptr);
  return value;
}

namespace {

void AppendEscaped(std::string& output, const char* data) {
  for (const char* c = data; *c != '\0'; ++c) {
    switch (*c) {
      case '&': output += "&amp;"; break;
      case '<': output += "&lt;"; break;
      case '>': output += "&gt;"; break;
      default: output += *c;
    }
  }
}

}  // namespace

bool CSgmlElement::Generate(std::string& output, MGenerateEventHandler& handler) {
  output += '<';
  output += name_;
  output += '>';
  if (FirstChildNode() == nullptr) {
    // An element with a value, even an empty one, is written without an end tag.
    if (Data() != nullptr) {
      AppendEscaped(output, Data());
    } else {
      // An aggregate without children keeps its end tag so that the text
      // parses back into the same tree.
      output += "</";
      output += name_;
      output += '>';
    }
    return true;
  }
  for (CSgmlNode* child = FirstChildNode(); child != nullptr; child = child->NextSiblingNode()) {
    // Asked before each child at every level; on cancelling, the text appended so far stays in the
    // output.
    if (!handler.OnProgress(0)) {
      SetError(kFinletCancelled, nullptr);
      return false;
    }
    // The call that failed has already set the error.
    if (!static_cast<CSgmlElement*>(child)->Generate(output, handler)) return false;
  }
  output += "</";
  output += name_;
  output += '>';
  return true;
}
