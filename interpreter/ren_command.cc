#include "interpreter/ren_command.h"

#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "interpreter/messages.h"
#include "platform/dos/dos_name.h"

namespace interpreter {

void run_ren(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 2, &words, output)) return;
  const std::string_view new_name = words[1];
  if (new_name.find_first_of("\\:") != std::string_view::npos) {
    output->err_line(msg::kInvalidParameter);
    return;
  }
  std::vector<platform::DosFile> files;
  if (const platform::Error error = session->view.find_shown_files(words[0], &files);
      error != platform::Error::kNone) {
    output->err_line(error == platform::Error::kPathNotFound ? file_error_message(error)
                                                             : msg::kDuplicateOrNotFound);
    return;
  }
  if (files.empty()) output->err_line(msg::kDuplicateOrNotFound);
  for (const platform::DosFile& file : files) {
    // A pattern is applied to the host name, so no long name or spelling is lost.
    const platform::Error error = platform::has_wildcards(new_name)
                                      ? session->view.rename_by_host_pattern(file, new_name)
                                      : session->view.rename_file(file, new_name);
    // A system entry named by itself is refused; anything else that fails is a name taken.
    if (error == platform::Error::kPathFileAccessError) {
      output->err_line(msg::kAccessDenied);
    } else if (error != platform::Error::kNone) {
      output->err_line(msg::kDuplicateOrNotFound);
    }
  }
}

}  // namespace interpreter
