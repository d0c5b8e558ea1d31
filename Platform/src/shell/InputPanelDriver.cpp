// The headless driver's taps on the input panel's keys.
#include "platform/headless_driver.h"
#include "platform/headless_driver_shell.h"
#include "shell/InputPanel.h"

namespace platform::headless {
namespace {

using shell::InputPanelLayout;
using Board = InputPanelLayout::Board;
using Key = InputPanelLayout::Key;

HWND Panel() { return FindWindowByClass(u"SipWndClass"); }

std::vector<Key> KeysOnScreen(HWND panel) {
  RECT box{};
  GetWindowRect(panel, &box);
  return InputPanelLayout::Keys(shell::InputPanelBoard(), RECT{box.left, box.top, box.right, box.bottom});
}

bool Matches(const Key& key, char16_t c) {
  if (c == u'\r') return key.kind == Key::Kind::kEnter;
  if (c == u'\b') return key.kind == Key::Kind::kBackspace;
  return key.kind == Key::Kind::kCharacter && key.character == c;
}

// Taps the first key of the shown board that `wanted` picks.
template <class Wanted>
bool TapKey(Wanted wanted) {
  HWND panel = Panel();
  if (panel == nullptr) return false;
  for (const Key& key : KeysOnScreen(panel)) {
    if (!wanted(key)) continue;
    Tap((key.box.left + key.box.right) / 2, (key.box.top + key.box.bottom) / 2);
    return true;
  }
  return false;
}

bool TapKind(Key::Kind kind) {
  return TapKey([kind](const Key& key) { return key.kind == kind; });
}

bool OnBoard(char16_t c) {
  HWND panel = Panel();
  if (panel == nullptr) return false;
  for (const Key& key : KeysOnScreen(panel))
    if (Matches(key, c)) return true;
  return false;
}

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// One tap of a switch key towards the board that has `c`: Shift between
// the letters and the capitals, "123" to the symbols, "abc" back; the
// numbers keypad has none.
bool TowardsBoardOf(char16_t c) {
  const bool capital = c >= u'A' && c <= u'Z';
  switch (shell::InputPanelBoard()) {
    case Board::kLetters: return TapKind(capital ? Key::Kind::kShift : Key::Kind::kToSymbols);
    case Board::kCapitals: return TapKind(IsLetter(c) ? Key::Kind::kShift : Key::Kind::kToSymbols);
    case Board::kSymbols: return TapKind(Key::Kind::kToLetters);
    case Board::kNumbers: return false;
  }
  return false;
}

}  // namespace

bool TapInputPanelKeys(const std::u16string& text) {
  for (char16_t c : text) {
    for (int switches = 0; !OnBoard(c); ++switches)
      if (switches == 2 || !TowardsBoardOf(c)) return false;
    TapKey([c](const Key& key) { return Matches(key, c); });
  }
  return true;
}

PanelBoard InputPanelBoard() { return static_cast<PanelBoard>(shell::InputPanelBoard()); }

}  // namespace platform::headless
