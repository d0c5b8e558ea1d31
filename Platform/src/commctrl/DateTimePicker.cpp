// The date-time picker ("SysDateTimePick32"): a date in fields that the
// keys edit, and a button that drops a month calendar down. Setting the
// date by message tells the parent nothing; every change by the user sends
// DTN_DATETIMECHANGE. The arrows and the calendar stay within the range of
// DTM_SETRANGE; typed digits show what was typed, and the owner checks the
// range when it reads the date.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl/CalendarDate.h"
#include "commctrl/CommctrlMessages.h"
#include "commctrl/CommctrlPainter.h"
#include "commctrl/CommctrlSupport.h"
#include "platform/kernel.h"

namespace platform::commctrl {
namespace {

constexpr UINT kDropDownKey = 0x73;  // F4

// The order matters: FieldText treats the kinds from Hour onwards as parts of the time.
enum class FieldKind { Literal, Day, Weekday, Month, Year, Hour, Minute, Second, AmPm };

// One piece of the format: picture is its slice of the format, or the literal text itself, and
// text is what is shown. The edges are client pixels, filled in by LaidOutFields and 0 until then.
struct Field {
  FieldKind kind;
  std::u16string picture;
  std::u16string text;
  int left = 0;
  int right = 0;
  bool editable() const { return kind != FieldKind::Literal && kind != FieldKind::Weekday; }
};

// One per window, attached in WM_NCCREATE and detached in WM_NCDESTROY. The fonts are handles set
// by message, and the picker does not delete them.
struct PickerState {
  HWND window = nullptr;
  HWND calendar = nullptr;
  HFONT font = nullptr;
  HFONT calendarFont = nullptr;
  SYSTEMTIME value{};
  // While this is set, value keeps the last date, and editing starts from there.
  bool none = false;
  std::u16string format;  // DTM_SETFORMAT's, else the style's
  // Literals count in this index too; -1 means that no field is selected.
  int field = -1;         // the selected field, an index into the fields
  // Meaningful only while typedDigits is above 0; a new entry is started by clearing that count
  // alone.
  int typed = 0;          // digits typed into the selected field so far
  int typedDigits = 0;
  // The day last typed or chosen: a month or year too short for it shows
  // its last day, and a later one that holds it gives it back.
  int wantedDay = 0;
  DWORD rangeFlags = 0;  // GDTR_MIN, GDTR_MAX
  SYSTEMTIME range[2]{};
  // Keeps DTN_CLOSEUP from being sent while the picker itself is going away.
  bool destroying = false;
};

PickerState* State(HWND window) { return StateOf<PickerState>(window); }

std::u16string StylePicture(DWORD style) {
  // The full mask is compared because DTS_TIMEFORMAT includes the bit of DTS_UPDOWN, and a test
  // for any bit would take a date picker with that style for a time picker.
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return u"h:mm:ss tt";
  switch (style & DTS_SHORTDATECENTURYFORMAT) {
    case DTS_LONGDATEFORMAT: return u"dddd, MMMM dd, yyyy";
    case DTS_SHORTDATECENTURYFORMAT: return u"M/d/yyyy";
    default: return u"M/d/yy";
  }
}

FieldKind KindOf(char16_t letter, size_t run) {
  switch (letter) {
    // Three or more letters give the weekday's name, so "dddd" is shown but not edited, while "dd"
    // is the day. Case matters too: M is the month and m the minute.
    case u'd': return run >= 3 ? FieldKind::Weekday : FieldKind::Day;
    case u'M': return FieldKind::Month;
    case u'y': return FieldKind::Year;
    case u'h':
    case u'H': return FieldKind::Hour;
    case u'm': return FieldKind::Minute;
    case u's': return FieldKind::Second;
    case u't': return FieldKind::AmPm;
    default: return FieldKind::Literal;
  }
}

std::u16string FieldText(const Field& f, const SYSTEMTIME& value) {
  if (f.kind == FieldKind::Literal) return f.picture;
  WCHAR text[64] = {};
  bool time = f.kind >= FieldKind::Hour;
  int n = time ? GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &value, f.picture.c_str(), text, 64)
               : GetDateFormatW(LOCALE_USER_DEFAULT, 0, &value, f.picture.c_str(), text, 64);
  // The count is 0 on failure, which leaves the field empty.
  return n > 0 ? std::u16string(text) : std::u16string();
}

// The picture cut into fields and the texts between them.
std::vector<Field> FieldsOf(const PickerState& s) {
  // "M/d/yy" becomes Month, "/", Day, "/" and Year. The fields are rebuilt on each call, so an
  // index is good only for the format it was found with.
  std::u16string picture = s.format.empty() ? StylePicture(StyleOf(s.window)) : s.format;
  std::vector<Field> fields;
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      size_t end = picture.find(u'\'', i + 1);
      // An unclosed quote takes the rest of the picture, and the index then moves past the end and
      // stops the loop.
      if (end == std::u16string::npos) end = picture.size();
      fields.push_back(Field{FieldKind::Literal, picture.substr(i + 1, end - i - 1), {}});
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    FieldKind kind = KindOf(c, run);
    // Other characters are taken one at a time and joined to a literal before them, so ", " ends
    // up as one field.
    if (kind == FieldKind::Literal) run = 1;
    if (kind == FieldKind::Literal && !fields.empty() && fields.back().kind == FieldKind::Literal)
      fields.back().picture += c;
    else
      fields.push_back(Field{kind, picture.substr(i, run), {}});
    i += run;
  }
  // The weekday is worked out again here, so a weekday field matches the date shown.
  SYSTEMTIME shown = WithDayOfWeek(s.value);
  for (Field& f : fields) f.text = FieldText(f, shown);
  return fields;
}

// DTS_TIMEFORMAT includes DTS_UPDOWN, so a picker with the time style has no drop-down button.
bool DropDownButton(HWND window) { return !(StyleOf(window) & DTS_UPDOWN); }

RECT ButtonRect(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return RECT{client.right - Scale(15), 0, client.right, client.bottom};
}

// Positions of the fields' texts across the control.
std::vector<Field> LaidOutFields(PickerState& s, CommctrlPainter& painter) {
  std::vector<Field> fields = FieldsOf(s);
  int x = Scale(3);
  for (Field& f : fields) {
    // Each field begins where the last one ended, so a tap within the texts falls into exactly one
    // field that has a width.
    f.left = x;
    x += painter.textWidth(f.text);
    f.right = x;
  }
  return fields;
}

// Hit tests run outside painting and borrow a DC to measure with the same font. The inner block
// ends the painter before its DC is released.
std::vector<Field> MeasuredFields(PickerState& s) {
  HDC dc = GetDC(s.window);
  std::vector<Field> fields;
  {
    CommctrlPainter painter(dc, FontOrDefault(s.font));
    fields = LaidOutFields(s, painter);
  }
  ReleaseDC(s.window, dc);
  return fields;
}

// Looks at `from` itself first and does not wrap round. A start just outside the fields gives -1,
// which lets callers step off either end.
int FirstEditable(const std::vector<Field>& fields, int from, int step) {
  for (int i = from; i >= 0 && i < static_cast<int>(fields.size()); i += step)
    if (fields[static_cast<size_t>(i)].editable()) return i;
  return -1;
}

void NotifyChange(HWND window) {
  PickerState* s = State(window);
  NMDATETIMECHANGE change{};
  change.dwFlags = s->none ? GDT_NONE : GDT_VALID;
  change.st = WithDayOfWeek(s->value);
  Notify(window, DTN_DATETIMECHANGE, &change.nmhdr);
}

// The date moved to the nearest day of the range; the time is kept.
SYSTEMTIME WithinRange(const PickerState& s, SYSTEMTIME value) {
  auto take = [&value](const SYSTEMTIME& bound) {
    value.wYear = bound.wYear;
    value.wMonth = bound.wMonth;
    value.wDay = bound.wDay;
  };
  // The lower bound is applied first and the upper one to its result. OnSetRange refuses a minimum
  // after the maximum, so the final date satisfies both.
  if ((s.rangeFlags & GDTR_MIN) && CompareDates(value, s.range[0]) < 0) take(s.range[0]);
  if ((s.rangeFlags & GDTR_MAX) && CompareDates(value, s.range[1]) > 0) take(s.range[1]);
  return value;
}

struct Change {
  bool day;    // the day itself was chosen
  bool typed;  // digits, which may show a date past the range
};

// A change by the user.
void ChangeValue(HWND window, SYSTEMTIME value, Change change) {
  // Stepping the month from 31 January 2023 shows 28 February, but wantedDay stays 31, so the next
  // step shows 31 March. Only choosing a day, or being moved by the range, replaces the wanted
  // day.
  PickerState* s = State(window);
  if (change.day || s->wantedDay == 0) s->wantedDay = value.wDay;
  value.wDay = static_cast<WORD>(std::min<int>(s->wantedDay, DaysInMonth(value.wYear, value.wMonth)));
  if (!change.typed) {
    const SYSTEMTIME inside = WithinRange(*s, value);
    // A date moved to a bound takes on that bound's day, or the next change of month would bring
    // back the day that was out of range.
    if (!SameDate(inside, value)) s->wantedDay = inside.wDay;
    value = inside;
  }
  if (!IsValidDateTime(value)) return;
  s->value = WithDayOfWeek(value);
  s->none = false;
  InvalidateRect(window, nullptr, TRUE);
  if (s->calendar) SendMessageW(s->calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s->value));
  // Sent last, when the state and an open calendar already agree, because the parent may query the
  // picker while it handles this.
  NotifyChange(window);
}

int Wrapped(int value, int low, int high) {
  int span = high - low + 1;
  // The remainder of a negative number is negative in C++, hence the added span: for 0 in the
  // range 1 to 12, -1 % 12 is -1, plus 12 is 11, and the result is 12.
  return low + ((value - low) % span + span) % span;
}

// Fields turn over without carrying: minute 59 steps to 0 and the hour stays. The year stops at
// its limits instead. A day too large for the new month or year is left for ChangeValue to cut.
SYSTEMTIME Stepped(SYSTEMTIME v, FieldKind kind, int delta) {
  switch (kind) {
    case FieldKind::Day: v.wDay = static_cast<WORD>(Wrapped(v.wDay + delta, 1, DaysInMonth(v.wYear, v.wMonth))); break;
    case FieldKind::Month: v.wMonth = static_cast<WORD>(Wrapped(v.wMonth + delta, 1, 12)); break;
    case FieldKind::Year: v.wYear = static_cast<WORD>(std::clamp(v.wYear + delta, 1601, 9999)); break;
    case FieldKind::Hour: v.wHour = static_cast<WORD>(Wrapped(v.wHour + delta, 0, 23)); break;
    case FieldKind::Minute: v.wMinute = static_cast<WORD>(Wrapped(v.wMinute + delta, 0, 59)); break;
    case FieldKind::Second: v.wSecond = static_cast<WORD>(Wrapped(v.wSecond + delta, 0, 59)); break;
    // Either direction swaps the halves of the day: 15 becomes 3, and 3 becomes 15.
    case FieldKind::AmPm: v.wHour = static_cast<WORD>((v.wHour + 12) % 24); break;
    default: break;
  }
  return v;
}

// Digits typed into a field; a value the field cannot hold starts it over.
SYSTEMTIME Typed(PickerState& s, FieldKind kind, int digit) {
  // In a day field, 3 then 1 gives 31, but 3 then 5 would give 35, so the 5 starts a new entry.
  // The digits are remembered in the state, and the changed date is returned for ChangeValue to
  // apply.
  SYSTEMTIME v = s.value;
  int value = s.typed * 10 + digit;
  auto fits = [&](int n) {
    switch (kind) {
      case FieldKind::Day: return n >= 1 && n <= 31;
      case FieldKind::Month: return n >= 1 && n <= 12;
      case FieldKind::Year: return n <= 9999;
      case FieldKind::Hour: return n <= 23;
      case FieldKind::Minute:
      case FieldKind::Second: return n <= 59;
      default: return false;
    }
  };
  // With no digits counted, typed may be left over from another field, so it is dropped whatever
  // value it would give.
  if (s.typedDigits == 0 || !fits(value) || (kind != FieldKind::Year && s.typedDigits >= 2) ||
      (kind == FieldKind::Year && s.typedDigits >= 4)) {
    value = digit;
    s.typedDigits = 0;
  }
  s.typed = value;
  ++s.typedDigits;
  switch (kind) {
    // A leading 0 leaves the date alone but counts as a digit, so 0 then 5 gives day 5.
    case FieldKind::Day: if (value >= 1) v.wDay = static_cast<WORD>(value); break;
    case FieldKind::Month: if (value >= 1) v.wMonth = static_cast<WORD>(value); break;
    case FieldKind::Year:
      // Typing 2, 0, 2, 4 shows 2020 after the second digit, keeps it after the third and shows
      // 2024 after the fourth. One or three digits change nothing.
      if (s.typedDigits == 4 && value >= 1601) v.wYear = static_cast<WORD>(value);
      else if (s.typedDigits == 2) v.wYear = static_cast<WORD>(2000 + value);
      break;
    case FieldKind::Hour: v.wHour = static_cast<WORD>(value); break;
    case FieldKind::Minute: v.wMinute = static_cast<WORD>(value); break;
    case FieldKind::Second: v.wSecond = static_cast<WORD>(value); break;
    default: break;
  }
  return v;
}

// ---------------------------------------------------------------- drop-down
void CloseDropDown(HWND window) {
  PickerState* s = State(window);
  // The handle is not cleared here: the calendar reports its destruction with kPickerCalendarGone,
  // and OnCalendarGone does the rest.
  if (s && s->calendar) DestroyWindow(s->calendar);
}

void OpenDropDown(HWND window) {
  PickerState* s = State(window);
  if (s->calendar || !IsWindowEnabled(window)) return;
  // Taps on it must not take the activation, and with it the focus, away.
  HWND calendar = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, MONTHCAL_CLASSW, u"",
                                  WS_POPUP | WS_BORDER, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
  if (!calendar) return;
  // Stored before the calendar gets its first message, since OnCalendarGone and the WM_NOTIFY case
  // compare senders with this handle.
  s->calendar = calendar;
  SendMessageW(calendar, kCalendarSetPicker, reinterpret_cast<WPARAM>(window), 0);
  // The font goes in before the size is asked for, because the space the calendar needs depends on
  // it.
  if (s->calendarFont) SendMessageW(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(s->calendarFont), FALSE);
  SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s->value));
  RECT size{};
  SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
  // Adds one pixel on each side for the border.
  int width = size.right + 2, height = size.bottom + 2;
  RECT me;
  GetWindowRect(window, &me);
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x = (StyleOf(window) & DTS_RIGHTALIGN) ? me.right - width : me.left;
  // The inner max keeps the upper limit from falling below 0, which std::clamp requires, when the
  // calendar is wider than the screen. On a screen of 240, a calendar 200 wide starts at 40 at
  // most.
  x = std::clamp(x, 0, std::max(0, screenWidth - width));
  // Drops down if there is room, else opens above. With a screen height of 320, a picker from 230
  // to 250 and a height of 150, the bottom would be 400, so it opens at 230 - 150 = 80.
  int y = me.bottom + height <= screenHeight ? me.bottom : std::max(0, static_cast<int>(me.top) - height);
  SetWindowPos(calendar, HWND_TOP, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // With the capture, the calendar also hears the pen going down outside it and can close.
  SetCapture(calendar);
  InvalidateRect(window, nullptr, TRUE);
  NotifySimple(window, DTN_DROPDOWN);
}

void OnCalendarGone(HWND window, HWND calendar) {
  PickerState* s = State(window);
  // A message about some other calendar must not clear the handle of the one now open.
  if (!s || s->calendar != calendar) return;
  s->calendar = nullptr;
  InvalidateRect(window, nullptr, TRUE);
  if (!s->destroying) NotifySimple(window, DTN_CLOSEUP);
}

LRESULT OnCalendarNotify(HWND window, NMHDR* header) {
  PickerState* s = State(window);
  if (header->code != MCN_SELECT) return 0;
  auto* chosen = reinterpret_cast<NMSELCHANGE*>(header);
  SYSTEMTIME value = s->value;
  value.wYear = chosen->stSelStart.wYear;
  value.wMonth = chosen->stSelStart.wMonth;
  value.wDay = chosen->stSelStart.wDay;
  // With no date set, choosing the day still held in value counts as a change, because it turns
  // "none" into a date.
  bool changed = !SameDate(value, s->value) || s->none;
  if (changed) ChangeValue(window, value, Change{true, false});
  // Closing comes after the change, so the parent hears of the new date before the drop-down
  // closes. Choosing the same day again only closes it.
  CloseDropDown(window);
  return 0;
}

// ---------------------------------------------------------------- input
void OnKeyDown(HWND window, UINT key) {
  PickerState* s = State(window);
  // The focus stays on the picker while the calendar is open, so its navigation keys are passed on
  // from here. Other keys are swallowed and cannot edit a field underneath.
  if (s->calendar) {
    if (key == VK_RETURN || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
        key == VK_PRIOR || key == VK_NEXT)
      SendMessageW(s->calendar, WM_KEYDOWN, key, 0);
    else if (key == kDropDownKey)
      CloseDropDown(window);
    return;
  }
  std::vector<Field> fields = FieldsOf(*s);
  if (s->field < 0 || !fields[static_cast<size_t>(std::min<int>(s->field, fields.size() - 1))].editable())
    s->field = FirstEditable(fields, 0, 1);
  // A format made of literals and weekdays alone has nothing to edit.
  if (s->field < 0) return;
  FieldKind kind = fields[static_cast<size_t>(s->field)].kind;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
      // The search starts beside the current field and skips what cannot be edited. At either end
      // the selection stays where it is.
      int next = FirstEditable(fields, s->field + (key == VK_RIGHT ? 1 : -1), key == VK_RIGHT ? 1 : -1);
      if (next >= 0) s->field = next;
      s->typedDigits = 0;
      InvalidateRect(window, nullptr, TRUE);
      break;
    }
    case VK_UP:
    case VK_DOWN:
      // The next digit then starts a new entry instead of extending the one before the step.
      s->typedDigits = 0;
      ChangeValue(window, Stepped(s->value, kind, key == VK_UP ? 1 : -1),
                  Change{kind == FieldKind::Day, false});
      break;
    case kDropDownKey: OpenDropDown(window); break;
    default:
      // The virtual key codes of the digit keys equal their characters, so the subtraction gives
      // the digit.
      if (key >= u'0' && key <= u'9')
        ChangeValue(window, Typed(*s, kind, static_cast<int>(key - u'0')),
                    Change{kind == FieldKind::Day, true});
      break;
  }
}

void OnPenDown(HWND window, POINT p) {
  // SetFocus sends messages before it returns, and a handler may destroy the picker, so the state
  // is fetched afterwards and checked.
  if (GetFocus() != window) SetFocus(window);
  PickerState* s = State(window);
  if (!s) return;
  // Tested before the fields, because a long text can run underneath the button.
  if (DropDownButton(window) && PointIn(ButtonRect(window), p)) {
    OpenDropDown(window);
    return;
  }
  std::vector<Field> fields = MeasuredFields(*s);
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].editable() && p.x >= fields[i].left && p.x < fields[i].right) {
      s->field = static_cast<int>(i);
      s->typedDigits = 0;
      InvalidateRect(window, nullptr, TRUE);
    }
}

void OnPaint(HWND window) {
  PickerState* s = State(window);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  {
    CommctrlPainter painter(dc, FontOrDefault(s->font));
    RECT client;
    GetClientRect(window, &client);
    bool enabled = IsWindowEnabled(window);
    painter.fill(client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    // While the calendar is open the keys go to it, so no field is highlighted.
    bool focused = HasFocus(window) && !s->calendar;
    std::vector<Field> fields = LaidOutFields(*s, painter);
    for (size_t i = 0; i < fields.size(); ++i) {
      const Field& f = fields[i];
      RECT r{f.left, client.top, f.right, client.bottom};
      COLORREF colour = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
      if (focused && static_cast<int>(i) == s->field) {
        int line = painter.lineHeight();
        // Centres the highlight on the text line: a client height of 20 and a line of 14 put its
        // top at 3.
        int top = (client.bottom - line) / 2;
        painter.fill(RECT{f.left, top, f.right, top + line}, GetSysColor(COLOR_HIGHLIGHT));
        colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      painter.text(r, f.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour);
    }
    // Drawn after the fields, so the button covers a text that reaches under it.
    if (DropDownButton(window)) {
      RECT button = ButtonRect(window);
      painter.fill(button, GetSysColor(s->calendar ? COLOR_BTNSHADOW : COLOR_BTNFACE));
      painter.verticalLine(button.left, button.top, button.bottom, GetSysColor(COLOR_WINDOWFRAME));
      painter.arrow(button, Arrow::Down, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
  }
  EndPaint(window, &paint);
}

LRESULT OnSetSystemTime(HWND window, WPARAM flag, const SYSTEMTIME* time) {
  PickerState* s = State(window);
  if (flag == GDT_NONE) {
    if (!(StyleOf(window) & DTS_SHOWNONE)) return FALSE;
    s->none = true;
  } else {
    // A date outside the range is refused, not moved: WithinRange hands back the same day only for
    // one inside. The old value stays on failure.
    if (!time || !IsValidDateTime(*time) || !SameDate(WithinRange(*s, *time), *time)) return FALSE;
    s->value = WithDayOfWeek(*time);
    s->wantedDay = s->value.wDay;
    s->none = false;
    if (s->calendar) SendMessageW(s->calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s->value));
  }
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

// A date shown outside the new range moves into it quietly.
LRESULT OnSetRange(HWND window, DWORD flags, const SYSTEMTIME* range) {
  PickerState* s = State(window);
  flags &= GDTR_MIN | GDTR_MAX;
  // Flags of 0 remove both limits, and then the array is not needed.
  if (flags != 0 && !range) return FALSE;
  // The checks finish before anything is stored, so a refused call leaves the old range in force.
  // Only the bounds named in the flags are read.
  for (int i = 0; i < 2; ++i)
    if ((flags & (i == 0 ? GDTR_MIN : GDTR_MAX)) && !IsValidDate(range[i])) return FALSE;
  if ((flags & GDTR_MIN) && (flags & GDTR_MAX) && CompareDates(range[0], range[1]) > 0) return FALSE;
  s->rangeFlags = flags;
  if (flags & GDTR_MIN) s->range[0] = range[0];
  if (flags & GDTR_MAX) s->range[1] = range[1];
  const SYSTEMTIME inside = WithDayOfWeek(WithinRange(*s, s->value));
  // With a new minimum of 10 March, a shown 1 March becomes 10 March. The wanted day follows, so
  // that later month changes start from the 10th.
  if (!SameDate(inside, s->value)) {
    s->value = inside;
    s->wantedDay = inside.wDay;
    if (s->calendar) SendMessageW(s->calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s->value));
    InvalidateRect(window, nullptr, TRUE);
  }
  return TRUE;
}

LRESULT OnMessage(HWND window, PickerState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DTM_SETSYSTEMTIME: return OnSetSystemTime(window, wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_GETSYSTEMTIME: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out) return GDT_ERROR;
      // Without a date the caller's structure is left as it was.
      if (s.none) return GDT_NONE;
      *out = WithDayOfWeek(s.value);
      return GDT_VALID;
    }
    case DTM_GETMONTHCAL: return reinterpret_cast<LRESULT>(s.calendar);
    case DTM_SETFORMATW:
      // A null text goes back to the picture of the window's style.
      s.format = lParam ? TextOf(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string();
      // The old index counted the fields of the old format; the next key picks the first editable
      // field.
      s.field = -1;
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case DTM_SETMCFONT: s.calendarFont = reinterpret_cast<HFONT>(wParam); return 0;
    case DTM_GETMCFONT: return reinterpret_cast<LRESULT>(s.calendarFont);
    // Calendar colours are not stored, so setting and reading both answer CLR_INVALID.
    case DTM_SETMCCOLOR: return static_cast<LRESULT>(CLR_INVALID);
    case DTM_GETMCCOLOR: return static_cast<LRESULT>(CLR_INVALID);
    case DTM_SETRANGE: return OnSetRange(window, static_cast<DWORD>(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_GETRANGE: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out) return 0;
      // A bound that is not set comes back zeroed, and the result tells which of the two count.
      for (int i = 0; i < 2; ++i) out[i] = (s.rangeFlags & (i == 0 ? GDTR_MIN : GDTR_MAX)) ? s.range[i] : SYSTEMTIME{};
      return static_cast<LRESULT>(s.rangeFlags);
    }
    case kPickerCalendarGone: OnCalendarGone(window, reinterpret_cast<HWND>(wParam)); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK DateTimePickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // Attached before the default handling, so the messages that follow find the state.
    auto* s = AttachState(window, new PickerState);
    s->window = window;
    GetLocalTime(&s->value);
    s->value = WithDayOfWeek(s->value);
    s->wantedDay = s->value.wDay;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  PickerState* s = State(window);
  // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state to work
  // on.
  if (!s) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      // Must be set before the calendar is closed, because OnCalendarGone reads it.
      s->destroying = true;
      CloseDropDown(window);
      return 0;
    case WM_NCDESTROY: DetachState<PickerState>(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    // OnPaint fills the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_SETFOCUS: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_KILLFOCUS:
      // Coming back to the field later starts a new entry, and the drop-down does not outlive the
      // focus.
      s->typedDigits = 0;
      CloseDropDown(window);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: return 0x0001 | 0x0080;  // arrows and characters
    case WM_KEYDOWN: OnKeyDown(window, static_cast<UINT>(wParam)); return 0;
    case WM_HOTKEY:
      // The high word of a hot key message is the virtual key. Escape is used up only while the
      // calendar is open; otherwise it gets the default handling.
      if (HIWORD(lParam) == VK_ESCAPE && s->calendar) {
        CloseDropDown(window);
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: OnPenDown(window, PointOf(lParam)); return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Only the calendar now open is listened to; notifications from other senders are answered
      // with 0.
      if (header && header->hwndFrom == s->calendar) return OnCalendarNotify(window, header);
      return 0;
    }
    default: return OnMessage(window, *s, message, wParam, lParam);
  }
}

}  // namespace

void RegisterDateTimePickerClass() { RegisterControlClass(DATETIMEPICK_CLASSW, DateTimePickerProc); }

}  // namespace platform::commctrl
