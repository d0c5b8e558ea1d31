// EDIT: single-line and multi-line text fields with caret, selection,
// scrolling, password display and the change notifications.
#include <algorithm>
#include <vector>

#include "controls/ControlClasses.h"
#include "controls/ControlPainter.h"
#include "controls/ControlSupport.h"
#include "controls/EditBuffer.h"

namespace platform::controls {
namespace {

// Offsets count UTF-16 units in the buffer. Line breaks and spaces skipped at a wrap lie between
// the lines and belong to no length.
struct Line {
  size_t start;
  size_t length;  // without the line break
};

// Per-window state, attached at WM_NCCREATE and detached at WM_NCDESTROY. lines caches the layout
// and is stale after a change of text, font, width or wrapping style until Layout runs again.
// scrollX is in pixels, firstLine is an index into lines.
struct EditState {
  EditBuffer buffer;
  HFONT font = nullptr;
  WCHAR passwordChar = 0;
  int scrollX = 0;
  int firstLine = 0;
  bool focused = false;
  bool modified = false;
  bool tracking = false;
  int inputMode = IM_SPELL;
  std::vector<Line> lines;
};

bool IsMultiline(HWND window) { return (StyleOf(window) & ES_MULTILINE) != 0; }

// One password character stands for each UTF-16 unit, so buffer offsets also fit the displayed
// string. GeometryOf relies on this when it cuts out a line.
std::u16string DisplayText(HWND window, const EditState& state) {
  if (state.passwordChar && !IsMultiline(window))
    return std::u16string(state.buffer.text().size(), state.passwordChar);
  return std::u16string(state.buffer.text());
}

// A DC of the control with its font selected, for measuring.
class MeasuringDc {
 public:
  MeasuringDc(HWND window, const EditState& state)
      : window_(window), dc_(GetDC(window)), old_(SelectObject(dc_, FontOrSystem(state.font))) {}
  ~MeasuringDc() {
    SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
  }
  int width(const char16_t* text, size_t count) const {
    if (!count) return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc_, text, static_cast<int>(count), &size);
    return size.cx;
  }
  int lineHeight() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    // At least 1, because VisibleLines and PositionAt divide by it.
    return std::max<int>(1, metrics.tmHeight);
  }
  // Characters of text that fit in maxWidth.
  size_t fit(const char16_t* text, size_t count, int maxWidth) const {
    if (!count) return 0;
    int fitted = 0;
    SIZE size{};
    GetTextExtentExPointW(dc_, text, static_cast<int>(count), maxWidth, &fitted, nullptr, &size);
    return static_cast<size_t>(std::max(fitted, 0));
  }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

RECT TextArea(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  int margin = Scale(2);
  client.left += margin;
  client.right = std::max(client.left, client.right - margin);
  if (IsMultiline(window)) client.top += Scale(1);
  return client;
}

int AreaWidth(HWND window) {
  RECT area = TextArea(window);
  return area.right - area.left;
}

// ---------------------------------------------------------------- layout
void WrapParagraph(const MeasuringDc& measure, std::u16string_view text, size_t start, size_t end,
                   int width, bool wrap, std::vector<Line>& lines) {
  if (!wrap || start == end) {
    lines.push_back(Line{start, end - start});
    return;
  }
  while (start < end) {
    size_t fit = measure.fit(text.data() + start, end - start, width);
    if (fit >= end - start) {
      lines.push_back(Line{start, end - start});
      return;
    }
    // One character is taken even when none fits, or the loop would not advance.
    fit = std::max<size_t>(fit, 1);
    // The search for a space starts at the first character that did not fit, since a word may end
    // exactly there. With "hello world" and 7 characters fitting, it walks back from 7 to the
    // space at 5, stores a line of length 5 and resumes at 6. A word longer than the width has no
    // such space and is cut at fit.
    size_t breakAt = fit;
    while (breakAt > 0 && text[start + breakAt] != u' ') --breakAt;
    if (breakAt == 0) breakAt = fit;
    size_t next = start + breakAt;
    while (next < end && text[next] == u' ') ++next;
    lines.push_back(Line{start, breakAt});
    start = next;
  }
}

// Rebuilds lines and leaves at least one, even for empty text, because the callers of LineOf index
// lines without checking.
void Layout(HWND window, EditState& state) {
  state.lines.clear();
  std::u16string_view text = state.buffer.text();
  if (!IsMultiline(window)) {
    state.lines.push_back(Line{0, text.size()});
    return;
  }
  MeasuringDc measure(window, state);
  bool wrap = !(StyleOf(window) & ES_AUTOHSCROLL);
  int width = AreaWidth(window);
  size_t start = 0;
  // Each pass handles one paragraph. For a, CR, LF, b the first ends at 1, without the CR, and the
  // next starts at 3. Text ending in a line feed gets a last, empty line.
  for (;;) {
    size_t breakAt = text.find(u'\n', start);
    size_t end = breakAt == std::u16string::npos ? text.size() : breakAt;
    size_t paragraphEnd = end > start && text[end - 1] == u'\r' ? end - 1 : end;
    WrapParagraph(measure, text, start, paragraphEnd, width, wrap, state.lines);
    if (breakAt == std::u16string::npos) break;
    start = breakAt + 1;
  }
}

int LineOf(const EditState& state, size_t position) {
  for (size_t i = state.lines.size(); i-- > 0;)
    if (state.lines[i].start <= position) return static_cast<int>(i);
  return 0;
}

int LineHeight(HWND window, const EditState& state) { return MeasuringDc(window, state).lineHeight(); }

int VisibleLines(HWND window, const EditState& state) {
  RECT area = TextArea(window);
  // Counts whole lines; the minimum of 1 keeps paging moving in a control lower than one line.
  return std::max(1, static_cast<int>(area.bottom - area.top) / LineHeight(window, state));
}

// Horizontal offset of a line's text for the alignment styles.
int AlignOffset(HWND window, int lineWidth) {
  DWORD style = StyleOf(window);
  int room = AreaWidth(window) - lineWidth;
  if (room <= 0) return 0;
  // The spare pixel is for the caret after the last character. In an area 100 wide, a line of 40
  // starts at 59 and ends at 99, so ScrollToCaret sees the caret as inside.
  if (style & ES_RIGHT) return room - 1;
  if (style & ES_CENTER) return room / 2;
  return 0;
}

struct LineGeometry {
  std::u16string shown;  // the line as drawn
  int x;                 // of its first character in client coordinates
  int y;
};

// Places a line after alignment and scrolling; index must be valid for lines. In a multi-line
// field the result may lie outside the area, while single-line text is centred vertically and
// ignores firstLine.
LineGeometry GeometryOf(HWND window, const EditState& state, const MeasuringDc& measure, int index) {
  const Line& line = state.lines[static_cast<size_t>(index)];
  std::u16string shown = DisplayText(window, state).substr(line.start, line.length);
  RECT area = TextArea(window);
  int height = measure.lineHeight();
  int width = measure.width(shown.data(), shown.size());
  int x = area.left + AlignOffset(window, width) - state.scrollX;
  int y = IsMultiline(window) ? area.top + (index - state.firstLine) * height
                              : area.top + (area.bottom - area.top - height) / 2;
  return LineGeometry{shown, x, y};
}

POINT CaretPoint(HWND window, const EditState& state) {
  MeasuringDc measure(window, state);
  size_t caret = state.buffer.caret();
  int index = LineOf(state, caret);
  LineGeometry g = GeometryOf(window, state, measure, index);
  // A caret in a line break or in spaces skipped at a wrap is shown at the end of its line.
  size_t column = std::min(caret - state.lines[static_cast<size_t>(index)].start, g.shown.size());
  return POINT{g.x + measure.width(g.shown.data(), column), g.y};
}

// Needs a current layout, as it looks the caret up in lines. Vertically it moves just far enough
// to bring the caret's line into view.
void ScrollToCaret(HWND window, EditState& state) {
  if (IsMultiline(window)) {
    int line = LineOf(state, state.buffer.caret());
    int visible = VisibleLines(window, state);
    if (line < state.firstLine) state.firstLine = line;
    if (line >= state.firstLine + visible) state.firstLine = line - visible + 1;
  }
  if (!(StyleOf(window) & ES_AUTOHSCROLL)) {
    state.scrollX = 0;
    return;
  }
  RECT area = TextArea(window);
  POINT caret = CaretPoint(window, state);
  int width = area.right - area.left;
  // Going a quarter of the width further avoids a scroll at each keystroke. In an area from 2 to
  // 102, a caret at 110 adds 8 + 1 + 25 = 34 to scrollX and lands at 76.
  if (caret.x < area.left) state.scrollX -= area.left - caret.x + width / 4;
  if (caret.x >= area.right) state.scrollX += caret.x - area.right + 1 + width / 4;
  state.scrollX = std::max(0, state.scrollX);
}

void UpdateScrollBar(HWND window, const EditState& state) {
  if (!(StyleOf(window) & WS_VSCROLL)) return;
  // With a page size given, the thumb stops at maximum - page + 1. Ten lines with four visible
  // give a range of 0 to 9 and a last position of 6, which matches last in OnVScroll.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                  std::max(0, static_cast<int>(state.lines.size()) - 1),
                  static_cast<UINT>(VisibleLines(window, state)), state.firstLine, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// The order matters: scrolling to the caret reads the new lines, and the scroll bar reads the
// firstLine that scrolling sets.
void Refresh(HWND window, EditState& state) {
  Layout(window, state);
  ScrollToCaret(window, state);
  UpdateScrollBar(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// Picks the character boundary nearest to x by measuring each prefix of the line; on a tie the
// earlier one stays. index is clamped, so callers may pass a line above or below the text.
size_t PositionInLine(HWND window, EditState& state, int index, int x) {
  MeasuringDc measure(window, state);
  index = std::clamp(index, 0, static_cast<int>(state.lines.size()) - 1);
  LineGeometry g = GeometryOf(window, state, measure, index);
  size_t best = 0;
  int bestDistance = 1 << 30;
  for (size_t column = 0; column <= g.shown.size(); ++column) {
    int distance = std::abs(g.x + measure.width(g.shown.data(), column) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = column;
    }
  }
  return state.lines[static_cast<size_t>(index)].start + best;
}

size_t PositionAt(HWND window, EditState& state, POINT p) {
  int index = 0;
  if (IsMultiline(window)) {
    RECT area = TextArea(window);
    int height = LineHeight(window, state);
    int offset = p.y - area.top;
    // Rounds down for points above the area, where plain division would round toward zero. With a
    // height of 16, an offset of -1 gives (-1 - 15) / 16 = -1, so a drag just above the text
    // reaches the previous line.
    index = state.firstLine + (offset < 0 ? (offset - height + 1) / height : offset / height);
  }
  return PositionInLine(window, state, index, p.x);
}

// -------------------------------------------------------------- changes
void SyncWindowText(HWND window, const EditState& state) {
  // The layer's own copy serves finding windows by text; passwords stay out of it.
  if (StyleOf(window) & ES_PASSWORD) return;
  const std::u16string text(state.buffer.text());
  // Goes straight to the default procedure: WM_SETTEXT sent to the window would come back through
  // SetTextFromProgram and reset the caret and the modified flag. The string copy supplies the
  // terminating zero.
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Common end of typed edits and EM_REPLACESEL. A change can be both truncated and applied, so
// EN_MAXTEXT may precede the other two. The layout is finished before EN_UPDATE and EN_CHANGE, so
// a parent that queries the control from them gets the new state.
void AfterChange(HWND window, EditState& state, const EditBuffer::Change& change) {
  if (change.truncated) NotifyParent(window, EN_MAXTEXT);
  if (!change.changed) return;
  state.modified = true;
  SyncWindowText(window, state);
  Refresh(window, state);
  NotifyParent(window, EN_UPDATE);
  NotifyParent(window, EN_CHANGE);
}

bool TooWideToType(HWND window, EditState& state) {
  DWORD style = StyleOf(window);
  if ((style & ES_AUTOHSCROLL) || (style & ES_MULTILINE)) return false;
  MeasuringDc measure(window, state);
  std::u16string shown = DisplayText(window, state);
  return measure.width(shown.data(), shown.size()) > AreaWidth(window);
}

// A typed change; a field without horizontal scrolling refuses text that
// would not fit.
void TypedChange(HWND window, EditState& state, EditBuffer::Change (*edit)(EditBuffer&, std::u16string_view),
                 std::u16string_view text) {
  // The edit is made first and measured afterwards, since the width depends on the whole result. A
  // refused edit restores text, caret and selection and skips AfterChange, so the parent hears
  // nothing and modified stays as it was.
  EditBuffer before = state.buffer;
  EditBuffer::Change change = edit(state.buffer, text);
  if (change.changed && TooWideToType(window, state)) {
    state.buffer = before;
    return;
  }
  AfterChange(window, state, change);
}

// These three share one signature so that TypedChange can take them as a function pointer; the two
// deletions ignore the text.
EditBuffer::Change Insert(EditBuffer& b, std::u16string_view text) { return b.replaceSelection(text); }
EditBuffer::Change Backspace(EditBuffer& b, std::u16string_view) { return b.deleteBackward(); }
EditBuffer::Change DeleteKey(EditBuffer& b, std::u16string_view) { return b.deleteForward(); }

WCHAR CaseOf(DWORD style, WCHAR c) {
  if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z') return static_cast<WCHAR>(c - 32);
  if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') return static_cast<WCHAR>(c + 32);
  return c;
}

// The order of the tests matters: Backspace and Enter are control characters, so they are handled
// before the filters for c < 32 and ES_NUMBER, which would refuse them.
void OnChar(HWND window, EditState& state, WCHAR c) {
  DWORD style = StyleOf(window);
  if (style & ES_READONLY) return;
  if (c == 8) {
    TypedChange(window, state, Backspace, u"");
    return;
  }
  if (c == u'\r' || c == u'\n') {
    // Stored as a pair, which Layout treats as one break and the buffer's caret steps cross at
    // once.
    if (style & ES_MULTILINE) TypedChange(window, state, Insert, u"\r\n");
    return;
  }
  if (c == 1) {  // Ctrl+A
    state.buffer.select(0, state.buffer.text().size());
    Refresh(window, state);
    return;
  }
  if (c < 32 && c != u'\t') return;
  if (c == u'\t' && !(style & ES_MULTILINE)) return;
  if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) return;
  const char16_t typed = CaseOf(style, c);
  TypedChange(window, state, Insert, std::u16string_view(&typed, 1));
}

size_t LineStart(const EditState& state, size_t position) {
  return state.lines[static_cast<size_t>(LineOf(state, position))].start;
}
size_t LineEnd(const EditState& state, size_t position) {
  const Line& line = state.lines[static_cast<size_t>(LineOf(state, position))];
  return line.start + line.length;
}

// Moves by displayed lines and aims at the caret's current x. No column is remembered between
// moves, so passing through a short line loses the earlier one. Beyond the first or last line the
// caret position is returned unchanged.
size_t VerticalMove(HWND window, EditState& state, int lines) {
  int line = LineOf(state, state.buffer.caret()) + lines;
  if (line < 0 || line >= static_cast<int>(state.lines.size())) return state.buffer.caret();
  return PositionInLine(window, state, line, CaretPoint(window, state).x);
}

// Returns whether the key was used; EditProc hands the rest to the default procedure. Caret keys
// leave the text alone, so the path at the end needs no new layout.
bool OnKeyDown(HWND window, EditState& state, UINT key) {
  bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const EditBuffer& b = state.buffer;
  bool multiline = IsMultiline(window);
  size_t target;
  switch (key) {
    case VK_LEFT:
      // Without Shift, a selection collapses to its edge: with 2 to 5 selected, Left goes to 2 and
      // Right to 5.
      target = b.hasSelection() && !extend ? b.selectionStart() : b.previousPosition(b.caret());
      break;
    case VK_RIGHT:
      target = b.hasSelection() && !extend ? b.selectionEnd() : b.nextPosition(b.caret());
      break;
    case VK_HOME: target = multiline ? LineStart(state, b.caret()) : 0; break;
    case VK_END: target = multiline ? LineEnd(state, b.caret()) : b.text().size(); break;
    case VK_UP:
    case VK_DOWN:
      if (!multiline) return false;
      target = VerticalMove(window, state, key == VK_UP ? -1 : 1);
      break;
    case VK_DELETE:
      if (!(StyleOf(window) & ES_READONLY)) TypedChange(window, state, DeleteKey, u"");
      return true;
    default: return false;
  }
  state.buffer.moveCaret(target, extend);
  ScrollToCaret(window, state);
  UpdateScrollBar(window, state);
  InvalidateRect(window, nullptr, TRUE);
  return true;
}

// ------------------------------------------------------------- messages
void SetTextFromProgram(HWND window, EditState& state, LPCWSTR text) {
  state.buffer.setText(text ? text : u"");
  state.scrollX = 0;
  state.firstLine = 0;
  state.modified = false;
  SyncWindowText(window, state);
  Refresh(window, state);
  NotifyParent(window, EN_UPDATE);
  NotifyParent(window, EN_CHANGE);
}

// The out parameters get the full positions and may be null, while the return value has 16 bits
// for each. A selection from 10 to 70000 stores 70000 but returns 65535 in the high word.
LRESULT OnGetSel(const EditState& state, WPARAM wParam, LPARAM lParam) {
  auto start = static_cast<DWORD>(state.buffer.selectionStart());
  auto end = static_cast<DWORD>(state.buffer.selectionEnd());
  if (auto* out = reinterpret_cast<DWORD*>(wParam)) *out = start;
  if (auto* out = reinterpret_cast<DWORD*>(lParam)) *out = end;
  return static_cast<LRESULT>(MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF)));
}

// A negative start drops the selection and keeps the caret. A negative end means the end of the
// text, so 0 and -1 select everything. The caret goes to the end position, and select clamps
// values past the text.
void OnSetSel(HWND window, EditState& state, WPARAM wParam, LPARAM lParam) {
  auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
  auto end = static_cast<int>(lParam);
  size_t size = state.buffer.text().size();
  if (start < 0) {
    state.buffer.moveCaret(state.buffer.caret(), false);
  } else {
    state.buffer.select(static_cast<size_t>(start), end < 0 ? size : static_cast<size_t>(end));
  }
  ScrollToCaret(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

void OnSetPasswordChar(HWND window, EditState& state, WCHAR c) {
  state.passwordChar = c;
  DWORD style = StyleOf(window);
  // The style bit follows the character, because SyncWindowText decides by ES_PASSWORD whether to
  // copy the text.
  DWORD wanted = c ? (style | ES_PASSWORD) : (style & ~static_cast<DWORD>(ES_PASSWORD));
  if (wanted != style) SetWindowLongW(window, GWL_STYLE, static_cast<LONG_PTR>(wanted));
  Refresh(window, state);
}

void OnFocus(HWND window, EditState& state, bool focused) {
  state.focused = focused;
  InvalidateRect(window, nullptr, TRUE);
  NotifyParent(window, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

void OnPointerDown(HWND window, EditState& state, POINT p) {
  if (GetFocus() != window) SetFocus(window);
  bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  state.buffer.moveCaret(PositionAt(window, state, p), extend);
  state.tracking = true;
  // With the capture, moves outside the control still arrive and extend the selection.
  SetCapture(window);
  ScrollToCaret(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

void OnPointerMove(HWND window, EditState& state, POINT p) {
  if (!state.tracking) return;
  state.buffer.moveCaret(PositionAt(window, state, p), true);
  ScrollToCaret(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

// Scrolls the view and leaves the caret, which may go out of sight until it next moves. last is
// the first line that still fills the page, 6 for ten lines with four visible; the clamp covers
// steps past either end.
void OnVScroll(HWND window, EditState& state, WORD code, WORD position) {
  int last = std::max(0, static_cast<int>(state.lines.size()) - VisibleLines(window, state));
  int line = state.firstLine;
  switch (code) {
    case SB_LINEUP: --line; break;
    case SB_LINEDOWN: ++line; break;
    case SB_PAGEUP: line -= VisibleLines(window, state); break;
    case SB_PAGEDOWN: line += VisibleLines(window, state); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: line = position; break;
    case SB_TOP: line = 0; break;
    case SB_BOTTOM: line = last; break;
    default: return;
  }
  state.firstLine = std::clamp(line, 0, last);
  UpdateScrollBar(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

LRESULT OnLineIndex(const EditState& state, WPARAM wParam) {
  int line = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (line < 0) line = LineOf(state, state.buffer.caret());
  if (line >= static_cast<int>(state.lines.size())) return -1;
  return static_cast<LRESULT>(state.lines[static_cast<size_t>(line)].start);
}

LRESULT OnGetLine(const EditState& state, WPARAM wParam, LPARAM lParam) {
  auto line = static_cast<size_t>(wParam);
  auto* out = reinterpret_cast<WCHAR*>(lParam);
  if (!out || line >= state.lines.size()) return 0;
  // The caller must put its capacity in the first WORD of the buffer, and it is read before the
  // text overwrites it. No terminator is written, so the caller has to go by the returned count.
  WORD room = 0;
  std::copy_n(reinterpret_cast<const BYTE*>(out), sizeof room, reinterpret_cast<BYTE*>(&room));
  const Line& l = state.lines[line];
  size_t n = std::min<size_t>(room, l.length);
  std::copy_n(state.buffer.text().data() + l.start, n, out);
  return static_cast<LRESULT>(n);
}

// -------------------------------------------------------------- drawing
void PaintLine(ControlPainter& painter, HWND window, const EditState& state, const MeasuringDc& measure,
               int index, COLORREF ink, bool showSelection) {
  LineGeometry g = GeometryOf(window, state, measure, index);
  painter.textAt(g.x, g.y, g.shown, ink);
  if (!showSelection || !state.buffer.hasSelection()) return;
  const Line& line = state.lines[static_cast<size_t>(index)];
  // The whole line is already drawn, and the selected part is painted over it. For a line from 10
  // to 15 and a selection from 12 to 20, from is 12, to is 15, and columns 2 to 5 are redrawn.
  size_t from = std::max(state.buffer.selectionStart(), line.start);
  size_t to = std::min(state.buffer.selectionEnd(), line.start + line.length);
  if (from >= to) return;
  size_t a = from - line.start, b = to - line.start;
  int left = g.x + measure.width(g.shown.data(), a);
  int right = g.x + measure.width(g.shown.data(), b);
  painter.fill(RECT{left, g.y, right, g.y + measure.lineHeight()}, GetSysColor(COLOR_HIGHLIGHT));
  painter.textAt(left, g.y, std::u16string_view(g.shown).substr(a, b - a), GetSysColor(COLOR_HIGHLIGHTTEXT));
}

void OnPaint(HWND window, EditState& state) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  DWORD style = StyleOf(window);
  bool enabled = IsWindowEnabled(window);
  {
    // The inner scope destroys the painter and the measuring DC before EndPaint gives up dc.
    ControlPainter painter(dc, FontOrSystem(state.font));
    MeasuringDc measure(window, state);
    UINT colourMessage = enabled && !(style & ES_READONLY) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    Colours colours = ParentColours(window, dc, colourMessage);
    // Filled before clipping, so the margins are painted too; that is why WM_ERASEBKGND can return
    // 1.
    painter.fill(client, colours.background);
    RECT area = TextArea(window);
    IntersectClipRect(dc, area.left, client.top, area.right, client.bottom);
    COLORREF ink = enabled ? colours.text : GetSysColor(COLOR_GRAYTEXT);
    bool showSelection = enabled && (state.focused || (style & ES_NOHIDESEL));
    // One more than the whole lines, for a line cut off at the bottom edge.
    int visible = IsMultiline(window) ? VisibleLines(window, state) + 1 : 1;
    int last = std::min<int>(static_cast<int>(state.lines.size()), state.firstLine + visible);
    for (int i = IsMultiline(window) ? state.firstLine : 0; i < last; ++i)
      PaintLine(painter, window, state, measure, i, ink, showSelection);
    if (state.focused && enabled) {
      POINT caret = CaretPoint(window, state);
      painter.fill(RECT{caret.x, caret.y, caret.x + 1, caret.y + measure.lineHeight()}, colours.text);
    }
  }
  EndPaint(window, &ps);
}

// Sets the first text without notifying the parent; EditProc does the layout next. For a password
// field SyncWindowText returns early, so the layer's copy is written separately at the end.
void OnCreate(HWND window, EditState& state, const CREATESTRUCTW* create) {
  if (StyleOf(window) & ES_PASSWORD) state.passwordChar = u'*';
  state.buffer.setText(create && create->lpszName ? create->lpszName : u"");
  SyncWindowText(window, state);
  if (!(StyleOf(window) & ES_PASSWORD)) return;
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = StateOf<EditState>(window);
  // State exists between WM_NCCREATE and WM_NCDESTROY; messages outside that span take the default
  // path.
  if (!state && message != WM_NCCREATE) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: AttachState<EditState>(window); return TRUE;
    case WM_CREATE:
      OnCreate(window, *state, reinterpret_cast<const CREATESTRUCTW*>(lParam));
      Layout(window, *state);
      return 0;
    case WM_NCDESTROY: DetachState<EditState>(window); return 0;
    case WM_SIZE: Refresh(window, *state); return 0;
    case WM_PAINT: OnPaint(window, *state); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: SetTextFromProgram(window, *state, reinterpret_cast<LPCWSTR>(lParam)); return TRUE;
    case WM_GETTEXT:
      return CopyText(state->buffer.text(), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state->buffer.text().size());
    case WM_SETFONT:
      // The handle is stored and not deleted by the control, so it must stay valid while it is
      // set.
      state->font = reinterpret_cast<HFONT>(wParam);
      Refresh(window, *state);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_STYLECHANGED:
    case WM_ENABLE: Refresh(window, *state); return 0;
    case WM_SETFOCUS: OnFocus(window, *state, true); return 0;
    case WM_KILLFOCUS: OnFocus(window, *state, false); return 0;
    case WM_CHAR: OnChar(window, *state, static_cast<WCHAR>(wParam)); return 0;
    case WM_KEYDOWN:
      if (OnKeyDown(window, *state, static_cast<UINT>(wParam))) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnPointerDown(window, *state, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnPointerMove(window, *state, PointOf(lParam)); return 0;
    case WM_LBUTTONUP:
      if (state->tracking) ReleaseCapture();
      state->tracking = false;
      return 0;
    case WM_CAPTURECHANGED: state->tracking = false; return 0;
    case WM_VSCROLL: OnVScroll(window, *state, LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A multi-line field also takes Enter and Tab; otherwise the dialog keeps them for its
      // default button and for moving the focus.
      return IsMultiline(window) ? code | DLGC_WANTALLKEYS : code;
    }
    case EM_GETSEL: return OnGetSel(*state, wParam, lParam);
    case EM_SETSEL: OnSetSel(window, *state, wParam, lParam); return 0;
    case EM_REPLACESEL:
      // Insertions by the program obey the limit but bypass OnChar and TypedChange, so the
      // read-only, digit and width checks do not apply.
      AfterChange(window, *state, state->buffer.replaceSelection(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""));
      return 0;
    // A limit below the current length does not cut the text; it stops further growth.
    case EM_LIMITTEXT: state->buffer.setLimit(static_cast<size_t>(wParam)); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state->buffer.limit());
    case EM_SETPASSWORDCHAR: OnSetPasswordChar(window, *state, static_cast<WCHAR>(wParam)); return 0;
    case EM_GETPASSWORDCHAR: return state->passwordChar;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(window);
      SetWindowLongW(window, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY)));
      return TRUE;
    }
    case EM_GETMODIFY: return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY: state->modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(state->lines.size());
    case EM_LINEINDEX: return OnLineIndex(*state, wParam);
    case EM_LINEFROMCHAR:
      return LineOf(*state, static_cast<INT_PTR>(wParam) < 0 ? state->buffer.caret() : static_cast<size_t>(wParam));
    case EM_LINELENGTH: {
      // wParam is a character position, not a line index; a negative one means the caret's line.
      size_t position = static_cast<INT_PTR>(wParam) < 0 ? state->buffer.caret() : static_cast<size_t>(wParam);
      return static_cast<LRESULT>(state->lines[static_cast<size_t>(LineOf(*state, position))].length);
    }
    case EM_GETLINE: return OnGetLine(*state, wParam, lParam);
    case EM_GETFIRSTVISIBLELINE: return state->firstLine;
    case EM_SCROLLCARET: ScrollToCaret(window, *state); InvalidateRect(window, nullptr, TRUE); return TRUE;
    case EM_SETINPUTMODE: state->inputMode = static_cast<int>(lParam); return TRUE;
    case EM_GETINPUTMODE: return state->inputMode;
    case EM_CANUNDO:
    case EM_UNDO: return FALSE;
    case EM_EMPTYUNDOBUFFER: return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterEditClass() { RegisterControlClass(u"EDIT", EditProc); }

}  // namespace platform::controls
