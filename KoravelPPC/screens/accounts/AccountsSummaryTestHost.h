// Test host of the home view: the program's resources and messages, the
// controller with its start view, stand-ins for the views the home view
// leads to, and the user's input addressed as the program's loop delivers
// it. Used only by the tests of this folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CKVAccountList.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "platform/testing.h"
#include "platform/testing_dialogs.h"
#include "resources/ProgramResources.h"
#include "screens/accounts/CAccountsSummaryView.h"
#include "shell/CKVMainController.h"
#include "shell/KVMessages.h"
#include "shell/KVViewTable.h"

namespace accounts_test {

namespace pt = platform::testing;

// A plain window standing in for a view the home view navigates to.
struct StandIn {
  static inline std::vector<ViewId> created;
  static inline int accountsSeen = -1;  // live accounts when the last stand-in was made
  static inline std::map<ViewId, HWND> windows;

  static HWND Create(HINSTANCE, ViewId id, LPARAM) {
    created.push_back(id);
    int count = -1;
    if (CKVAccountList* data = CKVModel::GetInstance().GetAccountList()) data->GetAccountCount(&count);
    accountsSeen = count;
    HWND window = CreateWindowExW(0, u"STATIC", u"stand-in", WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    windows[id] = window;
    return window;
  }
  static void Delete(ViewId id) {
    auto found = windows.find(id);
    if (found == windows.end()) return;
    DestroyWindow(found->second);
    windows.erase(found);
  }
  static void Save(ViewId, void*) {}
  static void Restore(ViewId, void*) {}
};

inline std::u16string LoadedText(UINT id) {
  WCHAR text[512] = {};
  LoadStringW(nullptr, id, text, 511);
  return text;
}

class HomeViewHost {
 public:
  explicit HomeViewHost(const std::string& screen = "240x320@96")
      : session_(Options(screen)) {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    StandIn::created.clear();
    pt::ClearModalRecords();
  }

  ~HomeViewHost() {
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
    for (auto& [id, ops] : replaced_) {
      if (ops.create != nullptr)
        KVViewTable::Register(id, ops);
      else
        KVViewTable::Unregister(id);
    }
  }

  // Views reached from the home view become stand-ins for the test.
  void StandInFor(std::initializer_list<ViewId> ids) {
    for (ViewId id : ids) {
      const KVViewOps* existing = KVViewTable::Find(id);
      replaced_.emplace(id, existing ? *existing : KVViewOps{});
      KVViewTable::Register(id, KVViewOps{&StandIn::Create, &StandIn::Delete, &StandIn::Save,
                                          &StandIn::Restore, nullptr});
    }
  }

  // Starts the program's controller: settings, data and the home view.
  void Start() {
    ASSERT_EQ(0, CKVMainController::GetInstance().Create(nullptr, 0));
    pt::PumpUntilIdle();
  }

  // Loads the data without showing a view, for a test that prepares it first.
  void LoadDataOnly() {
    ASSERT_EQ(0, CKVMainController::GetInstance().Create(nullptr, 1));
    CKVModel& model = CKVModel::GetInstance();
    model.OpenSettings();
    model.SetStarted();
    ASSERT_EQ(0, model.Init());
  }
  void ShowHome() {
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_NAVIGATE, kNavHome, 0);
    pt::PumpUntilIdle();
  }

  CAccountsSummaryView* View() const { return CAccountsSummaryView::PeekInstance(); }
  HWND Window() const { return View() ? View()->GetWindow() : nullptr; }
  ViewId CurrentView() const { return CKVMainController::GetInstance().GetCurrentViewId(); }

  void Command(UINT id) {
    SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    pt::PumpUntilIdle();
  }
  // A key as the program's loop hands it on: to the focused control, then
  // a copy to the view.
  // Up and Down of a control that is not a list go to the view only.
  void Key(UINT key) {
    WCHAR name[32] = {};
    GetClassNameW(GetFocus(), name, 31);
    bool toViewOnly = (key == VK_UP || key == VK_DOWN) && std::u16string(name) != u"SysListView32";
    if (!toViewOnly) pt::KeyDown(key);
    SendMessageW(Window(), WM_KEYDOWN, key, 0);
    pt::PumpUntilIdle();
    if (!toViewOnly) pt::KeyUp(key);
  }
  // A point of the view's client area on the screen.
  POINT OnScreen(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(Window(), &p);
    return p;
  }
  void TapButton(int index) {
    RECT client{};
    GetClientRect(Window(), &client);
    int w = client.right / kHomeButtonCount;
    POINT p = OnScreen(index * w + w / 2, client.bottom - 15);
    pt::Tap(p.x, p.y);
  }

  static std::string DataFolder() {
    std::u16string wide = CKVModel::GetInstance().GetSettings()->GetUserPath();
    return std::string(wide.begin(), wide.end());
  }

  void KeepPictureOnFailure(const std::string& name) const {
    if (::testing::Test::HasFailure()) pt::WriteScreenPng(pt::FailurePicturePath(name));
  }

 private:
  static pt::SessionOptions Options(const std::string& screen) {
    pt::SessionOptions options;
    options.screen = screen;
    return options;
  }

  pt::Session session_;
  std::map<ViewId, KVViewOps> replaced_;
};

}  // namespace accounts_test
