// Test host of the account info, edit accounts and import accounts views:
// the program's resources, the controller over the data loaded from a
// fresh device root, stand-ins for the views these lead to, and commands
// and text entry as the user gives them. Used only by this folder's tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVFileAccess.h"
#include "model/CKVModel.h"
#include "platform/testing.h"
#include "platform/testing_dialogs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"
#include "shell/KVViewTable.h"

namespace account_views_test {

namespace pt = platform::testing;

// A plain window in place of a view these views lead to.
struct StandInView {
  static inline std::vector<ViewId> created;
  static inline std::map<ViewId, HWND> windows;

  static HWND Create(HINSTANCE, ViewId id, LPARAM) {
    created.push_back(id);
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
  // The stand-in of the home view keeps a state block like the real one.
  static void Save(ViewId, void*) {}
  static void Restore(ViewId, void*) {}
};

class AccountViewsHost {
 public:
  static constexpr ViewId kHome = 2;
  static constexpr ViewId kEditAccounts = 13;
  static constexpr ViewId kNewAccount = 14;
  static constexpr ViewId kEditAccount = 15;
  static constexpr ViewId kChooseIcon = 49;
  static constexpr ViewId kOnlineSetup = 60;
  static constexpr ViewId kImportAccounts = 70;

  explicit AccountViewsHost(const std::string& screen = "240x320@96") : session_(Options(screen)) {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    CKVUIHelper::GetInstance().Init(nullptr);
    StandInView::created.clear();
    pt::ClearModalRecords();
    StandInFor({kHome, kChooseIcon, kOnlineSetup});
  }

  ~AccountViewsHost() {
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
    for (auto& [id, ops] : replaced_) {
      if (ops.create != nullptr)
        KVViewTable::Register(id, ops);
      else
        KVViewTable::Unregister(id);
    }
  }

  void StandInFor(std::initializer_list<ViewId> ids) {
    for (ViewId id : ids) {
      const KVViewOps* existing = KVViewTable::Find(id);
      replaced_.emplace(id, existing ? *existing : KVViewOps{});
      KVViewTable::Register(id, KVViewOps{&StandInView::Create, &StandInView::Delete,
                                          &StandInView::Save, &StandInView::Restore, nullptr});
    }
  }

  // The controller with the data of the device root, on the home view.
  void Start() {
    ASSERT_EQ(0, CKVMainController::GetInstance().Create(nullptr, 1));
    CKVModel& model = CKVModel::GetInstance();
    model.OpenSettings();
    model.SetStarted();
    ASSERT_EQ(0, model.Init());
    Navigate(kNavHome);
  }

  // The data saved and loaded again, as at the next start.
  void Restart() {
    CKVMainController::GetInstance().Destroy();
    CKVModel& model = CKVModel::GetInstance();
    model.CloseData();
    Start();
  }

  void Navigate(NavEvent event, LPARAM argument = 0) {
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_NAVIGATE,
                 static_cast<WPARAM>(event), argument);
    pt::PumpUntilIdle();
  }

  ViewId CurrentView() const { return CKVMainController::GetInstance().GetCurrentViewId(); }
  HWND CurrentWindow() const { return CKVMainController::GetInstance().GetCurrentViewWindow(); }

  void Command(HWND window, UINT id) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    pt::PumpUntilIdle();
  }
  static void SetText(HWND control, const std::u16string& text) {
    SetWindowTextW(control, text.c_str());
  }
  static std::u16string Text(HWND control) {
    WCHAR text[256] = {};
    GetWindowTextW(control, text, 255);
    return text;
  }

  static CKVAccountList& Data() { return *CKVModel::GetInstance().GetAccountList(); }
  static std::vector<std::string> AccountNames() {
    std::vector<std::string> names;
    int count = 0;
    Data().GetAccountCount(&count);
    for (int i = 0; i < count; ++i) names.push_back(Data().GetAccount(i)->GetName());
    return names;
  }
  static int IndexOf(const std::string& name) {
    std::vector<std::string> names = AccountNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }
  static CKVAccount* Account(const std::string& name) {
    int index = IndexOf(name);
    return index < 0 ? nullptr : Data().GetAccount(index);
  }
  // Whether the data folder holds this file.
  static bool DataFileExists(const std::string& fileName) {
    std::string path;
    Data().MakeDataPath(path, fileName.c_str());
    return CKVFileAccess::Get().Exists(path);
  }
  static std::vector<std::string> DataFiles() {
    std::vector<std::u16string> names;
    CKVFileAccess::Get().ListFolder(Data().GetDataFolder(), names);
    std::vector<std::string> files;
    for (const std::u16string& name : names) files.emplace_back(name.begin(), name.end());
    return files;
  }

  // Message boxes shown with this text.
  static int Shown(const std::u16string& text) {
    int count = 0;
    for (const pt::ModalRecord& record : pt::ModalRecords())
      if (record.text == text) ++count;
    return count;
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

}  // namespace account_views_test
