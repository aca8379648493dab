/*
 * Settles where a filter's text comes from: the session's own input when no name is given, else a
 * FileInput on the file that the name leads to.
 */
#include "interpreter/text/filter_input.h"

#include <string>
#include <utility>

#include "interpreter/builtin/messages.h"
#include "interpreter/text/text_input.h"
#include "platform/dos/dos_fs.h"

namespace interpreter {

Input* filter_input(std::string_view name, Session* session, std::unique_ptr<Input>* file,
                    CommandOutput* output) {
  if (name.empty()) return session->input;
  platform::DosFile found;
  platform::UniqueFd fd;
  if (session->view.find_shown_file(name, &found) != platform::Error::kNone ||
      session->view.open_input(found, &fd) != platform::Error::kNone) {
    output->err_line(std::string(msg::kFileNotFoundNamed) + std::string(name));
    return nullptr;
  }
  *file = std::make_unique<FileInput>(std::move(fd));
  // The pointer is borrowed from `*file`, so it dies when the caller refills or drops that.
  return file->get();
}

}  // namespace interpreter
