#include "screens/KVAmountEdit.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "screens/KVText.h"

namespace {

namespace pt = platform::headless;

HWND Typed(HWND edit, const std::u16string& keys) {
  SetWindowTextW(edit, u"");
  SetFocus(edit);
  pt::TypeText(keys);
  pt::PumpUntilIdle();
  return edit;
}

// What typing leaves in an edit: the characters the filter lets through.
TEST(KVAmountEdit, TypedKeysAreFilteredByEachEditsOwnDecimals) {
  pt::Session session;
  HWND host = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                              nullptr, nullptr);
  // Made first, the rate edit keeps its nine decimals once later edits are made.
  HWND rate = KVAmountEdit::Create(nullptr, host, 9);
  HWND amount = KVAmountEdit::Create(nullptr, host, 2);
  HWND digits = KVAmountEdit::Create(nullptr, host, 0);
  ASSERT_TRUE(rate && amount && digits);
  for (HWND edit : {rate, amount, digits}) MoveWindow(edit, 0, 0, 200, 20, FALSE);
  struct Case {
    HWND edit;
    const char16_t* keys;
    const char16_t* text;
  } const cases[] = {
      {amount, u"-12.345", u"-12.34"},  // a third decimal is dropped
      {amount, u"1-2", u"12"},  // a minus sign only in front
      {amount, u"--5", u"-5"},
      {amount, u"a1.5.6", u"1.56"},  // letters and a second point are dropped
      {amount, u"1,2", u"12"},  // nor any other sign
      {rate, u"1.123456789", u"1.123456789"},
      {rate, u"1.1234567891", u"1.123456789"},
      {digits, u"12a-3.4", u"1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kv::Narrow(c.keys));
    EXPECT_EQ(c.text, kv::WindowText(Typed(c.edit, c.keys)));
  }
  DestroyWindow(host);
}

TEST(KVAmountEdit, BackspacePassesEveryFilter) {
  pt::Session session;
  HWND host = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                              nullptr, nullptr);
  for (int decimals : {2, 0}) {
    HWND edit = KVAmountEdit::Create(nullptr, host, decimals);
    MoveWindow(edit, 0, 0, 200, 20, FALSE);
    Typed(edit, u"123");
    pt::PressKey(VK_BACK);
    EXPECT_EQ(u"12", kv::WindowText(edit)) << decimals;
  }
  DestroyWindow(host);
}

// A new amount holds "0": a tap into it and the typed amount replace the
// zero; a tap into any other amount puts the caret where it lands.
TEST(KVAmountEdit, ATapIntoALoneZeroSelectsItSoTheTypedAmountReplacesIt) {
  pt::Session session;
  HWND host = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                              nullptr, nullptr);
  struct Case {
    int decimals;
    const char16_t* held;
    const char16_t* keys;
    const char16_t* text;
  } const cases[] = {
      {2, u"0", u"45.20", u"45.20"},
      {0, u"0", u"45", u"45"},
      {2, u"10", u"5", u"105"},    // a tap past the end of another amount adds to it
      {2, u"0.5", u"1", u"0.51"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kv::Narrow(c.held));
    HWND other = KVAmountEdit::Create(nullptr, host, c.decimals);
    HWND edit = KVAmountEdit::Create(nullptr, host, c.decimals);
    MoveWindow(other, 0, 0, 200, 20, FALSE);
    MoveWindow(edit, 0, 40, 200, 20, FALSE);
    SetWindowTextW(edit, c.held);
    SetFocus(other);
    RECT box{};
    GetWindowRect(edit, &box);
    pt::Tap(box.right - 10, (box.top + box.bottom) / 2);
    pt::PumpUntilIdle();
    ASSERT_EQ(edit, GetFocus());
    pt::TypeText(c.keys);
    pt::PumpUntilIdle();
    EXPECT_EQ(c.text, kv::WindowText(edit));
    DestroyWindow(edit);
    DestroyWindow(other);
  }
  DestroyWindow(host);
}

// How the focus reaches a field: the view's focus order and its opening set
// it, a tap lands in it, or the view fills the field that has it.
enum class Arrival { kFocusSet, kTap, kTextPutWhileFocused };

void Arrive(HWND edit, HWND other, const char16_t* held, Arrival arrival) {
  SetFocus(other);
  SetWindowTextW(edit, held);
  switch (arrival) {
    case Arrival::kFocusSet: SetFocus(edit); break;
    case Arrival::kTap: {
      RECT box{};
      GetWindowRect(edit, &box);
      pt::Tap(box.right - 10, (box.top + box.bottom) / 2);
      break;
    }
    case Arrival::kTextPutWhileFocused:
      SetFocus(edit);
      SendMessageW(edit, EM_SETSEL, 1, 1);
      SetWindowTextW(edit, held);
      break;
  }
  pt::PumpUntilIdle();
}

// A zero in any form is replaced by what is typed, however the focus came;
// any other amount keeps its digits.
TEST(KVAmountEdit, AZeroInAnyFormIsReplacedByTheTypedAmountHoweverTheFocusArrives) {
  pt::Session session;
  HWND host = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                              nullptr, nullptr);
  HWND plain = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_NUMBER, 0, 80, 200, 20, host, nullptr,
                               nullptr, nullptr);
  KVAmountEdit::SelectLoneZeroOnFocus(plain);
  struct Case {
    int decimals;  // -1: a plain edit given the selection
    const char16_t* held;
    const char16_t* keys;
    const char16_t* text;
  } const cases[] = {
      {2, u"0", u"12", u"12"},       {2, u"0.00", u"300", u"300"}, {2, u"-0.00", u"5", u"5"},
      {2, u"00", u"7.5", u"7.5"},    {2, u".0", u"1", u"1"},       {2, u"0.00", u".25", u".25"},
      {2, u"0.00", u"-4", u"-4"},    {9, u"0.000000000", u"1.5", u"1.5"},
      {0, u"0", u"45", u"45"},       {-1, u"0", u"3", u"3"},
  };
  for (Arrival arrival : {Arrival::kFocusSet, Arrival::kTap, Arrival::kTextPutWhileFocused}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(kv::Narrow(c.held) + " arrival " + std::to_string(static_cast<int>(arrival)));
      HWND other = KVAmountEdit::Create(nullptr, host, 2);
      HWND edit = c.decimals < 0 ? plain : KVAmountEdit::Create(nullptr, host, c.decimals);
      MoveWindow(other, 0, 0, 200, 20, FALSE);
      if (edit != plain) MoveWindow(edit, 0, 40, 200, 20, FALSE);
      Arrive(edit, other, c.held, arrival);
      ASSERT_EQ(edit, GetFocus());
      pt::TypeText(c.keys);
      pt::PumpUntilIdle();
      EXPECT_EQ(c.text, kv::WindowText(edit));
      if (edit != plain) DestroyWindow(edit);
      DestroyWindow(other);
    }
  }
  DestroyWindow(host);
}

TEST(KVAmountEdit, TheLoneZeroIsAZeroWithNoOtherDigit) {
  for (const char16_t* zero : {u"0", u"00", u"0.00", u"-0", u"-0.00", u".0", u"0."})
    EXPECT_TRUE(KVAmountEdit::IsLoneZero(zero)) << kv::Narrow(zero);
  for (const char16_t* other : {u"", u"-", u".", u"10", u"0.01", u"0.0.0", u"--0", u"0-", u" 0", u"0a"})
    EXPECT_FALSE(KVAmountEdit::IsLoneZero(other)) << kv::Narrow(other);
}

}  // namespace
