#include "interpreter/copy_command.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "interpreter/arguments.h"
#include "interpreter/file_messages.h"
#include "platform/dos_name.h"
#include "platform/host_file.h"

namespace interpreter {
namespace {

constexpr std::string_view kNoneCopied = "        0 file(s) copied";
constexpr std::string_view kOneCopied = "        1 file(s) copied";

bool same_host_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The file that `dest` names for a copy of `source`: a directory's entry of the same name,
// or the file itself.
platform::Error resolve_target(const platform::DosDir& cwd, const platform::DosFile& source,
                               std::string_view dest, platform::DosFile* target) {
  if (dest.empty()) return platform::resolve_file(cwd, source.dos_name, target);
  platform::DosDir dir;
  if (platform::resolve_directory(cwd, dest, &dir) == platform::Error::kNone) {
    return platform::resolve_file(dir, source.dos_name, target);
  }
  return platform::resolve_file(cwd, dest, target);
}

// Empty when `source` may be copied onto `target`, otherwise why not.
std::string_view refusal(const platform::DosFile& source, const platform::DosFile& target) {
  if (!target.exists) return {};
  if (same_host_file(source.host_path, target.host_path)) {
    return "File cannot be copied onto itself";
  }
  if (target.entry.is_directory() || target.entry.read_only) return "Access denied";
  return {};
}

// True when the file was copied; otherwise the reason is on standard error.
bool copy_one(const platform::DosDir& cwd, std::string_view src, std::string_view dest,
              CommandOutput* output) {
  platform::DosFile source;
  if (platform::resolve_file(cwd, src, &source) != platform::Error::kNone || !source.exists ||
      !source.entry.shown()) {
    output->err_line("File not found - " + std::string(src));
    return false;
  }
  if (source.entry.is_directory()) {
    output->err_line("Directories cannot be copied");
    return false;
  }
  platform::DosFile target;
  if (const platform::Error error = resolve_target(cwd, source, dest, &target);
      error != platform::Error::kNone) {
    output->err_line(file_error_message(error));
    return false;
  }
  if (const std::string_view why = refusal(source, target); !why.empty()) {
    output->err_line(why);
    return false;
  }
  if (const platform::Error error = platform::copy_file(source.host_path, target.host_path);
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
  output->out_line(copy_one(session->cwd, words[0], dest, output) ? kOneCopied : kNoneCopied);
}

}  // namespace interpreter
