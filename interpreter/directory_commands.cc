#include "interpreter/directory_commands.h"

#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/messages.h"

namespace interpreter {
namespace {

// The one path a command takes; false with the complaint on standard error otherwise.
bool take_path(std::string_view args, std::string_view* path, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return false;
  *path = words[0];
  return true;
}

}  // namespace

void run_md(std::string_view args, Session* session, CommandOutput* output) {
  std::string_view path;
  if (!take_path(args, &path, output)) return;
  if (session->view.make_directory(path) != platform::Error::kNone) {
    output->err_line(msg::kUnableToCreateDirectory);
  }
}

void run_rd(std::string_view args, Session* session, CommandOutput* output) {
  std::string_view path;
  if (!take_path(args, &path, output)) return;
  platform::DosDir dir;
  bool holds = false;
  if (session->view.resolve_directory(path, &dir) == platform::Error::kNone) {
    // A directory that can't be told from the current one is never removed.
    if (session->view.holds_current(dir, &holds) != platform::Error::kNone) {
      output->err_text(msg::kNotRemovable);
      return;
    }
    if (holds) {
      output->err_line(std::string(msg::kRemovingCurrent) + std::string(path));
      return;
    }
  }
  if (session->view.remove_directory_at(path) != platform::Error::kNone) {
    output->err_text(msg::kNotRemovable);
  }
}

}  // namespace interpreter
