// PROMPT: the prompt's text, changed for the rest of the run.
#pragma once

#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// Its usage, shown by HELP and by "/?" after the command.
inline constexpr std::string_view kPromptUsage =
    "Changes the command prompt.\n"
    "\n"
    "PROMPT [text]\n"
    "\n"
    "  text  The new prompt: characters, and these codes:\n"
    "        $Q = (equal sign)           $D  Current date\n"
    "        $$ $ (dollar sign)          $T  Current time\n"
    "        $G > (greater-than sign)    $P  Current drive and path\n"
    "        $L < (less-than sign)       $N  Current drive\n"
    "        $B | (pipe)                 $V  Version\n"
    "        $_ Line end                 $H  Backspace (erases the character before)\n"
    "        $E Escape character\n"
    "\n"
    "Type PROMPT without a parameter to bring back the default, $P$G.\n";

// "PROMPT text" or "PROMPT=text" sets PROMPT to the text as typed; "PROMPT" alone removes it.
void run_prompt(std::string_view args, Session* session, CommandOutput* output);

}  // namespace interpreter
