/*
 * Runs the password prompt against a headless window driver. Each test queues an action for the
 * next modal dialog, calls DoModal, and then checks the return code, the caller's buffer and the
 * boxes that were recorded. The fixture sets up resources, an owner window and a prefilled buffer
 * before each test. The prompt is one shared instance, so what a run leaves in it can reach the
 * next run. The screen test stands outside the fixture because it opens a session of its own for
 * each screen size.
 */
#include "screens/online/CPasswordPromptDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless_driver.h"
#include "resources/KoravelIds.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "testing/KVTitleStripProbe.h"
#include "shell/CKVUIHelper.h"

namespace {

namespace pt = platform::headless;

// CountRefusals compares the whole text, so this must match the box's message to the last
// character.
constexpr char16_t kEmptyRefusal[] = u"Please enter your password.";

class PasswordPromptTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests use owner_ and prompt_
  // without checking them again.
  void SetUp() override {
    koravel::RegisterProgramResources();
    instance_ = GetModuleHandleW(nullptr);
    CKVUIHelper::GetInstance().Init(instance_);
    owner_ = CreateWindowExW(0, u"STATIC", u"owner", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr,
                             instance_, nullptr);
    ASSERT_NE(nullptr, owner_);
    prompt_ = CPasswordPromptDlg::GetInstance();
    ASSERT_NE(nullptr, prompt_);
    pt::ClearModalRecords();
    // An untouched buffer reads as 99 x's, not as an empty string, so the check that Cancel
    // empties it cannot pass by accident.
    std::memset(buffer_, 'x', sizeof buffer_);
    buffer_[sizeof buffer_ - 1] = '\0';
  }
  // Members are destroyed after TearDown, so the owner window goes while session_ is still alive.
  void TearDown() override { DestroyWindow(owner_); }

  // The action is queued first because DoModal returns only when the dialog has ended. Each action
  // therefore has to close the dialog itself, with a soft key or the back key.
  INT_PTR Run(const std::function<void(HWND dialog)>& action) {
    pt::OnNextModal(action);
    return prompt_->DoModal(instance_, owner_, buffer_);
  }

  static std::u16string Text(HWND window) {
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
  }

  static HWND Edit(HWND dialog) { return pt::FindWindowById(dialog, kPasswordEditId); }

  // The two caption lines, top one first.
  static std::vector<HWND> Captions(HWND dialog) {
    // Both lines share one id, so a lookup by id could give only one of them. The children are
    // walked instead and sorted by screen position, because their window order need not be top to
    // bottom.
    std::vector<HWND> captions;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (GetDlgCtrlID(child) == kPasswordCaptionId) captions.push_back(child);
    std::sort(captions.begin(), captions.end(), [](HWND a, HWND b) { return Top(a) < Top(b); });
    return captions;
  }
  static int Top(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.top;
  }

  // TypeText is given no window, so the focus is put on the field first.
  static void TypePassword(HWND dialog, const std::u16string& password) {
    SetFocus(Edit(dialog));
    pt::TypeText(password);
  }

  static int CountRefusals() {
    int count = 0;
    for (const pt::ModalRecord& record : pt::ModalRecords())
      if (record.kind == u"MessageBox" && record.text == kEmptyRefusal) ++count;
    return count;
  }

  pt::Session session_;
  HINSTANCE instance_ = nullptr;
  HWND owner_ = nullptr;
  CPasswordPromptDlg* prompt_ = nullptr;
  char buffer_[kPasswordBufferBytes] = {};
};

TEST_F(PasswordPromptTest, DoneRefusesAnEmptyPasswordThenHandsTheTypedOneBack) {
  bool stayedOpen = false;
  INT_PTR result = Run([&](HWND dialog) {
    // The answer is scripted before the key press, because the refusal box is modal and opens
    // while Done is being handled.
    pt::ScriptModalAnswer(IDOK);
    pt::PressSoftKey(0);
    // Read between the two presses: the first Done must leave the dialog up for the password to be
    // typed.
    stayedOpen = IsWindowVisible(dialog) != FALSE;
    TypePassword(dialog, u"Secret7");
    pt::PressSoftKey(0);
  });
  EXPECT_EQ(static_cast<INT_PTR>(kPasswordDoneCommand), result);
  EXPECT_TRUE(stayedOpen);
  EXPECT_STREQ("Secret7", buffer_);
  ASSERT_EQ(1, CountRefusals());
  // The count of 1 asserted above means the records are not empty, so front() is valid.
  const pt::ModalRecord refusal = pt::ModalRecords().front();
  EXPECT_EQ(u"Koravel", refusal.caption);
  EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), refusal.icon);
  // The password is never shown in a box.
  for (const pt::ModalRecord& record : pt::ModalRecords()) {
    EXPECT_EQ(std::u16string::npos, record.text.find(u"Secret7"));
    EXPECT_EQ(std::u16string::npos, record.caption.find(u"Secret7"));
  }
}

// Both ways out return the same code, so only the buffer tells them apart.
TEST_F(PasswordPromptTest, CancelEmptiesTheBufferAndTheBackKeyLeavesIt) {
  INT_PTR cancelled = Run([&](HWND dialog) {
    TypePassword(dialog, u"abc");
    pt::PressSoftKey(1);
  });
  EXPECT_EQ(static_cast<INT_PTR>(kPasswordCancelCommand), cancelled);
  EXPECT_STREQ("", buffer_);

  // Cancel has just emptied the buffer, so a new text is needed to tell "untouched" from
  // "emptied".
  std::strcpy(buffer_, "kept");
  INT_PTR backed = Run([&](HWND dialog) {
    TypePassword(dialog, u"abc");
    pt::PressBack();
  });
  EXPECT_EQ(static_cast<INT_PTR>(kPasswordCancelCommand), backed);
  EXPECT_STREQ("kept", buffer_);
}

TEST_F(PasswordPromptTest, LongPasswordIsCutTo98Characters) {
  std::u16string typed(120, u'p');
  INT_PTR result = Run([&](HWND dialog) {
    // An edit control's typing limit does not hold back SetWindowTextW, so all 120 characters go
    // in and the cut shows where the field is read.
    SetWindowTextW(Edit(dialog), typed.c_str());
    pt::PressSoftKey(0);
  });
  EXPECT_EQ(static_cast<INT_PTR>(kPasswordDoneCommand), result);
  // Byte 98 held an x before the run. Without a terminator after the 98 p's the string would end
  // in that x and the comparison would fail.
  EXPECT_EQ(std::string(kPasswordMaxChars, 'p'), std::string(buffer_));
}

TEST_F(PasswordPromptTest, CaptionsNameTheCallersAccountAndAreClearedAfterwards) {
  std::u16string first, second, laterFirst, laterSecond;
  prompt_->SetLabel1("First Bank");
  prompt_->SetLabel2("12345");
  Run([&](HWND dialog) {
    std::vector<HWND> captions = Captions(dialog);
    // EXPECT with an if, not ASSERT: an ASSERT would leave the lambda before PressBack and the
    // dialog would stay open.
    EXPECT_EQ(2u, captions.size());
    if (captions.size() == 2) {
      first = Text(captions[0]);
      second = Text(captions[1]);
    }
    pt::PressBack();
  });
  EXPECT_EQ(u"First Bank", first);
  EXPECT_EQ(u"12345", second);

  // No labels are set for this run, so any text found here would be left over from the first one.
  Run([&](HWND dialog) {
    std::vector<HWND> captions = Captions(dialog);
    EXPECT_EQ(2u, captions.size());
    if (captions.size() == 2) {
      laterFirst = Text(captions[0]);
      laterSecond = Text(captions[1]);
    }
    pt::PressBack();
  });
  EXPECT_EQ(u"", laterFirst);
  EXPECT_EQ(u"", laterSecond);
}

TEST_F(PasswordPromptTest, WideBankNameWrapsAndMovesTheFieldDown) {
  // The labels are set inside the helper because each prompt clears them when it ends.
  auto editTop = [&](const char* bank, int* captionHeight) {
    prompt_->SetLabel1(bank);
    prompt_->SetLabel2("12345");
    int top = 0;
    Run([&](HWND dialog) {
      RECT caption{}, edit{};
      std::vector<HWND> captions = Captions(dialog);
      if (!captions.empty()) GetWindowRect(captions.front(), &caption);
      GetWindowRect(Edit(dialog), &edit);
      *captionHeight = caption.bottom - caption.top;
      top = edit.top;
      pt::PressBack();
    });
    return top;
  };
  int shortHeight = 0, longHeight = 0;
  int shortTop = editTop("Bank", &shortHeight);
  int longTop = editTop("The First National Savings And Loan Bank Of The Northern Counties", &longHeight);
  EXPECT_EQ(15, shortHeight);
  EXPECT_GE(longHeight, 30);
  EXPECT_EQ(0, longHeight % 15);
  // The field moves by exactly what the caption grows: a caption of 45 pixels instead of 15 puts
  // it 30 lower.
  EXPECT_EQ(longTop - shortTop, longHeight - shortHeight);
}

// The line under the title at y 20, 32 on a high-resolution screen, clear
// of the title's ink.
TEST(PasswordPromptScreen, DrawsTheTitleAboveItsSeparator) {
  const struct {
    const char* screen;
    int separator;
  } cases[] = {{"240x320@96", 20}, {"480x640@192", 32}};
  for (const auto& c : cases) {
    // The session is new for each screen, so the resources and the helper are set up again inside
    // the loop.
    pt::Session session(pt::SessionOptions{c.screen});
    koravel::RegisterProgramResources();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CKVUIHelper::GetInstance().Init(instance);
    pt::OnNextModal([&](HWND dialog) {
      // Pending painting is finished before the title strip is examined.
      pt::PumpUntilIdle();
      EXPECT_TRUE(kv_test::TitleStripAt(dialog, c.separator)) << c.screen;
      pt::PressBack();
    });
    char buffer[kPasswordBufferBytes] = {};
    // The cancel code also shows that the dialog really opened, since a missing template would
    // give -1.
    EXPECT_EQ(static_cast<INT_PTR>(kPasswordCancelCommand),
              CPasswordPromptDlg::GetInstance()->DoModal(instance, nullptr, buffer));
  }
}

}  // namespace
