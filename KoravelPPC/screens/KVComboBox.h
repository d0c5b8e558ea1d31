// Filling and reading a drop-down list's choices.
#pragma once

#include <string>

#include "platform/win32.h"

class KVComboBox {
 public:
  // Appends a choice at the end of the list.
  static void AddText(HWND combo, const std::u16string& text);
  // Appends the resource text `textId` (at most 98 characters).
  static void AddText(HWND combo, UINT textId);
  // Appends `count` resource texts from `firstTextId` on, one id apart.
  static void AddTexts(HWND combo, UINT firstTextId, int count);
  // The chosen index; -1 while nothing is chosen.
  static int Selection(HWND combo);
  // `width`, or the wider one the closed field needs to show its longest
  // choice whole and clear of the arrow.
  static int WidthForChoices(HWND combo, int width);
};
