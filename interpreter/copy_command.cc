#include "interpreter/copy_command.h"

#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "platform/dos_name.h"

namespace interpreter {
namespace {

constexpr std::string_view kNoneCopied = "        0 file(s) copied";
constexpr std::string_view kOneCopied = "        1 file(s) copied";

// The file that `dest` names for a copy of `source`: a directory's entry of the same name,
// or the file itself.
platform::Error resolve_target(const platform::DosView& view, const platform::DosFile& source,
                               std::string_view dest, platform::DosFile* target) {
  if (dest.empty()) return view.resolve_file(source.dos_name, target);
  platform::DosDir dir;
  if (view.resolve_directory(dest, &dir) == platform::Error::kNone) {
    return view.resolve_file_in(dir, source.dos_name, target);
  }
  return view.resolve_file(dest, target);
}

// True when the file was copied; otherwise the reason is on standard error.
bool copy_one(const platform::DosView& view, std::string_view src, std::string_view dest,
              CommandOutput* output) {
  platform::DosFile source;
  if (view.find_shown_file(src, &source) != platform::Error::kNone) {
    output->err_line("File not found - " + std::string(src));
    return false;
  }
  if (source.entry.is_directory()) {
    output->err_line("Directories cannot be copied");
    return false;
  }
  platform::DosFile target;
  if (const platform::Error error = resolve_target(view, source, dest, &target);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    return false;
  }
  if (view.same_file(source, target)) {
    output->err_line("File cannot be copied onto itself");
    return false;
  }
  if (const platform::Error error = view.copy_file(source, target);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    return false;
  }
  return true;
}

}  // namespace

void run_copy(std::string_view args, Session* session, CommandOutput* output) {
  std::vector<std::string_view> words;
  if (!take_arguments(args, 2, &words, output)) return;
  if (words.empty()) {
    output->err_line("Required parameter missing");
    return;
  }
  for (std::string_view word : words) {
    if (platform::has_wildcards(word)) {
      output->err_line("Wildcards are not supported");
      return;
    }
  }
  const std::string_view dest = words.size() > 1 ? words[1] : std::string_view();
  output->out_line(copy_one(session->view, words[0], dest, output) ? kOneCopied : kNoneCopied);
}

}  // namespace interpreter
