// The interpreter at its prompt: command lines read one a line, each after the prompt ("C:\TMP>"
// unless PROMPT says otherwise) while ECHO is on, and after a command an empty line before the
// prompt, as DOS shows it.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/interpreter.h"
#include "interpreter/streams.h"

namespace interpreter {

// Where the prompt's command lines come from.
class CommandLineReader {
 public:
  enum class Result { kLine, kInterrupted, kEnded };
  virtual ~CommandLineReader() = default;
  // Shows `prompt` and reads one command line, without its line end. kInterrupted: the user
  // gave it up with Ctrl-C; kEnded: the end of the input.
  virtual Result read_command_line(std::string_view prompt, std::string* line) = 0;
};

// Standard input as the commands read it, the prompt written before each line.
class PlainLineReader final : public CommandLineReader {
 public:
  PlainLineReader(Input* input, Streams* streams) : input_(input), streams_(streams) {}
  Result read_command_line(std::string_view prompt, std::string* line) override {
    streams_->write_out(prompt);
    if (input_->read_line(line)) return Result::kLine;
    if (!input_->interrupted()) return Result::kEnded;
    streams_->write_out(input_->take_interrupt());
    return Result::kInterrupted;
  }

 private:
  Input* input_;
  Streams* streams_;
};

// Runs every line read from `reader` until the end of its input or until EXIT has run. A line
// given up with Ctrl-C runs nothing.
void run_prompt_loop(CommandLineReader* reader, Interpreter* interpreter, Streams* streams);

}  // namespace interpreter
