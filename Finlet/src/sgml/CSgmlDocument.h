#pragma once

#include <string>

#include "sgml/CSgmlElement.h"
#include "sgml/SgmlArena.h"
#include "sgml/SgmlFold.h"

// The root element of a parsed text, with the error of the last failure.
class CSgmlDocument : public CSgmlElement {
 public:
  // How the bytes of the text are encoded; values are kept in code page 1252.
  enum class TextEncoding { kCodePage1252, kUtf8 };

  CSgmlDocument() : CSgmlElement("") { MarkAsDocument(); }
  ~CSgmlDocument();

  // Reads the root tag, which must be an aggregate, and everything in it.
  bool Parse(Stream& stream, const CSgmlTagTable& table, MParseEventHandler& handler);

  void SetDocumentError(int code, const char* text);
  int ErrorCode() const { return errorCode_; }
  const char* ErrorMessage() const { return errorMessage_.c_str(); }

  void SetTextEncoding(TextEncoding encoding) { encoding_ = encoding; }
  TextEncoding Encoding() const { return encoding_; }

  // The aggregates to fold as they are read; null (the default) for none.
  // A taker, when given, is offered each of them as it is read.
  void SetFold(const finlet::SgmlFold* fold, finlet::SgmlFoldTaker* taker = nullptr) {
    fold_ = fold;
    foldTaker_ = taker;
  }
  const finlet::SgmlFold* Fold() const { return fold_; }
  finlet::SgmlFoldTaker* FoldTaker() const { return foldTaker_; }

  // Nodes and their values, in one arena: a statement's folded
  // transactions then fill one block after another, not two sets of them.
  finlet::SgmlArena& Arena() { return arena_; }

 private:
  finlet::SgmlArena arena_;
  int errorCode_ = 0;
  std::string errorMessage_;
  TextEncoding encoding_ = TextEncoding::kCodePage1252;
  const finlet::SgmlFold* fold_ = nullptr;
  finlet::SgmlFoldTaker* foldTaker_ = nullptr;
};
