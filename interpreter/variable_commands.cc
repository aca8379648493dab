/*
 * Turns the text typed after SET, PATH or PROMPT into reads and changes of the session's
 * Variables, where an empty value means removal.
 */
#include "interpreter/variable_commands.h"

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
  // "PATH =" ends up here too: it shows the path and removes nothing.
  if (value.empty()) {
    const std::string path = session->variables.get("PATH");
    output->out_line(path.empty() ? std::string(msg::kNoPath) : "PATH=" + path);
    return;
  }
  // A lone ";" becomes the empty value that set() takes as removal.
  session->variables.set("PATH", value == ";" ? std::string() : platform::to_upper(value));
}

// PROMPT alone removes the variable, which brings back the default prompt.
void run_prompt(std::string_view args, Session* session, CommandOutput*) {
  session->variables.set("PROMPT", typed_value(args));
}

}  // namespace interpreter
