/*
 * Removes a directory, but first asks the view whether it holds the current one, which gets a
 * message of its own.
 */
#include "interpreter/commands/rd_command.h"

#include <string>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/messages.h"

namespace interpreter {

void run_rd(std::string_view args, Session* session, CommandOutput* output) {
  std::string_view path;
  if (!take_path(args, &path, output)) return;
  platform::DosDir dir;
  bool holds = false;
  // A path that doesn't resolve skips this check; remove_directory_at then fails on it and gives
  // the general refusal.
  if (session->view.resolve_directory(path, &dir) == platform::Error::kNone) {
    // A directory that can't be told from the current one is never removed.
    if (session->view.holds_current(dir, &holds) != platform::Error::kNone) {
      output->err_text(msg::kNotRemovable);
      return;
    }
    if (holds) {
      // Shows the path as typed, not the resolved one.
      output->err_line(std::string(msg::kRemovingCurrent) + std::string(path));
      return;
    }
  }
  if (session->view.remove_directory_at(path) != platform::Error::kNone) {
    output->err_text(msg::kNotRemovable);
  }
}

}  // namespace interpreter
