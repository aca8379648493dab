#include "interpreter/commands/del_command.h"

#include <string>
#include <vector>

#include "interpreter/builtin/arguments.h"
#include "interpreter/builtin/confirm.h"
#include "interpreter/builtin/file_messages.h"
#include "interpreter/builtin/messages.h"
#include "platform/dos/dos_name.h"

namespace interpreter {
namespace {

void report(platform::Error error, CommandOutput* output) {
  if (error != platform::Error::kNone) output->err_line(file_error_message(error));
}

// Deletes what `typed` selects, each refusal reported and the other files still deleted.
void delete_selected(std::string_view typed, Session* session, CommandOutput* output) {
  std::vector<platform::DosFile> files;
  if (const platform::Error error = session->view.find_shown_files(typed, &files);
      error != platform::Error::kNone) {
    report(error, output);
    return;
  }
  const platform::PathParts parts = platform::split_last_part(typed);
  if (platform::matches_every_name(parts.last)) {
    output->out_text(msg::kAllFilesDeleted);
    if (!confirm(msg::kAreYouSure, session, output)) return;
  }
  if (files.empty()) report(platform::Error::kFileNotFound, output);
  for (const platform::DosFile& file : files) {
    report(session->view.delete_file(std::string(parts.directory) + file.dos_name), output);
  }
}

}  // namespace

void run_del(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 1, &words, output)) return;
  // A name that is no directory, or none, in a directory that resolves is settled by one
  // lookup: the file it names is deleted, a missing one not found.
  platform::DosFile named;
  const platform::Error found = session->view.find_shown_file(words[0], &named);
  if (found == platform::Error::kFileNotFound ||
      (found == platform::Error::kNone && !named.entry.is_directory())) {
    report(found != platform::Error::kNone ? found : session->view.delete_shown_file(named),
           output);
    return;
  }
  platform::DosDir dir;
  if (session->view.resolve_directory(words[0], &dir) == platform::Error::kNone) {
    // A utility's "del NAME" never empties the subdirectory of that name.
    if (!session->asks_before_changes()) {
      report(platform::Error::kPathFileAccessError, output);
      return;
    }
    std::string every(platform::trim_trailing_blanks(words[0]));
    if (every.back() != '\\' && every.back() != ':') every += '\\';
    delete_selected(every + "*.*", session, output);
    return;
  }
  if (platform::has_wildcards(words[0])) {
    delete_selected(words[0], session, output);
    return;
  }
  report(session->view.delete_file(words[0]), output);
}

}  // namespace interpreter
