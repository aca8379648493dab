#include "interpreter/cd_command.h"

#include <unistd.h>

#include "interpreter/command_line.h"

namespace interpreter {

void run_cd(std::string_view args, Session* session, CommandOutput* output) {
  const std::string_view path = trim_blanks(args);
  if (path.empty()) {
    output->out_line(session->cwd.dos);
    return;
  }
  platform::DosDir target;
  if (platform::resolve_directory(session->cwd, path, &target) != platform::Error::kNone ||
      chdir(target.host.c_str()) != 0) {
    output->err_line("Invalid directory");
    return;
  }
  session->cwd = target;
}

}  // namespace interpreter
