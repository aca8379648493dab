/*
 * Makes one directory through the session's view; any failure there gives the same message.
 */
#include "interpreter/commands/md_command.h"

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/messages.h"

namespace interpreter {

void run_md(std::string_view args, Session* session, CommandOutput* output) {
  std::string_view path;
  // take_path has already reported a missing path.
  if (!take_path(args, &path, output)) return;
  if (session->view.make_directory(path) != platform::Error::kNone) {
    output->err_line(msg::kUnableToCreateDirectory);
  }
}

}  // namespace interpreter
