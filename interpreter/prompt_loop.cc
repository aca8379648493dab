#include "interpreter/prompt_loop.h"

#include <unistd.h>

#include <string>

#include "interpreter/command_line.h"

namespace interpreter {
namespace {

// One line from `fd` without its end; false at the end of the input with nothing read.
bool read_line(int fd, std::string* line) {
  line->clear();
  char c = 0;
  ssize_t got = 0;
  while ((got = ::read(fd, &c, 1)) == 1 && c != '\n') *line += c;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return got == 1 || !line->empty();
}

}  // namespace

void run_prompt_loop(int in_fd, Interpreter* interpreter, Streams* streams) {
  std::string line;
  while (true) {
    streams->write_out(interpreter->current().dos + ">");
    if (!read_line(in_fd, &line) || same_word(trim_blanks(line), "EXIT")) break;
    interpreter->run(line);
  }
  streams->write_out("\r\n");
}

}  // namespace interpreter
