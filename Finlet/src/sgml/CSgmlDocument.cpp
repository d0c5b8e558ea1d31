/*
 * Starts a parser with this document as its root and stores the last error reported.
 */
#include "sgml/CSgmlDocument.h"

#include "sgml/SgmlParser.h"

CSgmlDocument::~CSgmlDocument() = default;

bool CSgmlDocument::Parse(Stream& stream, const CSgmlTagTable& table,
                          MParseEventHandler& handler) {
  finlet::SgmlParser parser(stream, table, handler, *this);
  return parser.ParseDocument();
}

void CSgmlDocument::SetDocumentError(int code, const char* text) {
  errorCode_ = code;
  // A std::string must not be assigned a null pointer.
  errorMessage_ = text != nullptr ? text : "";
}
