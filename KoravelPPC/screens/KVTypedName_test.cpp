/*
 * Runs one table of typed texts through KVTypedName::Read, comparing both the fault and the narrow
 * text, then checks the message ids.
 */
#include "screens/KVTypedName.h"

#include <gtest/gtest.h>

#include "resources/KoravelIds.h"

namespace {

TEST(KVTypedName, TypedNamesAreTrimmedAndSayWhatIsWrong) {
  struct Case {
    const char16_t* typed;
    NameFault fault;
    const char* narrow;
  };
  // The row with both a character outside the code page and a slash expects kForbiddenCharacter,
  // which pins the order of the two checks.
  const Case cases[] = {
      {u"  ZqTrail \t", NameFault::kNone, "ZqTrail"},
      {u"Caf\u00E9 \u20AC", NameFault::kNone, "Caf\xE9 \x80"},
      {u"Savings 2", NameFault::kNone, "Savings 2"},
      {u" \t ", NameFault::kEmpty, ""},
      {u"", NameFault::kEmpty, ""},
      {u"\u65E5\u672C", NameFault::kOutsideCodePage, ""},
      {u"Savings?", NameFault::kForbiddenCharacter, ""},
      {u"a|b", NameFault::kForbiddenCharacter, ""},
      {u"\u65E5/", NameFault::kForbiddenCharacter, ""},
  };
  for (const Case& c : cases) {
    // Starts filled, so a fault that left the old text in place would fail the test.
    std::string narrow = "left over";
    EXPECT_EQ(KVTypedName::Read(c.typed, &narrow), c.fault);
    EXPECT_EQ(narrow, c.narrow);
  }
  // A caller that wants only the verdict may pass null.
  EXPECT_EQ(KVTypedName::Read(u"x", nullptr), NameFault::kNone);
  EXPECT_EQ(KVTypedName::FaultMessageId(NameFault::kOutsideCodePage), kNameOutsideCodePageStringId);
  EXPECT_EQ(KVTypedName::FaultMessageId(NameFault::kForbiddenCharacter), 10787u);
  EXPECT_EQ(KVTypedName::FaultMessageId(NameFault::kEmpty), 0u);
}

}  // namespace
