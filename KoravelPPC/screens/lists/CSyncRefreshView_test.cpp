// The screen in front of the user while the data are reloaded after a
// desktop sync, as the main loop shows it through the sync hook.
#include "screens/lists/CSyncRefreshView.h"

#include <gtest/gtest.h>

#include "shell/KVSyncHandler.h"
#include "testing/KVViewTestHost.h"

namespace {

using namespace kv_test;

TEST(SyncRefreshView, StandsInFrontWithItsSentenceUntilItIsRemoved) {
  for (const char* screen : {"240x320@96", "480x640@192"}) {
    KVViewTestHost host(screen);
    host.LoadDataOnly();
    HWND window = KVSyncHandler::ShowRefreshScreen(nullptr);
    ASSERT_NE(nullptr, window) << screen;
    pt::PumpUntilIdle();
    EXPECT_EQ(window, GetForegroundWindow()) << screen;
    HWND label = CSyncRefreshView::PeekInstance()->GetLabel();
    EXPECT_EQ(u"Koravel will update with synchronized data.", KVViewTestHost::Text(label)) << screen;
    RECT client{};
    GetClientRect(window, &client);
    const RECT box = KVViewTestHost::InClient(label);
    EXPECT_EQ(0, box.left) << screen;
    EXPECT_EQ(80, box.top) << screen;
    EXPECT_EQ(client.right, box.right) << screen;
    EXPECT_EQ(110, box.bottom) << screen;

    KVSyncHandler::RemoveRefreshScreen();
    EXPECT_EQ(nullptr, CSyncRefreshView::PeekInstance()) << screen;
    EXPECT_FALSE(IsWindow(window)) << screen;
    WNDCLASSW registered{};
    EXPECT_FALSE(GetClassInfoW(nullptr, kSyncRefreshClassName, &registered)) << screen;
  }
}

// After a failed reload no view exists and the back stack is empty: OK ends
// the program.
TEST(SyncRefreshView, OkWithoutAViewEndsTheProgram) {
  KVViewTestHost host;
  host.LoadDataOnly();
  ASSERT_NE(nullptr, KVSyncHandler::ShowRefreshScreen(nullptr));
  pt::PumpUntilIdle();
  pt::PressSoftKey(0);
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  KVSyncHandler::RemoveRefreshScreen();
}

}  // namespace
