// The input panel's keyboards and where their keys lie: letters (with
// Shift for capitals and a key to digits and symbols), those digits and
// symbols, and the numbers keypad an edit in the numbers input mode brings
// up. Plain data, drawn and tapped by the panel.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::shell {

class InputPanelLayout {
 public:
  enum class Board { kLetters, kCapitals, kSymbols, kNumbers };

  struct Key {
    enum class Kind { kCharacter, kBackspace, kEnter, kShift, kToSymbols, kToLetters };
    Kind kind = Kind::kCharacter;
    char16_t character = 0;  // for kCharacter
    RECT box{};              // in the panel's client area
    std::u16string label;
  };

  static constexpr int kRowCount = 4;

  // The board's keys over `client`, row by row, left to right; every row
  // spans the width, rows share the height.
  static std::vector<Key> Keys(Board board, const RECT& client);
  // The key under `p`, or null.
  static const Key* KeyAt(const std::vector<Key>& keys, POINT p);
  // The board a tap on `key` leaves: Shift turns capitals on and off, a
  // capital letter turns them off again, the switch keys change boards.
  static Board After(Board board, const Key& key);
};

}  // namespace platform::shell
