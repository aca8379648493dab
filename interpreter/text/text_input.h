// Standard input as text: what a pipe hands to the next command, kept in memory, or a file
// read a block at a time; and the reading of an input as the filters and CON take it.
#pragma once

#include <cstddef>
#include <string>

#include "interpreter/builtin/streams.h"
#include "platform/view/host_fd.h"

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

// Lines and keys taken from an open file as TextInput takes them from its text, read a block at
// a time, so that memory stays flat however long the file is. A read that fails ends it.
class FileInput final : public Input {
 public:
  explicit FileInput(platform::UniqueFd fd) : fd_(std::move(fd)) {}

  bool read_line(std::string* line) override;
  bool read_key() override;

 private:
  // False at the end of the file (or when a read fails).
  bool fill();

  platform::UniqueFd fd_;
  std::string block_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
};

// The lines of an input as the filters take them: up to its end or to the line holding a
// Ctrl-Z, what stands before the Ctrl-Z being the last line unless it is empty; each without
// its CR LF or LF end.
class TextLines {
 public:
  explicit TextLines(Input* input) : input_(input) {}
  // The next line; false after the last.
  bool next(std::string* line);

 private:
  Input* input_;
  bool ended_ = false;
};

// The text of `input`, each line ended by CR LF, up to its end or to the line holding a
// Ctrl-Z: what stands before the Ctrl-Z ends the text without a line end.
std::string read_text(Input* input);

}  // namespace interpreter
