/*
 * Lists the variables or changes one, splitting the text at its first "=".
 */
#include "interpreter/commands/set_command.h"

#include <string>

#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"

namespace interpreter {

void run_set(std::string_view args, Session* session, CommandOutput* output) {
  const std::string_view text = skip_blanks(args);
  if (text.empty()) {
    for (const std::string& entry : session->variables.entries()) output->out_line(entry);
    return;
  }
  const std::size_t equals = text.find('=');
  // Leading blanks are already gone, so an "=" at 0 means an empty name.
  if (equals == std::string_view::npos || equals == 0) {
    output->err_line(msg::kSyntaxError);
    return;
  }
  // "A=B=C" sets A to "B=C"; "A=" passes an empty value, which removes A.
  session->variables.set(text.substr(0, equals), text.substr(equals + 1));
}

}  // namespace interpreter
