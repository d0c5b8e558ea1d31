#include "sgml/SgmlParser.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "finlet/CFinlet.h"
#include "finlet/Stream.h"
#include "sgml/CSgmlDocument.h"
#include "sgml/CSgmlTagTable.h"
#include "sgml/SgmlCharacters.h"

namespace finlet {
namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimmedEnd(std::string_view text) {
  std::size_t last = text.size();
  while (last > 0 && IsTrimmed(text[last - 1])) --last;
  return text.substr(0, last);
}

std::string_view Trimmed(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsTrimmed(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && IsTrimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct Entity {
  const char* text;
  std::size_t length;
  char value;
};
const Entity kEntities[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&nbsp;", 6, ' '}};

// "&#" and up to seven decimal digits ended by ";".
constexpr std::size_t kMaxReferenceDigits = 7;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A name as OFX's SGML declaration has them: a letter, then letters,
// digits, "." and "-".
bool IsName(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) return false;
  for (char c : text) {
    if (!IsLetter(c) && !IsDigit(c) && c != '.' && c != '-') return false;
  }
  return true;
}

// A character reference at raw[0] appended to value; its length, or 0 when
// raw holds none.
std::size_t DecodeCharacterReference(const char* raw, std::size_t length, std::string& value) {
  if (length < 4 || raw[1] != '#') return 0;
  unsigned long codePoint = 0;
  std::size_t at = 2;
  while (at < length && at - 2 < kMaxReferenceDigits && IsDigit(raw[at])) {
    codePoint = codePoint * 10 + static_cast<unsigned long>(raw[at++] - '0');
  }
  if (at == 2 || at == length || raw[at] != ';') return 0;
  return AppendCharacterAs1252(codePoint, value) ? at + 1 : 0;
}

bool HasEightBitByte(const char* raw, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(raw[i]) >= 0x80) return true;
  }
  return false;
}

// A comment declaration "<!-- ... -->" is read as one tag.
bool IsComment(std::string_view tag) { return tag.starts_with("!--"); }

bool IsUnfinishedComment(std::string_view tag) {
  if (!IsComment(tag)) return false;
  std::size_t end = tag.size();
  while (end > 0 && IsTrimmed(tag[end - 1])) --end;
  return end < 5 || tag.substr(end - 2, 2) != "--";
}

// A marked section "<![ keywords [ ... ]]>" is read as one tag.
bool IsMarkedSection(std::string_view tag) { return tag.starts_with("!["); }

bool IsUnfinishedMarkedSection(std::string_view tag) { return IsMarkedSection(tag) && !tag.ends_with("]]"); }

// A processing instruction "<? ... >" or an empty comment "<!>": markup
// that holds nothing the document reads.
bool IsPassedOver(std::string_view tag) { return IsComment(tag) || tag.starts_with('?') || tag == "!"; }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Each line break ("\r\n", "\r" or "\n") in place becomes one blank.
void FoldLineBreaks(std::string& value) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    value[kept++] = IsLineBreak(value[i]) ? ' ' : value[i];
  }
  value.resize(kept);
}

// The text a marked section in a value gives, appended to raw as text
// still to decode: a CDATA section's as it stands, an RCDATA, INCLUDE or
// TEMP section's as text, an IGNORE section's nothing. False for a
// keyword SGML does not know.
bool AppendMarkedSection(std::string_view tag, std::string& raw) {
  const std::size_t open = tag.find('[', 2);
  if (open == std::string_view::npos || tag.size() < open + 3) return false;
  bool literal = false;
  bool ignored = false;
  std::string_view keywords = tag.substr(2, open - 2);
  while (!(keywords = Trimmed(keywords)).empty()) {
    std::size_t length = 0;
    while (length < keywords.size() && !IsTrimmed(keywords[length])) ++length;
    std::string keyword(keywords.substr(0, length));
    for (char& c : keyword) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    if (keyword == "CDATA") literal = true;
    else if (keyword == "IGNORE") ignored = true;
    else if (keyword != "RCDATA" && keyword != "INCLUDE" && keyword != "TEMP") return false;
    keywords.remove_prefix(length);
  }
  if (ignored) return true;
  const std::string_view content = tag.substr(open + 1, tag.size() - open - 3);
  for (char c : content) {
    if (literal && c == '&') raw += "&amp;";
    else raw += c;
  }
  return true;
}

// The bytes of a word that are zero, as their high bits; exact up to the
// first such byte, which is all ScanTo reads of it.
std::uint64_t ZeroBytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  return (word - kOnes) & ~word & kHighBits;
}

// The first `stop` or zero byte from `from` on, or end. A zero byte is no
// text: the document it is in is malformed, wherever the stream's pieces end.
// Eight bytes at a time while the chunk has them.
[[gnu::always_inline]] inline const char* ScanTo(const char* from, const char* end, char stop) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t stops = 0x0101010101010101u * static_cast<unsigned char>(stop);
    for (; end - from >= 8; from += 8) {
      std::uint64_t word;
      std::memcpy(&word, from, sizeof word);
      const std::uint64_t found = ZeroBytes(word ^ stops) | ZeroBytes(word);
      if (found != 0) return from + std::countr_zero(found) / 8;
    }
  }
  while (from != end && *from != stop && *from != '\0') ++from;
  return from;
}

bool IsZeroAt(const char* at, const char* end) { return at != end && *at == '\0'; }

// Whether a "<" followed by this byte opens markup: a start or end tag, a
// declaration or a processing instruction. Any other "<" is text.
[[gnu::always_inline]] inline bool OpensMarkup(char next) {
  return IsLetter(next) || next == '/' || next == '!' || next == '?' || next == '>';
}

// Whether the "<" at `at` is text: one that opens no markup, and not the
// chunk's last byte (what follows that is not read yet).
inline bool IsTextLessThan(const char* at, const char* end) {
  return at != end && *at == '<' && at + 1 != end && !OpensMarkup(at[1]);
}

// The first "<" from `from` on that opens markup or is the chunk's last
// byte, a zero byte, or end; the "<" of text are passed over.
[[gnu::always_inline]] inline const char* ScanToMarkup(const char* from, const char* end) {
  const char* to = ScanTo(from, end, '<');
  while (IsTextLessThan(to, end)) [[unlikely]] to = ScanTo(to + 1, end, '<');
  return to;
}

// Text that decoding leaves as it is: no reference, no line break and no
// byte to convert.
bool IsPlainText(std::string_view text, CSgmlDocument::TextEncoding encoding) {
  if (text.empty()) return true;
  // A value trimmed holds a line break only where it runs onto the next line.
  for (const char special : {'&', '\n', '\r'}) {
    if (std::memchr(text.data(), special, text.size()) != nullptr) return false;
  }
  return encoding != CSgmlDocument::TextEncoding::kUtf8 || !HasEightBitByte(text.data(), text.size());
}

}  // namespace

SgmlParser::SgmlParser(Stream& stream, const CSgmlTagTable& table,
                       CSgmlElement::MParseEventHandler& handler, CSgmlDocument& document)
    : stream_(stream),
      table_(table),
      handler_(handler),
      document_(document),
      open_(table.ContentModel(), kMaxDepth + 1) {
  if (const SgmlFold* fold = document.Fold()) {
    foldRow_ = table.Find(fold->name, std::strlen(fold->name));
    foldSteps_ = fold->StepsIn(table);
  }
}

bool SgmlParser::Fail(int code, const char* message) {
  document_.SetDocumentError(code, message);
  return false;
}

SgmlParser::Ending SgmlParser::FailedWith(int code, const char* message) {
  Fail(code, message);
  return Ending::Failed();
}

// The message names the tag; a declaration's markup is not shown.
bool SgmlParser::FailAtTag(int code) {
  if (tag_.starts_with('!') || tag_.starts_with('?')) return Fail(code);
  const std::string tag(tag_);
  return Fail(code, tag.c_str());
}

bool SgmlParser::Poll() { return handler_.OnProgress(0) || Fail(kFinletCancelled); }

bool SgmlParser::Fill() {
  const char* data = nullptr;
  unsigned length = 0;
  if (!stream_.ReadChunk(data, length)) return false;
  next_ = data;
  end_ = data + length;
  return true;
}

// At least one byte to read, unless the data ends.
bool SgmlParser::FillAByte() {
  while (next_ == end_) {
    if (!Fill()) return false;
  }
  return true;
}

// The next tag that is not a comment or a processing instruction, without
// the blanks before its ">".
bool SgmlParser::ReadTag() {
  do {
    if (!ReadMarkup()) return false;
  } while (IsPassedOver(tag_));
  if (!tag_.empty() && IsTrimmed(tag_.back())) tag_ = TrimmedEnd(tag_);
  return true;
}


// Drops everything up to "<", then takes the bytes up to ">" as the tag; a
// comment runs on to the ">" after its closing "--", a marked section to
// the ">" after its closing "]]".
bool SgmlParser::ReadMarkup() {
  while (!markupBegun_) {
    if (next_ == end_ && !Fill()) return Fail(kFinletMalformed);
    const char* to = ScanToMarkup(next_, end_);
    if (IsZeroAt(to, end_)) return Fail(kFinletMalformed);
    next_ = to;
    if (to == end_) continue;
    next_ = to + 1;
    if (next_ != end_) break;
    // The "<" ends the chunk: the next byte tells whether it opens markup.
    if (!FillAByte()) return Fail(kFinletMalformed);
    if (OpensMarkup(*next_)) break;
  }
  markupBegun_ = false;
  // Whether the tag read so far is in tagText_ rather than in the chunk.
  bool copied = false;
  for (;;) {
    if (next_ == end_ && !Fill()) return Fail(kFinletMalformed);
    const char* to = ScanTo(next_, end_, '>');
    if (IsZeroAt(to, end_)) return Fail(kFinletMalformed);
    if (to == end_) {
      if (!copied) tagText_.clear();
      tagText_.append(next_, end_);
      copied = true;
      next_ = end_;
      continue;
    }
    if (copied) {
      tagText_.append(next_, to);
      tag_ = tagText_;
    } else {
      tag_ = std::string_view(next_, static_cast<std::size_t>(to - next_));
    }
    next_ = to + 1;
    if (!IsUnfinishedComment(tag_) && !IsUnfinishedMarkedSection(tag_)) return true;
    if (!copied) tagText_.assign(tag_);
    tagText_ += '>';
    copied = true;
  }
}

// The text runs to the next "<" that opens markup, which stays unread; kept
// in raw_ when asked. `blank`, when given, says whether it was all blanks.
[[gnu::always_inline]] inline bool SgmlParser::ReadText(bool keep, bool* blank) {
  bool copied = false;
  raw_ = {};
  if (blank != nullptr) *blank = true;
  for (;;) {
    if (next_ == end_ && !Fill()) return Fail(kFinletMalformed);
    const char* to = ScanToMarkup(next_, end_);
    if (IsZeroAt(to, end_)) return Fail(kFinletMalformed);
    // A "<" ending the chunk stays in the text until the next byte is read.
    const bool undecided = to != end_ && to + 1 == end_;
    if (blank != nullptr && *blank) *blank = Trimmed(std::string_view(next_, static_cast<std::size_t>(to - next_))).empty();
    if (undecided) ++to;
    if (keep && to != end_ && !copied) {
      raw_ = std::string_view(next_, static_cast<std::size_t>(to - next_));
    } else if (keep) {
      if (!copied) rawText_.clear();
      rawText_.append(next_, to);
      raw_ = rawText_;
      copied = true;
    }
    next_ = to;
    if (to != end_) return true;
    if (!undecided) continue;
    if (!FillAByte()) return Fail(kFinletMalformed);
    if (!OpensMarkup(*next_)) {
      if (blank != nullptr) *blank = false;
      continue;
    }
    // That "<" opens the markup after the text, and is no part of it.
    markupBegun_ = true;
    if (keep) {
      rawText_.pop_back();
      raw_ = rawText_;
    }
    return true;
  }
}

// Whether the markup after the text just read is a declaration or a
// processing instruction: what follows its "<" is read already.
bool SgmlParser::IsDeclarationNext() const {
  const char after = markupBegun_ ? *next_ : next_[1];
  return after == '!' || after == '?';
}

// The rest of a value that comments, processing instructions or marked
// sections stand in, decoded into value_.
bool SgmlParser::ReadMarkedValue() {
  markedText_.assign(raw_);
  while (IsDeclarationNext()) {
    if (!ReadMarkup()) return false;
    if (!IsPassedOver(tag_) && !(IsMarkedSection(tag_) && AppendMarkedSection(tag_, markedText_)))
      return Fail(kFinletMalformed);
    if (!ReadText(true)) return false;
    markedText_.append(raw_);
  }
  DecodeValue(markedText_.data(), markedText_.size(), document_.Encoding(), value_);
  return true;
}

// The value of an element in the text arena; "" for an empty one.
bool SgmlParser::ReadData(const char*& data) {
  if (!ReadText(true)) return false;
  std::string_view value = Trimmed(raw_);
  if (IsDeclarationNext()) [[unlikely]] {
    if (!ReadMarkedValue()) return false;
    value = value_;
  } else if (!IsPlainText(value, document_.Encoding())) {
    DecodeValue(raw_.data(), raw_.size(), document_.Encoding(), value_);
    value = value_;
  }
  data = value.empty() ? "" : document_.Arena().CopyText(value.data(), value.size());
  return data != nullptr || Fail(kFinletNoMemory);
}

void SgmlParser::DecodeValue(const char* raw, std::size_t length,
                             CSgmlDocument::TextEncoding encoding, std::string& value) {
  value.clear();
  // Text that is not UTF-8 after all is read as 1252.
  std::string converted;
  if (encoding == CSgmlDocument::TextEncoding::kUtf8 && HasEightBitByte(raw, length) &&
      AppendUtf8As1252(raw, length, converted)) {
    raw = converted.data();
    length = converted.size();
  }
  for (std::size_t i = 0; i < length;) {
    // The text up to the next "&" as it is.
    const void* reference = std::memchr(raw + i, '&', length - i);
    const std::size_t plain =
        reference != nullptr ? static_cast<std::size_t>(static_cast<const char*>(reference) - raw) - i : length - i;
    value.append(raw + i, plain);
    i += plain;
    if (i == length) break;
    if (const std::size_t used = DecodeCharacterReference(raw + i, length - i, value)) {
      i += used;
      continue;
    }
    const Entity* match = nullptr;
    for (const Entity& entity : kEntities) {
      if (length - i >= entity.length && std::memcmp(raw + i, entity.text, entity.length) == 0) {
        match = &entity;
        break;
      }
    }
    value += match != nullptr ? match->value : '&';
    i += match != nullptr ? match->length : 1;
  }
  std::size_t first = 0;
  while (first < value.size() && IsTrimmed(value[first])) ++first;
  std::size_t last = value.size();
  while (last > first && IsTrimmed(value[last - 1])) --last;
  value.erase(last);
  value.erase(0, first);
  FoldLineBreaks(value);
}

bool SgmlParser::ParseDocument() {
  if (!ReadTag()) return false;
  const CSgmlTag* row = table_.Find(tag_.data(), tag_.size());
  if (row == nullptr || row->kind != CSgmlTagTable::kAggregate) {
    return FailAtTag(kFinletMalformed);
  }
  document_.name_ = row->name;
  return ParseChildren(document_, row, 1).kind != Ending::kFailed && ReadEpilog();
}

// After the root's end tag: a "<" followed by a name the table knows
// refuses the document, whose content that would be. Anything else (text,
// end tags, unknown tags, zero bytes of padding) is passed over to the end
// of the data.
bool SgmlParser::ReadEpilog() {
  std::string name;
  bool inName = false;
  bool afterLessThan = false;
  for (;;) {
    if (next_ == end_ && !Fill()) break;
    for (; next_ != end_; ++next_) {
      const char c = *next_;
      if (inName && (IsLetter(c) || IsDigit(c) || c == '.' || c == '-')) {
        name += c;
        continue;
      }
      if (inName && table_.Find(name.data(), name.size()) != nullptr) return Fail(kFinletMalformed, name.c_str());
      inName = afterLessThan && IsLetter(c);
      if (inName) name.assign(1, c);
      afterLessThan = c == '<';
    }
  }
  if (inName && table_.Find(name.data(), name.size()) != nullptr) return Fail(kFinletMalformed, name.c_str());
  return true;
}

bool SgmlParser::ParseContent(CSgmlElement& element) {
  return ParseElement(element, table_.Find(element.Name(), std::strlen(element.Name())), 1).kind != Ending::kFailed;
}

// The value of an element whose start tag was just read.
[[gnu::always_inline]] inline bool SgmlParser::ReadValue(CSgmlElement& element) {
  const char* data = nullptr;
  if (!ReadData(data)) return false;
  // Such an element has no children.
  return element.SetValue(data) || Fail(kFinletMalformed, element.Name());
}

SgmlParser::Ending SgmlParser::ParseElement(CSgmlElement& element, const CSgmlTag* row, int depth) {
  switch (row != nullptr ? row->kind : CSgmlTagTable::kUnknown) {
    case CSgmlTagTable::kAggregate:
      if (depth > kMaxDepth) return FailedWith(kFinletMalformed, element.Name());
      return ParseChildren(element, row, depth);
    case CSgmlTagTable::kElement:
      return Ending::ClosedIf(ReadValue(element));
    case CSgmlTagTable::kRefused:
      return FailedWith(kFinletMalformed);
    default:
      return FailedWith(kFinletMalformed, element.Name());
  }
}

bool SgmlParser::IsEndTagOf(const char* name) const {
  return tag_.size() > 1 && tag_[0] == '/' && CSgmlTagTable::IsSameName(tag_.data() + 1, tag_.size() - 1, name);
}

// The innermost open tag that the end tag in tag_ closes; kNone when none
// is open or tag_ is no end tag.
std::size_t SgmlParser::OpenTagClosedByEndTag() const {
  if (tag_.size() < 2 || tag_[0] != '/') return SgmlOpenTags::kNone;
  return open_.Named(tag_.substr(1));
}

SgmlParser::Ending SgmlParser::ParseChildren(CSgmlElement& element, const CSgmlTag* row, int depth) {
  if (!Poll()) return Ending::Failed();
  const std::size_t own = open_.Count();
  open_.OpenAggregate(element.Name(), row);
  const Ending ending = ReadChildren(element, depth, own);
  open_.CloseFrom(own);
  return ending;
}

// Up to the end tag of the element, open_[own], or of an aggregate it
// stands in, or to a start tag it cannot hold.
SgmlParser::Ending SgmlParser::ReadChildren(CSgmlElement& element, int depth, std::size_t own) {
  CSgmlNode* lastChild = element.FirstChildNode();
  while (lastChild != nullptr && lastChild->NextSiblingNode() != nullptr) lastChild = lastChild->NextSiblingNode();
  // An element just read may be closed by its own (optional) end tag.
  const char* openValue = nullptr;
  // How the last child read ended: when handed out, the tag it ended at is
  // read here or further out.
  Ending childEnded = Ending::Closed();
  for (;;) {
    if (childEnded.kind == Ending::kHandedOut) {
      if (childEnded.owner < own) return childEnded;
    } else {
      if (!ReadTag()) return Ending::Failed();
      if (openValue != nullptr && IsEndTagOf(openValue)) {
        openValue = nullptr;
        continue;
      }
    }
    openValue = nullptr;
    childEnded = Ending::Closed();
    if (!tag_.empty() && tag_[0] == '/') {
      const std::size_t closed = OpenTagClosedByEndTag();
      if (closed == SgmlOpenTags::kNone) {
        FailAtTag(kFinletMalformed);
        return Ending::Failed();
      }
      if (closed == own) return Ending::Closed();
      if (closed < own) return Ending::HandedOut(closed);
      lastChild = CloseUnknown(element, closed);
      continue;
    }
    const CSgmlTag* row = table_.Find(tag_.data(), tag_.size());
    if (row == nullptr) {
      bool isValue = false;
      if (!SkipUnknown(lastChild, isValue) || !Poll()) return Ending::Failed();
      if (isValue) openValue = unknownValueName_.c_str();
      continue;
    }
    // A tag this aggregate cannot hold ends it, when one around it can.
    if (row->kind != CSgmlTagTable::kRefused && !open_.Holds(own, row)) {
      const std::size_t holder = open_.HolderAround(own, row);
      if (holder != SgmlOpenTags::kNone) return Ending::HandedOut(holder);
    }
    childEnded = ReadChild(element, row, depth, lastChild);
    if (childEnded.kind == Ending::kFailed) return childEnded;
    if (row->kind == CSgmlTagTable::kElement) openValue = lastChild->Name();
    if (!Poll()) return Ending::Failed();
  }
}

// A child of the row's tag, appended after lastChild and read; lastChild
// becomes it, unless the fold's taker takes it from the tree.
[[gnu::always_inline]] inline SgmlParser::Ending SgmlParser::ReadChild(CSgmlElement& element, const CSgmlTag* row,
                                                                   int depth, CSgmlNode*& lastChild) {
  ChildMemory memory;
  memory.node = document_.Arena().Position();
  CSgmlElement* child = document_.Arena().Create<CSgmlElement>(row->name);
  if (child == nullptr) return FailedWith(kFinletNoMemory);
  if (!element.AppendChild(child, lastChild)) return FailedWith(kFinletMalformed, element.Name());
  memory.content = document_.Arena().Position();
  // Most children are values: read without the dispatch on the row's kind.
  const Ending ending =
      row->kind == CSgmlTagTable::kElement ? Ending::ClosedIf(ReadValue(*child)) : ParseElement(*child, row, depth + 1);
  if (ending.kind == Ending::kFailed) return ending;
  if (row == foldRow_ && row->kind == CSgmlTagTable::kAggregate) {
    const Folded folded = FoldChild(*child, memory);
    if (folded == Folded::kFailed) return Ending::Failed();
    if (folded == Folded::kTaken) {
      element.RemoveChildrenAfter(lastChild);
      return ending;
    }
  }
  lastChild = child;
  return ending;
}

// An unknown tag, open_[at], ends: what it held goes with it. The last
// child that stays.
CSgmlNode* SgmlParser::CloseUnknown(CSgmlElement& element, std::size_t at) {
  CSgmlNode* lastChild = open_.LastBefore(at);
  element.RemoveChildrenAfter(lastChild);
  open_.CloseFrom(at);
  return lastChild;
}

// The aggregate just read gives way to its record; what it held is given
// back to the arena. One the fold's taker takes is to go from the tree,
// and the memory of its node is given back too.
SgmlParser::Folded SgmlParser::FoldChild(CSgmlElement& child, const ChildMemory& memory) {
  record_.clear();
  SgmlFold::AppendRecord(child, foldSteps_, record_);
  switch (OfferToTaker(child)) {
    case SgmlFoldTaker::Outcome::kStop:
      return Folded::kFailed;
    case SgmlFoldTaker::Outcome::kTaken:
      document_.Arena().Rewind(memory.node);
      return Folded::kTaken;
    case SgmlFoldTaker::Outcome::kKeep:
      break;
  }
  document_.Arena().Rewind(memory.content);
  const char* record = document_.Arena().CopyText(record_.data(), record_.size());
  if (record == nullptr) {
    Fail(kFinletNoMemory);
    return Folded::kFailed;
  }
  child.Fold(record);
  return Folded::kKept;
}

// The document's taker, if it has one, is offered the folded aggregate.
SgmlFoldTaker::Outcome SgmlParser::OfferToTaker(const CSgmlElement& child) {
  SgmlFoldTaker* taker = document_.FoldTaker();
  return taker != nullptr ? taker->OnFolded(child, record_.data(), IsSettled()) : SgmlFoldTaker::Outcome::kKeep;
}

// A tag the table does not know, after lastChild: its value is passed
// over. With a value it is an element, closed at once (isValue); else what
// follows is read as if it were not there, unless its end tag comes.
bool SgmlParser::SkipUnknown(CSgmlNode* lastChild, bool& isValue) {
  if (!IsName(tag_)) return FailAtTag(kFinletMalformed);
  std::string name(tag_);
  bool blank = true;
  if (!ReadText(false, &blank)) return false;
  isValue = !blank;
  if (isValue) {
    unknownValueName_ = std::move(name);
  } else {
    open_.OpenUnknown(std::move(name), lastChild);
  }
  return true;
}

}  // namespace finlet
