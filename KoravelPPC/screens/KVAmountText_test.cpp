/*
 * Pins how amount texts are checked, parsed, shown and shortened, partly as tables of literal
 * inputs with expected results. Amounts are whole hundredths, so 12.50 is 1250. The acceptance
 * check and the parser are tested apart because they differ: an empty text and 12.345 pass the
 * first and fail the second. The cases that open a message box or measure text start a headless
 * session first.
 */
#include "screens/KVAmountText.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"

namespace {

namespace pt = platform::headless;

// Range, not length, separates the two 17-digit texts: in hundredths 12345678901234567 is about
// 1.2e18 and fits 64 bits, while 99999999999999999 is about 1.0e19, above the limit of about
// 9.2e18.
TEST(KVAmountText, TheAmountCheckAcceptsSignDigitsAndOnePointWithinRange) {
  struct Case {
    const char16_t* text;
    bool accepted;
  } const cases[] = {
      {u"", true},
      {u"12.345", true},
      {u"-12345678901234567", true},
      {u"-", false},
      {u".", false},
      {u"-.", false},
      {u"99999999999999999", false},  // past the stored range
      {u"12345678901234567890", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.accepted, KVAmountText::IsAccepted(c.text)) << static_cast<int>(c.text[0]);
}

// A required amount left empty is told like a malformed one, over the
// field's window, and the field takes the focus.
TEST(KVAmountText, ARequiredAmountThatIsEmptyOrMalformedIsToldAndFocused) {
  pt::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper::GetInstance().Init(nullptr);
  HWND host = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                              nullptr, nullptr);
  HWND first = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, host, nullptr,
                               nullptr, nullptr);
  HWND second = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 0, 30, 80, 20, host, nullptr,
                                nullptr, nullptr);
  SetFocus(second);
  pt::ClearModalRecords();
  for (const char16_t* refused : {u"", u"-", u"."}) {
    // The focus goes elsewhere before each refusal; otherwise finding it on `first` afterwards
    // would not show that Require moved it.
    SetFocus(second);
    pt::ScriptModalAnswer(IDOK);
    EXPECT_FALSE(KVAmountText::Require(first, refused));
    EXPECT_EQ(first, GetFocus());
  }
  EXPECT_TRUE(KVAmountText::Require(first, u"12.50"));
  const auto shown = pt::ModalRecords();
  // Three refusals make three boxes, so the accepted 12.50 above opened none.
  ASSERT_EQ(3u, shown.size());
  for (const auto& box : shown) {
    EXPECT_EQ(u"Enter a valid amount.", box.text);
    EXPECT_EQ(u"Koravel", box.caption);
  }
  DestroyWindow(host);
}

TEST(KVAmountText, ListsShowThePrefixAndABlankAfterTheAmount) {
  EXPECT_EQ(u"$ 12.50 ", KVAmountText::Display(1250, true, u"$"));
  EXPECT_EQ(u"-3.05 ", KVAmountText::Display(-305, true, u""));
  // Hidden decimals are cut, not rounded: 1250 gives 12, not 13.
  EXPECT_EQ(u"12 ", KVAmountText::Display(1250, false, u""));
}

// Only the number is shortened, without its blank and prefix.
TEST(KVAmountText, AnAmountThatDoesNotFitIsShortenedToThousands) {
  pt::Session session;
  HDC dc = GetDC(nullptr);
  ASSERT_NE(nullptr, dc);
  // A width of 1 is too narrow for any of these texts and forces the shortening. Digits are
  // dropped without rounding, so 1234567 becomes 1234K, not 1235K.
  struct Case {
    const char16_t* text;
    int width;
    bool withDecimals;
    const char16_t* shown;
  } const cases[] = {
      {u"1234567.89 ", 1, true, u"1234K"},
      {u"$ 1234567.89 ", 1, true, u"$ 1234K"},
      {u"1234567 ", 1, false, u"1234K"},
      {u"-1234 ", 1, false, u"-1K"},
      {u"-123 ", 1, false, u"-123 "},  // nothing left to shorten
      {u"12 ", 1, false, u"12 "},
      {u"1234567.89 ", 1000, true, u"1234567.89 "},  // it fits
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shown, KVAmountText::Abbreviate(dc, c.text, c.width, c.withDecimals));
  ReleaseDC(nullptr, dc);
}

TEST(KVAmountText, ParsesWhatAnAmountFieldMayHold) {
  using Sign = KVAmountText::Sign;
  // A single decimal counts as tenths: .5 is 50 and 1,234.5 is 123450.
  struct Case {
    const char16_t* text;
    Sign sign;
    bool valid;
    std::int64_t amount;
  } const cases[] = {
      {u"12.50", Sign::kNotNegative, true, 1250},
      {u"1,234.5", Sign::kNotNegative, true, 123450},
      {u"0", Sign::kNotNegative, true, 0},
      {u"-3.25", Sign::kAny, true, -325},
      {u"-3.25", Sign::kNotNegative, false, 0},
      {u"", Sign::kAny, false, 0},
      {u"-", Sign::kAny, false, 0},
      {u".", Sign::kAny, false, 0},
      {u"12.345", Sign::kAny, false, 0},  // a third decimal would be lost
      {u"12345678901234567890", Sign::kAny, false, 0},
      {u"abc", Sign::kAny, false, 0},
      {u"12abc", Sign::kAny, false, 0},
      {u"1.2.3", Sign::kAny, false, 0},
      {u"--1", Sign::kAny, false, 0},
      {u".5", Sign::kAny, true, 50},
      {u"7.", Sign::kAny, true, 700},
  };
  for (const Case& c : cases) {
    std::int64_t amount = 0;
    EXPECT_EQ(c.valid, KVAmountText::Parse(c.text, c.sign, &amount)) << static_cast<int>(c.text[0]);
    EXPECT_EQ(c.amount, amount);
  }
  // The table starts from 0 and cannot tell a refusal that writes 0 from one that writes nothing;
  // starting from 7 can.
  std::int64_t untouched = 7;
  EXPECT_FALSE(KVAmountText::Parse(nullptr, Sign::kAny, &untouched));
  EXPECT_FALSE(KVAmountText::Parse(u"-1", Sign::kNotNegative, &untouched));
  EXPECT_EQ(7, untouched);
}

}  // namespace
