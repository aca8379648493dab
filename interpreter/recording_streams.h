// Test support: Streams that keep what the interpreter writes.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/interpreter.h"

namespace interpreter {

class RecordingStreams : public Streams {
 public:
  void write_out(std::string_view text) override { out += text; }
  void write_err(std::string_view text) override { err += text; }

  std::string out;
  std::string err;
};

}  // namespace interpreter
