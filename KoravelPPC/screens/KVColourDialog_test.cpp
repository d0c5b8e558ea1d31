/*
 * Runs the colour dialog twice with scripted answers, one accepted and one cancelled, to show that
 * both runs use the same custom colour table.
 */
#include "screens/KVColourDialog.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"

namespace {

namespace pt = platform::headless;

TEST(ColourDialog, KeepsTheRunsCustomColours) {
  pt::Session session;
  koravel::RegisterProgramResources();
  pt::ScriptChosenColour(RGB(10, 20, 30));
  pt::ScriptModalAnswer(IDOK);
  CHOOSECOLORW record{};
  ASSERT_TRUE(KVColourDialog::Choose(nullptr, &record));
  EXPECT_EQ(RGB(10, 20, 30), record.rgbResult);
  EXPECT_EQ(static_cast<DWORD>(CC_ANYCOLOR), record.Flags & CC_ANYCOLOR);
  COLORREF* custom = record.lpCustColors;
  ASSERT_NE(nullptr, custom);
  // Choose fills the record before the dialog runs, so the table pointer can be compared even
  // after a cancel.
  pt::ScriptModalAnswer(IDCANCEL);
  CHOOSECOLORW again{};
  EXPECT_FALSE(KVColourDialog::Choose(nullptr, &again));
  EXPECT_EQ(custom, again.lpCustColors);  // one table for the whole run
  EXPECT_FALSE(KVColourDialog::Choose(nullptr, nullptr));
}

}  // namespace
