// The prompt's command lines typed at a terminal, edited as they are typed (LineEdit): the keys
// read one at a time in the terminal's raw mode, the line shown again after each one. Ctrl-C
// gives the line up with "^C"; Ctrl-Z stops the job; Ctrl-D on an empty line ends the input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interpreter/prompt_loop.h"
#include "interpreter/streams.h"

namespace interpreter {

class TerminalLineReader final : public CommandLineReader {
 public:
  // Keys come from the terminal on `fd`, what is shown goes to `streams`' standard output;
  // `plain` reads the line when the terminal's modes can't be changed.
  TerminalLineReader(int fd, Streams* streams, Input* plain)
      : fd_(fd), streams_(streams), plain_(plain) {}

  Result read_command_line(std::string_view prompt, std::string* line) override;

 private:
  int fd_;
  Streams* streams_;
  Input* plain_;
  std::vector<std::string> history_;  // every line typed, oldest first
  std::string typed_ahead_;           // bytes read beyond the last key
};

}  // namespace interpreter
