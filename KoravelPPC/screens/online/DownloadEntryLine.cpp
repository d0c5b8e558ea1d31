/*
 * Turns a transaction into one line of text and puts it in a window. Write selects the window's
 * font into its device context, Pieces makes the four strings, and Fit measures them in that same
 * context, shares out the width and joins them. The widths hold only for the font selected at that
 * moment, so the selection has to come before Fit.
 */
#include "screens/online/DownloadEntryLine.h"

#include <algorithm>
#include <vector>

#include "model/Amounts.h"
#include "model/CKVAccountList.h"
#include "model/CTransaction.h"
#include "model/CTransactionTypeList.h"
#include "model/DateUtils.h"
#include "screens/KVColumnFit.h"
#include "screens/KVText.h"
#include "screens/KVTextExtent.h"

namespace {

constexpr char16_t kSeparator[] = u"   ";
constexpr char16_t kNoPayee[] = u"       ";

std::u16string Fitted(HDC dc, const std::u16string& text, int width) {
  return KVTextExtent::FitWithEllipsis(dc, text, width);
}

// The account list is needed only for a type without a number. A null list, a failed lookup or a
// null type list gives an empty string, so the other pieces can still be shown.
std::u16string TypeText(const CTransaction& transaction, CKVAccountList* dataSet) {
  if (transaction.HasNumberedType()) {
    const std::string number = std::to_string(transaction.GetCheckNumber());
    // The number's text is plain ASCII, so widening it char by char gives correct UTF-16.
    return std::u16string(number.begin(), number.end());
  }
  CTransactionTypeList* types = nullptr;
  if (dataSet == nullptr || dataSet->GetTransactionTypeList(&types) != 0 || types == nullptr) return u"";
  return kv::Wide(types->GetNameById(transaction.GetTypeId()));
}

}  // namespace

std::u16string DownloadEntryLine::Piece(const CTransaction& transaction, CKVAccountList* dataSet, int piece) {
  switch (piece) {
    case kDatePiece: {
      WCHAR date[64] = {};
      return FormatPalmDateW(date, 64, transaction.GetDate(), DATE_SHORTDATE) != 0 ? std::u16string(date) : u"";
    }
    case kTypePiece: return TypeText(transaction, dataSet);
    case kPayeePiece: return kv::Wide(transaction.GetName());
    case kAmountPiece: {
      char amount[kAmountTextSize] = {};
      return kv::Wide(FormatAmount(transaction.GetSignedAmount(), amount, kAmountPlain, '.'));
    }
    default: return {};
  }
}

EntryLinePieces DownloadEntryLine::Pieces(const CTransaction& transaction, CKVAccountList* dataSet) {
  return EntryLinePieces{Piece(transaction, dataSet, kDatePiece), Piece(transaction, dataSet, kTypePiece),
                         Piece(transaction, dataSet, kPayeePiece), Piece(transaction, dataSet, kAmountPiece)};
}

std::u16string DownloadEntryLine::Fit(HDC dc, const EntryLinePieces& pieces, int width) {
  // The separators' room first, then the date and the amount whole, the
  // type and payee sharing what is left by their lengths: the payee, which
  // names the entry, and a type as short as a word (a check number) kept
  // readable, a longer type at least two letters and "...", and the payee
  // too at worst so that the amount stays whole.
  const int separator = KVTextExtent::Width(dc, kSeparator);
  // This sum must match the string joined below: three separators with a payee, or two and the
  // seven blanks without one.
  const int separators = 2 * separator + (pieces.payee.empty() ? KVTextExtent::Width(dc, kNoPayee) : separator);
  const int readable = KVTextExtent::Width(dc, KVColumnFit::kReadableSample);
  const int least = KVTextExtent::Width(dc, KVColumnFit::kLeastSample);
  auto text = [&](const std::u16string& piece, bool named) {
    const int need = std::max(1, KVTextExtent::Width(dc, piece));
    // With readable 40 and least 20, a type needing 30 has the minimum 30, a type needing 90 the
    // minimum 20, and a payee needing 90 the minimum 40.
    const int floor = named || need <= readable ? readable : least;
    return KVColumnSpec::Text({.widest = need, .minimum = std::min(need, floor), .least = std::min(need, least)}, need);
  };
  const int amount = KVTextExtent::Width(dc, pieces.amount);
  // The widths come back in the order of the columns. An empty payee still takes a column of width
  // 0, so that the amount stays at index 3.
  const std::vector<int> widths = KVColumnFit::Fit(
      width - separators,
      {KVColumnSpec::Date({.widest = KVTextExtent::Width(dc, pieces.date)}), text(pieces.type, false),
       pieces.payee.empty() ? KVColumnSpec::Image(0) : text(pieces.payee, true),
       KVColumnSpec::Amount({.widest = amount, .ordinary = amount})});
  std::u16string line =
      Fitted(dc, pieces.date, widths[0]) + kSeparator + Fitted(dc, pieces.type, widths[1]) + kSeparator;
  line += pieces.payee.empty() ? std::u16string(kNoPayee) : Fitted(dc, pieces.payee, widths[2]) + kSeparator;
  line += Fitted(dc, pieces.amount, widths[3]);
  if (line.size() > kMaxChars) line.resize(kMaxChars);
  return line;
}

void DownloadEntryLine::Write(HWND field, const CTransaction& transaction, CKVAccountList* dataSet) {
  if (field == nullptr) return;
  HDC dc = GetDC(field);
  if (dc == nullptr) return;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
  // WM_GETFONT gives null for a window using the system font; then nothing is selected and nothing
  // has to be put back.
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  RECT client{};
  GetClientRect(field, &client);
  const std::u16string line = Fit(dc, Pieces(transaction, dataSet), client.right - client.left);
  // The earlier font goes back before the context is released, so the window's own font is not
  // left selected in it.
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(field, dc);
  SetWindowTextW(field, line.c_str());
}
