// The text of an edit control with its selection: the anchor where the
// selection began and the caret where it ends. Positions are character
// indexes; every change keeps them within the text.
#pragma once

#include <cstddef>
#include <string>

namespace platform::controls {

class EditBuffer {
 public:
  static constexpr size_t kDefaultLimit = 0x7FFFFFFE;

  const std::u16string& text() const { return text_; }
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  size_t limit() const { return limit_; }

  // Replaces the text whole (not limited); the caret goes to the start.
  void setText(const std::u16string& text);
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
  Change replaceSelection(const std::u16string& insertion);
  // Backspace and Delete: the selection, else one character (a CR LF pair
  // counts as one).
  Change deleteBackward();
  Change deleteForward();

  size_t previousPosition(size_t position) const;
  size_t nextPosition(size_t position) const;

 private:
  std::u16string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_ = kDefaultLimit;
};

}  // namespace platform::controls
