#include "screens/online/CPasswordPromptDlg.h"

#include <cstring>
#include <new>

#include "screens/KVTitleStrip.h"
#include "screens/KVUserMessage.h"
#include "resources/KoravelIds.h"
#include "shell/CKVUIHelper.h"
#include "shell/KVSecretText.h"

namespace {

constexpr SIZE_T kTemplateBytes = 1024;
constexpr int kTitleChars = 99;
constexpr int kLabelChars = 99;

CPasswordPromptDlg* g_prompt = nullptr;

// A template without items, full of zeros but for the frame and the title.
void FillTemplate(void* block, HINSTANCE instance) {
  auto* header = static_cast<DLGTEMPLATE*>(block);
  header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  header->cx = 100;
  header->cy = 100;
  auto* words = reinterpret_cast<WORD*>(header + 1);
  auto* title = reinterpret_cast<WCHAR*>(words + 2);  // after the menu and class words
  LoadStringW(instance, kProductNameStringId, title, kTitleChars + 1);
}

std::u16string Widen(const std::string& text) {
  WCHAR* wide = CKVUIHelper::AnsiToWide(text.c_str());
  if (wide == nullptr) return {};
  std::u16string result(wide);
  delete[] wide;
  return result;
}

int SetOptionalText(std::optional<std::string>& target, const char* text) {
  if (text != nullptr) target = std::string(text);
  return 1;
}

}  // namespace

CPasswordPromptDlg* CPasswordPromptDlg::GetInstance() {
  if (g_prompt == nullptr) g_prompt = new (std::nothrow) CPasswordPromptDlg();
  return g_prompt;
}

int CPasswordPromptDlg::SetLabel1(const char* text) { return SetOptionalText(caption1Text_, text); }

int CPasswordPromptDlg::SetLabel2(const char* text) { return SetOptionalText(caption2Text_, text); }

INT_PTR CPasswordPromptDlg::DoModal(HINSTANCE instance, HWND owner, char* result) {
  instance_ = instance;
  result_ = result;
  INT_PTR answer = -1;
  if (HLOCAL block = LocalAlloc(LPTR, kTemplateBytes)) {
    FillTemplate(block, instance);
    answer = DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(block), owner,
                                     &CPasswordPromptDlg::DialogProc, 0);
    LocalFree(block);
  }
  // The captions named one caller's account; the next caller sets its own.
  caption1Text_.reset();
  caption2Text_.reset();
  result_ = nullptr;
  return answer;
}

INT_PTR CPasswordPromptDlg::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CPasswordPromptDlg* self = GetInstance();
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) return self->OnInitDialog(dialog);
  if (dialog != self->dialog_) return FALSE;
  return self->HandleMessage(message, wParam, lParam);
}

INT_PTR CPasswordPromptDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(wParam, lParam);
      return TRUE;
    case WM_SETTINGCHANGE:
      OnSettingChange(wParam, lParam);
      return TRUE;
    case WM_VSCROLL:
      OnVerticalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL CPasswordPromptDlg::OnInitDialog(HWND dialog) {
  dialog_ = dialog;
  DWORD dpi = CKVUIHelper::GetDpi(dialog);
  dpiX_ = static_cast<int>(HIWORD(dpi));
  dpiY_ = static_cast<int>(LOWORD(dpi));
  if (dpiX_ <= 0) dpiX_ = 96;
  scrollMaximum_ = 0;
  scrollPosition_ = 0;

  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
  bool fullScreen = SHInitDialog(&init) != FALSE;
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = dialog;
  bar.dwFlags = SHCMBF_HMENU;
  bar.nToolBarId = kPasswordPromptMenuId;
  bar.hInstRes = instance_;
  if (fullScreen && SHCreateMenuBar(&bar)) menuBar_ = bar.hwndMB;
  if (fullScreen && menuBar_ != nullptr) {
    RECT window{};
    GetWindowRect(dialog, &window);
    CreateControls(window);
  }
  activation_ = SHACTIVATEINFO{};
  activation_.cbSize = sizeof activation_;
  return TRUE;
}

int CPasswordPromptDlg::TextHeight(const std::u16string* text, int width) const {
  int unit = Scale(15);
  if (text == nullptr) return unit;
  if (text->empty() || width <= 0) return 0;
  SIZE extent{};
  HDC dc = GetDC(dialog_);
  if (dc != nullptr) {
    GetTextExtentPoint32W(dc, text->c_str(), static_cast<int>(text->size()), &extent);
    ReleaseDC(dialog_, dc);
  }
  int lines = (extent.cx + width - 1) / width;
  return unit * (lines < 1 ? 1 : lines);
}

void CPasswordPromptDlg::CreateControls(const RECT& area) {
  CKVUIHelper& helper = CKVUIHelper::GetInstance();
  int width = area.right - Scale(20);
  std::optional<std::u16string> line1, line2;
  if (caption1Text_) line1 = Widen(*caption1Text_);
  if (caption2Text_) line2 = Widen(*caption2Text_);
  std::u16string instructionText = KVUserMessage::LoadText(kEnterPasswordLabelStringId, kLabelChars + 1);
  // Each line of text is 15 units high; a text that is wider than the
  // field wraps and takes as many lines as it needs.
  caption1Height_ = TextHeight(line1 ? &*line1 : nullptr, width);
  caption2Height_ = TextHeight(line2 ? &*line2 : nullptr, width);
  instructionHeight_ = TextHeight(&instructionText, width);

  HMENU captionId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPasswordCaptionId));
  caption1_ = CreateWindowExW(0, u"STATIC", line1 ? line1->c_str() : u"", WS_CHILD | WS_VISIBLE, 0, 0,
                              0, 0, dialog_, captionId, instance_, nullptr);
  caption2_ = CreateWindowExW(0, u"STATIC", line2 ? line2->c_str() : u"", WS_CHILD | WS_VISIBLE, 0, 0,
                              0, 0, dialog_, captionId, instance_, nullptr);
  instructionLabel_ = helper.CreateLabel(kEnterPasswordLabelStringId, RECT{0, 0, 0, 0}, dialog_, nullptr);
  LOGFONTW font{};
  font.lfHeight = Scale(13);
  font.lfWeight = 600;
  labelFont_ = CKVUIHelper::SetControlFont(&font, instructionLabel_);
  passwordEdit_ = CreateWindowExW(
      0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_PASSWORD, 0, 0, 0, 0,
      dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPasswordEditId)), instance_, nullptr);
  PlaceControls(area, true);
  SetFocus(passwordEdit_);

  if (contentHeight_ > area.bottom) {
    scrollMaximum_ = contentHeight_ / area.bottom - 1;
    SetScrollRange(scrollMaximum_, 1);
  }
}

void CPasswordPromptDlg::PlaceControls(const RECT& area, bool repaint) {
  int x = area.left + Scale(10);
  int width = area.right - Scale(20);
  int y = Scale(25);
  MoveWindow(caption1_, x, y, width, caption1Height_, repaint);
  y += caption1Height_;
  MoveWindow(caption2_, x, y, width, caption2Height_, repaint);
  y += caption2Height_ + Scale(20);
  MoveWindow(instructionLabel_, x, y, width, instructionHeight_, repaint);
  y += instructionHeight_ + Scale(5);
  MoveWindow(passwordEdit_, x, y, width, Scale(22), repaint);
  contentHeight_ = y + Scale(22);
}

void CPasswordPromptDlg::SetScrollRange(int maximum, int page) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = maximum;
  info.nPage = static_cast<UINT>(page);
  info.nPos = 0;
  scrollPosition_ = 0;
  SetScrollInfo(dialog_, SB_VERT, &info, TRUE);
}

void CPasswordPromptDlg::OnActivate(WPARAM wParam, LPARAM lParam) {
  SHHandleWMActivate(dialog_, wParam, lParam, &activation_, 0);
}

void CPasswordPromptDlg::OnSettingChange(WPARAM wParam, LPARAM lParam) {
  SHHandleWMSettingChange(dialog_, wParam, lParam, &activation_);
  if (passwordEdit_ == nullptr) return;
  RECT client{};
  GetClientRect(dialog_, &client);
  int content = contentHeight_;  // not recomputed
  if (client.bottom > 0 && content > client.bottom) {
    scrollMaximum_ = content / client.bottom;
    SetScrollRange(scrollMaximum_, 1);
  } else {
    scrollMaximum_ = 0;
    SetScrollRange(0, 0);
  }
  PlaceControls(client, false);
  contentHeight_ = content;
}

void CPasswordPromptDlg::OnVerticalScroll(int request, int position) {
  int next = scrollPosition_;
  int direction = 0;
  if (request == SB_LINEUP && scrollPosition_ > 0) {
    next = scrollPosition_ - 1;
    direction = 1;
  } else if (request == SB_LINEDOWN && scrollPosition_ < scrollMaximum_) {
    next = scrollPosition_ + 1;
    direction = -1;
  } else if (request == SB_THUMBPOSITION) {
    next = position < 0 ? 0 : (position > scrollMaximum_ ? scrollMaximum_ : position);
    direction = scrollPosition_ - next;
  }
  if (direction == 0) return;
  scrollPosition_ = next;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = next;
  SetScrollInfo(dialog_, SB_VERT, &info, TRUE);
  ScrollWindowEx(dialog_, 0, contentHeight_ * direction / (scrollMaximum_ + 1), nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
  UpdateWindow(dialog_);
}

void CPasswordPromptDlg::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(dialog_, &paint);
  if (dc != nullptr) {
    KVTitleStrip::PaintWithSeparator(dialog_, dc, kOnlinePasswordTitleStringId, paint.rcPaint, 20);
  }
  EndPaint(dialog_, &paint);
}

void CPasswordPromptDlg::OnCommand(WORD id) {
  if (id == kPasswordDoneCommand) {
    OnDone();
  } else if (id == kPasswordCancelCommand) {
    if (result_ != nullptr) std::memset(result_, 0, kPasswordBufferBytes);
    ClearPasswordField();
    EndDialog(dialog_, kPasswordCancelCommand);
  } else if (id == IDCANCEL) {
    ClearPasswordField();
    EndDialog(dialog_, kPasswordCancelCommand);
  }
}

void CPasswordPromptDlg::OnDone() {
  if (passwordEdit_ == nullptr) return;
  WCHAR typed[kPasswordMaxChars + 1] = {};
  GetWindowTextW(passwordEdit_, typed, kPasswordMaxChars + 1);
  char* narrow = typed[0] != 0 ? CKVUIHelper::WideToAnsi(typed) : nullptr;
  KVSecretText::Wipe(typed, sizeof typed);
  if (narrow == nullptr || narrow[0] == '\0') {
    delete[] narrow;
    KVUserMessage::Refuse(dialog_, kEnterPasswordMessageStringId);
    return;
  }
  std::size_t length = std::strlen(narrow);
  if (result_ != nullptr) {
    std::size_t copied = length < kPasswordBufferBytes - 1 ? length : kPasswordBufferBytes - 1;
    std::memcpy(result_, narrow, copied);
    result_[copied] = '\0';
  }
  KVSecretText::Wipe(narrow, length);
  delete[] narrow;
  ClearPasswordField();
  EndDialog(dialog_, kPasswordDoneCommand);
}

void CPasswordPromptDlg::ClearPasswordField() {
  if (passwordEdit_ != nullptr) SetWindowTextW(passwordEdit_, u"");
}

void CPasswordPromptDlg::OnDestroy() {
  if (labelFont_ != nullptr) DeleteObject(labelFont_);
  labelFont_ = nullptr;
  if (menuBar_ != nullptr) DestroyWindow(menuBar_);
  dialog_ = menuBar_ = instructionLabel_ = passwordEdit_ = caption1_ = caption2_ = nullptr;
}
