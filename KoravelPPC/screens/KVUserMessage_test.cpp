/*
 * Checks the text formatting on its own, then the message boxes in a headless session. That
 * session answers boxes from a script and records each one, so the test can compare captions,
 * texts, icons and buttons afterwards.
 */
#include "screens/KVUserMessage.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVUIHelper.h"

namespace {

namespace pt = platform::headless;

TEST(UserMessage, FormatFillsPlaceholdersInOrderAndNeverFromValues) {
  EXPECT_EQ(u"3 transactions were downloaded from 2 banks.",
            KVUserMessage::Format(u"%d transactions were downloaded from %d banks.", {3, 2}));
  EXPECT_EQ(u"from 1 bank.", KVUserMessage::Format(u"from %d bank%s.", {1, u""}));
  // The "%d" passed as a value must come out unchanged, though no values are left for it.
  EXPECT_EQ(u"100% of %d", KVUserMessage::Format(u"%d%% of %s", {100, u"%d"}));
  EXPECT_EQ(u"a  b", KVUserMessage::Format(u"a %d b", {}));
  EXPECT_EQ(u"50%", KVUserMessage::Format(u"50%", {}));
}

TEST(UserMessage, BoxesCarryTheProductNameAndTheirIcons) {
  pt::Session session;
  koravel::RegisterProgramResources();
  CKVUIHelper::GetInstance().Init(nullptr);
  pt::ClearModalRecords();
  // The answer is set before the call, since the call returns only once the box has been answered.
  pt::ScriptModalAnswer(IDYES);
  EXPECT_TRUE(KVUserMessage::Ask(nullptr, 10001));
  pt::ScriptModalAnswer(IDNO);
  EXPECT_FALSE(KVUserMessage::ConfirmDelete(nullptr, 10001));
  pt::ScriptModalAnswer(IDOK);
  KVUserMessage::Refuse(nullptr, 10001);
  pt::ScriptModalAnswer(IDCANCEL);
  // Passes the same words that text 10001 holds, so the loop below can check all four records
  // alike.
  EXPECT_EQ(IDCANCEL, KVUserMessage::Choose(nullptr, u"Enter a valid amount.", MB_YESNOCANCEL));
  auto records = pt::ModalRecords();
  ASSERT_EQ(4u, records.size());
  for (const auto& record : records) {
    EXPECT_EQ(u"Koravel", record.caption);
    EXPECT_EQ(u"Enter a valid amount.", record.text);
  }
  EXPECT_EQ(static_cast<UINT>(MB_ICONQUESTION), records[0].icon);
  // Masked, because the type also carries the button and icon flags.
  EXPECT_EQ(static_cast<UINT>(MB_DEFBUTTON2), records[1].type & MB_DEFBUTTON2);
  EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), records[2].icon);
  EXPECT_EQ(3u, records[3].buttons.size()) << "Yes, No and Cancel";
  EXPECT_EQ(u"Koravel", KVUserMessage::LoadText(10000));
  EXPECT_EQ(u"", KVUserMessage::LoadText(9));
}

}  // namespace
