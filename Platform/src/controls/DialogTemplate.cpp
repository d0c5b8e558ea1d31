// Dialogs from in-memory templates: reading the template, creating the
// dialog and its items, and running it modally.
#include <cstring>
#include <string>
#include <vector>

#include "controls/ControlSupport.h"
#include "controls/DialogState.h"
#include "controls/ModalLoop.h"
#include "gdi/ScreenConfig.h"
#include "platform/kernel.h"

namespace platform::controls {
namespace {

// Reads the template's packed fields one after another, each call moving the position on. Values
// are copied with memcpy because a DWORD or string may start at an address that is not a multiple
// of its size.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* start) : start_(start), p_(start) {}
  WORD word() {
    WORD w;
    std::memcpy(&w, p_, sizeof w);
    p_ += sizeof w;
    return w;
  }
  DWORD dword() {
    DWORD d;
    std::memcpy(&d, p_, sizeof d);
    p_ += sizeof d;
    return d;
  }
  short shortValue() { return static_cast<short>(word()); }
  // A string, or an ordinal (0xFFFF then its number) given back as "#n".
  std::u16string stringOrOrdinal(WORD* ordinal = nullptr) {
    // The first word decides the form: 0 is an empty string, 0xFFFF announces a number in the next
    // word, and anything else is already the first character of a zero-terminated text.
    WORD first = word();
    if (first == 0) return {};
    if (first == 0xFFFF) {
      WORD number = word();
      if (ordinal) *ordinal = number;
      std::string digits = "#" + std::to_string(number);
      return std::u16string(digits.begin(), digits.end());
    }
    std::u16string text(1, static_cast<char16_t>(first));
    for (WORD c = word(); c; c = word()) text += static_cast<char16_t>(c);
    return text;
  }
  void alignToDword() {
    auto offset = static_cast<size_t>(p_ - start_);
    // Rounds the offset from the template's start, not the address: 18 becomes 20, and 20 stays.
    p_ = start_ + ((offset + 3) & ~static_cast<size_t>(3));
  }
  void skip(size_t bytes) { p_ += bytes; }

 private:
  const BYTE* start_;
  const BYTE* p_;
};

struct ItemTemplate {
  DWORD style, exStyle;
  RECT units;
  WORD id;
  std::u16string className;
  std::u16string title;
};

struct DialogTemplateData {
  DWORD style, exStyle;
  RECT units;
  std::u16string className;
  std::u16string title;
  WORD pointSize = 0;
  std::u16string face;
  std::vector<ItemTemplate> items;
};

std::u16string ClassOfAtom(WORD atom) {
  switch (atom) {
    case 0x80: return u"BUTTON";
    case 0x81: return u"EDIT";
    case 0x82: return u"STATIC";
    case 0x83: return u"LISTBOX";
    case 0x84: return u"SCROLLBAR";
    case 0x85: return u"COMBOBOX";
    default: return u"STATIC";
  }
}

RECT ReadRect(TemplateReader& r) {
  // The four reads must happen in this order. Separate declarators guarantee that; reads written
  // as arguments of one function call would not.
  short x = r.shortValue(), y = r.shortValue(), cx = r.shortValue(), cy = r.shortValue();
  return RECT{x, y, x + cx, y + cy};
}

DialogTemplateData Read(const DLGTEMPLATE* dialogTemplate) {
  TemplateReader r(reinterpret_cast<const BYTE*>(dialogTemplate));
  DialogTemplateData data;
  data.style = r.dword();
  data.exStyle = r.dword();
  WORD count = r.word();
  data.units = ReadRect(r);
  r.stringOrOrdinal();  // menu: the handheld's dialogs have none
  data.className = r.stringOrOrdinal();
  data.title = r.stringOrOrdinal();
  // The size and face are present only with this style bit. Reading them without it would shift
  // all the items that follow.
  if (data.style & DS_SETFONT) {
    data.pointSize = r.word();
    data.face = r.stringOrOrdinal();
  }
  for (WORD i = 0; i < count; ++i) {
    r.alignToDword();
    ItemTemplate item;
    item.style = r.dword();
    item.exStyle = r.dword();
    item.units = ReadRect(r);
    item.id = r.word();
    WORD atom = 0;
    item.className = r.stringOrOrdinal(&atom);
    // A class given by number came back as text such as "#128"; it is replaced here by the class
    // name.
    if (atom) item.className = ClassOfAtom(atom);
    item.title = r.stringOrOrdinal();
    r.skip(r.word());
    data.items.push_back(item);
  }
  return data;
}

HFONT TemplateFont(const DialogTemplateData& data) {
  if (!(data.style & DS_SETFONT) || data.face.empty()) return SystemControlFont();
  LOGFONTW f{};
  // Points to pixels, 72 points to the inch: 9 points at 96 DPI give 9 * 96 / 72 = 12, negated to
  // ask for character height.
  f.lfHeight = -(data.pointSize * gdi::CurrentScreen().dpi / 72);
  f.lfWeight = FW_NORMAL;
  // The structure was zeroed, so leaving the last place untouched keeps a long face name
  // terminated.
  data.face.copy(f.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&f);
}

// The position counts from the owner's client area, or from the screen's corner without an owner
// or with DS_ABSALIGN. DS_CENTER overrides both: a 200-pixel dialog on a 240-pixel screen starts
// at x = 20.
RECT DialogRectOnScreen(const DialogTemplateData& data, HWND owner, HWND dialogForUnits) {
  RECT r = data.units;
  MapDialogRect(dialogForUnits, &r);
  int frame = (data.style & (WS_BORDER | WS_DLGFRAME)) || (data.exStyle & WS_EX_DLGMODALFRAME) ? 2 : 0;
  int width = r.right - r.left + frame, height = r.bottom - r.top + frame;
  POINT origin{0, 0};
  if (owner && !(data.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
  int x = origin.x + r.left, y = origin.y + r.top;
  if (data.style & DS_CENTER) {
    gdi::ScreenConfig screen = gdi::CurrentScreen();
    x = (screen.width - width) / 2;
    y = (screen.height - height) / 2;
  }
  return RECT{x, y, x + width, y + height};
}

// Items are created in template order, which therefore becomes the tab order.
void CreateItems(HWND dialog, const DialogTemplateData& data, HFONT font) {
  for (const ItemTemplate& item : data.items) {
    RECT r = item.units;
    MapDialogRect(dialog, &r);
    HWND control = CreateWindowExW(item.exStyle, item.className.c_str(), item.title.c_str(),
                                   item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), nullptr,
                                   nullptr);
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

HWND CreateFromTemplate(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                        LPARAM param, bool forModal) {
  if (!dialogTemplate) return nullptr;
  DialogTemplateData data = Read(dialogTemplate);
  // The dialog manager's own flags are taken out of the window style; data.style keeps them for
  // the font, the placement and the visibility test below.
  DWORD style = data.style & ~static_cast<DWORD>(DS_SETFONT | DS_MODALFRAME | DS_CENTER | DS_ABSALIGN |
                                                 DS_SYSMODAL | DS_LOCALEDIT | DS_NOIDLEMSG |
                                                 DS_SETFOREGROUND | DS_CONTROL);
  if (forModal) style &= ~static_cast<DWORD>(WS_VISIBLE);
  RECT r = DialogRectOnScreen(data, owner, nullptr);
  std::u16string className = data.className.empty() ? std::u16string(kDialogClass) : data.className;
  // Created hidden in both modes, so the dialog is not seen while its items are still being added.
  HWND dialog = CreateWindowExW(data.exStyle, className.c_str(), data.title.c_str(), style & ~static_cast<DWORD>(WS_VISIBLE),
                                r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, instance,
                                nullptr);
  if (!dialog) return nullptr;
  HFONT font = TemplateFont(data);
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Set after creation and WM_SETFONT but before the items, so a procedure for the standard class
  // misses the first messages but can receive what the new controls send.
  SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  CreateItems(dialog, data, font);
  HWND first = FirstTabStop(dialog);
  // A nonzero answer asks for the default focus. The first tab stop is looked up again because the
  // handler may have hidden or disabled items, and IsWindow covers a handler that destroyed the
  // dialog.
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog)) {
    if (HWND target = FirstTabStop(dialog)) SetFocus(target);
  }
  if (IsWindow(dialog) && !forModal && (data.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace
}  // namespace platform::controls

using namespace platform::controls;

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
  return CreateFromTemplate(instance, dialogTemplate, owner, proc, param, false);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
  HWND dialog = CreateFromTemplate(instance, dialogTemplate, owner, proc, param, true);
  // -1 reports that no dialog came about, which includes one destroyed during WM_INITDIALOG.
  if (!dialog) return -1;
  platform::headless::ModalRecord record;
  record.kind = u"Dialog";
  record.caption = TextOf(dialog);
  LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  record.defaultButton = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0;
  for (HWND child : ChildrenInCreationOrder(dialog)) {
    WCHAR className[16];
    GetClassNameW(child, className, 16);
    // Check boxes, radio buttons and group boxes share this class, so their texts are recorded
    // too.
    if (platform::CompareNoCaseWide(className, u"BUTTON") == 0) record.buttons.push_back(TextOf(child));
  }
  // WM_INITDIALOG may already have called EndDialog, in which case no loop is run. The result is
  // fetched before DestroyWindow because destroying the window deletes the state that holds it.
  if (ModalEnded(dialog)) {
    // Ended while it was being set up.
    INT_PTR result = ModalResult(dialog);
    record.result = result;
    AddModalRecord(record);
    DestroyWindow(dialog);
    return result;
  }
  return RunModal(dialog, owner, record);
}
