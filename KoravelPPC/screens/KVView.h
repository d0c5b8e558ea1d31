// The frame of every view: the singleton, the window with its menu bar,
// and the one window procedure. A view derives from KVView<itself>, names
// its class, menu bar and title strip in a `static constexpr KVViewSpec
// kSpec`, and defines only the handlers it needs; the others do nothing.
//
// What the window procedure does and answers, message by message:
//   WM_CREATE         clears the shell's activation record; DefWindowProc.
//   WM_PAINT          title strip and separator (a form only while scrolled
//                     to the top), then OnPaintBody; after EndPaint OnPainted,
//                     then the button bar. 0.
//   WM_COMMAND        a control's: OnControlCommand; a menu's (high word 0):
//                     OnMenuCommand. 0.
//   WM_NOTIFY         OnNotify's answer.
//   WM_KEYDOWN        OnPreviewKey; unless it took the key, the form's focus
//                     order, else the button bar's keys and OnKey. 0.
//   WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE
//                     OnPen with the point, then the button bar. 0.
//   WM_VSCROLL        a form scrolls and is drawn again; DefWindowProc otherwise.
//   WM_INITMENUPOPUP  OnInitMenuPopup. 0.
//   WM_ACTIVATE       OnActivate (by default the view window takes the focus
//                     when it is shown and activated), the button bar, then
//                     the shell. 0.
//   WM_SETTINGCHANGE  a form scrolls to the top and drops its scroll bar; the
//                     shell; then OnLayout with the client area (as wide as
//                     at creation) and whether the input panel is up. 0.
//   WM_SETFOCUS, WM_KILLFOCUS  OnFocus, the button bar; DefWindowProc.
//   WM_DESTROY        the menu bar goes; DefWindowProc.
//   WM_HOTKEY         the back key: OnBackKey; DefWindowProc.
//   WM_MEASUREITEM, WM_DRAWITEM  TRUE when the handler took it, else DefWindowProc.
//   WM_CTLCOLORSTATIC the handler's brush, or DefWindowProc's without one.
//   anything else     OnOtherMessage may answer it; else DefWindowProc.
// Messages of another window of the class, or without a view, go to
// DefWindowProc.
//
// A modal view (RunModal) is a dialog of the system's dialog class: the
// same answers, "DefWindowProc" being the dialog's default handling, and
//   WM_INITDIALOG     the layout and activation record, then OnInitDialog's
//                     answer (TRUE: the dialog focuses its first tab stop).
#pragma once

#include "platform/win32.h"
#include "screens/KVFocusRing.h"
#include "screens/KVForm.h"
#include "screens/KVOwnedHandles.h"
#include "screens/KVTitleStrip.h"
#include "screens/KVViewCommands.h"
#include "screens/KVViewSingleton.h"
#include "screens/KVViewWindow.h"
#include "shell/KVButtonBar.h"

// What differs between views' frames, as data.
struct KVViewSpec {
  const char16_t* className = nullptr;
  UINT menuBarId = 0;
  UINT titleId = 0;  // 0: no title strip
  KVSeparator separator = KVSeparator::kNone;
};

template <class View>
class KVView : public KVViewSingleton<View> {
 public:
  HWND GetWindow() const { return frame_.Window(); }

  // The controls, the window, the class; then the objects they used.
  void Destroy() {
    Self()->OnDestroy();
    frame_.Destroy();
    ReleaseOwned();
  }

  static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    View* self = KVViewSingleton<View>::PeekInstance();
    if (self != nullptr) self->frame_.AdoptWhileCreating(window);
    LRESULT result = 0;
    if (self == nullptr || (self->frame_.Window() != nullptr && window != self->frame_.Window()) ||
        !self->Answer(message, wParam, lParam, result))
      return DefWindowProcW(window, message, wParam, lParam);
    return result;
  }

  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    View* self = KVViewSingleton<View>::PeekInstance();
    if (self != nullptr) self->frame_.AdoptWhileCreating(dialog);
    if (self == nullptr || dialog != self->frame_.Window()) return FALSE;
    LRESULT result = 0;
    if (!self->Answer(message, wParam, lParam, result)) return FALSE;
    return KVViewWindow::DialogAnswer(dialog, message, result);
  }

 protected:
  KVView() = default;

  // Registers the class and creates the window; false when either fails.
  bool OpenWindow(HINSTANCE instance, DWORD style = KVViewWindow::kDefaultStyle) {
    return frame_.Create(instance, View::kSpec.className, &KVView::WndProc, style) != nullptr;
  }
  // For a view whose window class depends on its mode.
  bool OpenWindow(HINSTANCE instance, const char16_t* className) {
    return frame_.Create(instance, className, &KVView::WndProc) != nullptr;
  }
  // The soft-key bar of the view's own menu (its description's menuBarId); false when it cannot be made.
  bool AddMenuBar(DWORD flags = 0) { return frame_.CreateMenuBar(View::kSpec.menuBarId, flags) != nullptr; }
  // For a view whose menu bar depends on its mode.
  bool AddMenuBar(UINT menuId, DWORD flags) { return frame_.CreateMenuBar(menuId, flags) != nullptr; }
  // Shows and draws the window; hands it back for Create to return.
  HWND ShowView() {
    ShowWindow(frame_.Window(), SW_SHOW);
    UpdateWindow(frame_.Window());
    return frame_.Window();
  }

  // Runs the view as a modal dialog over `owner` until EndModal; its
  // OnInitDialog builds it. The dialog's result, -1 when the template cannot
  // be had. The objects the view owns go once the dialog is gone.
  INT_PTR RunModal(HINSTANCE instance, HWND owner, const KVDialogShape& shape = {}) {
    INT_PTR result = frame_.RunDialog(instance, owner, &KVView::DialogProc, shape);
    Self()->OnDestroy();
    ReleaseOwned();
    return result;
  }
  void EndModal(INT_PTR result) { EndDialog(frame_.Window(), result); }
  // A modal view's soft-key bar (its description's menuBarId) and the full
  // screen down to it; false when either could not be had.
  bool OpenFullScreen(DWORD flags = 0) { return frame_.OpenDialogFullScreen(View::kSpec.menuBarId, flags); }

  // A form's fields: their focus order takes the keys, its scroller the
  // scroll messages, and the title strip is drawn only at the top.
  void UseForm(KVForm& form) {
    form_ = &form;
    form.Attach(frame_.Window());
    form.SetRelayout([this] { Self()->OnLayout(frame_.ClientRect(), frame_.IsInputPanelUp()); });
  }

  // A button bar hosted by the view window, which ends the focus order
  // `order`: it gets the keys, the pen, activation and focus after the
  // view's handlers, and is drawn after each paint.
  void UseButtonBar(KVButtonBar& bar, KVFocusRing& order) {
    bar_ = &bar;
    barOrder_ = &order;
  }

  HWND Window() const { return frame_.Window(); }
  HWND MenuBar() const { return frame_.MenuBar(); }
  HINSTANCE Instance() const { return frame_.Instance(); }
  const KVLayout& Layout() const { return frame_.Layout(); }
  RECT ClientRect() const { return frame_.ClientRect(); }
  // The window's rectangle on the screen.
  RECT WindowRect() const {
    RECT window{};
    GetWindowRect(frame_.Window(), &window);
    return window;
  }
  bool IsInputPanelUp() const { return frame_.IsInputPanelUp(); }
  // Kept until the view's windows are gone.
  template <class Handle>
  Handle Own(Handle handle) { return owned_.Own(handle); }
  KVOwnedHandles& Owned() { return owned_; }

  // ---- handlers a view may define in its own class
  // The title strip's text; a view with modes names its mode's.
  UINT TitleId() const { return View::kSpec.titleId; }
  void OnDestroy() {}
  BOOL OnInitDialog() { return TRUE; }
  void OnLayout(const RECT& client, bool inputPanelUp) { (void)client, (void)inputPanelUp; }
  void OnPaintBody(HDC dc, const PAINTSTRUCT& paint) { (void)dc, (void)paint; }
  void OnPainted() {}
  void OnMenuCommand(UINT id) { (void)id; }
  void OnControlCommand(HWND control, UINT id, UINT code) { (void)control, (void)id, (void)code; }
  LRESULT OnNotify(const NMHDR& header) { return (void)header, 0; }
  void OnKey(UINT key) { (void)key; }
  // A key seen before the focus order moves; true when the view took it.
  bool OnPreviewKey(UINT key) { return (void)key, false; }
  void OnPen(UINT message, POINT point) { (void)message, (void)point; }
  void OnInitMenuPopup(HMENU menu) { (void)menu; }
  void OnActivate(bool active) {
    if (active && IsWindowVisible(frame_.Window())) SetFocus(frame_.Window());
  }
  void OnFocus(bool gained) { (void)gained; }
  void OnBackKey() {}
  bool OnMeasureItem(UINT controlId, MEASUREITEMSTRUCT& item) { return (void)controlId, (void)item, false; }
  bool OnDrawItem(UINT controlId, const DRAWITEMSTRUCT& item) { return (void)controlId, (void)item, false; }
  HBRUSH OnStaticColour(HDC dc, HWND control) { return (void)dc, (void)control, nullptr; }
  // The rare message of one view: true with `result` set when it answered.
  bool OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return (void)message, (void)wParam, (void)lParam, (void)result, false;
  }

 private:
  View* Self() { return static_cast<View*>(this); }
  // After the windows: the objects they used, and the links to the form and bar.
  void ReleaseOwned() {
    owned_.DeleteAll();
    form_ = nullptr;
    bar_ = nullptr;
    barOrder_ = nullptr;
  }

  // True with `result` set when the message was answered; false for the
  // default handling.
  bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void Paint();

  KVViewWindow frame_;
  KVOwnedHandles owned_;
  KVForm* form_ = nullptr;
  KVButtonBar* bar_ = nullptr;
  KVFocusRing* barOrder_ = nullptr;
};

template <class View>
void KVView<View>::Paint() {
  PAINTSTRUCT paint{};
  HWND window = frame_.Window();
  HDC dc = BeginPaint(window, &paint);
  if (dc != nullptr) {
    const UINT titleId = Self()->TitleId();
    if (titleId != 0 && (form_ == nullptr || form_->AtTop()))
      KVTitleStrip::PaintWithSeparator(window, dc, titleId, paint.rcPaint,
                                       KVTitleStrip::SeparatorY(frame_.Layout(), View::kSpec.separator));
    Self()->OnPaintBody(dc, paint);
  }
  EndPaint(window, &paint);
  Self()->OnPainted();
  if (bar_ != nullptr) bar_->Paint();
}

template <class View>
bool KVView<View>::Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  View* self = Self();
  result = 0;
  switch (message) {
    case WM_CREATE:
      frame_.ResetActivation();
      return false;
    case WM_INITDIALOG:
      frame_.OnDialogInit();
      result = self->OnInitDialog();
      return true;
    case WM_DESTROY:
      frame_.DestroyMenuBar();
      return false;
    case WM_PAINT:
      Paint();
      return true;
    case WM_COMMAND:
      if (lParam != 0)
        self->OnControlCommand(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
      else if (kv::IsMenuCommand(wParam))
        self->OnMenuCommand(kv::CommandId(wParam));
      return true;
    case WM_NOTIFY:
      result = lParam != 0 ? self->OnNotify(*reinterpret_cast<const NMHDR*>(lParam)) : 0;
      return true;
    case WM_KEYDOWN:
      if (self->OnPreviewKey(static_cast<UINT>(wParam))) return true;
      if (form_ != nullptr && form_->HandleKey(static_cast<UINT>(wParam), kv::IsShiftDown())) return true;
      if (bar_ != nullptr) bar_->OnViewKey(*barOrder_, static_cast<UINT>(wParam));
      self->OnKey(static_cast<UINT>(wParam));
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
      POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      self->OnPen(message, point);
      if (bar_ != nullptr) bar_->OnViewPen(message, point);
      return true;
    }
    case WM_VSCROLL:
      if (form_ == nullptr) return false;
      form_->Scroller().OnVScroll(wParam);
      InvalidateRect(frame_.Window(), nullptr, TRUE);
      return true;
    case WM_INITMENUPOPUP:
      self->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return true;
    case WM_ACTIVATE:
      self->OnActivate(LOWORD(wParam) != WA_INACTIVE);
      if (bar_ != nullptr) bar_->OnViewActivate(*barOrder_, LOWORD(wParam) != WA_INACTIVE);
      frame_.OnActivate(wParam, lParam);
      return true;
    case WM_SETTINGCHANGE: {
      if (form_ != nullptr) form_->StartOver();
      bool panelUp = frame_.OnSettingChange(wParam, lParam);
      self->OnLayout(frame_.ClientRect(), panelUp);
      return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      self->OnFocus(message == WM_SETFOCUS);
      if (bar_ != nullptr) bar_->OnViewFocus(*barOrder_, message == WM_SETFOCUS);
      return false;
    case WM_HOTKEY:
      if (kv::IsBackKey(message, lParam)) self->OnBackKey();
      return false;
    case WM_MEASUREITEM:
      result = TRUE;
      return lParam != 0 &&
             self->OnMeasureItem(static_cast<UINT>(wParam), *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
      result = TRUE;
      return lParam != 0 &&
             self->OnDrawItem(static_cast<UINT>(wParam), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_CTLCOLORSTATIC: {
      HBRUSH brush = self->OnStaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
      result = reinterpret_cast<LRESULT>(brush);
      return brush != nullptr;
    }
    default:
      return self->OnOtherMessage(message, wParam, lParam, result);
  }
}
