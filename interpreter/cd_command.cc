#include "interpreter/cd_command.h"

#include "interpreter/command_line.h"
#include "interpreter/messages.h"

namespace interpreter {

void run_cd(std::string_view args, Session* session, CommandOutput* output) {
  const std::string_view path = trim_blanks(args);
  // A drive alone asks for its current directory; C: is the only one there is.
  if (path.empty() || is_drive_word(path)) {
    output->out_line(session->view.current().dos);
    return;
  }
  if (session->view.change_directory(path) != platform::Error::kNone) {
    output->err_line(msg::kInvalidDirectory);
  }
}

}  // namespace interpreter
