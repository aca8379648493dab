/*
 * Clears the screen by adding a clear sequence to the command's output.
 */
#include "interpreter/commands/cls_command.h"

#include <vector>

#include "interpreter/builtin/arguments.h"
#include "platform/console/screen_codes.h"

namespace interpreter {

void run_cls(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 0, &words, output)) return;
  // Anywhere else the sequence would show up as stray characters.
  if (output->on_screen && session->surroundings.terminal_takes_escapes) {
    output->out += platform::kClearScreen;
  }
}

}  // namespace interpreter
