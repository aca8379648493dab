/*
 * Flags the session as finished; the command itself stops nothing.
 */
#include "interpreter/commands/exit_command.h"

namespace interpreter {

void run_exit(std::string_view, Session* session, CommandOutput*) {
  session->exit_requested = true;
}

}  // namespace interpreter
