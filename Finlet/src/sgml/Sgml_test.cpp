/*
 * Checks reading of SGML text into a document tree, the writing of that tree back to text, and the
 * tag tables, arena and folding the reader relies on. In the tests of the reader, a text goes
 * through a memory stream and a counting handler into a fresh document, which is then asked for
 * values, neighbours, its error code or its regenerated text. Comparing regenerated text lets one
 * string stand for a whole tree, so those tests also depend on the generator. Error state stays in
 * the document, which is why cases run in a loop build a new one each time. A fold or a text
 * encoding has to be set on the document before it parses.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "finlet/ReadOnlyMemoryStream.h"
#include "sgml/CFidbSgmlTagTable.h"
#include "sgml/COfxSgmlTagTable.h"
#include "platform/test_data.h"
#include "sgml/CSgmlDocument.h"
#include "sgml/SgmlArena.h"
#include "sgml/SgmlFold.h"

namespace {

// One handler serves both directions: it derives from the parse and the generate interface, and
// its single OnProgress answers for both. The polls of a parse and of a generate add up if one
// object is used for both.
class CountingHandler : public CSgmlElement::MParseEventHandler,
                        public CSgmlElement::MGenerateEventHandler {
 public:
  // With the default of -1 the handler lets the work run to its end, because the count starts at 0
  // and goes up, so it does not meet a negative number.
  explicit CountingHandler(int stopAt = -1) : stopAt_(stopAt) {}
  bool OnProgress(unsigned short progress) override {
    EXPECT_EQ(progress, 0);
    // The count is compared before it is raised, so stopAt is the zero-based number of the poll
    // that is refused. With stopAt 3, polls 0, 1 and 2 return true, the fourth returns false, and
    // polls() then gives 4.
    return polls_++ != stopAt_;
  }
  int polls() const { return polls_; }

 private:
  int stopAt_;
  int polls_ = 0;
};

// Holds the outcome by value, the message as a string of its own, so that a test can compare it
// whatever is done to the document afterwards.
struct Parsed {
  bool ok;
  int code;
  std::string message;
};

// The stream gets no length, so the text ends at its first zero byte; tests whose text holds zero
// bytes build their own stream with a size. Stream and handler end with this call, while callers
// go on reading the document.
Parsed Parse(CSgmlDocument& document, const char* text,
             const CSgmlTagTable& table = COfxSgmlTagTable::Instance()) {
  ReadOnlyMemoryStream stream(text);
  CountingHandler handler;
  const bool ok = document.Parse(stream, table, handler);
  return {ok, document.ErrorCode(), document.ErrorMessage()};
}

std::string UpperCase(std::string name) {
  // The cast to unsigned char comes first because toupper is undefined for negative values, which
  // a plain char above 127 can be.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Walks the rows once, checking order, kind and lookup together. An ASSERT that fails in here
// returns from this helper alone, and the calling test goes on to its next table.
void ExpectSortedWithKinds(const CSgmlTagTable& table, int count, int aggregates, int elements,
                           int refused) {
  ASSERT_EQ(table.GetTagCount(), count);
  // Indexed by kind, which runs from 1 to 3, so slot 0 stays unused. The two ASSERTs in the loop
  // keep a row with another kind from writing outside the array.
  int kinds[4] = {};
  const CSgmlTag* rows = table.GetTags();
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      // The order is that of the upper-case names: compared as spelled, "TCode" would sort after
      // names such as "TCZ", since lower-case letters follow all capitals. Strictly less also
      // means that two rows whose names differ in case alone fail here.
      EXPECT_LT(UpperCase(rows[i - 1].name), UpperCase(rows[i].name)) << rows[i].name;
    }
    ASSERT_GE(rows[i].kind, 1);
    ASSERT_LE(rows[i].kind, 3);
    ++kinds[rows[i].kind];
    EXPECT_EQ(table.Lookup(rows[i].name), rows[i].kind) << rows[i].name;
  }
  EXPECT_EQ(kinds[1], aggregates);
  EXPECT_EQ(kinds[2], elements);
  EXPECT_EQ(kinds[3], refused);
}

TEST(SgmlTagTable, TablesAreSortedWithTheirCounts) {
  // The three kinds add up to the row count: 111 + 226 + 1 = 338 here, and 14 + 9 + 0 = 23 for the
  // next table. A row added to a table needs both its total and the count of its kind changed.
  ExpectSortedWithKinds(COfxSgmlTagTable::Instance(), 338, 111, 226, 1);
  ExpectSortedWithKinds(CFidbSgmlTagTable::Instance(), 23, 14, 9, 0);
}

TEST(SgmlTagTable, LookupIsExactWhateverTheCase) {
  const CSgmlTagTable& table = COfxSgmlTagTable::Instance();
  EXPECT_EQ(table.Lookup("TCode"), CSgmlTagTable::kElement);
  EXPECT_EQ(table.Lookup("TCODE"), CSgmlTagTable::kElement);
  EXPECT_EQ(table.Lookup("tcode"), CSgmlTagTable::kElement);
  EXPECT_EQ(table.Lookup("stmttrn"), CSgmlTagTable::kAggregate);
  EXPECT_EQ(table.Lookup("Name"), CSgmlTagTable::kElement);
  EXPECT_EQ(table.Lookup("intu.bid"), CSgmlTagTable::kElement);
  // Find returns the row, whose name has the table's own spelling and not that of the text asked
  // for.
  EXPECT_STREQ(table.Find("stmttrn", 7)->name, "STMTTRN");
  EXPECT_EQ(table.Lookup("MSGBODY"), CSgmlTagTable::kRefused);
  EXPECT_EQ(table.Lookup("BANKMSGSET"), CSgmlTagTable::kAggregate);
  // One letter short of a known name and, on the next line, a known name with more behind it:
  // neither may match, so a lookup that compares only a common prefix fails on one of the two.
  EXPECT_EQ(table.Lookup("BANKMSGSE"), CSgmlTagTable::kUnknown);
  EXPECT_EQ(table.Lookup("BANKMSGSETV12"), CSgmlTagTable::kUnknown);
  EXPECT_EQ(table.Lookup(""), CSgmlTagTable::kUnknown);
}

// CODE and SEVERITY have no end tags and are followed by line breaks, so their values come out
// right only if trimmed. The progress and cancel tests reuse this text because it takes several
// polls to get through.
const char kSignon[] =
    "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0\r\n<SEVERITY>INFO\r\n"
    "</STATUS></SONRS></SIGNONMSGSRSV1></OFX>";

TEST(SgmlParser, BuildsTreeAndFindsValues) {
  CSgmlDocument document;
  ASSERT_TRUE(Parse(document, kSignon).ok);
  EXPECT_STREQ(document.Name(), "OFX");
  // A path is a run of names, each ended by a zero byte, and an empty name ends the path. The "\0"
  // written after CODE ends that name, and the literal's own terminator supplies the empty one.
  EXPECT_STREQ(document.GetValue("SIGNONMSGSRSV1\0SONRS\0STATUS\0CODE\0"), "0");
  EXPECT_STREQ(document.GetValue("SIGNONMSGSRSV1\0SONRS\0STATUS\0SEVERITY\0"), "INFO");
  EXPECT_EQ(document.FindElement(""), &document);
  EXPECT_EQ(document.ErrorCode(), 0);

  // A lookup that finds nothing returns null and leaves 53 in the document, though the parse
  // itself succeeded. An aggregate gives the same result as a missing element, as it has no value
  // to return.
  EXPECT_EQ(document.GetValue("SIGNONMSGSRSV1\0SONRS\0STATUS\0MESSAGE\0"), nullptr);
  EXPECT_EQ(document.ErrorCode(), 53);
  EXPECT_EQ(document.GetValue("SIGNONMSGSRSV1\0SONRS\0"), nullptr);  // an aggregate
  EXPECT_EQ(document.ErrorCode(), 53);
}

TEST(SgmlParser, SiblingsByName) {
  CSgmlDocument document;
  ASSERT_TRUE(Parse(document,
                    "<BANKTRANLIST><DTSTART>1<STMTTRN><FITID>a</STMTTRN><DTEND>2"
                    "<STMTTRN><FITID>b</STMTTRN></BANKTRANLIST>")
                  .ok);
  // The lookup by name passes over DTSTART, and NextSibling with a name passes over DTEND, while
  // PreviousSibling without one gives the direct neighbour whatever it is called.
  CSgmlElement* first = document.FirstChild("STMTTRN");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetValue("FITID\0"), "a");
  CSgmlElement* second = first->NextSibling("STMTTRN");
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->GetValue("FITID\0"), "b");
  EXPECT_EQ(second->NextSibling("STMTTRN"), nullptr);
  EXPECT_EQ(second->GetDocument(), &document);
  ASSERT_NE(second->PreviousSibling(), nullptr);
  EXPECT_STREQ(second->PreviousSibling()->Name(), "DTEND");
  CSgmlNode* start = first->PreviousSibling();
  ASSERT_NE(start, nullptr);
  EXPECT_STREQ(start->Name(), "DTSTART");
  EXPECT_EQ(start->PreviousSibling(), nullptr);
}

// A node holds children or a value; the links up end at the document,
// which has no parent and no siblings.
TEST(SgmlParser, NodesHoldChildrenOrAValueAndLeadUpToTheDocument) {
  CSgmlDocument document;
  ASSERT_TRUE(Parse(document, "<STMTTRN><TRNAMT>-1.00<NAME></NAME><FITID>7</STMTTRN>").ok);
  EXPECT_EQ(document.Parent(), nullptr);
  EXPECT_EQ(document.PreviousSibling(), nullptr);
  EXPECT_EQ(document.GetDocument(), &document);
  EXPECT_EQ(document.Data(), nullptr);
  CSgmlElement* name = document.FindElement("NAME\0");
  ASSERT_NE(name, nullptr);
  // An element with an empty value has "" as its data, and an aggregate has null, as the document
  // does above. Code that tells the two apart has to test the pointer and not the length.
  ASSERT_NE(name->Data(), nullptr);
  EXPECT_STREQ(name->Data(), "");
  EXPECT_EQ(name->FirstChildNode(), nullptr);
  EXPECT_EQ(name->Parent(), &document);
  EXPECT_EQ(name->GetDocument(), &document);
  EXPECT_STREQ(name->PreviousSibling()->Name(), "TRNAMT");
  EXPECT_STREQ(name->NextSiblingNode()->Name(), "FITID");
  EXPECT_STREQ(document.GetValue("FITID\0"), "7");

  CSgmlElement detached("STMTTRN");
  // A refused child must stay unlinked, which the next two lines check: it has neither a parent
  // nor a document and can still be appended elsewhere.
  EXPECT_FALSE(name->AppendChild(&detached, nullptr)) << "an element with a value takes no children";
  EXPECT_EQ(detached.Parent(), nullptr);
  EXPECT_EQ(detached.GetDocument(), nullptr);
  // The second argument is the node the new child goes behind: FITID, the sibling after NAME,
  // which then shows up as the previous sibling of the appended element.
  EXPECT_TRUE(document.AppendChild(&detached, name->NextSiblingNode()));
  EXPECT_EQ(detached.GetDocument(), &document);
  EXPECT_STREQ(detached.PreviousSibling()->Name(), "FITID");
}

// References are decoded before the blanks are trimmed, so "&#32;x&#9;" becomes "x". A character
// that 1252 lacks becomes "?", while a reference that names no character, such as 55296 (a
// surrogate) or 1114112 (one past the last code point), stays as written, as does one without its
// semicolon. The literal "\x80" "5" is split because a hex escape would otherwise take the 5 as a
// further digit.
TEST(SgmlParser, DecodesEntitiesAndTrims) {
  struct Case {
    const char* raw;
    const char* value;
  } cases[] = {
      {"  A &amp; B&nbsp;", "A & B"},
      {"R&D", "R&D"},
      {"&lt;x&gt;", "<x>"},
      {"K&L Wines &amp", "K&L Wines &amp"},
      {"\t\r\n", ""},
      {"caf\xe9 cr\xe8me", "caf\xe9 cr\xe8me"},
      {"Caf&#233; &#38;&#60; &#8364;5", "Caf\xe9 &< \x80" "5"},
      {"&#32;x&#9;", "x"},
      {"&#8212;&#128512;&#1234;", "\x97??"},
      {"&#0; &#55296; &#1114112; &#233 &#; &#x41; &#12345678;",
       "&#0; &#55296; &#1114112; &#233 &#; &#x41; &#12345678;"},
  };
  for (const Case& c : cases) {
    CSgmlDocument document;
    // MESSAGE gets no end tag, so its value runs up to the end tag of STATUS and blanks at the end
    // of the raw text reach the trimming.
    const std::string text = std::string("<STATUS><MESSAGE>") + c.raw + "</STATUS>";
    ASSERT_TRUE(Parse(document, text.c_str()).ok) << c.raw;
    EXPECT_STREQ(document.GetValue("MESSAGE\0"), c.value) << c.raw;
  }
}

// Values of UTF-8 text are kept in 1252 like those of any other answer;
// bytes that are not UTF-8 after all are read as 1252.
TEST(SgmlParser, ReadsUtf8TextInto1252) {
  struct Case {
    const char* raw;
    const char* value;
  } cases[] = {
      {"\xc3\xa0 la caf\xc3\xa9 &amp; cr\xc3\xa8me", "\xe0 la caf\xe9 & cr\xe8me"},
      {"\xe2\x82\xac 5 \xe6\x97\xa5 &#233;", "\x80 5 ? \xe9"},
      {"caf\xe9", "caf\xe9"},
  };
  for (const Case& c : cases) {
    CSgmlDocument document;
    // Has to come before the parse, which converts values as it reads them. In the second case the
    // three bytes E6 97 A5 are one character that 1252 lacks, so they give a single "?" and not
    // three.
    document.SetTextEncoding(CSgmlDocument::TextEncoding::kUtf8);
    const std::string text = std::string("<STATUS><MESSAGE>") + c.raw + "</STATUS>";
    ASSERT_TRUE(Parse(document, text.c_str()).ok) << c.raw;
    EXPECT_STREQ(document.GetValue("MESSAGE\0"), c.value) << c.raw;
  }
}

TEST(SgmlParser, SkipsComments) {
  // A ">" inside a comment does not end it, nor does a "--" with a blank behind it, and "<!---->"
  // is a complete, empty comment.
  const char* const texts[] = {
      "<!-- answer --><STATUS><CODE>0<!-- a > b --><SEVERITY>INFO</STATUS>",
      "<STATUS><!----><CODE>0<!-- one -- --><SEVERITY>INFO<!--\r\n<CODE>1\r\n--></STATUS>",
  };
  for (const char* text : texts) {
    CSgmlDocument document;
    ASSERT_TRUE(Parse(document, text).ok) << text;
    EXPECT_STREQ(document.GetValue("CODE\0"), "0") << text;
    EXPECT_STREQ(document.GetValue("SEVERITY\0"), "INFO") << text;
    // The second text has a CODE of 1 inside a comment; had the comment been read as markup, a
    // second CODE would follow the first.
    EXPECT_EQ(document.FirstChild("CODE")->NextSibling("CODE"), nullptr) << text;
  }
}

TEST(SgmlParser, AcceptsEndTagThatClosesTheElementJustRead) {
  CSgmlDocument document;
  ASSERT_TRUE(
      Parse(document, "<STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY><MESSAGE></MESSAGE></STATUS>")
          .ok);
  EXPECT_STREQ(document.GetValue("CODE\0"), "0");
  EXPECT_STREQ(document.GetValue("SEVERITY\0"), "INFO");
  EXPECT_STREQ(document.GetValue("MESSAGE\0"), "");
}

// The tree of a text, written out; "refused: <message>" when it fails.
std::string Written(const char* text) {
  CSgmlDocument document;
  const Parsed parsed = Parse(document, text);
  // The prefix keeps a refusal from being mistaken for a tree, and lets a table of expected trees
  // hold refusals too, as in "refused: /PAYEE".
  if (!parsed.ok) return "refused: " + parsed.message;
  std::string written;
  CountingHandler handler;
  if (!document.Generate(written, handler)) return "not written";
  return written;
}

// The expected tree is in the generator's form: aggregates with end tags, elements without, and
// values escaped again.
struct TreeCase {
  const char* text;
  const char* tree;
};

// A stream that hands out one byte at a time.
class ByteStream : public ReadOnlyMemoryStream {
 public:
  using ReadOnlyMemoryStream::ReadOnlyMemoryStream;
  // Every tag and value longer than one byte now crosses a chunk boundary, so the parser has to
  // gather it in its own strings instead of pointing into the chunk. The "<" and the character
  // that decides whether it opens markup also arrive in separate chunks.
  bool ReadChunk(const char*& data, unsigned& length) override {
    if (position_ >= length_) return false;
    // Points into the memory the stream was built on and moves the position in the same step;
    // nothing is copied, so that text must outlive the parse.
    data = data_ + position_++;
    length = 1;
    return true;
  }
};

void ExpectTrees(const std::vector<TreeCase>& cases) {
  for (const TreeCase& c : cases) EXPECT_EQ(Written(c.text), c.tree) << c.text;
}

// The same trees read whole and read a byte at a time.
void ExpectTreesInAnyChunks(const std::vector<TreeCase>& cases) {
  ExpectTrees(cases);
  for (const TreeCase& c : cases) {
    CSgmlDocument document;
    ByteStream stream(c.text);
    CountingHandler handler;
    std::string written;
    // Neither failure text equals an expected tree, so a failed step shows up in the one
    // comparison below.
    if (!document.Parse(stream, COfxSgmlTagTable::Instance(), handler)) written = "not parsed";
    else if (!document.Generate(written, handler)) written = "not written";
    EXPECT_EQ(written, c.tree) << "byte by byte: " << c.text;
  }
}

// As SGML reads them: a comment or a processing instruction in a value is
// no part of it, a marked section gives its text (a CDATA section's as it
// stands) and a line break inside a value is one blank; in any chunks.
TEST(SgmlParser, ReadsCommentsMarkedSectionsAndLineBreaksInValuesAsSgmlDoes) {
  // The expected texts are escaped, which is one step away from the stored value. In the CDATA
  // case the value is the five characters "&amp;" as they stand, written as "&amp;amp;"; in the
  // RCDATA case the reference is decoded to "&" and written as "&amp;".
  ExpectTreesInAnyChunks({
      {"<STMTTRN><NAME>ON<!-- a note -->E<MEMO>m</STMTTRN>", "<STMTTRN><NAME>ONE<MEMO>m</STMTTRN>"},
      {"<STMTTRN><NAME>O<!-- a > b -- -- c -->N<!>E</STMTTRN>", "<STMTTRN><NAME>ONE</STMTTRN>"},
      {"<STMTTRN><NAME><!-- first -->ONE</STMTTRN>", "<STMTTRN><NAME>ONE</STMTTRN>"},
      {"<STMTTRN><NAME><![ CDATA [ONE<&>]]><MEMO>m</STMTTRN>", "<STMTTRN><NAME>ONE&lt;&amp;&gt;<MEMO>m</STMTTRN>"},
      {"<STMTTRN><NAME>A<![CDATA[&amp;]]>B</STMTTRN>", "<STMTTRN><NAME>A&amp;amp;B</STMTTRN>"},
      {"<STMTTRN><NAME>A<![ RCDATA [&amp;]]>B<![ IGNORE [x]]>C</STMTTRN>", "<STMTTRN><NAME>A&amp;BC</STMTTRN>"},
      {"<STMTTRN><NAME>A<![ INCLUDE [ B ]]>C<![ TEMP [D]]></STMTTRN>", "<STMTTRN><NAME>A B CD</STMTTRN>"},
      {"<STMTTRN><NAME>A<?vendor x>B</STMTTRN>", "<STMTTRN><NAME>AB</STMTTRN>"},
      {"<?OFX OFXHEADER=\"200\" VERSION=\"102\"?>\r\n<STATUS><?note?><CODE>0</STATUS>", "<STATUS><CODE>0</STATUS>"},
      {"<STMTTRN><NAME>ONE\r\nCONTINUED\r\n<MEMO>a\nb\rc</STMTTRN>", "<STMTTRN><NAME>ONE CONTINUED<MEMO>a b c</STMTTRN>"},
      {"<STMTTRN><NAME>ONE<![CDATA[\r\nTWO]]></STMTTRN>", "<STMTTRN><NAME>ONE TWO</STMTTRN>"},
  });
  // A marked section SGML does not know is refused, without its markup in
  // the message.
  for (const char* text : {"<STMTTRN><NAME>A<![ ODD [x]]></STMTTRN>", "<STMTTRN><NAME>A<!DOCTYPE x></STMTTRN>",
                           "<STMTTRN><![CDATA[x]]></STMTTRN>"}) {
    // The third text holds a CDATA section that is fine inside a value but is refused here,
    // because it stands directly in an aggregate.
    CSgmlDocument document;
    const Parsed parsed = Parse(document, text);
    EXPECT_FALSE(parsed.ok) << text;
    EXPECT_EQ(parsed.code, 54) << text;
    EXPECT_EQ(parsed.message, "") << text;
  }
}

// As OFX's SGML declaration says (NAMECASE GENERAL YES), tags are read as
// their upper-case names.
TEST(SgmlParser, ReadsTagsWhateverTheirCase) {
  // The name in the tree is the table row's, not an upper-cased copy of the text: "tcode" comes
  // back as "TCode", as the table spells it.
  ExpectTrees({
      {"<stmttrn><trnamt>-1.00<Name>Shop<memo>a note</stmttrn>",
       "<STMTTRN><TRNAMT>-1.00<NAME>Shop<MEMO>a note</STMTTRN>"},
      {"<OFX><Status><code>0</CODE><Severity>INFO</severity></STATUS></ofx>",
       "<OFX><STATUS><CODE>0<SEVERITY>INFO</STATUS></OFX>"},
      {"<OFX><USERS.BANKINFO><users.code>7</Users.BankInfo></OFX>",
       "<OFX><USERS.BANKINFO><USERS.CODE>7</USERS.BANKINFO></OFX>"},
      {"<STATUS><tcode>5</STATUS>", "<STATUS><TCode>5</STATUS>"},
  });
}

// A tag the tables do not know is left out with what it holds: up to its
// end tag when that comes before the end of the aggregate it stands in,
// else its value.
TEST(SgmlParser, LeavesOutUnknownElementsAndAggregates) {
  // An end tag belongs to the innermost open unknown tag of its name. In "<X>1<CODE>0<X>2</X>" it
  // pairs with the second X, so the first one has no end tag, loses only its value "1", and CODE
  // stays. In "<X><X>1</X><CODE>2</X>" the second end tag reaches the outer X, and that CODE goes
  // with it.
  ExpectTrees({
      {"<STMTTRN><TRNAMT>1<ABC.NOTE>hello<NAME>x</STMTTRN>", "<STMTTRN><TRNAMT>1<NAME>x</STMTTRN>"},
      {"<STMTTRN><INTU.XYZ>1<NAME>x<intu.abc>2</STMTTRN>", "<STMTTRN><NAME>x</STMTTRN>"},
      {"<STATUS><X-FOO><X-BAR>1</X-FOO><CODE>0</STATUS>", "<STATUS><CODE>0</STATUS>"},
      {"<STATUS><X-FOO><CODE>1<MESSAGE>m</x-foo><CODE>0</STATUS>", "<STATUS><CODE>0</STATUS>"},
      {"<STATUS><ABC.NOTE>hello</ABC.NOTE><CODE>0</STATUS>", "<STATUS><CODE>0</STATUS>"},
      {"<STATUS><X><X>1</X><CODE>2</X><CODE>0</STATUS>", "<STATUS><CODE>0</STATUS>"},
      {"<STATUS><X>1<CODE>0<X>2</X><SEVERITY>INFO</STATUS>", "<STATUS><CODE>0<SEVERITY>INFO</STATUS>"},
      {"<OFX><CREDITCARDMSGSRSV2><STATUS><CODE>1</CREDITCARDMSGSRSV2><SONRS></SONRS></OFX>",
       "<OFX><SONRS></SONRS></OFX>"},
      {"<OFX><SONRS><X.Y>1<STATUS><CODE>0</OFX>", "<OFX><SONRS><STATUS><CODE>0</STATUS></SONRS></OFX>"},
      {"<OFX><X-FOO><SONRS><STATUS><CODE>1</X-FOO></OFX>", "<OFX></OFX>"},
  });
}

// The end tag of an aggregate closes those still open inside it, whose end
// tags were left out.
TEST(SgmlParser, AnEndTagClosesTheAggregatesOpenInsideIt) {
  // In the second case the end tag of STMTRS ends three aggregates: the STMTTRN and the
  // BANKTRANLIST left open, then STMTRS itself. The tree is the same as if each end tag had been
  // written.
  ExpectTrees({
      {"<OFX><SONRS><STATUS></SONRS></OFX>", "<OFX><SONRS><STATUS></STATUS></SONRS></OFX>"},
      {"<STMTRS><BANKTRANLIST><STMTTRN><FITID>1</STMTTRN><STMTTRN><FITID>2</STMTRS>",
       "<STMTRS><BANKTRANLIST><STMTTRN><FITID>1</STMTTRN><STMTTRN><FITID>2</STMTTRN></BANKTRANLIST></STMTRS>"},
      {"<OFX><STMTRS><BANKTRANLIST><DTEND>2</stmtrs><SONRS></SONRS></OFX>",
       "<OFX><STMTRS><BANKTRANLIST><DTEND>2</BANKTRANLIST></STMTRS><SONRS></SONRS></OFX>"},
  });
}

// As SGML reads an end tag left out with OFX's content model: a start tag
// of an aggregate that the open one cannot hold closes it, and any others
// open inside the innermost one that can.
TEST(SgmlParser, AStartTagTheOpenAggregateCannotHoldClosesIt) {
  // In the third case LEDGERBAL arrives with PAYEE, STMTTRN and BANKTRANLIST open. None of them
  // can hold it and STMTRS can, so all three are closed and it becomes a child of STMTRS.
  ExpectTrees({
      {"<BANKTRANLIST><STMTTRN><FITID>1<STMTTRN><FITID>2<STMTTRN><FITID>3</BANKTRANLIST>",
       "<BANKTRANLIST><STMTTRN><FITID>1</STMTTRN><STMTTRN><FITID>2</STMTTRN><STMTTRN><FITID>3</STMTTRN>"
       "</BANKTRANLIST>"},
      {"<STMTRS><BANKACCTFROM><ACCTID>1<BANKTRANLIST><DTEND>2</BANKTRANLIST></STMTRS>",
       "<STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST><DTEND>2</BANKTRANLIST></STMTRS>"},
      {"<STMTRS><BANKTRANLIST><STMTTRN><PAYEE><NAME>x<LEDGERBAL><BALAMT>5</LEDGERBAL></STMTRS>",
       "<STMTRS><BANKTRANLIST><STMTTRN><PAYEE><NAME>x</PAYEE></STMTTRN></BANKTRANLIST><LEDGERBAL><BALAMT>5"
       "</LEDGERBAL></STMTRS>"},
      {"<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<BANKMSGSRSV1></BANKMSGSRSV1></OFX>",
       "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</STATUS></SONRS></SIGNONMSGSRSV1><BANKMSGSRSV1>"
       "</BANKMSGSRSV1></OFX>"},
      // So does an element's: a field after an aggregate left open is the
      // transaction's, whatever the aggregate.
      {"<STMTTRN><PAYEE><NAME>x<MEMO>m</STMTTRN>", "<STMTTRN><PAYEE><NAME>x</PAYEE><MEMO>m</STMTTRN>"},
      {"<STMTTRN><BANKACCTTO><ACCTID>1<CHECKNUM>7</STMTTRN>",
       "<STMTTRN><BANKACCTTO><ACCTID>1</BANKACCTTO><CHECKNUM>7</STMTTRN>"},
      {"<STMTTRN><CURRENCY><CURRATE>1.5<CURSYM>EUR<NAME>Shop<TRNAMT>1</STMTTRN>",
       "<STMTTRN><CURRENCY><CURRATE>1.5<CURSYM>EUR</CURRENCY><NAME>Shop<TRNAMT>1</STMTTRN>"},
      {"<STMTRS><BANKACCTFROM><ACCTID>1<CURDEF>EUR</STMTRS>",
       "<STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM><CURDEF>EUR</STMTRS>"},
      {"<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<FI><ORG>B<LANGUAGE>ENG</OFX>",
       "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</STATUS><FI><ORG>B</FI><LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>"
       "</OFX>"},
      // As in SGML, the end tag of an aggregate closed so closes nothing.
      {"<STMTTRN><PAYEE><NAME>x<MEMO>m</PAYEE><FITID>1</STMTTRN>", "refused: /PAYEE"},
      {"<OFX><PROFRS><MSGSETLIST><SIGNONINFOLIST><SIGNONINFO><MIN>1</MSGSETLIST></PROFRS></OFX>",
       "refused: /MSGSETLIST"},
      // What no open aggregate can hold stays where it stands, and so does
      // what stands in an aggregate without a rule.
      {"<STMTTRN><PAYEE><NAME>x<INTU.BID>1</PAYEE></STMTTRN>", "<STMTTRN><PAYEE><NAME>x<INTU.BID>1</PAYEE></STMTTRN>"},
      {"<STMTTRN><HOLD><TRNAMT>1</HOLD></STMTTRN>", "<STMTTRN><HOLD><TRNAMT>1</HOLD></STMTTRN>"},
      {"<STMTRS><BANKACCTFROM><STMTTRN><FITID>1</STMTTRN></BANKACCTFROM></STMTRS>",
       "<STMTRS><BANKACCTFROM><STMTTRN><FITID>1</STMTTRN></BANKACCTFROM></STMTRS>"},
      {"<OFX><USERS.BANKINFO><STMTTRN><FITID>1</USERS.BANKINFO></OFX>",
       "<OFX><USERS.BANKINFO><STMTTRN><FITID>1</STMTTRN></USERS.BANKINFO></OFX>"},
      // Unknown tags open in a closed aggregate end with it.
      {"<BANKTRANLIST><STMTTRN><X-A><FITID>1<STMTTRN><FITID>2</BANKTRANLIST>",
       "<BANKTRANLIST><STMTTRN><FITID>1</STMTTRN><STMTTRN><FITID>2</STMTTRN></BANKTRANLIST>"},
  });
}

// After the root's end tag, text, comments, end tags and unknown tags are
// passed over.
TEST(SgmlParser, PassesOverWhatFollowsTheRootButContent) {
  ExpectTreesInAnyChunks({
      {"<OFX><SONRS></SONRS></OFX>\r\n", "<OFX><SONRS></SONRS></OFX>"},
      {"<OFX><SONRS></SONRS></OFX> trailing < text <!-- note --> </OFX></SONRS><X-A>x", "<OFX><SONRS></SONRS></OFX>"},
  });
  // Zero bytes after the root are padding; a known tag after them is not.
  const std::string root = "<OFX><SONRS></SONRS></OFX>";
  for (const std::string& after : {std::string(3, '\0'), std::string(3, '\0') + "<STMTTRN><FITID>1", std::string("\0<stmttrn")}) {
    const std::string text = root + after;
    CSgmlDocument document;
    // The size is passed because the zero bytes are part of the text; without it, reading would
    // end at the first of them.
    ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
    CountingHandler handler;
    const bool content = after.find('<') != std::string::npos;
    EXPECT_EQ(document.Parse(stream, COfxSgmlTagTable::Instance(), handler), !content) << after.size();
    EXPECT_EQ(document.ErrorCode(), content ? 54 : 0);
  }
}

// Blanks may stand before the ">" of a tag; a "<" that no name, "/" or "!"
// follows opens no tag and is text.
TEST(SgmlParser, ReadsBlanksInTagsAndALessThanThatOpensNoTag) {
  // Of two "<" in a row the first is text, as no name follows it, and the second may still open a
  // tag: "<3 <<FITID>" gives the text "<3 <" and then FITID. Such text directly in an aggregate is
  // passed over, as the OFX case shows.
  ExpectTreesInAnyChunks({
      {"<OFX ><STATUS\t><CODE \r\n>1</STATUS ></OFX  >", "<OFX><STATUS><CODE>1</STATUS></OFX>"},
      {"<STMTTRN><NAME>A < B<MEMO>x<3 <<FITID>1</STMTTRN>", "<STMTTRN><NAME>A &lt; B<MEMO>x&lt;3 &lt;<FITID>1</STMTTRN>"},
      {"<OFX>< SONRS>1 < 2 <1ABC><SONRS></SONRS></OFX>", "<OFX><SONRS></SONRS></OFX>"},
      {"<STMTTRN><NAME><<MEMO>m</STMTTRN>", "<STMTTRN><NAME>&lt;<MEMO>m</STMTTRN>"},
  });
}

// The message is the name of the offending tag as the text spells it, with "/" before an end tag's
// name, and is empty where the error is not reported against a tag.
struct ErrorCase {
  const char* text;
  int code;
  const char* message;
};

TEST(SgmlParser, ReportsMalformedText) {
  // A known element or an unknown tag cannot be the root. Names with "_", as in "X_Y", are
  // refused, while unknown ones like "X-FOO" or "ABC.NOTE" are left out in the tests above. An
  // unknown end tag needs an open tag of its name: "/X-A" fails because the second STMTTRN closed
  // the first, and X-A with it.
  const ErrorCase cases[] = {
      {"<CODE>0", 54, "CODE"},
      {"<NOTATAG>", 54, "NOTATAG"},
      {"<OFX><MSGBODY>x</OFX>", 54, ""},
      {"<STATUS><CODE>0</SEVERITY></STATUS>", 54, "/SEVERITY"},
      {"<STATUS><CODE>0<SEVERITY>INFO</CODE></STATUS>", 54, "/CODE"},
      {"<OFX><SONRS></STATUS></OFX>", 54, "/STATUS"},
      {"<STMTRS><BANKTRANLIST><DTEND>1<LEDGERBAL><BALAMT>1</LEDGERBAL></BANKTRANLIST></STMTRS>", 54,
       "/BANKTRANLIST"},
      {"<BANKTRANLIST><STMTTRN><X-A><FITID>1<STMTTRN><FITID>2</X-A></BANKTRANLIST>", 54, "/X-A"},
      // Content after the root's end tag, which the document would leave out.
      {"<OFX><SONRS></SONRS></OFX>\r\n<STMTTRN><FITID>1</STMTTRN>", 54, "STMTTRN"},
      {"<OFX></OFX><code >0", 54, "code"},
      {"<STATUS><CODE>1 <", 54, ""},
      {"<OFX></X-FOO></OFX>", 54, "/X-FOO"},
      {"<OFX><X_Y>x</OFX>", 54, "X_Y"},
      {"<html><body>", 54, "html"},
      {"<OFX><a.b_c>x</OFX>", 54, "a.b_c"},
      {"<OFX><>x</OFX>", 54, ""},
      {"<OFX><SONRS>", 54, ""},
      {"<STATUS><CODE>0", 54, ""},
      {"<OFX", 54, ""},
      {"", 54, ""},
      {"<OFX><!-- note -></OFX>", 54, ""},
      {"<OFX><!--></OFX>", 54, ""},
      {"<OFX><!DOCTYPE OFX></OFX>", 54, ""},
  };
  for (const ErrorCase& c : cases) {
    CSgmlDocument document;
    const Parsed parsed = Parse(document, c.text);
    EXPECT_FALSE(parsed.ok) << c.text;
    EXPECT_EQ(parsed.code, c.code) << c.text;
    EXPECT_EQ(parsed.message, c.message) << c.text;
  }
}

// The zero byte inside ORG would cut the stored value short of the text read.
TEST(SgmlParser, AZeroByteMakesTheDocumentMalformed) {
  std::ifstream file(platform::test::TestDataPath("nul-in-value.ofx"), std::ios::binary);
  // The braces matter: with parentheses this line would declare a function instead of a string.
  // Opening the file in binary mode keeps its bytes as they are on every platform.
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Also stops the test when the file cannot be opened, as the text is then empty.
  ASSERT_NE(text.find('\0'), std::string::npos);
  CSgmlDocument document;
  ReadOnlyMemoryStream stream(text.data(), static_cast<unsigned>(text.size()));
  CountingHandler handler;
  EXPECT_FALSE(document.Parse(stream, COfxSgmlTagTable::Instance(), handler));
  EXPECT_EQ(document.ErrorCode(), 54);
  std::string clean = text;
  // Replaces the first zero byte. The file must not hold a second one, since Parse takes a C
  // string and would see the text cut there.
  clean[clean.find('\0')] = ' ';
  CSgmlDocument again;
  EXPECT_TRUE(Parse(again, clean.c_str()).ok) << "the same text without the zero byte is well formed";
}

TEST(SgmlParser, RefusesNestingBeyondTheLimit) {
  std::string text;
  // Far beyond kMaxDepth, which is 128. The parser goes down one level for each open aggregate, so
  // without that limit a text like this would use up the stack.
  for (int i = 0; i < 100000; ++i) text += "<OFX>";
  CSgmlDocument document;
  const Parsed parsed = Parse(document, text.c_str());
  EXPECT_FALSE(parsed.ok);
  EXPECT_EQ(parsed.code, 54);
}

// Unknown tags left out take no depth of the parse.
TEST(SgmlParser, ReadsManyUnknownTagsInOneAnother) {
  std::string text = "<OFX>";
  // Leaves 40000 unknown tags open, far more than kMaxDepth allows for aggregates. The first
  // "</X-B>" drops SONRS with the innermost X-B, and the other 9999 close further ones outward.
  // Those still open at the end of OFX count as empty values, so an empty OFX remains.
  for (int i = 0; i < 20000; ++i) text += "<X-A><X-B>";
  text += "<SONRS></SONRS>";
  for (int i = 0; i < 10000; ++i) text += "</X-B>";
  text += "</OFX>";
  EXPECT_EQ(Written(text.c_str()), "<OFX></OFX>");
}

TEST(SgmlParser, ProgressStopsTheParse) {
  for (int stopAt : {0, 1, 3}) {
    CSgmlDocument document;
    ReadOnlyMemoryStream stream(kSignon);
    CountingHandler handler(stopAt);
    EXPECT_FALSE(document.Parse(stream, COfxSgmlTagTable::Instance(), handler));
    EXPECT_EQ(document.ErrorCode(), 52);
    // The refused poll is the last one made, so the count is one more than its number: the parser
    // must not ask again on its way out.
    EXPECT_EQ(handler.polls(), stopAt + 1);
    if (stopAt == 0) {
      // The first poll comes before any child is attached, so a parse stopped there leaves the
      // document empty.
      EXPECT_EQ(document.FirstChildNode(), nullptr);
    }
  }
}

TEST(SgmlParser, ParsesAcrossSmallChunks) {
  CSgmlDocument document;
  // The references are cut across chunks too, so a value can be decoded only once it is complete.
  // Decoding gives two blanks around the text, one of them before "a", and trimming takes both
  // away.
  ByteStream stream("<STATUS><CODE>0<MESSAGE> a &amp;&nbsp;b </STATUS>");
  CountingHandler handler;
  ASSERT_TRUE(document.Parse(stream, COfxSgmlTagTable::Instance(), handler));
  EXPECT_STREQ(document.GetValue("MESSAGE\0"), "a & b");
}

TEST(SgmlGenerator, WritesAggregatesWithEndTagsAndEscapesValues) {
  CSgmlDocument document;
  ASSERT_TRUE(Parse(document,
                    "<PROFRS><MSGSETLIST><SIGNONMSGSET></SIGNONMSGSET></MSGSETLIST>"
                    "<FINAME>A&amp;B &lt;x&gt;<DTPROFUP>20240101</PROFRS>")
                  .ok);
  std::string text;
  CountingHandler handler;
  ASSERT_TRUE(document.Generate(text, handler));
  EXPECT_EQ(text,
            "<PROFRS><MSGSETLIST><SIGNONMSGSET></SIGNONMSGSET></MSGSETLIST><FINAME>A&amp;B &lt;x&gt;"
            "<DTPROFUP>20240101</PROFRS>");

  // Parsing the written text and writing it again must give the same text, which shows that
  // escaping and decoding undo each other for these values.
  CSgmlDocument again;
  ASSERT_TRUE(Parse(again, text.c_str()).ok);
  std::string second;
  ASSERT_TRUE(again.Generate(second, handler));
  EXPECT_EQ(second, text);
}

TEST(SgmlGenerator, CancelStopsWith52) {
  CSgmlDocument document;
  ASSERT_TRUE(Parse(document, kSignon).ok);
  std::string text;
  // The generator polls as well, and its third poll is refused here. The code 52 is the one a
  // stopped parse gives, and it is left in the document being written.
  CountingHandler handler(2);
  EXPECT_FALSE(document.Generate(text, handler));
  EXPECT_EQ(document.ErrorCode(), 52);
}

TEST(SgmlParser, FidbTable) {
  CSgmlDocument document;
  // The characters after the root's end tag are plain text, so they are passed over with this
  // table as well.
  ASSERT_TRUE(Parse(document, "<KVFI><UPDTRS1><ADDREC><UID>7<NAME>Bank</ADDREC><CHNO>9</UPDTRS1></KVFI>"
                    "0123ABCD", CFidbSgmlTagTable::Instance()).ok);
  EXPECT_STREQ(document.GetValue("UPDTRS1\0ADDREC\0NAME\0"), "Bank");
  EXPECT_STREQ(document.GetValue("UPDTRS1\0CHNO\0"), "9");
}

// Places stay apart and aligned across the growing blocks, and a text
// longer than any block gets one of its own; a released arena starts over.
TEST(SgmlArena, KeepsEveryPlaceAcrossBlocks) {
  finlet::SgmlArena arena;
  // The second round runs on the arena just released, to show that it can be filled again. The
  // list of places belongs to one round, as Release ends the life of what its pointers refer to.
  for (int round = 0; round < 2; ++round) {
    std::vector<std::uint64_t*> places;
    for (std::uint64_t i = 0; i < 120000; ++i) {
      // 120000 places of 24 bytes come to 2880000 bytes, so one round runs through many blocks of
      // growing size.
      auto* place = static_cast<std::uint64_t*>(arena.Allocate(3 * sizeof(std::uint64_t)));
      ASSERT_NE(place, nullptr);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(place) % alignof(void*), 0u);
      // Marks the first and last word of the place. The check comes after all allocations, so a
      // later place that overlaps an earlier one is found by the changed number.
      place[0] = place[2] = i;
      places.push_back(place);
    }
    const std::string longText(3 * 1024 * 1024, 'x');
    const char* copy = arena.CopyText(longText.data(), longText.size());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy), longText);
    // The length leaves out the terminator, and CopyText adds one; the comparison relies on it. It
    // also shows that small texts still fit in after the oversized one.
    EXPECT_STREQ(arena.CopyText("tail", 4), "tail");
    for (std::uint64_t i = 0; i < places.size(); ++i) {
      ASSERT_EQ(places[i][0], i);
      ASSERT_EQ(places[i][2], i);
    }
    arena.Release();
  }
}

}  // namespace

TEST(SgmlArena, RewindGivesBackWhatFollowsTheMarkAndReusesItsBlocks) {
  finlet::SgmlArena arena;
  const char* kept = arena.CopyText("kept", 4);
  const finlet::SgmlArena::Mark mark = arena.Position();
  // Past the first two blocks (64 and 128 KiB).
  std::vector<void*> first;
  // Four times 60 KiB is 240 KiB, more than the 192 KiB of the first two blocks. The first piece
  // fits behind "kept", the next two share the second block, and the fourth needs a third.
  for (int i = 0; i < 4; ++i) first.push_back(arena.Allocate(60 * 1024));
  arena.Rewind(mark);
  // Equal addresses show that the blocks were kept and are used again in the same order. The old
  // pointers are only compared, as what they pointed to was given up by the rewind.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(arena.Allocate(60 * 1024), first[static_cast<std::size_t>(i)]) << i;
  EXPECT_STREQ(kept, "kept");
}

// A folded aggregate keeps what a lookup on the unfolded tree finds, and
// the tree around it stays as it was.
TEST(SgmlParser, FoldedAggregatesKeepWhatTheirPathsFind) {
  static const char* const kPaths[] = {"TRNAMT\0", "NAME\0", "PAYEE\0NAME\0", "PAYEE\0", "MEMO\0"};
  constexpr int kPathCount = 5;
  const finlet::SgmlFold fold{"STMTTRN", kPaths, kPathCount};
  // The entries cover an empty MEMO, a first PAYEE without a NAME, a repeated TRNAMT, and a TRNAMT
  // inside HOLD that the path "TRNAMT" must not find. The entry inside XUNKNOWN is dropped with
  // it, so three of the four written remain.
  const char kText[] =
      "<OFX><BANKTRANLIST>"
      "<STMTTRN><TRNAMT>1.00<NAME>First &amp; Co<MEMO></STMTTRN>"
      "<STMTTRN><PAYEE><ADDR1>1 Road</PAYEE><PAYEE><NAME>Second</PAYEE><TRNAMT>2<TRNAMT>3</STMTTRN>"
      "<XUNKNOWN><STMTTRN><TRNAMT>9</STMTTRN></XUNKNOWN>"
      "<STMTTRN><HOLD><TRNAMT>5</HOLD><MEMO>outer</STMTTRN>"
      "<DTEND>20240229</BANKTRANLIST></OFX>";
  CSgmlDocument plain;
  CSgmlDocument folded;
  // The document gets a pointer to the fold, so the fold has to be set before the parse and live
  // through it. The plain document parses the same text without one and supplies the expected
  // answers.
  folded.SetFold(&fold);
  ASSERT_TRUE(Parse(plain, kText).ok);
  ASSERT_TRUE(Parse(folded, kText).ok);
  CSgmlElement* plainList = plain.FindElement("BANKTRANLIST\0");
  CSgmlElement* foldedList = folded.FindElement("BANKTRANLIST\0");
  ASSERT_NE(foldedList, nullptr);
  EXPECT_STREQ(foldedList->GetValue("DTEND\0"), "20240229");
  int count = 0;
  CSgmlElement* entry = foldedList->FirstChild("STMTTRN");
  // Steps through both lists together. The ASSERT inside stops the test if the folded list is
  // shorter, and the null check after the loop catches a longer one.
  for (CSgmlElement* expected = plainList->FirstChild("STMTTRN"); expected != nullptr;
       expected = expected->NextSibling("STMTTRN"), entry = entry->NextSibling("STMTTRN"), ++count) {
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->FoldedRecord(), nullptr);
    EXPECT_EQ(entry->FirstChildNode(), nullptr);
    EXPECT_EQ(entry->Data(), nullptr);
    const char* values[kPathCount];
    bool found[kPathCount];
    fold.ReadRecord(entry->FoldedRecord(), values, found);
    for (int i = 0; i < kPathCount; ++i) {
      SCOPED_TRACE(testing::Message() << "entry " << count << " path " << kPaths[i]);
      CSgmlElement* at = expected->FindElement(kPaths[i]);
      // Found and value are separate answers: "PAYEE" names an aggregate, so in the second entry
      // it is found but its value is null, while an empty MEMO is found with "".
      EXPECT_EQ(found[i], at != nullptr);
      if (at == nullptr || at->Data() == nullptr) {
        EXPECT_EQ(values[i], nullptr);
      } else {
        EXPECT_STREQ(values[i], at->Data());
      }
    }
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(entry, nullptr);
}

// Takes each folded aggregate it is offered while nothing can drop it,
// noting each offer (its first path's value and whether it was settled)
// and where each taken one lay; stops at the one named so.
class TakingSettled : public finlet::SgmlFoldTaker {
 public:
  // Keeps references to the document and the fold, so both must outlive the taker. Without a
  // stopAt it never stops the parse.
  TakingSettled(CSgmlDocument& document, const finlet::SgmlFold& fold, const char* stopAt = nullptr)
      : document_(document), fold_(fold), stopAt_(stopAt) {}

  Outcome OnFolded(const CSgmlElement& aggregate, const char* record, bool settled) override {
    // Room for one path only, as ReadRecord fills one slot for each path of the fold; a fold with
    // more paths needs larger arrays here.
    const char* values[1];
    bool found[1];
    fold_.ReadRecord(record, values, found);
    const std::string name = values[0] != nullptr ? values[0] : "";
    offers.push_back(name + (settled ? "" : " (unsettled)"));
    if (stopAt_ != nullptr && name == stopAt_) {
      // The taker sets the error itself before it returns kStop. The parser must leave it in
      // place, and the test looks for this code and message afterwards.
      document_.SetDocumentError(9, "stopped");
      return Outcome::kStop;
    }
    // An unsettled aggregate stands inside an unknown tag whose end tag may still come and drop
    // it, so taking it now could keep something the document leaves out.
    if (!settled) return Outcome::kKeep;
    // The address is noted for comparison alone; once the aggregate is taken, its memory is given
    // to the next one.
    places.push_back(&aggregate);
    return Outcome::kTaken;
  }

  std::vector<std::string> offers;
  std::vector<const void*> places;

 private:
  CSgmlDocument& document_;
  const finlet::SgmlFold& fold_;
  const char* stopAt_;
};

// A taken aggregate leaves the tree, and the next one is read into the
// memory it held; one an unknown tag may yet drop is offered as such and
// kept, and goes with the unknown tag.
TEST(SgmlParser, ATakerTakesFoldedAggregatesOutOfTheTreeAndTheirMemoryIsReused) {
  static const char* const kPaths[] = {"FITID\0"};
  const finlet::SgmlFold fold{"STMTTRN", kPaths, 1};
  const char kText[] =
      "<OFX><BANKTRANLIST><DTSTART>1<STMTTRN><FITID>a<MEMO>m</STMTTRN><STMTTRN><FITID>b</STMTTRN>"
      "<XUNKNOWN><STMTTRN><FITID>c</STMTTRN></XUNKNOWN><DTEND>2<XNOTE><STMTTRN><FITID>d</STMTTRN>"
      "<STMTTRN><FITID>e</BANKTRANLIST></OFX>";
  CSgmlDocument document;
  TakingSettled taker(document, fold);
  document.SetFold(&fold, &taker);
  ASSERT_TRUE(Parse(document, kText).ok);
  // "c" goes with XUNKNOWN at its end tag. XNOTE might have ended the same way, so "d" and "e" are
  // offered as unsettled, but its end tag never comes: it turns out to be an empty value, and both
  // stay in the tree.
  EXPECT_EQ(taker.offers, (std::vector<std::string>{"a", "b", "c (unsettled)", "d (unsettled)", "e (unsettled)"}));
  ASSERT_EQ(taker.places.size(), 2u);
  // Equal addresses show that "b" was read into the memory "a" had held, so a long list that is
  // taken entry by entry does not make the arena grow.
  EXPECT_EQ(taker.places[0], taker.places[1]);
  std::string text;
  CountingHandler handler;
  ASSERT_TRUE(document.Generate(text, handler));
  // The two kept ones hold their records in place of their children.
  EXPECT_EQ(text, "<OFX><BANKTRANLIST><DTSTART>1<DTEND>2<STMTTRN></STMTTRN><STMTTRN></STMTTRN></BANKTRANLIST></OFX>");

  CSgmlDocument stopped;
  TakingSettled stopping(stopped, fold, "b");
  stopped.SetFold(&fold, &stopping);
  const Parsed parsed = Parse(stopped, kText);
  EXPECT_FALSE(parsed.ok);
  EXPECT_EQ(parsed.code, 9);
  EXPECT_EQ(parsed.message, "stopped");
  // Nothing is offered after the one that stopped the parse, though the text holds three more.
  EXPECT_EQ(stopping.offers, (std::vector<std::string>{"a", "b"}));
}
