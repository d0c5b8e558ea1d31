// The host of every view test: the program's resources and messages on a
// fresh device root, the controller (as the program starts it, or over the
// loaded data), stand-ins for the views a test does not look at, and the
// user's input as the program's loop delivers it. Each host starts a new
// run: the controller's once-a-run state is new. Used only by tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/CKVAccount.h"
#include "model/CKVAccountList.h"
#include "model/CKVBackgroundCommit.h"
#include "model/CKVFileAccess.h"
#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "platform/headless_driver.h"
#include "platform/headless_driver_dialogs.h"
#include "resources/ProgramResources.h"
#include "shell/CKVMainController.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"
#include "shell/KVProgram.h"
#include "shell/KVViewTable.h"
#include "testing/KVMenuTaps.h"

namespace kv_test {

namespace pt = platform::headless;

// A plain window in place of a view the test leads to.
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
  // A stand-in keeps a state block like the view it replaces.
  static void Save(ViewId, void*) {}
  static void Restore(ViewId, void*) {}
};

inline std::u16string LoadedText(UINT id) {
  WCHAR text[512] = {};
  LoadStringW(nullptr, id, text, 511);
  return text;
}

class KVViewTestHost {
 public:
  explicit KVViewTestHost(const std::string& screen = "240x320@96") : session_(Options(screen)) {
    koravel::RegisterProgramResources();
    KVMessages::Register();
    CKVUIHelper::GetInstance().Init(nullptr);
    CKVMainController::GetInstance().ResetRunState();
    StandIn::created.clear();
    StandIn::accountsSeen = -1;
    pt::ClearModalRecords();
  }

  ~KVViewTestHost() {
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
    for (auto& [id, ops] : replaced_) {
      if (ops.create != nullptr)
        KVViewTable::Register(id, ops);
      else
        KVViewTable::Unregister(id);
    }
  }
  KVViewTestHost(const KVViewTestHost&) = delete;
  KVViewTestHost& operator=(const KVViewTestHost&) = delete;

  // These views become stand-ins until the host goes.
  void StandInFor(const std::vector<ViewId>& ids) {
    for (ViewId id : ids) {
      const KVViewOps* existing = KVViewTable::Find(id);
      replaced_.emplace(id, existing ? *existing : KVViewOps{});
      KVViewTable::Register(id, KVViewOps{&StandIn::Create, &StandIn::Delete, &StandIn::Save,
                                          &StandIn::Restore, nullptr});
    }
  }

  // ---- start-up
  // As the program starts: settings, data and the start view.
  void Start() {
    ASSERT_EQ(0, CKVMainController::GetInstance().Create(nullptr, 0));
    pt::PumpUntilIdle();
  }
  // The data loaded without a view, for a test that prepares it first.
  void LoadDataOnly() {
    ASSERT_EQ(0, CKVMainController::GetInstance().Create(nullptr, 1));
    CKVModel& model = CKVModel::GetInstance();
    model.OpenSettings();
    model.SetStarted();
    ASSERT_EQ(0, model.Init());
  }
  void ShowHome() { Navigate(kNavHome); }
  // The data loaded, then the home view (real or a stand-in).
  void StartOnData() {
    LoadDataOnly();
    ShowHome();
  }
  void StartOnData(const std::vector<ViewId>& standIns) {
    StandInFor(standIns);
    StartOnData();
  }
  // The data saved and loaded again, as at the next start.
  void Restart() {
    CKVMainController::GetInstance().Destroy();
    CKVModel::GetInstance().CloseData();
    StartOnData();
  }

  // ---- navigation and the current view
  void Navigate(NavEvent event, LPARAM argument = 0) {
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_NAVIGATE,
                 static_cast<WPARAM>(event), argument);
    pt::PumpUntilIdle();
  }
  void Back(LPARAM argument = 0) {
    PostMessageW(CKVMainController::GetInstance().GetWindow(), WM_APP_BACK, 0, argument);
    pt::PumpUntilIdle();
  }
  ViewId CurrentView() const { return CKVMainController::GetInstance().GetCurrentViewId(); }
  HWND CurrentWindow() const { return CKVMainController::GetInstance().GetCurrentViewWindow(); }
  HWND Window() const { return CurrentWindow(); }
  // The view object of a type, when it exists.
  template <class ViewClass>
  static ViewClass* View() {
    return ViewClass::PeekInstance();
  }

  // ---- input
  // A menu command of the window (the current view's without one) as a
  // person gives it, from its soft keys and their menu.
  void Command(HWND window, UINT id) {
    const std::string refused = KVMenuTaps::Give(window, id);
    EXPECT_EQ("", refused) << "command " << id;
  }
  void Command(UINT id) { Command(CurrentWindow(), id); }
  // A key down and up at the focused window, through the program's loop:
  // Up and Down of a control that is not a list reach the view only, every
  // other key the control and then the view.
  static void Key(UINT key, bool shift = false) {
    if (shift) pt::KeyDown(VK_SHIFT);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      MSG routed{GetFocus(), message, key, 0, 0, {}};
      KVProgram::HandleLoopMessage(nullptr, routed);
      pt::PumpUntilIdle();
    }
    if (shift) pt::KeyUp(VK_SHIFT);
  }
  // The controls of the current view that can take the focus, in the order
  // they were made.
  std::vector<HWND> FocusableControls() const {
    std::vector<HWND> controls;
    EnumChildWindows(
        CurrentWindow(),
        [](HWND child, LPARAM found) -> BOOL {
          WCHAR name[33] = {};
          GetClassNameW(child, name, 32);
          static constexpr const char16_t* kTakers[] = {u"EDIT",    u"COMBOBOX",          u"SysListView32",
                                                         u"BUTTON",  u"SysDateTimePick32", u"LISTBOX"};
          bool taker = false;
          for (const char16_t* taking : kTakers) taker = taker || lstrcmpiW(name, taking) == 0;
          // A combo's own edit and list belong to it.
          WCHAR parent[33] = {};
          GetClassNameW(GetParent(child), parent, 32);
          if (taker && lstrcmpiW(parent, u"COMBOBOX") != 0 && IsWindowVisible(child) && IsWindowEnabled(child))
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
  }
  // The back key pressed as a person presses it, with the focus on the view
  // window and then on each of its controls in turn; `open` shows the view
  // afresh before each press, after which the current view must be `landing`.
  void ExpectBackFromEveryControl(const std::function<void()>& open, ViewId landing) {
    open();
    const int count = static_cast<int>(FocusableControls().size());
    for (int index = -1; index < count; ++index) {
      if (index >= 0) open();
      const ViewId opened = CurrentView();
      const std::vector<HWND> controls = FocusableControls();
      if (index >= static_cast<int>(controls.size())) break;
      HWND focus = index < 0 ? CurrentWindow() : controls[static_cast<std::size_t>(index)];
      WCHAR name[33] = {};
      GetClassNameW(focus, name, 32);
      SetFocus(focus);
      pt::PumpUntilIdle();
      pt::PressBack();
      EXPECT_EQ(landing, CurrentView()) << "from view " << opened << " with the focus on control " << index << " "
                                        << platform::Utf16ToUtf8(name);
    }
  }
  // A drop-down's choice as a person makes it: a tap on the field drops its
  // list, then a tap on the entry when the list shows it, else the arrow
  // keys to it and Enter.
  static void Choose(HWND combo, int index) {
    ASSERT_TRUE(InSight(combo)) << "the field is out of sight";
    TapControl(combo);
    HWND list = pt::FindWindowByClass(u"ComboLBox");
    ASSERT_NE(nullptr, list) << "the tap dropped no list";
    RECT client{};
    GetClientRect(list, &client);
    const int rowHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    SCROLLINFO scroll{sizeof scroll, SIF_POS, 0, 0, 0, 0, 0};
    const int top = GetScrollInfo(list, SB_VERT, &scroll) ? scroll.nPos : 0;
    if (rowHeight > 0 && index >= top && (index - top + 1) * rowHeight <= client.bottom) {
      POINT row{client.right / 2, (index - top) * rowHeight + rowHeight / 2};
      ClientToScreen(list, &row);
      pt::Tap(row.x, row.y);
      return;
    }
    // The list starts on the chosen entry; before the first with none chosen.
    const int from = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    for (int step = from; step != index; step += index > step ? 1 : -1) Key(index > step ? VK_DOWN : VK_UP);
    Key(VK_RETURN);
  }
  // A field's text typed as a person types it: a tap on the field, the keys
  // that erase what it holds, then the text's.
  static void SetText(HWND control, const std::u16string& text) {
    ASSERT_TRUE(InSight(control)) << "the field is out of sight";
    TapControl(control);
    ASSERT_EQ(control, GetFocus()) << "the tap gave the field no focus";
    pt::PressKey(VK_END);
    for (int left = GetWindowTextLengthW(control); left > 0; --left) pt::PressKey(VK_BACK);
    // A line break is the Enter key.
    std::size_t from = 0;
    for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos; from = at + 2, at = text.find(u"\r\n", from)) {
      pt::TypeText(text.substr(from, at - from));
      pt::PressKey(VK_RETURN);
    }
    pt::TypeText(text.substr(from));
  }
  // A text the field's keys would not take (a character or a length it
  // filters out), put there as a program would, to try the view's own check.
  static void PutText(HWND control, const std::u16string& text) { SetWindowTextW(control, text.c_str()); }
  // The middle of the control is where a tap reaches it.
  static bool InSight(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    return WindowFromPoint(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}) == control;
  }
  static std::u16string Text(HWND control) {
    WCHAR text[256] = {};
    GetWindowTextW(control, text, 255);
    return text;
  }
  // A control's rectangle in its parent's client area.
  static RECT InClient(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
  }
  // A tap on the input panel's button, between the soft keys of the bar.
  static void TapInputPanelButton() {
    RECT bar{};
    GetWindowRect(pt::FindWindowByClass(u"menu_worker"), &bar);
    pt::Tap((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
  }
  // Where each child of the window lies in its client area, in the order
  // the children were made.
  static std::vector<std::string> ChildPlaces(HWND window) {
    std::vector<std::string> places;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      const RECT box = InClient(child);
      places.push_back(std::to_string(box.left) + "," + std::to_string(box.top) + "," + std::to_string(box.right) +
                       "," + std::to_string(box.bottom));
    }
    return places;
  }
  // A point of the current view's client area on the screen.
  POINT OnScreen(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(CurrentWindow(), &p);
    return p;
  }
  // A stylus tap on a control, in its middle or `fromLeft` pixels in.
  static void TapControl(HWND control, int fromLeft = -1) {
    RECT box{};
    GetWindowRect(control, &box);
    pt::Tap(fromLeft < 0 ? (box.left + box.right) / 2 : box.left + fromLeft, (box.top + box.bottom) / 2);
  }
  // A tap on button `index` of a bar of `count` along the client's bottom.
  void TapButton(int index, int count = 7) {
    RECT client{};
    GetClientRect(CurrentWindow(), &client);
    int w = client.right / count;
    POINT p = OnScreen(index * w + w / 2, client.bottom - 15);
    pt::Tap(p.x, p.y);
  }

  // ---- data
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
    return CKVAccountList::FileExists(path);
  }
  static std::vector<std::string> DataFiles() {
    std::vector<std::u16string> names;
    CKVBackgroundCommit::WaitUnlessCommitting();
    CKVFileAccess::Get().ListFolder(Data().GetDataFolder(), names);
    std::vector<std::string> files;
    for (const std::u16string& name : names) files.emplace_back(name.begin(), name.end());
    return files;
  }
  static std::string DataFolder() {
    std::u16string wide = CKVModel::GetInstance().GetSettings()->GetUserPath();
    return std::string(wide.begin(), wide.end());
  }

  // ---- what the user saw
  // Message boxes shown with this text.
  static int Shown(const std::u16string& text) {
    int count = 0;
    for (const pt::ModalRecord& record : pt::ModalRecords())
      if (record.text == text) ++count;
    return count;
  }
  // A tap on a list's row, a quarter into it: selected and focused, and
  // whatever else the view does on a tap.
  static void SelectRow(HWND list, int row) {
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)));
    POINT point{bounds.left + (bounds.right - bounds.left) / 4, (bounds.top + bounds.bottom) / 2};
    ClientToScreen(list, &point);
    ASSERT_EQ(list, WindowFromPoint(point)) << "row " << row << " is out of sight";
    pt::Tap(point.x, point.y);
  }
  static int HighlightedRow(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  // The heading of a list view's column, as its header control holds it.
  static std::u16string HeadingText(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    WCHAR heading[100] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = heading;
    item.cchTextMax = 99;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    return heading;
  }
  static std::u16string CellText(HWND list, int row, int column) {
    WCHAR text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 255;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  static std::vector<std::u16string> ComboEntries(HWND combo) {
    std::vector<std::u16string> entries;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      WCHAR text[256] = {};
      SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.emplace_back(text);
    }
    return entries;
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

}  // namespace kv_test
