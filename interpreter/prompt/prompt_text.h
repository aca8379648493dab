// The prompt as PROMPT sets it: the text with DOS's codes, "$" and a letter (either case), each
// replaced by what it stands for; "$P$G" when PROMPT is not set.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/builtin/dos_clock.h"

namespace interpreter {

inline constexpr std::string_view kDefaultPrompt = "$P$G";

// $P the current directory, $N its drive letter, $G ">", $L "<", $B "|", $Q "=", $$ "$", $D the
// date, $T the time, $V the version line, $_ a line end, $E the escape character, $H takes back
// the character before it, as DOS's backspace erases it. Any other code, and a "$" at the end,
// stands for nothing.
std::string prompt_text(std::string_view pattern, std::string_view dos_dir,
                        const ClockReading& when);

}  // namespace interpreter
