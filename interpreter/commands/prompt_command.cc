#include "interpreter/commands/prompt_command.h"

#include "interpreter/builtin/arguments.h"

namespace interpreter {

// PROMPT alone removes the variable, which brings back the default prompt.
void run_prompt(std::string_view args, Session* session, CommandOutput*) {
  session->variables.set("PROMPT", typed_value(args));
}

}  // namespace interpreter
