#include "screens/KVComboBox.h"

#include "screens/KVUserMessage.h"

namespace {

constexpr int kChoiceChars = 99;

}  // namespace

void KVComboBox::AddText(HWND combo, const std::u16string& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void KVComboBox::AddText(HWND combo, UINT textId) { AddText(combo, KVUserMessage::LoadText(textId, kChoiceChars)); }

void KVComboBox::AddTexts(HWND combo, UINT firstTextId, int count) {
  for (int i = 0; i < count; ++i) AddText(combo, firstTextId + static_cast<UINT>(i));
}

int KVComboBox::Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
