/*
 * Runs TIME by handing show_and_ask the time's three messages and dos_time as its formatter; the
 * showing and asking happen there.
 */
#include "interpreter/commands/time_command.h"

#include "interpreter/builtin/dos_clock.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/commands/clock_question.h"

namespace interpreter {

void run_time(std::string_view args, Session* session, CommandOutput* output) {
  show_and_ask(args, {msg::kCurrentTime, msg::kEnterNewTime, msg::kTimeNotChanged, dos_time},
               session, output);
}

}  // namespace interpreter
