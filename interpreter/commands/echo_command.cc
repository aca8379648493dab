#include "interpreter/commands/echo_command.h"

#include <string>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"
#include "platform/console/screen_codes.h"
#include "platform/version.h"

namespace interpreter {

void run_echo(std::string_view args, Session* session, CommandOutput* output) {
  // The character that ended the command word: a blank, or "." (also "\" or "/") glued to it.
  if (!args.empty() && args.front() != ' ') {
    output->out_line(args.substr(1));
    return;
  }
  const std::string_view text = skip_blanks(args);
  if (text.empty()) {
    output->out_line(session->echo ? msg::kEchoIsOn : msg::kEchoIsOff);
  } else if (same_word(trim_blanks(text), "ON")) {
    session->echo = true;
  } else if (same_word(trim_blanks(text), "OFF")) {
    session->echo = false;
  } else {
    output->out_line(text);
  }
}

void run_ver(std::string_view args, Session*, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 0, &words, output)) return;
  output->out_line("");
  output->out_line(std::string(msg::kVersionName) + std::string(platform::kVersion));
  output->out_line("");
}

void run_cls(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 0, &words, output)) return;
  if (output->on_screen && session->surroundings.terminal_takes_escapes) {
    output->out += platform::kClearScreen;
  }
}

void run_exit(std::string_view, Session* session, CommandOutput*) {
  session->exit_requested = true;
}

}  // namespace interpreter
