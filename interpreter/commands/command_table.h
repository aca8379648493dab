// The interpreter's built-in commands: each command word with the function that runs it and
// its usage, which its header holds.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

struct CommandInfo {
  std::string_view word;  // upper case
  Command run;
  std::string_view usage;  // its first line says what the command does
  // Its arguments name files or directories, so a drive other than C: in one is refused.
  bool takes_paths = false;
  // The words it can't do without. With fewer, and no switch among them (the command names a
  // wrong switch first), the answer is "Required parameter missing" and it does not run.
  // (COPY counts its sources itself, once its switches, COPYCMD's among them, are taken.)
  std::size_t required_words = 0;
};

// True when `args` lack words that `command` requires, as said above.
bool lacks_required_words(const CommandInfo& command, std::string_view args);

// Every command, in alphabetical order of its word.
std::span<const CommandInfo> all_commands();

// The command of `word` (any case); null for none.
const CommandInfo* find_command(std::string_view word);

}  // namespace interpreter
