// Streams that keep what the interpreter writes, and standard input from a text, for the
// interpreter's tests.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "interpreter/streams.h"
#include "interpreter/text_input.h"

namespace interpreter {

class RecordingStreams : public Streams {
 public:
  void write_out(std::string_view text) override { out += text; }
  void write_err(std::string_view text) override { err += text; }
  ScreenSize screen_size() const override { return screen; }

  std::string out;
  std::string err;
  ScreenSize screen;
};

// Lines and keys taken from a text in turn, as a pipe feeds a command.
using ScriptedInput = TextInput;

}  // namespace interpreter
