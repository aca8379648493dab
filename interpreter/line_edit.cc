/*
 * Edits a command line one key press at a time: apply() maps each key to a change of the text, the
 * cursor, the mode or the place in the history. The cursor is a byte index, and next() and
 * previous() step over UTF-8 continuation bytes to move it by whole characters. Typed text arrives
 * byte by byte through type().
 */
#include "interpreter/line_edit.h"

#include "platform/dos/end_of_text.h"

namespace interpreter {

using platform::continues_character;

std::size_t LineEdit::next(std::size_t at) const {
  if (at < text_.size()) ++at;
  while (at < text_.size() && continues_character(text_[at])) ++at;
  return at;
}

std::size_t LineEdit::previous(std::size_t at) const {
  if (at > 0) --at;
  while (at > 0 && continues_character(text_[at])) --at;
  return at;
}

// Only a character's first byte removes the one under the cursor; its continuation bytes are just
// inserted, so a two-byte character replaces one character, not two. Erasing before the length
// check lets overwriting go on in a full line.
void LineEdit::type(char c) {
  if (!continues_character(c) && overwrite_ && cursor_ < text_.size()) {
    text_.erase(cursor_, next(cursor_) - cursor_);
  }
  if (text_.size() >= kMaxLength) return;
  text_.insert(cursor_, 1, c);
  ++cursor_;
}

void LineEdit::recall(std::size_t index) {
  recalled_ = index;
  // An index equal to the history's size stands for the empty line below the newest.
  text_ = index < history_->size() ? (*history_)[index] : std::string();
  cursor_ = text_.size();
}

void LineEdit::apply(const platform::KeyPress& press) {
  using platform::Key;
  switch (press.key) {
    case Key::kCharacter:
      type(press.character);
      break;
    case Key::kF6:
      type(platform::kEndOfText);
      break;
    case Key::kLeft:
      cursor_ = previous(cursor_);
      break;
    case Key::kRight:
      cursor_ = next(cursor_);
      break;
    case Key::kHome:
      cursor_ = 0;
      break;
    case Key::kEnd:
      cursor_ = text_.size();
      break;
    case Key::kBackspace:
      if (cursor_ > 0) {
        const std::size_t from = previous(cursor_);
        text_.erase(from, cursor_ - from);
        cursor_ = from;
      }
      break;
    case Key::kDelete:
      // At the end of the line next() returns the cursor itself, so nothing is erased.
      text_.erase(cursor_, next(cursor_) - cursor_);
      break;
    case Key::kInsert:
      overwrite_ = !overwrite_;
      break;
    case Key::kEscape:
      text_.clear();
      cursor_ = 0;
      break;
    case Key::kUp:
      if (recalled_ > 0) recall(recalled_ - 1);
      break;
    case Key::kDown:
      if (recalled_ < history_->size()) recall(recalled_ + 1);
      break;
    case Key::kF3:
      // After "ECHO", four bytes long, the newest line gives its text from byte 4 on; a line
      // already as long gets nothing.
      if (!history_->empty() && history_->back().size() > text_.size()) {
        text_ += history_->back().substr(text_.size());
      }
      cursor_ = text_.size();
      break;
    default:
      break;
  }
}

}  // namespace interpreter
