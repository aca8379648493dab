#include "interpreter/commands/path_command.h"

#include <algorithm>
#include <string>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

// PATH as DOS shows it. A value in the host's form, its host directories joined by ":" as the
// environment hands it over (a DOS path never holds a "/"), shows each of those directories that
// has a DOS path, joined by ";"; any other value is shown as it is.
std::string dos_form(const std::string& value, const platform::DosView& view) {
  if (value.find('/') == std::string::npos) return value;
  std::string shown;
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t end = std::min(value.find(':', start), value.size());
    platform::DosDir dir;
    if (view.resolve_host_directory(value.substr(start, end - start), &dir) ==
        platform::Error::kNone) {
      if (!shown.empty()) shown += ';';
      shown += dir.dos;
    }
    start = end + 1;
  }
  return shown;
}

}  // namespace

void run_path(std::string_view args, Session* session, CommandOutput* output) {
  const std::string_view value = trim_blanks(typed_value(args));
  if (value.empty()) {
    const std::string path = dos_form(session->variables.get("PATH"), session->view);
    output->out_line(path.empty() ? std::string(msg::kNoPath) : "PATH=" + path);
    return;
  }
  session->variables.set("PATH", value == ";" ? std::string() : platform::to_upper(value));
}

}  // namespace interpreter
