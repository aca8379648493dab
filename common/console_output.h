// Where the utilities' console output goes: the screen with its print rules when standard
// output is the console, otherwise standard output itself, with every end of line as CR LF.
#pragma once

#include <optional>
#include <string_view>

#include "common/screen.h"
#include "platform/console.h"
#include "platform/env.h"

namespace common {

class ConsoleOutput {
 public:
  // `console` is the screen, or null when standard output is redirected.
  ConsoleOutput(platform::Env& env, platform::Console* console);

  // Redirected output has no screen to clear: nothing is written.
  void clear_screen();
  void write_text(std::string_view text);
  void end_line();

  // Around each command; nothing to do for redirected output.
  void before_command();
  void after_command();

  // The fatal error report's wait for a key; only ever asked for on the screen.
  void wait_for_key();

  // Program end: the console as it was found. Redirected output needs nothing.
  void restore();

 private:
  platform::Env& env_;
  std::optional<Screen> screen_;
};

}  // namespace common
