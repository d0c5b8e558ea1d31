/*
 * Holds an edit field's text with its anchor, caret and length limit, and carries out the edits.
 * Both deletions widen an empty selection by one step and pass through replaceSelection, which
 * applies the limit and places the caret. Storage is reserved before it is filled, and what an
 * assignment or edit leaves behind in it is wiped, as is the whole buffer at destruction.
 */
#include "controls/EditBuffer.h"

#include <algorithm>

namespace platform::controls {
namespace {

// Held on the heap from the start, never in the string object itself,
// which no allocator clears.
constexpr size_t kFirstCapacity = 32;

}  // namespace

EditBuffer::EditBuffer() { text_.reserve(kFirstCapacity); }

// text_ is left out of the initialisers, because a plain copy of a short text may stay inside the
// string object; reserving first prevents that.
EditBuffer::EditBuffer(const EditBuffer& other)
    : anchor_(other.anchor_), caret_(other.caret_), limit_(other.limit_) {
  text_.reserve(std::max(kFirstCapacity, other.text_.size()));
  text_.assign(other.text_);
}

EditBuffer& EditBuffer::operator=(const EditBuffer& other) {
  if (this == &other) return *this;
  text_.reserve(other.text_.size());
  text_.assign(other.text_);
  wipeUnused();
  anchor_ = other.anchor_;
  caret_ = other.caret_;
  limit_ = other.limit_;
  return *this;
}

EditBuffer::~EditBuffer() { SecureWipe(text_.data(), (text_.capacity() + 1) * sizeof(char16_t)); }

void EditBuffer::wipeUnused() {
  // Starts after the terminator. With capacity 32 and 5 units of text it skips 6 and clears 27,
  // which reaches the end of the 33 units of storage.
  SecureWipe(text_.data() + text_.size() + 1, (text_.capacity() - text_.size()) * sizeof(char16_t));
}

void EditBuffer::setText(std::u16string_view text) {
  text_.reserve(text.size());
  text_.assign(text);
  wipeUnused();
  anchor_ = caret_ = 0;
}

void EditBuffer::setLimit(size_t limit) { limit_ = limit ? limit : kDefaultLimit; }

void EditBuffer::select(size_t anchor, size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
}

void EditBuffer::moveCaret(size_t position, bool extend) {
  caret_ = std::min(position, text_.size());
  if (!extend) anchor_ = caret_;
}

EditBuffer::Change EditBuffer::replaceSelection(std::u16string_view insertion) {
  size_t start = selectionStart(), end = selectionEnd();
  size_t remaining = text_.size() - (end - start);
  // Compared first because the subtraction is unsigned and setText may exceed the limit. Limit 10
  // with 8 units, 3 of them selected, leaves room for 5, so inserting 7 keeps 5 and sets
  // truncated.
  size_t room = limit_ > remaining ? limit_ - remaining : 0;
  std::u16string_view kept = insertion.substr(0, std::min(room, insertion.size()));
  // Never split a CR LF pair at the limit.
  if (kept.size() < insertion.size() && !kept.empty() && kept.back() == u'\r') kept.remove_suffix(1);
  Change change;
  change.truncated = kept.size() < insertion.size();
  // With no room but a selection, the edit goes on and deletes the selection.
  if (kept.empty() && start == end) return change;
  text_.replace(start, end - start, kept);
  wipeUnused();
  anchor_ = caret_ = start + kept.size();
  change.changed = true;
  return change;
}

EditBuffer::Change EditBuffer::deleteBackward() {
  if (!hasSelection()) {
    if (caret_ == 0) return {};
    anchor_ = previousPosition(caret_);
  }
  return replaceSelection(u"");
}

EditBuffer::Change EditBuffer::deleteForward() {
  if (!hasSelection()) {
    if (caret_ >= text_.size()) return {};
    anchor_ = nextPosition(caret_);
  }
  return replaceSelection(u"");
}

size_t EditBuffer::previousPosition(size_t position) const {
  if (position == 0) return 0;
  // From 3 in a, CR, LF, b this returns 1, so the caret does not stop inside the pair.
  if (position >= 2 && text_[position - 1] == u'\n' && text_[position - 2] == u'\r') return position - 2;
  return position - 1;
}

size_t EditBuffer::nextPosition(size_t position) const {
  if (position >= text_.size()) return text_.size();
  if (text_[position] == u'\r' && position + 1 < text_.size() && text_[position + 1] == u'\n')
    return position + 2;
  return position + 1;
}

}  // namespace platform::controls
