/*
 * Turns the text after a command word into words, a single path or a variable's value. take_path
 * relies on take_arguments, so both refuse alike: the complaint is already in the output when
 * false comes back, and the caller only has to stop.
 */
#include "interpreter/builtin/arguments.h"

#include <string>

#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"

namespace interpreter {

bool is_switch(std::string_view word) {
  return word.starts_with('/');
}

bool take_arguments(std::string_view args, std::size_t max_words,
                    std::vector<std::string_view>* words, CommandOutput* output) {
  *words = split_arguments(args);
  // Switches are looked for before the words are counted, so "a b /x" with one word allowed is
  // refused for "/x", not for "b".
  for (std::string_view word : *words) {
    if (is_switch(word)) {
      output->err_line(std::string(msg::kInvalidSwitch) + std::string(word));
      return false;
    }
  }
  if (words->size() > max_words) {
    output->err_line(std::string(msg::kTooManyParameters) + std::string((*words)[max_words]));
    return false;
  }
  return true;
}

// `args` must hold at least one word, since only the upper bound is checked here.
bool take_path(std::string_view args, std::string_view* path, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return false;
  *path = words[0];
  return true;
}

std::string_view typed_value(std::string_view args) {
  std::string_view value = skip_blanks(args);
  // Only one "=" goes and blanks behind it stay: "= x" gives " x".
  if (!value.empty() && value.front() == '=') value.remove_prefix(1);
  return value;
}

}  // namespace interpreter
