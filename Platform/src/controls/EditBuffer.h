// The text of an edit control with its selection: the anchor where the
// selection began and the caret where it ends. Positions are character
// indexes; every change keeps them within the text. The text may be a
// password: no storage it leaves (grown out of, cut off, the buffer gone)
// keeps a character of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kernel/SecureWipe.h"

namespace platform::controls {

class EditBuffer {
 public:
  static constexpr size_t kDefaultLimit = 0x7FFFFFFE;

  EditBuffer();
  EditBuffer(const EditBuffer& other);
  EditBuffer& operator=(const EditBuffer& other);
  ~EditBuffer();

  std::u16string_view text() const { return text_; }
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  size_t limit() const { return limit_; }

  // Replaces the text whole (not limited); the caret goes to the start.
  void setText(std::u16string_view text);
  // 0 means no limit of the control's own.
  void setLimit(size_t limit);
  // Out-of-range positions clamp to the end of the text.
  void select(size_t anchor, size_t caret);
  void moveCaret(size_t position, bool extend);

  struct Change {
    bool changed = false;
    bool truncated = false;  // the limit cut the insertion short
  };
  // Replaces the selection; an insertion is cut to what the limit leaves.
  Change replaceSelection(std::u16string_view insertion);
  // Backspace and Delete: the selection, else one character (a CR LF pair
  // counts as one).
  Change deleteBackward();
  Change deleteForward();

  size_t previousPosition(size_t position) const;
  size_t nextPosition(size_t position) const;

 private:
  using Text = std::basic_string<char16_t, std::char_traits<char16_t>, platform::WipingAllocator<char16_t>>;
  // Clears what lies between the end of the text and the end of its block.
  void wipeUnused();

  Text text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_ = kDefaultLimit;
};

}  // namespace platform::controls
