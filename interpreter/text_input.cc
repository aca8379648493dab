/*
 * Serves a text held in memory as input, by line or by key from one shared position, and gathers
 * or splits lines up to the end-of-text mark.
 */
#include "interpreter/text_input.h"

#include <algorithm>

#include "platform/dos/end_of_text.h"

namespace interpreter {

bool TextInput::read_line(std::string* line) {
  if (pos_ == text_.size()) return false;
  const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
  *line = text_.substr(pos_, end - pos_);
  if (!line->empty() && line->back() == '\r') line->pop_back();
  // Past an unterminated last line, end + 1 would overshoot and the equality test for the end
  // would miss: "a\r\nb" leaves 3, then 4.
  pos_ = std::min(end + 1, text_.size());
  return true;
}

bool TextInput::read_key() {
  if (pos_ == text_.size()) return false;
  ++pos_;
  return true;
}

std::string read_text(Input* input) {
  std::string text;
  std::string line;
  while (input->read_line(&line)) {
    const std::size_t end = line.find(platform::kEndOfText);
    if (end != std::string::npos) return text + line.substr(0, end);
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> split_text_lines(std::string_view text) {
  TextInput input{std::string(text.substr(0, text.find(platform::kEndOfText)))};
  std::vector<std::string> lines;
  std::string line;
  while (input.read_line(&line)) lines.push_back(line);
  return lines;
}

}  // namespace interpreter
