// Where the utilities' console output goes: the screen with its print rules when standard
// output is a console with a screen, otherwise standard output itself, with every end of line
// as CR LF. A console without a screen (a terminal that takes no escape sequences) still has
// its modes switched around commands and gives the fatal report its key.
#pragma once

#include <optional>
#include <string_view>

#include "common/screen.h"
#include "platform/dos/console.h"
#include "platform/dos/console_facts.h"
#include "platform/dos/env.h"

namespace common {

class ConsoleOutput {
 public:
  // `console` is the console, or null when standard output is redirected.
  ConsoleOutput(platform::Env& env, platform::Console* console);

  // Output without a screen has none to clear: nothing is written.
  void clear_screen();
  void write_text(std::string_view text);
  void end_line();

  // Around each command; nothing to do for redirected output. `told` as for
  // Screen::after_command.
  void before_command();
  void after_command(const platform::ConsoleFacts* told);

  // The fatal error report's wait for a key; only ever asked for on a console.
  void wait_for_key();

  // Program end: the console as it was found. Redirected output needs nothing.
  void restore();

 private:
  platform::Env& env_;
  platform::Console* console_;
  std::optional<Screen> screen_;
};

}  // namespace common
