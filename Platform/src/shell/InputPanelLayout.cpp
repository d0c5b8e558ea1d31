/*
 * Builds the keys of each board from rows measured in half-key units, scales them to a client
 * rectangle, finds the key under a point and works out which board follows a tap. Keys turns the
 * rows into boxes, KeyAt searches that list, and After takes the key found together with the board
 * it was tapped on. Nothing is kept between calls, so the caller holds the current board and the
 * key list.
 */
#include "shell/InputPanelLayout.h"

#include <cstddef>

namespace platform::shell {
namespace {

using Kind = InputPanelLayout::Key::Kind;

// A key of a row: its kind, its character, and its width in half key
// widths; each row adds up to kRowUnits.
struct KeySpec {
  Kind kind;
  char16_t character;
  int units;
};
using Row = std::vector<KeySpec>;
// Ten plain keys of 2 units fill a row. A smaller sum would leave a strip at the right under no
// key, and a larger one would run past the client area.
constexpr int kRowUnits = 20;

Row CharacterRow(std::u16string_view characters, int units = 2) {
  Row row;
  for (char16_t c : characters) row.push_back({Kind::kCharacter, c, units});
  return row;
}

Row Joined(Row row, const Row& more) {
  row.insert(row.end(), more.begin(), more.end());
  return row;
}

// Switch, comma, space, point and Enter: the bottom row of the text boards.
Row BottomRow(Kind toOther) {
  return {{toOther, 0, 4}, {Kind::kCharacter, u',', 2}, {Kind::kCharacter, u' ', 8},
          {Kind::kCharacter, u'.', 2}, {Kind::kEnter, 0, 4}};
}

std::vector<Row> LetterRows(bool capitals) {
  auto letters = [capitals](std::u16string_view lower) {
    std::u16string text(lower);
    // The shift from small to capital holds only for a to z, so the rows passed in must be plain
    // letters.
    if (capitals)
      for (char16_t& c : text) c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
  };
  // The units of the two uneven rows still add up to 20: 1 + 9 * 2 + 1 with the gaps, and 3 + 7 *
  // 2 + 3 with Shift and Backspace.
  return {CharacterRow(letters(u"qwertyuiop")),
          Joined(Joined({{Kind::kCharacter, 0, 1}}, CharacterRow(letters(u"asdfghjkl"))), {{Kind::kCharacter, 0, 1}}),
          Joined(Joined({{Kind::kShift, 0, 3}}, CharacterRow(letters(u"zxcvbnm"))), {{Kind::kBackspace, 0, 3}}),
          BottomRow(Kind::kToSymbols)};
}

std::vector<Row> SymbolRows() {
  return {CharacterRow(u"1234567890"), CharacterRow(u"-/:;()$&@\""),
          Joined(CharacterRow(u"'!?+=%*#"), {{Kind::kBackspace, 0, 4}}), BottomRow(Kind::kToLetters)};
}

std::vector<Row> NumberRows() {
  return {Joined(CharacterRow(u"789", 5), {{Kind::kBackspace, 0, 5}}), CharacterRow(u"456-", 5),
          CharacterRow(u"123.", 5), {{Kind::kCharacter, u'0', 10}, {Kind::kEnter, 0, 10}}};
}

std::vector<Row> RowsOf(InputPanelLayout::Board board) {
  switch (board) {
    case InputPanelLayout::Board::kLetters: return LetterRows(false);
    case InputPanelLayout::Board::kCapitals: return LetterRows(true);
    case InputPanelLayout::Board::kSymbols: return SymbolRows();
    case InputPanelLayout::Board::kNumbers: return NumberRows();
  }
  return {};
}

std::u16string LabelOf(const KeySpec& spec) {
  switch (spec.kind) {
    case Kind::kCharacter: return spec.character == u' ' ? u"space" : std::u16string(1, spec.character);
    case Kind::kBackspace: return u"<-";
    case Kind::kEnter: return u"Enter";
    case Kind::kShift: return u"Shift";
    case Kind::kToSymbols: return u"123";
    case Kind::kToLetters: return u"abc";
  }
  return {};
}

}  // namespace

std::vector<InputPanelLayout::Key> InputPanelLayout::Keys(Board board, const RECT& client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  std::vector<Key> keys;
  const std::vector<Row> rows = RowsOf(board);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Multiplying before dividing keeps the rounding from adding up, and each row ends exactly
    // where the next begins. A height of 81 gives edges at 0, 20, 40, 60 and 81.
    const int top = client.top + height * static_cast<int>(r) / kRowCount;
    const int bottom = client.top + height * static_cast<int>(r + 1) / kRowCount;
    int units = 0;
    for (const KeySpec& spec : rows[r]) {
      const int left = client.left + width * units / kRowUnits;
      // The units advance before a gap is skipped, so the keys after it still start past it.
      units += spec.units;
      // A spec with no character in a letters row is the gap that centres it.
      if (spec.kind == Kind::kCharacter && spec.character == 0) continue;
      keys.push_back(Key{spec.kind, spec.character, RECT{left, top, client.left + width * units / kRowUnits, bottom},
                         LabelOf(spec)});
    }
  }
  return keys;
}

// Boxes are half open, so a point on a shared edge belongs to the right or lower key. The result
// points into `keys` and is good only while that vector lives unchanged.
const InputPanelLayout::Key* InputPanelLayout::KeyAt(const std::vector<Key>& keys, POINT p) {
  for (const Key& key : keys)
    if (p.x >= key.box.left && p.x < key.box.right && p.y >= key.box.top && p.y < key.box.bottom) return &key;
  return nullptr;
}

InputPanelLayout::Board InputPanelLayout::After(Board board, const Key& key) {
  switch (key.kind) {
    case Kind::kShift: return board == Board::kCapitals ? Board::kLetters : Board::kCapitals;
    case Kind::kToSymbols: return Board::kSymbols;
    case Kind::kToLetters: return Board::kLetters;
    case Kind::kCharacter:
      // Only A to Z ends capitals; a space, comma or point typed there leaves them on.
      return board == Board::kCapitals && key.character >= u'A' && key.character <= u'Z' ? Board::kLetters : board;
    default: return board;
  }
}

}  // namespace platform::shell
