// The interpreter's built-in commands: each command word with the function that runs it and
// its usage from the message table.
#pragma once

#include <span>
#include <string_view>

#include "interpreter/builtin.h"

namespace interpreter {

struct CommandInfo {
  std::string_view word;  // upper case
  Command run;
  std::string_view usage;  // its first line says what the command does
  // Its arguments name files or directories, so a drive other than C: in one is refused.
  bool takes_paths = false;
};

// Every command, in alphabetical order of its word.
std::span<const CommandInfo> all_commands();

// The command of `word` (any case); null for none.
const CommandInfo* find_command(std::string_view word);

}  // namespace interpreter
