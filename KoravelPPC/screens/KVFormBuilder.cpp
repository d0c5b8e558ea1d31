/*
 * Creates a form's controls as children of the view and passes those that take input to Field,
 * which appends them to the form's focus order. The order of calls therefore sets the Tab order.
 * Controls made by Child start at 0, 0 with no size, so they have to be placed afterwards. A
 * control that could not be created comes back as null.
 */
#include "screens/KVFormBuilder.h"

#include <string>

#include "model/DateUtils.h"
#include "screens/KVAmountEdit.h"
#include "screens/KVControlFont.h"
#include "screens/KVUserMessage.h"

namespace {

constexpr int kLabelChars = 99;
constexpr DWORD kFieldStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

}  // namespace

HWND KVFormBuilder::Child(const char16_t* className, const char16_t* text, DWORD style, int id) {
  return CreateWindowExW(0, className, text, style, 0, 0, 0, 0, view_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
}

HWND KVFormBuilder::Field(HWND control) {
  // A null control is added too and keeps its slot, so later fields have the same index whether or
  // not this one was created; the focus ring skips it.
  form_.Focus().Add(control);
  return control;
}

HWND KVFormBuilder::MakeBold(HWND label) {
  if (label == nullptr) return nullptr;
  LOGFONTW font{};
  font.lfHeight = layout_.S(kBoldLabelHeight);
  font.lfWeight = 600;
  owned_.Own(KVControlFont::Apply(font, label));
  return label;
}

HWND KVFormBuilder::Label(UINT textId, DWORD style) {
  std::u16string text = KVUserMessage::LoadText(textId, kLabelChars);
  return Child(u"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | style, 0);
}

HWND KVFormBuilder::BoldLabel(UINT textId, DWORD style) { return MakeBold(Label(textId, style)); }

HWND KVFormBuilder::BoldLabelText(const char16_t* text, DWORD style) {
  return MakeBold(Child(u"STATIC", text, WS_CHILD | WS_VISIBLE | style, 0));
}

HWND KVFormBuilder::Edit(int id, int limit, DWORD style) {
  HWND edit = Child(u"EDIT", u"", kFieldStyle | style, id);
  if (edit != nullptr && limit > 0) SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  if (style & ES_NUMBER) KVAmountEdit::SelectLoneZeroOnFocus(edit);
  return Field(edit);
}

HWND KVFormBuilder::Combo(int id, DWORD style) { return Field(Child(u"COMBOBOX", u"", kFieldStyle | style, id)); }

HWND KVFormBuilder::Check(int id, UINT textId) {
  std::u16string text = KVUserMessage::LoadText(textId, kLabelChars);
  return Field(Child(u"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, id));
}

HWND KVFormBuilder::Radio(int id, UINT textId, bool groupStart) {
  std::u16string text = KVUserMessage::LoadText(textId, kLabelChars);
  // WS_GROUP on the first button of a set keeps an automatic radio button from clearing those of
  // the set before.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (groupStart ? WS_GROUP : 0);
  return Field(Child(u"BUTTON", text.c_str(), style, id));
}

HWND KVFormBuilder::Amount(int id, int limit, int decimals) {
  HWND edit = KVAmountEdit::Create(instance_, view_, decimals);
  if (edit != nullptr) {
    // KVAmountEdit::Create takes no id, so it is set on the finished window.
    SetWindowLongW(edit, GWL_ID, id);
    if (limit > 0) SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  }
  return Field(edit);
}

HWND KVFormBuilder::DatePicker(int id, DWORD style) {
  HWND picker = Child(u"SysDateTimePick32", u"", kFieldStyle | style, id);
  if (picker != nullptr) {
    // The days the data files can hold.
    SYSTEMTIME range[2] = {};
    GetPalmDateRange(range[0], range[1]);
    // DTM_SETRANGE reads the minimum from element 0 and the maximum from element 1; both flags are
    // needed for both limits to apply.
    SendMessageW(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  }
  return Field(picker);
}
