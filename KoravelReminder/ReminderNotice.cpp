/*
 * Shows the popup for a due reminder and carries out the user's answer to it. Show registers the
 * window class, creates the window and adds the menu bar and the text; the window procedure loads
 * the picture during creation and later paints and passes on menu commands. Done and Snooze write
 * the registry and close the notice, and Goto first starts the main program. Window handles and
 * resolution live in the shared ReminderContext, the picture and activation state in globals here,
 * so there can be one notice at a time. The registered class guards this, and Close must
 * unregister it before Show can work again.
 */
#include "ReminderNotice.h"

#include "ReminderProgram.h"
#include "ReminderRegistry.h"
#include "platform/win32.h"
#include "resources/ReminderResources.h"

namespace {

constexpr const char16_t* kNoticeClass = u"UpcomingTransactionReminder";

// Owned here: loaded in OnCreate and freed by ReleasePicture. The width and height have meaning
// only while it isn't null.
HBITMAP gPicture = nullptr;
int gPictureWidth = 0;
int gPictureHeight = 0;
SHACTIVATEINFO gActivation{};

// Converts a length given for 96 dpi and rounds down: 10 stays 10 at 96 dpi and becomes 13 at 131.
int Scaled(int length, int dpi) { return length * dpi / 96; }

}  // namespace

// Returns the window, or null when a notice already exists or the window can't be created.
HWND ReminderNotice::Show(ReminderContext* context) {
  HINSTANCE instance = ReminderProgram::Instance();
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ReminderPopupWndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kNoticeClass;
  // Fails while a notice exists: there is never a second one.
  if (RegisterClassW(&wc) == 0) return nullptr;
  WCHAR title[64] = {};
  LoadStringW(instance, IDS_REMINDER_TITLE, title, 64);
  // WM_CREATE runs inside this call, before context->notice is set, so OnCreate can't rely on that
  // handle.
  context->notice = CreateWindowExW(0, kNoticeClass, title, WS_VISIBLE | WS_BORDER, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                    instance, nullptr);
  if (context->notice == nullptr) {
    // Otherwise the class left behind would make each later Show fail.
    UnregisterClassW(kNoticeClass, instance);
    return nullptr;
  }
  HDC dc = GetDC(context->notice);
  // Needed before CreateText, whose position is scaled by it.
  context->horizontalDpi = GetDeviceCaps(dc, LOGPIXELSX);
  context->verticalDpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(context->notice, dc);
  RECT client{};
  GetClientRect(context->notice, &client);
  CreateMenuBar(context);
  CreateText(context, client);
  ShowWindow(context->notice, SW_SHOW);
  UpdateWindow(context->notice);
  return context->notice;
}

void ReminderNotice::CreateMenuBar(ReminderContext* context) {
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = context->notice;
  bar.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
  bar.nToolBarId = IDM_REMINDER;
  bar.hInstRes = ReminderProgram::Instance();
  // Without a menu bar the notice stays open at its full height.
  if (!SHCreateMenuBar(&bar) || bar.hwndMB == nullptr) return;
  context->noticeMenuBar = bar.hwndMB;
  RECT notice{};
  RECT menuBar{};
  GetWindowRect(context->notice, &notice);
  GetWindowRect(bar.hwndMB, &menuBar);
  const int barHeight = menuBar.bottom - menuBar.top;
  // Raises the lower edge by the bar's height so that the bar covers nothing: a notice from 26 to
  // 320 with a bar of 26 ends at 294.
  MoveWindow(context->notice, notice.left, notice.top, notice.right - notice.left,
             (notice.bottom - barHeight) - notice.top, FALSE);
}

// Places the text below the picture; creation and setting changes share it so that both give the
// same place. The 5 and 70 are plain pixels, the rest is scaled. At 96 dpi a client area 240 wide
// from (0,0) gives (5,80,240,130).
RECT ReminderNotice::TextRect(ReminderContext* context, const RECT& client) {
  const int dpi = context->horizontalDpi;
  const int x = client.left + 5;
  const int y = client.top + 70 + Scaled(10, dpi);
  return RECT{x, y, x + client.right - 5, y + Scaled(50, dpi)};
}

void ReminderNotice::CreateText(ReminderContext* context, const RECT& client) {
  WCHAR text[250] = {};
  LoadStringW(ReminderProgram::Instance(), IDS_REMINDER_TEXT, text, 250);
  const RECT place = TextRect(context, client);
  context->noticeText = CreateWindowExW(
      0, u"STATIC", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_LEFT, place.left, place.top,
      place.right - place.left, place.bottom - place.top, context->notice, nullptr,
      ReminderProgram::Instance(), nullptr);
}

// Takes down whatever exists, so it also works when the menu bar or text was never created.
void ReminderNotice::Close(ReminderContext* context) {
  if (context == nullptr) return;
  // The text goes before its parent, which would destroy it along with itself and leave this
  // handle stale.
  if (context->noticeText != nullptr) DestroyWindow(context->noticeText);
  if (context->noticeMenuBar != nullptr) DestroyWindow(context->noticeMenuBar);
  if (context->notice != nullptr) DestroyWindow(context->notice);
  context->noticeText = nullptr;
  context->noticeMenuBar = nullptr;
  context->notice = nullptr;
  // Comes after the windows are destroyed, since Windows doesn't unregister a class that still has
  // one.
  UnregisterClassW(kNoticeClass, ReminderProgram::Instance());
  ReleasePicture();
}

LRESULT CALLBACK ReminderNotice::ReminderPopupWndProc(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      // Only -1 would stop the creation of the window.
      return 1;
    case WM_ACTIVATE:
      // The shell keeps its state in gActivation between this message and WM_SETTINGCHANGE, so
      // both must pass the same structure.
      SHHandleWMActivate(window, wParam, lParam, &gActivation, 0);
      break;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_SETTINGCHANGE:
      OnSettingChange(window, wParam, lParam);
      return 1;
    case WM_COMMAND:
      // Menu commands carry zero in the high word; notifications with other codes are not taken as
      // commands.
      if (HIWORD(wParam) == 0) OnCommand(LOWORD(wParam));
      break;
    case WM_CLOSE:
      // Left for the program's end to close with the rest.
      ReminderProgram::EndOnClose();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void ReminderNotice::OnCreate() {
  // With the notice on screen, a timer still pending has nothing left to announce.
  ReminderProgram::StopReminderTimer(ReminderProgram::Context());
  gActivation = SHACTIVATEINFO{};
  gActivation.cbSize = sizeof gActivation;
  // Frees a picture left from before, whose handle the load below would overwrite.
  ReleasePicture();
  gPicture = LoadBitmapW(ReminderProgram::Instance(), MAKEINTRESOURCEW(IDB_REMINDER_PICTURE));
  BITMAP info{};
  if (gPicture != nullptr && GetObjectW(gPicture, sizeof info, &info) != 0) {
    gPictureWidth = info.bmWidth;
    gPictureHeight = info.bmHeight;
  }
}

void ReminderNotice::OnPaint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  PaintReminderHeading(dc, client);
  // The line lies right under the heading, whose band ends at 20.
  MoveToEx(dc, paint.rcPaint.left, 20, nullptr);
  LineTo(dc, paint.rcPaint.right, 20);
  // If the picture could not be loaded, the notice is painted without it.
  if (gPicture != nullptr) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, gPicture);
    BitBlt(dc, 5, 25, gPictureWidth, gPictureHeight, source, 0, 0, SRCCOPY);
    // The bitmap is taken out of the device context again, because ReleasePicture couldn't delete
    // it while it is selected.
    SelectObject(source, previous);
    DeleteDC(source);
  }
  EndPaint(window, &paint);
}

void ReminderNotice::PaintReminderHeading(HDC dc, const RECT& client) {
  ReminderContext* context = ReminderProgram::Context();
  // Loaded at the first painting and kept in the context, so later paintings and notices reuse it.
  if (context != nullptr && context->heading[0] == 0)
    LoadStringW(ReminderProgram::Instance(), IDS_REMINDER_HEADING, context->heading, 100);
  LOGFONTW font{};
  font.lfHeight = 16;
  font.lfWidth = 8;
  font.lfOrientation = 90;
  font.lfWeight = 600;
  font.lfOutPrecision = 6;
  font.lfQuality = 6;
  font.lfPitchAndFamily = 0x31;
  HFONT heading = CreateFontIndirectW(&font);
  HGDIOBJ previous = SelectObject(dc, heading);
  SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
  SetBkMode(dc, TRANSPARENT);
  RECT band{client.left, 0, client.right, 20};
  if (context != nullptr) DrawTextW(dc, context->heading, -1, &band, DT_LEFT);
  // The old font goes back first, so that the new one is no longer in use when it is deleted.
  SelectObject(dc, previous);
  DeleteObject(heading);
}

void ReminderNotice::OnSettingChange(HWND window, WPARAM wParam, LPARAM lParam) {
  SHHandleWMSettingChange(window, wParam, lParam, &gActivation);
  ReminderContext* context = ReminderProgram::Context();
  // The message can arrive before the text exists or after it is gone.
  if (context == nullptr || context->noticeText == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  client.top = 0;
  const RECT place = TextRect(context, client);
  MoveWindow(context->noticeText, place.left, place.top, place.right - place.left,
             place.bottom - place.top, TRUE);
}

void ReminderNotice::OnCommand(UINT command) {
  ReminderContext* context = ReminderProgram::Context();
  if (context == nullptr) return;
  // Any command stops the timer; only Snooze arms it again.
  ReminderProgram::StopReminderTimer(context);
  switch (command) {
    case IDM_REMINDER_DONE:
      Done(context);
      break;
    case IDM_REMINDER_SNOOZE:
      Snooze(context);
      break;
    case IDM_REMINDER_GOTO:
      Goto(context);
      break;
    case IDCANCEL:
      ReleasePicture();
      break;
    default:
      break;
  }
}

// Clears the pending status, so the reminder counts as dealt with, and then closes the notice.
// Goto ends here too.
void ReminderNotice::Done(ReminderContext* context) {
  ReminderRegistry::WriteReminderStatus(0);
  Close(context);
}

void ReminderNotice::Snooze(ReminderContext* context) {
  // The registry gets the moment of the next notice, while the timer below gets the same span as a
  // length. The status isn't touched, so the reminder stays pending.
  ReminderRegistry::WriteSnoozedTime(PalmNow() + ReminderProgram::kSnoozeSeconds);
  Close(context);
  // Started after Close, so the window class is free again by the time the timer brings up the
  // next notice.
  ReminderProgram::StartReminderTimer(context, ReminderProgram::kSnoozeSeconds);
}

void ReminderNotice::Goto(ReminderContext* context) {
  // The program path and its argument stay apart: the registry names a
  // folder, never a command line.
  const std::u16string program = ReminderRegistry::MainProgramPath();
  // An array and not a constant, because CreateProcessW may write to its command line.
  WCHAR arguments[] = u"N";
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), arguments, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      nullptr, &started))
    return;  // the reminder stays: the user can try again or choose Done
  // Closing the handles doesn't end the started program; it only gives up this program's hold on
  // it.
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  Done(context);
}

void ReminderNotice::ReleasePicture() {
  if (gPicture != nullptr) DeleteObject(gPicture);
  // Set to null so that a second call deletes nothing and OnPaint skips the picture.
  gPicture = nullptr;
}
