/*
 * Deletes one named file through the session's view, turning away a missing argument or a wildcard
 * before any file is touched.
 */
#include "interpreter/del_command.h"

#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "platform/dos_name.h"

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
  // A deletion that works prints nothing; a refusal becomes one line on standard error.
  if (const platform::Error error = session->view.delete_file(words[0]);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
  }
}

}  // namespace interpreter
