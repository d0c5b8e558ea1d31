/*
 * Makes visible static child controls; the variant with a text id loads its string and hands it to
 * the one that creates the window.
 */
#include "screens/KVLabel.h"

#include "shell/CKVUIHelper.h"

namespace {

constexpr int kLabelChars = 100;

}  // namespace

HWND KVLabel::Create(HWND parent, UINT textId, const RECT& place) {
  // Zeroed, so id 0 or a missing string gives an empty label instead of stray characters.
  WCHAR loaded[kLabelChars + 1] = {};
  if (textId != 0) LoadStringW(CKVUIHelper::GetInstance().GetInstanceHandle(), textId, loaded, kLabelChars);
  return CreateWithText(parent, loaded, place);
}

HWND KVLabel::CreateWithText(HWND parent, const char16_t* text, const RECT& place) {
  return CreateWindowExW(0, u"STATIC", text, WS_CHILD | WS_VISIBLE, place.left, place.top, place.right, place.bottom,
                         parent, nullptr, CKVUIHelper::GetInstance().GetInstanceHandle(), nullptr);
}
