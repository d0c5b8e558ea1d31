/*
 * Splits a help argument into a file path and an anchor, and cuts the topic at an anchor out of a
 * page as plain text. ExtractTopic finds the borders of the topic by text search, then PlainText
 * strips the tags and decodes the entities. Nothing here reads a file: the page's text is passed
 * in, and a topic that is not found gives an empty string.
 */
#include "HelpTopic.h"

#include <cctype>

namespace peghelp {

namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Offset of the tag that names `anchor` (name="…" or id="…"), or npos.
std::size_t FindAnchor(const std::string& html, const std::string& anchor) {
  for (const char* attribute : {"name=\"", "id=\""}) {
    // The closing quote belongs to the search, so "a1" does not match "a10".
    std::string needle = std::string(attribute) + anchor + "\"";
    std::size_t at = html.find(needle);
    while (at != std::string::npos) {
      std::size_t open = html.rfind('<', at);
      if (open != std::string::npos) return open;
      at = html.find(needle, at + 1);
    }
  }
  return std::string::npos;
}

std::string DecodeEntities(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      std::size_t n = std::char_traits<char>::length(entity);
      if (text.compare(i, n, entity) == 0) {
        out += c;
        // The loop adds the last step. Decoded text is not scanned again, so "&amp;lt;" gives
        // "&lt;".
        i += n - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i];
  }
  return out;
}

// Tags become nothing, block ends become line breaks; runs of blanks fold.
std::string PlainText(const std::string& html) {
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (c == '<') {
      std::size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string tag = Lower(html.substr(i + 1, end - i - 1));
      // Compares beginnings, so "/h" covers "/h1" and "/h2" alike.
      if (tag.rfind("/p", 0) == 0 || tag.rfind("br", 0) == 0 || tag.rfind("/h", 0) == 0 ||
          tag.rfind("/li", 0) == 0) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (!out.empty() && out.back() != '\n') out += '\n';
        blank = false;
      }
      i = end;
      continue;
    }
    if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
      // No blank at the start or after a break: "<p>a  b</p> c" becomes "a b", a break, "c".
      if (!blank && !out.empty() && out.back() != '\n') out += ' ';
      blank = true;
      continue;
    }
    blank = false;
    out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  // Decoded last, so that "&lt;" cannot open a tag and "&nbsp;" is not folded.
  return DecodeEntities(out);
}

}  // namespace

HelpTarget ParseHelpArgument(const std::u16string& argument) {
  HelpTarget target;
  std::size_t hash = argument.find(u'#');
  std::u16string file = argument.substr(0, hash);
  if (hash != std::u16string::npos)
    for (char16_t c : argument.substr(hash + 1))
      if (c < 0x80) target.anchor += static_cast<char>(c);
  // A bare file name is taken to lie in \Windows.
  if (file.find(u'\\') == std::u16string::npos) file = u"\\Windows\\" + file;
  target.file = file;
  return target;
}

std::string ExtractTopic(const std::string& html, const std::string& anchor) {
  std::size_t start = anchor.empty() ? html.find("<body") : FindAnchor(html, anchor);
  if (start == std::string::npos) return {};
  std::size_t from = html.find('>', start);
  if (from == std::string::npos) return {};
  // The topic ends at the next named anchor or the body's end, whichever comes first, else with
  // the page. Searching from `from` skips the topic's own tag.
  std::size_t next = html.find("<a name=\"", from);
  std::size_t end = html.find("</body", from);
  if (next == std::string::npos || (end != std::string::npos && end < next)) next = end;
  return PlainText(html.substr(from + 1, next == std::string::npos ? std::string::npos
                                                                    : next - from - 1));
}

}  // namespace peghelp
