// command.com: the DOS command interpreter. "/C <command line>" runs one command line;
// without it, command lines are read from standard input. The current directory comes in
// from the starting program and is handed back to it at the end.
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "interpreter/interpreter.h"
#include "interpreter/invocation.h"
#include "interpreter/prompt_loop.h"
#include "platform/handover.h"
#include "platform/host_fd.h"

namespace {

class FdStreams : public interpreter::Streams {
 public:
  void write_out(std::string_view text) override { write_fd(STDOUT_FILENO, text); }
  void write_err(std::string_view text) override { write_fd(STDERR_FILENO, text); }

 private:
  // A closed stream loses the text, as the console would.
  static void write_fd(int fd, std::string_view text) {
    (void)platform::write_all(fd, text.data(), text.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  FdStreams streams;
  interpreter::Interpreter interp(platform::incoming_directory(), &streams);
  if (const std::optional<std::string> line = interpreter::command_from_args(argc, argv)) {
    interp.run(*line);
  } else {
    interpreter::run_prompt_loop(STDIN_FILENO, &interp, &streams);
  }
  platform::hand_back(interp.current());
  return 0;
}
