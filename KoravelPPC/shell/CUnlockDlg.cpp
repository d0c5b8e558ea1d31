/*
 * Shows a modal dialog, built from an in-memory template, until the password prompt accepts an
 * entry. DoModal stores the instance and owner and enters the modal loop; the static procedure
 * then hands each message to the one shared object. WM_INITDIALOG records the window handle, and
 * the other handlers run only for that handle. Layout reports the content height, from which the
 * scroll range and the scroll step are worked out. The object outlives its dialog, so starting and
 * destroying a dialog both reset what the next run would find.
 */
#include "shell/CUnlockDlg.h"

#include "shell/CKVUIHelper.h"
#include "shell/KVMessages.h"

namespace {

// The header, two words and at most 100 two-byte title characters need far less than this.
constexpr SIZE_T kTemplateBytes = 1024;
constexpr int kTitleChars = 100;

CUnlockDlg* g_unlockDlg = nullptr;

// A standard template without items, titled with the product name.
void FillTemplate(void* block, HINSTANCE instance) {
  auto* header = static_cast<DLGTEMPLATE*>(block);
  header->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  header->x = 10;
  header->y = 10;
  header->cx = 100;
  header->cy = 100;
  // Menu and class words stay zero; the title follows them.
  auto* words = reinterpret_cast<WORD*>(header + 1);
  // The title must follow the menu and class words directly. LoadStringW counts the terminator in
  // its limit, so at most 99 characters are kept.
  auto* title = reinterpret_cast<WCHAR*>(words + 2);
  LoadStringW(instance, 10000, title, kTitleChars);
}

}  // namespace

CUnlockDlg& CUnlockDlg::GetInstance() {
  if (g_unlockDlg == nullptr) g_unlockDlg = new CUnlockDlg();
  return *g_unlockDlg;
}

int CUnlockDlg::ShowPrompt(HINSTANCE instance, HWND owner) {
  return static_cast<int>(GetInstance().DoModal(instance, owner));
}

INT_PTR CUnlockDlg::DoModal(HINSTANCE instance, HWND owner) {
  instance_ = instance;
  owner_ = owner;
  // LPTR fills the block with zeros; FillTemplate relies on that for the item count and for the
  // menu and class words it leaves alone.
  HLOCAL block = LocalAlloc(LPTR, kTemplateBytes);
  if (block == nullptr) return -1;
  FillTemplate(block, instance);
  INT_PTR result = DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(block), owner,
                                           &CUnlockDlg::DialogProc, 0);
  LocalFree(block);
  return result;
}

INT_PTR CUnlockDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CUnlockDlg& self = GetInstance();
  if (message == WM_INITDIALOG) return self.OnInitDialog(dialog);
  // Messages sent before WM_INITDIALOG or after OnDestroy find another or a null handle here and
  // are left to the default handling.
  if (dialog != self.dialog_) return FALSE;
  return self.HandleMessage(message, wParam, lParam);
}

INT_PTR CUnlockDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(wParam, lParam);
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    case WM_SETTINGCHANGE:
      OnSettingChange(wParam, lParam);
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      OnVerticalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    default:
      break;
  }
  // A message number read at run time cannot be a case label. The test for 0 keeps WM_NULL from
  // matching an identifier that has not been set.
  if (message != 0 && message == KVMessages::Get().runningInstanceFound) {
    OnRunningInstanceFound();
    return TRUE;
  }
  return FALSE;
}

BOOL CUnlockDlg::OnInitDialog(HWND dialog) {
  if (owner_ != nullptr) SetForegroundWindow(owner_);
  dialog_ = dialog;
  picture_ = LoadBitmapW(instance_, MAKEINTRESOURCEW(kUnlockPictureId));
  ReadDpi();
  // The previous dialog may have ended while scrolled, and the object still holds its values.
  scrollMaximum_ = 0;
  scrollPosition_ = 0;
  activation_ = SHACTIVATEINFO{};
  activation_.cbSize = sizeof activation_;
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
  // The bar first: making it shortens the window by its height, and the
  // full-screen sizing then leaves room for it once. Without either the
  // controls still come, so the password can always be entered.
  menuBar_ = CKVUIHelper::GetInstance().CreateMenuBar(kUnlockDoneCommand, dialog, 0);
  SHInitDialog(&init);
  RECT window{};
  // Measured after SHInitDialog, so that the controls are laid out for the full-screen width.
  GetWindowRect(dialog, &window);
  CreateControls(window.right - window.left);
  SetFocus(prompt_.Edit());
  if (contentHeight_ > window.bottom) {
    RECT client{};
    GetClientRect(dialog, &client);
    UpdateScrollRange();
    LayoutControls(client.right - client.left);
  }
  // FALSE tells the dialog manager that the focus is already set; with TRUE it would choose a
  // control itself.
  return FALSE;
}

void CUnlockDlg::ReadDpi() {
  HDC dc = GetDC(dialog_);
  dpiX_ = dc ? static_cast<DWORD>(GetDeviceCaps(dc, LOGPIXELSX)) : 96;
  dpiY_ = dc ? static_cast<DWORD>(GetDeviceCaps(dc, LOGPIXELSY)) : 96;
  if (dc) ReleaseDC(dialog_, dc);
  // A device reporting 0 is treated like a missing device context, so the prompt is not created
  // with a zero resolution.
  if (dpiX_ == 0) dpiX_ = 96;
  if (dpiY_ == 0) dpiY_ = 96;
}

// ReadDpi must have run, since the prompt takes its resolution when it is created.
void CUnlockDlg::CreateControls(int width) {
  prompt_.Create(dialog_, instance_, static_cast<int>(dpiX_));
  LayoutControls(width);
}

// The range counts steps, not pixels: content of 500 over a client height of 200 gives 500 / 200 =
// 2, so the positions are 0, 1 and 2. Content that fits leaves the maximum at 0, which makes
// OnVerticalScroll clamp each request to 0.
void CUnlockDlg::UpdateScrollRange() {
  RECT client{};
  GetClientRect(dialog_, &client);
  int height = client.bottom - client.top;
  scrollMaximum_ = 0;
  if (height <= 0 || contentHeight_ <= height) return;
  scrollMaximum_ = contentHeight_ / height;
  scrollPosition_ = 0;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMax = scrollMaximum_;
  info.nPage = 1;
  SetScrollInfo(dialog_, SB_VERT, &info, TRUE);
}

// A box shown over the dialog disables it; the password takes the keys
// only once the dialog is active and enabled again.
void CUnlockDlg::OnActivate(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(dialog_) && IsWindowEnabled(dialog_))
    SetFocus(prompt_.Edit() != nullptr ? prompt_.Edit() : dialog_);
  // The shell keeps its input panel state in activation_, so OnSettingChange has to pass the same
  // structure.
  SHHandleWMActivate(dialog_, wParam, lParam, &activation_, 0);
}

void CUnlockDlg::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(dialog_, &paint);
  // These drawings sit at fixed client positions and take no scroll offset, so they appear only at
  // the top position. BeginPaint and EndPaint run regardless, or WM_PAINT would keep coming.
  if (dc != nullptr && scrollPosition_ == 0) {
    prompt_.PaintPicture(dc, picture_);
    CKVUIHelper::GetInstance().PaintTitle(dialog_, dc, kUnlockTitleStringId);
    RECT client{};
    GetClientRect(dialog_, &client);
    MoveToEx(dc, 0, 20, nullptr);
    LineTo(dc, client.right, 20);
  }
  EndPaint(dialog_, &paint);
}

void CUnlockDlg::OnSettingChange(WPARAM wParam, LPARAM lParam) {
  SHHandleWMSettingChange(dialog_, wParam, lParam, &activation_);
  RECT client{};
  GetClientRect(dialog_, &client);
  // The layout comes first because the scroll range is computed from the content height it sets.
  LayoutControls(client.right - client.left);
  UpdateScrollRange();
}

void CUnlockDlg::OnCommand(WORD id) {
  // IDCANCEL (Escape, the back key) keeps the program locked.
  if (id != kUnlockDoneCommand) return;
  if (CheckPassword() == 0) EndDialog(dialog_, 0);
}

int CUnlockDlg::CheckPassword() { return prompt_.Check(dialog_); }

// Requests other than the four tested leave the position unchanged and return early. With content
// of 500 and a maximum of 2 the step is 500 / 3 = 166, so going from 0 to 2 moves the controls by
// -332, that is upwards.
void CUnlockDlg::OnVerticalScroll(int request, int position) {
  int next = scrollPosition_;
  if (request == SB_LINEDOWN) next = scrollPosition_ + 1;
  if (request == SB_LINEUP) next = scrollPosition_ - 1;
  if (request == SB_THUMBPOSITION || request == SB_THUMBTRACK) next = position;
  if (next < 0) next = 0;
  if (next > scrollMaximum_) next = scrollMaximum_;
  if (next == scrollPosition_) return;
  int step = contentHeight_ / (scrollMaximum_ + 1);
  ScrollWindowEx(dialog_, 0, (scrollPosition_ - next) * step, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE);
  // Stored only after scrolling, since the distance is taken from the old position.
  scrollPosition_ = next;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = next;
  SetScrollInfo(dialog_, SB_VERT, &info, TRUE);
}

void CUnlockDlg::OnRunningInstanceFound() {
  if (owner_ != nullptr) SetForegroundWindow(owner_);
  // The dialog comes after its owner so that it ends up in front.
  SetForegroundWindow(dialog_);
  InvalidateRect(dialog_, nullptr, TRUE);
  CKVUIHelper::HideInputPanel();
}

void CUnlockDlg::OnDestroy() {
  if (picture_ != nullptr) DeleteObject(picture_);
  picture_ = nullptr;
  prompt_.DeleteFonts();
  prompt_.Forget();
  // With the handle cleared, DialogProc ignores further messages until the next WM_INITDIALOG.
  dialog_ = menuBar_ = nullptr;
}
