// Builds a form view's controls: each is a visible child of the view with
// its control id, and each field joins the form's focus order in the order
// it is made. Labels take no focus; a bold label's font is kept by the
// view until its windows are gone.
#pragma once

#include "platform/win32.h"
#include "screens/KVForm.h"
#include "screens/KVLayout.h"
#include "screens/KVOwnedHandles.h"

class KVFormBuilder {
 public:
  // Bold labels: weight 600, s(13) pixels high.
  static constexpr int kBoldLabelHeight = 13;

  KVFormBuilder(HWND view, HINSTANCE instance, const KVLayout& layout, KVForm& form,
                KVOwnedHandles& owned)
      : view_(view), instance_(instance), layout_(layout), form_(form), owned_(owned) {}

  // A static text from the string table, or given; `style` adds SS_RIGHT and the like.
  HWND Label(UINT textId, DWORD style = 0);
  HWND BoldLabel(UINT textId, DWORD style = 0);
  HWND BoldLabelText(const char16_t* text, DWORD style = 0);
  // A bordered edit holding at most `limit` characters (0: no limit); one of
  // ES_NUMBER selects a lone zero as an amount edit does.
  HWND Edit(int id, int limit, DWORD style = ES_AUTOHSCROLL);
  // A bordered drop-down list.
  HWND Combo(int id, DWORD style = CBS_DROPDOWNLIST);
  HWND Check(int id, UINT textId);
  // An automatic radio button; `groupStart` begins a new group.
  HWND Radio(int id, UINT textId, bool groupStart = false);
  // The UI helper's amount edit with `decimals` places.
  HWND Amount(int id, int limit, int decimals = 2);
  HWND DatePicker(int id, DWORD style = 0);

 private:
  HWND Child(const char16_t* className, const char16_t* text, DWORD style, int id);
  HWND Field(HWND control);
  HWND MakeBold(HWND label);

  HWND view_;
  HINSTANCE instance_;
  const KVLayout& layout_;
  KVForm& form_;
  KVOwnedHandles& owned_;
};
