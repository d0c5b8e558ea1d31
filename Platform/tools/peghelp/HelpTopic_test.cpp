/*
 * Checks topic extraction on a small page held in memory, then the splitting of the command
 * argument into file and anchor.
 */
#include "HelpTopic.h"

#include <gtest/gtest.h>

namespace {

const char kPage[] =
    "<html><body><h1>Help</h1>"
    "<a name=\"First\"></a><h2>First</h2><p>One &amp; two.</p>"
    "<a name=\"Second\"></a><h2>Second</h2><p>Three\n   four.</p></body></html>";

TEST(HelpTopic, TextFromAnchorToNextAnchor) {
  EXPECT_EQ("First\nOne & two.", peghelp::ExtractTopic(kPage, "First"));
  // The last topic has no following anchor, so it runs to the page's end; its line break and three
  // spaces collapse to one space.
  EXPECT_EQ("Second\nThree four.", peghelp::ExtractTopic(kPage, "Second"));
  EXPECT_EQ("", peghelp::ExtractTopic(kPage, "Missing"));
}

TEST(HelpTopic, ArgumentNamesAFileOfWindowsAndAnAnchor) {
  peghelp::HelpTarget target = peghelp::ParseHelpArgument(u"Koravel.htm#Transactions");
  EXPECT_EQ(u"\\Windows\\Koravel.htm", target.file);
  EXPECT_EQ("Transactions", target.anchor);
  target = peghelp::ParseHelpArgument(u"\\My Documents\\x.htm");
  EXPECT_EQ(u"\\My Documents\\x.htm", target.file);
  EXPECT_EQ("", target.anchor);
}

}  // namespace
