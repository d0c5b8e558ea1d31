// The sweep of a view's amount and digit fields: each field reached each
// way a person reaches it (a tap, Tab or Shift+Tab, Down or Up, the view's
// opening), typed each way (the keys, the input panel's keys tapped), then
// what the view stored read back. Used only by tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless_driver_shell.h"
#include "testing/KVViewTestHost.h"

namespace kv_test {

struct SweptField {
  std::string name;
  // Opens the view afresh over data that gives the field its zero, and
  // answers the field.
  std::function<HWND()> open;
  // The view's opening gives the field the focus.
  bool focusedAtOpening = false;
  std::u16string typed;
  // Ends the view as a person does (its Done or Continue) and answers what
  // it stored, an amount in hundredths as its digits.
  std::function<std::string()> store;
  std::string stored;
  // What the field holds at the opening.
  std::u16string held = {};
};

class KVTypedFieldSweep {
 public:
  enum class Reach { kTap, kTab, kArrows, kOpening };
  enum class Typing { kKeys, kPanel };

  explicit KVTypedFieldSweep(KVViewTestHost& host) : host_(host) {}

  void Run(const SweptField& field) {
    for (Reach reach : {Reach::kTap, Reach::kTab, Reach::kArrows, Reach::kOpening}) {
      if (reach == Reach::kOpening && !field.focusedAtOpening) continue;
      for (Typing typing : {Typing::kKeys, Typing::kPanel}) {
        SCOPED_TRACE(field.name + " reached by " + kReachNames[static_cast<int>(reach)] + ", typed on " +
                     (typing == Typing::kKeys ? "the keys" : "the panel"));
        RunOnce(field, reach, typing);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }

 private:
  static constexpr const char* kReachNames[] = {"a tap", "Tab", "the arrows", "the view's opening"};

  // The field is reached first, then the panel raised: the field keeps the
  // focus (a form that keeps its scroll position may leave it under the
  // panel, where the typed keys still reach it).
  void RunOnce(const SweptField& field, Reach reach, Typing typing) {
    HWND edit = field.open();
    ASSERT_NE(nullptr, edit);
    if (field.focusedAtOpening) {
      ASSERT_EQ(edit, GetFocus()) << "the opening gives the field the focus";
    }
    EXPECT_EQ(field.held, KVViewTestHost::Text(edit));
    ASSERT_NO_FATAL_FAILURE(Arrive(edit, reach));
    ASSERT_EQ(edit, GetFocus());
    if (typing == Typing::kKeys) {
      pt::TypeText(field.typed);
    } else {
      KVViewTestHost::TapInputPanelButton();
      ASSERT_TRUE(CKVUIHelper::IsInputPanelShown());
      ASSERT_EQ(edit, GetFocus()) << "the panel took the focus from the field";
      ASSERT_TRUE(pt::TapInputPanelKeys(field.typed)) << "the panel could not type it";
    }
    EXPECT_EQ(field.typed, KVViewTestHost::Text(edit));
    // A box the view raises instead of storing is answered and named.
    pt::ClearModalRecords();
    pt::ScriptModalAnswer(IDOK);
    EXPECT_EQ(field.stored, field.store());
    for (const pt::ModalRecord& box : pt::ModalRecords()) ADD_FAILURE() << "the view said " << platform::Utf16ToUtf8(box.text);
    if (CKVUIHelper::IsInputPanelShown()) KVViewTestHost::TapInputPanelButton();
  }

  void Arrive(HWND edit, Reach reach) {
    switch (reach) {
      case Reach::kOpening: return;
      case Reach::kTap:
        ASSERT_TRUE(KVViewTestHost::InSight(edit)) << "the field is out of sight";
        KVViewTestHost::TapControl(edit);
        return;
      case Reach::kTab: ComeBack(edit, VK_TAB, true); return;
      case Reach::kArrows: ComeBack(edit, VK_DOWN, false); return;
    }
  }

  // From the field to its neighbour in the view's focus order and back:
  // Tab then Shift+Tab (Down then Up), or the other way round from the
  // last field. The field is left holding its zero again.
  static void ComeBack(HWND edit, UINT forward, bool tab) {
    const UINT backward = tab ? VK_TAB : VK_UP;
    SetFocus(edit);
    pt::PumpUntilIdle();
    KVViewTestHost::Key(forward);
    bool wentForward = true;
    if (GetFocus() == edit) {
      KVViewTestHost::Key(backward, tab);
      wentForward = false;
    }
    ASSERT_NE(edit, GetFocus()) << "the keys never leave the field";
    if (wentForward)
      KVViewTestHost::Key(backward, tab);
    else
      KVViewTestHost::Key(forward);
    ASSERT_EQ(edit, GetFocus()) << "the keys do not lead back to the field";
  }

  KVViewTestHost& host_;
};

}  // namespace kv_test
