// PROMPT: the prompt's text, changed for the rest of the run.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// "PROMPT text" or "PROMPT=text" sets PROMPT to the text as typed; "PROMPT" alone removes it.
void run_prompt(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
