// The arguments of a built-in command, with the complaints DOS makes about them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "interpreter/builtin/builtin.h"

namespace interpreter {

// A word that begins with "/".
bool is_switch(std::string_view word);

// Splits `args` into blank-separated words. Switches ("/X") are not supported and more than
// `max_words` words are too many: either puts its message on standard error and gives false.
bool take_arguments(std::string_view args, std::size_t max_words,
                    std::vector<std::string_view>* words, CommandOutput* output);

// The one path a command takes; false with the complaint on standard error otherwise.
bool take_path(std::string_view args, std::string_view* path, CommandOutput* output);

// The value typed after a command that sets a variable (PATH, PROMPT): blanks and one "="
// before it dropped.
std::string_view typed_value(std::string_view args);

}  // namespace interpreter
