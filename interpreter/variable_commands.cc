#include "interpreter/variable_commands.h"

#include <algorithm>
#include <string>

#include "interpreter/command_line.h"
#include "interpreter/messages.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

// The value typed after PATH or PROMPT: blanks and one "=" before it dropped.
std::string_view typed_value(std::string_view args) {
  std::string_view value = skip_blanks(args);
  // Only one "=" goes, so "==x" gives "=x", and blanks after it stay in the value.
  if (!value.empty() && value.front() == '=') value.remove_prefix(1);
  return value;
}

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

void run_set(std::string_view args, Session* session, CommandOutput* output) {
  const std::string_view text = skip_blanks(args);
  if (text.empty()) {
    for (const std::string& entry : session->variables.entries()) output->out_line(entry);
    return;
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    output->err_line(msg::kSyntaxError);
    return;
  }
  // The first "=" splits, so "A=B=C" sets A to "B=C"; "A=" passes an empty value, which removes A.
  session->variables.set(text.substr(0, equals), text.substr(equals + 1));
}

void run_path(std::string_view args, Session* session, CommandOutput* output) {
  const std::string_view value = trim_blanks(typed_value(args));
  if (value.empty()) {
    const std::string path = dos_form(session->variables.get("PATH"), session->view);
    output->out_line(path.empty() ? std::string(msg::kNoPath) : "PATH=" + path);
    return;
  }
  session->variables.set("PATH", value == ";" ? std::string() : platform::to_upper(value));
}

// PROMPT alone removes the variable, which brings back the default prompt.
void run_prompt(std::string_view args, Session* session, CommandOutput*) {
  session->variables.set("PROMPT", typed_value(args));
}

}  // namespace interpreter
