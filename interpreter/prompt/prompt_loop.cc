#include "interpreter/prompt/prompt_loop.h"

#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/dos_clock.h"
#include "interpreter/prompt/prompt_text.h"

namespace interpreter {
namespace {

// The prompt to show before the next line: PROMPT's text with its codes, "$P$G" when it is not
// set.
std::string prompt_of(const Interpreter& interpreter) {
  const std::string pattern = interpreter.variables().get("PROMPT");
  return prompt_text(pattern.empty() ? kDefaultPrompt : pattern, interpreter.current().dos,
                     read_clock());
}

}  // namespace

void run_prompt_loop(CommandLineReader* reader, Interpreter* interpreter, Streams* streams) {
  std::string line;
  bool ran = false;  // the last line was a command (or given up), not blanks
  while (!interpreter->exit_requested()) {
    const std::string prompt =
        interpreter->echo() ? (ran ? "\r\n" : "") + prompt_of(*interpreter) : std::string();
    const CommandLineReader::Result result = reader->read_command_line(prompt, &line);
    if (result == CommandLineReader::Result::kEnded) break;
    ran = result == CommandLineReader::Result::kInterrupted || !trim_blanks(line).empty();
    if (result == CommandLineReader::Result::kLine) interpreter->run(line);
  }
  streams->write_out("\r\n");
}

}  // namespace interpreter
