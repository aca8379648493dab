/*
 * Writes the version line between two empty lines, after checking that no arguments were given.
 */
#include "interpreter/commands/ver_command.h"

#include <string>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/messages.h"
#include "platform/version.h"

namespace interpreter {

void run_ver(std::string_view args, Session*, CommandOutput* output) {
  std::vector<std::string_view> words;
  // Returns before the first empty line, so refused arguments show no part of it.
  if (!take_arguments(args, 0, &words, output)) return;
  output->out_line("");
  output->out_line(std::string(msg::kVersionName) + std::string(platform::kVersion));
  output->out_line("");
}

}  // namespace interpreter
