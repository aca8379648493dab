// A command line as it is typed at the prompt: its text, the cursor, insert or overwrite, and
// the lines typed since the interpreter started, to go back to with Up and Down.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/console/key_decoder.h"

namespace interpreter {

class LineEdit {
 public:
  // As DOS keeps a command line: at most this many bytes; what is typed beyond is dropped.
  static constexpr std::size_t kMaxLength = 127;

  // `history`: the lines typed before, oldest first; it outlives this.
  explicit LineEdit(const std::vector<std::string>* history) : history_(history) {
    recalled_ = history_->size();
  }

  // Left, Right, Home, End move the cursor; Backspace and Delete take away the character before
  // or under it; Ins switches between inserting (the start) and overwriting; Esc empties the
  // line; Up and Down go through the lines typed before (below the newest, an empty line); F3
  // takes the rest of the newest of them, from the length of this line on; F6 types the Ctrl-Z
  // that ends a text typed at CON. Other keys change nothing. The cursor moves by whole UTF-8
  // characters.
  void apply(const platform::KeyPress& press);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }  // a byte index of text()
  bool overwriting() const { return overwrite_; }

 private:
  void type(char c);
  void recall(std::size_t index);
  std::size_t next(std::size_t at) const;
  std::size_t previous(std::size_t at) const;

  const std::vector<std::string>* history_;
  std::size_t recalled_;  // the history line shown, history_->size() for none
  std::string text_;
  std::size_t cursor_ = 0;
  bool overwrite_ = false;
};

}  // namespace interpreter
