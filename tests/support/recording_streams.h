// Streams that keep what the interpreter writes, and standard input from a text, for the
// interpreter's tests.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "interpreter/streams.h"

namespace interpreter {

class RecordingStreams : public Streams {
 public:
  void write_out(std::string_view text) override { out += text; }
  void write_err(std::string_view text) override { err += text; }

  std::string out;
  std::string err;
};

// Lines and keys taken from `text` in turn; a key is one byte of it.
class ScriptedInput : public Input {
 public:
  explicit ScriptedInput(std::string text) : text_(std::move(text)) {}

  bool read_line(std::string* line) override {
    if (pos_ == text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    pos_ = std::min(end + 1, text_.size());
    return true;
  }
  bool read_key() override {
    if (pos_ == text_.size()) return false;
    ++pos_;
    return true;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace interpreter
