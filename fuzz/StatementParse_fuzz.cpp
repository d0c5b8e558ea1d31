// An OFX answer as a bank's server may send it: the SGML parse and the
// statement walk over it. Parsing in one chunk and in windows of a few
// bytes gives the same tree, error and callbacks; a parsed tree written
// out and parsed again is written the same. An accepted answer with one
// statement hands on as many transactions as the text has STMTTRN start
// tags, counted from the text alone, with no tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "WindowedStream.h"
#include "finlet/CFinlet.h"
#include "ofx/OfxTestHandlers.h"
#include "sgml/COfxSgmlTagTable.h"
#include "sgml/CSgmlDocument.h"

namespace {

class AlwaysGoOn : public CSgmlElement::MParseEventHandler, public CSgmlElement::MGenerateEventHandler {
 public:
  bool OnProgress(unsigned short) override { return true; }
};

struct Parsed {
  bool ok = false;
  int error = 0;
  std::string message;
  std::string text;  // the tree written out
  bool operator==(const Parsed&) const = default;
};

Parsed Parse(Stream& stream) {
  CSgmlDocument document;
  AlwaysGoOn handler;
  Parsed parsed;
  parsed.ok = document.Parse(stream, COfxSgmlTagTable::Instance(), handler);
  parsed.error = document.ErrorCode();
  parsed.message = document.ErrorMessage();
  if (parsed.ok) FUZZ_REQUIRE(document.Generate(parsed.text, handler));
  return parsed;
}

struct Walked {
  bool ok = false;
  int error = 0;
  std::vector<std::string> calls;
  bool operator==(const Walked&) const = default;
};

// Without an account asked for, the first statement is walked.
Walked WalkStatement(Stream& stream, const char* askedAccountId = nullptr) {
  CFinlet client;
  finlet::test::RecordingHandler handler;
  Walked walked;
  walked.ok = CFinletTestAccess::ProcessGetStatementResponse(client, stream, handler, askedAccountId);
  walked.error = client.Error();
  walked.calls = handler.calls;
  return walked;
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The ">" that ends the comment at `at`: the first after which, blanks
// before it aside, "--" closes "<!--"; npos when none does.
std::size_t CommentEnd(std::string_view text, std::size_t at) {
  for (std::size_t close = text.find('>', at); close != std::string_view::npos; close = text.find('>', close + 1)) {
    std::string_view comment = text.substr(at + 1, close - at - 1);
    while (!comment.empty() && IsBlank(comment.back())) comment.remove_suffix(1);
    if (comment.size() >= 5 && comment.ends_with("--")) return close;
  }
  return std::string_view::npos;
}

// The ">" that ends the markup at `at` when it is a marked section "<!["
// (at its "]]>") or a processing instruction "<?" (at the first ">"); `at`
// itself for other markup, npos when nothing ends it.
std::size_t SectionOrInstructionEnd(std::string_view text, std::size_t at) {
  if (text.substr(at, 3) == "<![") {
    const std::size_t end = text.find("]]>", at + 3);
    return end == std::string_view::npos ? end : end + 2;
  }
  if (text.substr(at, 2) == "<?") return text.find('>', at);
  return at;
}

// The start tags of each name in the text, whatever their case: a "<"
// followed by a letter opens a tag that runs to the next ">", blanks before
// it aside; comments "<!--" run to a "-->", marked sections to a "]]>" and
// processing instructions to a ">".
std::size_t CountStartTags(std::string_view text, std::string_view name) {
  std::size_t count = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (text.substr(at, 4) == "<!--") {
      at = CommentEnd(text, at);
      if (at == std::string_view::npos) break;
      continue;
    }
    if (const std::size_t end = SectionOrInstructionEnd(text, at); end != at) {
      at = end;
      if (at == std::string_view::npos) break;
      continue;
    }
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (!((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z'))) continue;
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(at + 1, close - at - 1);
    while (!tag.empty() && IsBlank(tag.back())) tag.remove_suffix(1);
    bool same = tag.size() == name.size();
    for (std::size_t i = 0; same && i < tag.size(); ++i) same = UpperCase(tag[i]) == name[i];
    count += same ? 1 : 0;
    at = close;
  }
  return count;
}

std::size_t CountTransactionsHandedOn(const Walked& walked) {
  std::size_t count = 0;
  for (const std::string& call : walked.calls) count += call.rfind("txn ", 0) == 0 ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const char*>(data);
  const auto length = static_cast<unsigned>(size);
  const unsigned window = 1 + static_cast<unsigned>(size % 7);

  ReadOnlyMemoryStream whole(bytes, length);
  WindowedStream pieces(bytes, length, window);
  const Parsed parsed = Parse(whole);
  FUZZ_REQUIRE(parsed == Parse(pieces));
  if (parsed.ok) {
    ReadOnlyMemoryStream written(parsed.text.data(), static_cast<unsigned>(parsed.text.size()));
    const Parsed again = Parse(written);
    FUZZ_REQUIRE(again.ok && again.text == parsed.text);
  }

  ReadOnlyMemoryStream wholeStatement(bytes, length);
  WindowedStream statementPieces(bytes, length, window);
  const Walked walked = WalkStatement(wholeStatement);
  FUZZ_REQUIRE(walked == WalkStatement(statementPieces));
  // The tree written out walks as the answer did: transactions handed
  // over as they are read, or kept to the end where vendor tags, a late
  // sign-on or a late currency left their statement open, make the same
  // calls. (A UTF-8 answer's tree is written in 1252.)
  const std::string_view text(bytes, size);
  if (parsed.ok && walked.ok && walked.error == 0 && text.find("ENCODING:UNICODE") == std::string_view::npos &&
      text.find("ENCODING:UTF-8") == std::string_view::npos) {
    ReadOnlyMemoryStream written(parsed.text.data(), static_cast<unsigned>(parsed.text.size()));
    FUZZ_REQUIRE(WalkStatement(written) == walked);
  }

  // No transaction of an accepted statement is lost, whatever nests.
  if (walked.ok && walked.error == 0 && CountStartTags(text, "STMTRS") + CountStartTags(text, "CCSTMTRS") == 1)
    FUZZ_REQUIRE(CountTransactionsHandedOn(walked) == CountStartTags(text, "STMTTRN"));

  // The account of the corpus's statements, asked for among several.
  constexpr char kAskedAccount[] = "1234567890";
  ReadOnlyMemoryStream wholeForAccount(bytes, length);
  WindowedStream piecesForAccount(bytes, length, window);
  FUZZ_REQUIRE(WalkStatement(wholeForAccount, kAskedAccount) ==
               WalkStatement(piecesForAccount, kAskedAccount));
  return 0;
}
