// The one-line form of a waiting entry or a register transaction that the
// review and match views show: date, check number or type, payee and
// signed amount.
#pragma once

#include <string>

#include "platform/win32.h"

class CKVAccountList;
class CTransaction;

struct EntryLinePieces {
  std::u16string date;    // the short date
  std::u16string type;    // the check number of a numbered type, else the type's name
  std::u16string payee;
  std::u16string amount;  // signed, '.' as the decimal mark, e.g. -12.50
};

class DownloadEntryLine {
 public:
  static constexpr int kMaxChars = 99;

  // The pieces in the line's order.
  enum PieceIndex { kDatePiece, kTypePiece, kPayeePiece, kAmountPiece };

  // One piece of the line; empty for an index past the amount.
  static std::u16string Piece(const CTransaction& transaction, CKVAccountList* dataSet, int piece);
  static EntryLinePieces Pieces(const CTransaction& transaction, CKVAccountList* dataSet);
  // The pieces in the context's font, three spaces between them, within
  // `width` (KVColumnFit): the date and the amount whole where they fit,
  // the type and payee sharing the rest by their lengths, each kept
  // readable and cut with "..." to its share; an empty payee is seven
  // spaces and no separator. At most kMaxChars characters.
  static std::u16string Fit(HDC dc, const EntryLinePieces& pieces, int width);
  // The field's text becomes the transaction's line, measured in its font.
  static void Write(HWND field, const CTransaction& transaction, CKVAccountList* dataSet);
};
