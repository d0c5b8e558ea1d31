// The month calendar ("SysMonthCal32"): one month of days under a title
// with arrows to the months around it, and a line with today's date.
#include <algorithm>
#include <string>

#include "commctrl/CalendarDate.h"
#include "commctrl/CommctrlMessages.h"
#include "commctrl/CommctrlPainter.h"
#include "commctrl/CommctrlSupport.h"
#include "platform/kernel.h"

namespace platform::commctrl {
namespace {

// The shown month is kept apart from the selection, and Show sets both of its fields together. The
// picker stays null for a calendar that stands alone. The font is the one given by WM_SETFONT, or
// null for the default.
struct CalendarState {
  HWND window = nullptr;
  HWND picker = nullptr;
  HFONT font = nullptr;
  SYSTEMTIME selection{};
  SYSTEMTIME today{};
  int shownYear = 0;
  int shownMonth = 0;
  int firstDayOfWeek = 6;  // 0 Monday ... 6 Sunday
};

// Gives null once WM_NCDESTROY has detached the state, and Select relies on that to notice that
// the window is gone.
CalendarState* State(HWND window) { return StateOf<CalendarState>(window); }

// Worked out anew for each paint, tap and hit test, so a changed font, style or size needs no
// update step. Painting and hit testing must both use it, or a tap would land on a different day
// than the one drawn.
struct Metrics {
  int cellWidth;
  int cellHeight;
  int titleHeight;
  int left;       // of the grid
  int gridTop;    // first row of days
  int width;
  int height;
};

Metrics MetricsOf(CalendarState& s) {
  HDC dc = GetDC(s.window);
  Metrics m{};
  {
    // The inner block ends the painter before the device context it draws on is released.
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    int line = painter.lineHeight();
    m.cellWidth = painter.textWidth(u"00") + Scale(8);
    m.cellHeight = line + Scale(3);
    m.titleHeight = line + Scale(8);
  }
  ReleaseDC(s.window, dc);
  int margin = Scale(4);
  m.width = 7 * m.cellWidth + 2 * margin;
  bool today = !(StyleOf(s.window) & MCS_NOTODAY);
  // The extra pixel holds the line between the day names and the grid.
  m.gridTop = m.titleHeight + m.cellHeight + 1;
  // Six rows are reserved whatever the month, matching the 42 cells used elsewhere, so the height
  // does not jump from month to month.
  m.height = m.gridTop + 6 * m.cellHeight + (today ? m.cellHeight + Scale(4) : Scale(2));
  RECT client;
  GetClientRect(s.window, &client);
  // Centres the grid, but never closer to the edge than the margin. With cells 20 wide and a
  // client of 200 the left edge is (200 - 140) / 2 = 30.
  m.left = std::max(margin, (static_cast<int>(client.right) - 7 * m.cellWidth) / 2);
  return m;
}

// The first day shown: the start of the week holding the 1st.
SYSTEMTIME FirstShown(const CalendarState& s) {
  SYSTEMTIME first{};
  first.wYear = static_cast<WORD>(s.shownYear);
  first.wMonth = static_cast<WORD>(s.shownMonth);
  first.wDay = 1;
  // The setting 6 means Sunday and becomes 0, and 0 means Monday and becomes 1. With weeks from
  // Monday and a 1st on a Sunday, the offset is (0 - 1 + 7) % 7 = 6, so six days of the month
  // before come first. Adding 7 keeps the remainder from going negative.
  int weekStart = (s.firstDayOfWeek + 1) % 7;  // as a Sunday-based day
  int offset = (DayOfWeek(s.shownYear, s.shownMonth, 1) - weekStart + 7) % 7;
  return AddDays(first, -offset);
}

// Cells run from 0 to 41, row by row: cell 9 is the third column of the second row.
RECT CellRect(const Metrics& m, int cell) {
  int x = m.left + (cell % 7) * m.cellWidth, y = m.gridTop + (cell / 7) * m.cellHeight;
  return RECT{x, y, x + m.cellWidth, y + m.cellHeight};
}

// A square as high as the title at the grid's left end, mirrored by the next arrow at its right
// end.
RECT PreviousArrow(const Metrics& m) { return RECT{m.left, 0, m.left + m.titleHeight, m.titleHeight}; }
RECT NextArrow(const Metrics& m) {
  int right = m.left + 7 * m.cellWidth;
  return RECT{right - m.titleHeight, 0, right, m.titleHeight};
}
RECT TodayLine(const Metrics& m) {
  int top = m.gridTop + 6 * m.cellHeight + Scale(2);
  return RECT{m.left, top, m.left + 7 * m.cellWidth, top + m.cellHeight};
}

std::u16string Formatted(const SYSTEMTIME& date, LPCWSTR picture) {
  WCHAR text[64] = {};
  int n = GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, picture, text, 64);
  // A result of 0 means the date could not be formatted, which gives an empty text instead of an
  // error.
  return n > 0 ? std::u16string(text) : std::u16string();
}

void Show(CalendarState& s, const SYSTEMTIME& date) {
  s.shownYear = date.wYear;
  s.shownMonth = date.wMonth;
  InvalidateRect(s.window, nullptr, TRUE);
}

// The owner may destroy the calendar while it handles this, so a caller has to fetch the state
// again before touching it.
void NotifySelection(HWND window, UINT code) {
  CalendarState* s = State(window);
  NMSELCHANGE change{};
  change.stSelStart = change.stSelEnd = s->selection;
  Notify(window, code, &change.nmhdr, s->picker);
}

// A change of the selection by the user; returns false when the calendar
// went away while its owner heard of it.
bool Select(HWND window, SYSTEMTIME date, bool chosen) {
  CalendarState* s = State(window);
  // A step beyond the valid dates is ignored. It returns true because the calendar is still there.
  if (!IsValidDate(date)) return true;
  bool changed = !SameDate(date, s->selection);
  // Stored before the owner is told, so an owner that asks for the selection in its handler
  // already gets the new date.
  s->selection = WithDayOfWeek(date);
  Show(*s, date);
  if (changed) NotifySelection(window, MCN_SELCHANGE);
  // The old pointer may be dangling after the notification, so only the window handle is used to
  // look again.
  if (!State(window)) return false;
  // Sent even if the date is unchanged, so tapping the day already selected still counts as
  // choosing it.
  if (chosen) NotifySelection(window, MCN_SELECT);
  return State(window) != nullptr;
}

void OnPenDown(HWND window, POINT p) {
  CalendarState* s = State(window);
  RECT client;
  GetClientRect(window, &client);
  if (s->picker && !PointIn(client, p)) {
    DestroyWindow(window);  // a tap outside a drop-down closes it
    return;
  }
  Metrics m = MetricsOf(*s);
  if (PointIn(PreviousArrow(m), p)) {
    // The arrows move the selection itself by a month, and the view follows. This is no final
    // choice, so no MCN_SELECT is sent. The return matters because the state may be gone by now.
    Select(window, AddMonths(s->selection, -1), false);
    return;
  }
  if (PointIn(NextArrow(m), p)) {
    Select(window, AddMonths(s->selection, 1), false);
    return;
  }
  if (!(StyleOf(window) & MCS_NOTODAY) && PointIn(TodayLine(m), p)) {
    // The line supplies the date only, so the hour, minute and second of the selection are carried
    // over.
    SYSTEMTIME today = s->today;
    today.wHour = s->selection.wHour;
    today.wMinute = s->selection.wMinute;
    today.wSecond = s->selection.wSecond;
    Select(window, today, true);
    return;
  }
  SYSTEMTIME first = FirstShown(*s);
  for (int cell = 0; cell < 42; ++cell)
    if (PointIn(CellRect(m, cell), p)) {
      // Cells before the 1st or after the month's end are real dates too. Choosing one also turns
      // the view to its month.
      SYSTEMTIME day = AddDays(first, cell);
      day.wHour = s->selection.wHour;
      day.wMinute = s->selection.wMinute;
      day.wSecond = s->selection.wSecond;
      day.wMilliseconds = s->selection.wMilliseconds;
      Select(window, day, true);
      return;
    }
}

void OnKeyDown(HWND window, UINT key) {
  CalendarState* s = State(window);
  // A copy, since Select overwrites the selection. Moves report a change only, and it takes Return
  // to send MCN_SELECT.
  SYSTEMTIME date = s->selection;
  switch (key) {
    case VK_LEFT: Select(window, AddDays(date, -1), false); break;
    case VK_RIGHT: Select(window, AddDays(date, 1), false); break;
    case VK_UP: Select(window, AddDays(date, -7), false); break;
    case VK_DOWN: Select(window, AddDays(date, 7), false); break;
    case VK_PRIOR: Select(window, AddMonths(date, -1), false); break;
    case VK_NEXT: Select(window, AddMonths(date, 1), false); break;
    case VK_RETURN: NotifySelection(window, MCN_SELECT); break;
    default: break;
  }
}

void OnPaint(HWND window) {
  CalendarState* s = State(window);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  {
    Metrics m = MetricsOf(*s);
    CommctrlPainter painter(dc, FontOrDefault(s->font));
    RECT client;
    GetClientRect(window, &client);
    painter.fill(client, GetSysColor(COLOR_WINDOW));
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    SYSTEMTIME month{};
    month.wYear = static_cast<WORD>(s->shownYear);
    month.wMonth = static_cast<WORD>(s->shownMonth);
    month.wDay = 1;
    RECT title{m.left, 0, m.left + 7 * m.cellWidth, m.titleHeight};
    painter.text(title, Formatted(month, u"MMMM yyyy"), DT_CENTER | DT_VCENTER | DT_SINGLELINE, text);
    painter.arrow(PreviousArrow(m), Arrow::Left, GetSysColor(COLOR_BTNTEXT));
    painter.arrow(NextArrow(m), Arrow::Right, GetSysColor(COLOR_BTNTEXT));
    SYSTEMTIME first = FirstShown(*s);
    for (int d = 0; d < 7; ++d) {
      // The names use the first row's cells, moved up by one cell and the pixel of the line. They
      // come from the first seven days shown, so they follow the chosen start of the week.
      RECT cell = CellRect(m, d);
      cell.top -= m.cellHeight + 1;
      cell.bottom -= m.cellHeight + 1;
      std::u16string name = Formatted(AddDays(first, d), u"ddd");
      painter.text(cell, name.substr(0, 1), DT_CENTER | DT_VCENTER | DT_SINGLELINE, text);
    }
    painter.horizontalLine(m.left, m.left + 7 * m.cellWidth, m.gridTop - 1, GetSysColor(COLOR_BTNSHADOW));
    for (int cell = 0; cell < 42; ++cell) {
      SYSTEMTIME day = AddDays(first, cell);
      RECT r = CellRect(m, cell);
      bool selected = SameDate(day, s->selection);
      COLORREF colour = day.wMonth == s->shownMonth ? text : GetSysColor(COLOR_GRAYTEXT);
      // The order of drawing counts here: the highlight goes down first, then the frame for today,
      // then the number, so none of them is covered. The highlight colour also replaces the grey
      // of a neighbouring month's day.
      if (selected) {
        painter.fill(r, GetSysColor(COLOR_HIGHLIGHT));
        colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      if (SameDate(day, s->today) && !(StyleOf(window) & MCS_NOTODAYCIRCLE))
        painter.frame(r, RGB(255, 0, 0));
      painter.text(r, Utf8ToUtf16(std::to_string(day.wDay)), DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour);
    }
    if (!(StyleOf(window) & MCS_NOTODAY))
      painter.text(TodayLine(m), u"Today: " + Formatted(s->today, u"M/d/yyyy"),
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE, text);
  }
  EndPaint(window, &paint);
}

LRESULT OnMessage(HWND window, CalendarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MCM_GETCURSEL: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out) return FALSE;
      *out = s.selection;
      return TRUE;
    }
    case MCM_SETCURSEL: {
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!in || !IsValidDate(*in)) return FALSE;
      // A selection set by message repaints but sends no notification, so an owner that sets the
      // date from its own handler does not call itself again.
      s.selection = WithDayOfWeek(*in);
      Show(s, s.selection);
      return TRUE;
    }
    case MCM_GETTODAY: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out) return FALSE;
      *out = s.today;
      return TRUE;
    }
    case MCM_SETTODAY:
      if (auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam); in && IsValidDate(*in)) s.today = WithDayOfWeek(*in);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case MCM_GETMINREQRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return FALSE;
      Metrics m = MetricsOf(s);
      *out = RECT{0, 0, m.width, m.height};
      return TRUE;
    }
    case MCM_GETFIRSTDAYOFWEEK: return s.firstDayOfWeek;
    case MCM_SETFIRSTDAYOFWEEK: {
      int previous = s.firstDayOfWeek;
      // Values outside the week are pulled to its ends, so 9 becomes 6. The low word of the result
      // returns the setting before the change.
      s.firstDayOfWeek = std::clamp(static_cast<int>(lParam), 0, 6);
      InvalidateRect(window, nullptr, TRUE);
      return MAKELONG(previous, TRUE);
    }
    case MCM_HITTEST: {
      auto* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
      if (!info) return -1;
      Metrics m = MetricsOf(s);
      info->uHit = MCHT_NOWHERE;
      if (PointIn(PreviousArrow(m), info->pt)) info->uHit = MCHT_TITLEBTNPREV;
      else if (PointIn(NextArrow(m), info->pt)) info->uHit = MCHT_TITLEBTNNEXT;
      else if (!(StyleOf(window) & MCS_NOTODAY) && PointIn(TodayLine(m), info->pt)) info->uHit = MCHT_TODAYLINK;
      else
        for (int cell = 0; cell < 42; ++cell)
          if (PointIn(CellRect(m, cell), info->pt)) {
            // The date is filled in only for a day cell. For the arrows, the today line or empty
            // space it keeps what the caller had there.
            info->st = AddDays(FirstShown(s), cell);
            // At most six days come before the 1st, so those of the previous month are all in the
            // first row. A day of another month in a later row therefore belongs to the next one.
            info->uHit = info->st.wMonth == s.shownMonth ? MCHT_CALENDARDATE
                         : cell < 7                      ? MCHT_CALENDARDATEPREV
                                                         : MCHT_CALENDARDATENEXT;
          }
      return static_cast<LRESULT>(info->uHit);
    }
    case kCalendarSetPicker: s.picker = reinterpret_cast<HWND>(wParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK MonthCalendarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is attached with the first message it is needed for, and today is also the initial
  // selection and decides the month shown.
  if (message == WM_NCCREATE) {
    auto* s = AttachState(window, new CalendarState);
    s->window = window;
    GetLocalTime(&s->today);
    s->today = WithDayOfWeek(s->today);
    s->selection = s->today;
    s->shownYear = s->today.wYear;
    s->shownMonth = s->today.wMonth;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  CalendarState* s = State(window);
  // Messages that come before the state is attached or after it is detached get the default
  // handling.
  if (!s) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      if (GetCapture() == window) ReleaseCapture();
      // The picker is told while the state still exists, so it can forget this window. The check
      // covers a picker that was destroyed first.
      if (s->picker && IsWindow(s->picker)) SendMessageW(s->picker, kPickerCalendarGone, reinterpret_cast<WPARAM>(window), 0);
      return 0;
    // The state is released with the last message, after WM_DESTROY above has used it.
    case WM_NCDESTROY: DetachState<CalendarState>(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    // Claims the background is done, because OnPaint fills the whole client area and erasing first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN: OnPenDown(window, PointOf(lParam)); return 0;
    case WM_KEYDOWN: OnKeyDown(window, static_cast<UINT>(wParam)); return 0;
    case WM_GETDLGCODE: return 0x0001;  // arrows
    default: return OnMessage(window, *s, message, wParam, lParam);
  }
}

}  // namespace

void RegisterMonthCalendarClass() { RegisterControlClass(MONTHCAL_CLASSW, MonthCalendarProc); }

}  // namespace platform::commctrl
