// An OFX answer as a bank's server may send it: the SGML parse and the
// statement walk over it. Parsing in one chunk and in windows of a few
// bytes gives the same tree, error and callbacks; a parsed tree written
// out and parsed again is written the same.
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

  // The account of the corpus's statements, asked for among several.
  constexpr char kAskedAccount[] = "1234567890";
  ReadOnlyMemoryStream wholeForAccount(bytes, length);
  WindowedStream piecesForAccount(bytes, length, window);
  FUZZ_REQUIRE(WalkStatement(wholeForAccount, kAskedAccount) ==
               WalkStatement(piecesForAccount, kAskedAccount));
  return 0;
}
