/*
 * Runs DATE by passing its three messages and dos_date to show_and_ask, along with the arguments,
 * session and output.
 */
#include "interpreter/commands/date_command.h"

#include "interpreter/builtin/dos_clock.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/commands/clock_question.h"

namespace interpreter {

void run_date(std::string_view args, Session* session, CommandOutput* output) {
  show_and_ask(args, {msg::kCurrentDate, msg::kEnterNewDate, msg::kDateNotChanged, dos_date},
               session, output);
}

}  // namespace interpreter
