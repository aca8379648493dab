#include "interpreter/prompt_loop.h"

#include <string>

namespace interpreter {

void run_prompt_loop(Input* input, Interpreter* interpreter, Streams* streams) {
  std::string line;
  while (!interpreter->exit_requested()) {
    if (interpreter->echo()) streams->write_out(interpreter->current().dos + ">");
    if (!input->read_line(&line)) break;
    interpreter->run(line);
  }
  streams->write_out("\r\n");
}

}  // namespace interpreter
