#include "common/command.h"

#include <csignal>

namespace common {
namespace {

using platform::Error;

constexpr std::string_view kComspec = "COMSPEC=";
constexpr std::string_view kDefaultInterpreter = "\\COMMAND.COM";

}  // namespace

Error find_interpreter(platform::Env& env, std::string* host_path) {
  std::string dos_path(kDefaultInterpreter);
  for (const std::string& entry : env.environment()) {
    if (!entry.starts_with(kComspec)) continue;
    std::string value = entry.substr(kComspec.size());
    if (value.starts_with("/")) {
      *host_path = value;
      return Error::kNone;
    }
    // Resolved from the current directory, it would start a program of the tree being
    // treated.
    if (!platform::is_rooted(value)) return Error::kIllegalFunctionCall;
    dos_path = value;
    break;
  }
  platform::DosFile file;
  if (env.resolve_file(dos_path, &file) != Error::kNone) return Error::kIllegalFunctionCall;
  *host_path = file.host_path;
  return Error::kNone;
}

Error run_command(platform::Env& env, ConsoleOutput& output, std::string* interpreter,
                  std::string_view command, int* interrupted_by, bool* interpreter_failed) {
  *interrupted_by = 0;
  if (interpreter_failed != nullptr) *interpreter_failed = false;
  if (command.size() > kMaxCommandLength) return Error::kIllegalFunctionCall;
  if (interpreter->empty()) {
    if (Error e = find_interpreter(env, interpreter); e != Error::kNone) return e;
  }

  output.before_command();
  platform::InterpreterEnd end;
  const Error started = env.run_interpreter(*interpreter, command, &end);
  if (interpreter_failed != nullptr) *interpreter_failed = end.handed_back_failure;
  output.after_command(end.console ? &*end.console : nullptr);
  // The interpreter said nothing of it: its command went well, as far as it knew.
  if (!end.refused_hand_back.empty()) {
    output.write_text(end.refused_hand_back);
    output.end_line();
  }
  if (started != Error::kNone || end.signal == 0) return started;
  // The command was not finished: the run ends by the user's wish when there was one, otherwise
  // with the report.
  if (end.signal == SIGINT || end.signal == SIGQUIT) {
    *interrupted_by = end.signal;
  } else if (const int stop = env.stop_signal(); stop != 0) {
    *interrupted_by = stop;
  } else {
    return platform::error_from_signal(end.signal);
  }
  return Error::kNone;
}

}  // namespace common
