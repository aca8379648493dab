// Standard input as text: what a pipe hands to the next command or a "<" file holds, kept in
// memory, and the reading of a whole input as the filters and CON take it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "interpreter/builtin/streams.h"

namespace interpreter {

// Lines and keys taken from a text in turn; a key is one byte of it.
class TextInput final : public Input {
 public:
  explicit TextInput(std::string text) : text_(std::move(text)) {}

  bool read_line(std::string* line) override;
  bool read_key() override;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// The text of `input`, each line ended by CR LF, up to its end or to the line holding a
// Ctrl-Z: what stands before the Ctrl-Z ends the text without a line end.
std::string read_text(Input* input);

// The lines of a text up to its first Ctrl-Z, each without its CR LF or LF end.
std::vector<std::string> split_text_lines(std::string_view text);

}  // namespace interpreter
