// What DATE and TIME share: the host's date or time in DOS form. The host's clock is never
// changed: a new value, typed after the command or at its question, is refused.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/builtin/builtin.h"
#include "interpreter/builtin/dos_clock.h"

namespace interpreter {

struct ClockQuestion {
  std::string_view current;   // "Current date is "
  std::string_view question;  // "Enter new date (mm-dd-yy): "
  std::string_view refusal;
  std::string (*shown)(const ClockReading&);
};

// Shows the clock, asks for a new value when the user types at a terminal, and refuses any
// value given: here or after the command word.
void show_and_ask(std::string_view args, const ClockQuestion& q, Session* session,
                  CommandOutput* output);

}  // namespace interpreter
