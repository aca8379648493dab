#include "interpreter/del_command.h"

#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace interpreter {

void run_del(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  if (words.empty()) {
    output->err_line("Required parameter missing");
    return;
  }
  if (platform::has_wildcards(words[0])) {
    output->err_line("Wildcards are not supported");
    return;
  }
  platform::DosFile file;
  platform::Error error = platform::resolve_file(session->cwd, words[0], &file);
  // Hidden and system entries are not there for DEL, as DIR does not show them.
  if (error == platform::Error::kNone && !(file.exists && file.entry.shown())) {
    error = platform::Error::kFileNotFound;
  }
  if (error == platform::Error::kNone && (file.entry.is_directory() || file.entry.read_only)) {
    error = platform::Error::kPathFileAccessError;
  }
  if (error == platform::Error::kNone) error = platform::remove_file(file.host_path);
  if (error != platform::Error::kNone) output->err_line(file_error_message(error));
}

}  // namespace interpreter
