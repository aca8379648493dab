#include "interpreter/commands/echo_command.h"

#include <string>

#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"

namespace interpreter {

void run_echo(std::string_view args, Session* session, CommandOutput* output) {
  // The character that ended the command word: a blank, or "." (also "\" or "/") glued to it.
  if (!args.empty() && args.front() != ' ') {
    output->out_line(args.substr(1));
    return;
  }
  const std::string_view text = skip_blanks(args);
  if (text.empty()) {
    output->out_line(session->echo ? msg::kEchoIsOn : msg::kEchoIsOff);
  } else if (same_word(trim_blanks(text), "ON")) {
    session->echo = true;
  } else if (same_word(trim_blanks(text), "OFF")) {
    session->echo = false;
  } else {
    output->out_line(text);
  }
}

}  // namespace interpreter
