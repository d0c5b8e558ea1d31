#include "screens/KVAmountEdit.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "screens/KVText.h"

namespace {

namespace pt = platform::testing;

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

}  // namespace
