/*
 * Alternates reading and running command lines until the input ends or an exit is requested,
 * remembering between rounds whether the next prompt needs an empty line before it.
 */
#include "interpreter/prompt_loop.h"

#include "interpreter/command_line.h"

namespace interpreter {

void run_prompt_loop(CommandLineReader* reader, Interpreter* interpreter, Streams* streams) {
  std::string line;
  bool ran = false;  // the last line was a command (or given up), not blanks
  while (!interpreter->exit_requested()) {
    const std::string prompt =
        interpreter->echo() ? (ran ? "\r\n" : "") + interpreter->prompt() : std::string();
    const CommandLineReader::Result result = reader->read_command_line(prompt, &line);
    if (result == CommandLineReader::Result::kEnded) break;
    // A blank line still goes to run, but leaves this false, so pressing Enter repeatedly adds no
    // empty lines.
    ran = result == CommandLineReader::Result::kInterrupted || !trim_blanks(line).empty();
    if (result == CommandLineReader::Result::kLine) interpreter->run(line);
  }
  streams->write_out("\r\n");
}

}  // namespace interpreter
