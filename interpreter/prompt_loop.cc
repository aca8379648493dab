#include "interpreter/prompt_loop.h"

#include <string>

#include "interpreter/command_line.h"

namespace interpreter {

void run_prompt_loop(Input* input, Interpreter* interpreter, Streams* streams) {
  std::string line;
  bool ran = false;  // the last line was a command, not blanks
  while (!interpreter->exit_requested()) {
    if (interpreter->echo()) streams->write_out((ran ? "\r\n" : "") + interpreter->prompt());
    if (!input->read_line(&line)) break;
    ran = !trim_blanks(line).empty();
    interpreter->run(line);
  }
  streams->write_out("\r\n");
}

}  // namespace interpreter
