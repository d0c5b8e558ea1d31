#include "screens/KVAmountEdit.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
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

}  // namespace
