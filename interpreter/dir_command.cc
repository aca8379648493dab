/*
 * Turns one argument into a directory and a pattern, reads that directory through the platform
 * layer and prints a heading, the matching entries and the totals. resolve_target decides what is
 * listed, and listed_entries filters it and puts the dot entries in front. Bad arguments, paths
 * and reads are reported on standard error before the heading goes out, so a refused command
 * leaves standard output empty. A pattern that matches nothing is no such error: it gets the
 * heading and a line on standard output.
 */
#include "interpreter/dir_command.h"

#include <sys/stat.h>

#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "interpreter/command_line.h"
#include "interpreter/listing_layout.h"
#include "platform/dos_name.h"

namespace interpreter {
namespace {

struct Target {
  platform::DosDir dir;
  std::string pattern;
};

// A time too far off for the calendar lies beyond one end of the DOS dates or the other.
std::tm local_time(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm when{};
  if (localtime_r(&t, &when) == nullptr) {
    // The other fields stay zero, so the extreme year alone tells which end was passed.
    when.tm_year = seconds < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  return when;
}

// A path that can't be read gives 0, the epoch, so its dot line is still listed.
std::int64_t mtime_of(const std::string& host_path) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return 0;
  return st.st_mtime;
}

bool is_drive_only(std::string_view part) {
  return part.size() == 2 && part[1] == ':';
}

// Upper case, and ".*" for a pattern that names no extension.
std::string listing_pattern(std::string_view typed) {
  if (typed.empty()) return "*.*";
  std::string pattern = platform::to_upper(typed);
  // "readme" becomes "README.*", while "*." already has its dot and stays as it is, which keeps it
  // apart from "*".
  if (pattern.find('.') == std::string::npos) pattern += ".*";
  return pattern;
}

// Splits "A\B\*.TXT" (or "C:*.TXT") into the directory and the pattern.
bool resolve_target(std::string_view arg, const platform::DosDir& cwd, Target* target) {
  // The whole argument is tried as a directory first, so "GAMES" lists what is inside it and
  // becomes the pattern "GAMES.*" only when no such directory resolves.
  if (platform::resolve_directory(cwd, arg, &target->dir) == platform::Error::kNone) {
    target->pattern = "*.*";
    return true;
  }
  std::string_view dir_part;
  std::string_view pattern = arg;
  if (const std::size_t slash = arg.rfind('\\'); slash != std::string_view::npos) {
    // A backslash that starts the path, or follows "C:", names the root.
    const bool root = slash == 0 || (slash == 2 && is_drive_only(arg.substr(0, 2)));
    // The root keeps its backslash: "C:\*.TXT" gives "C:\" and "*.TXT", while "A\B\*.TXT" gives
    // "A\B". Cut down to "C:" or to nothing, the root would be taken for the current directory
    // below.
    dir_part = arg.substr(0, root ? slash + 1 : slash);
    pattern = arg.substr(slash + 1);
  } else if (arg.size() >= 2 && arg[1] == ':') {
    dir_part = arg.substr(0, 2);
    pattern = arg.substr(2);
  }
  target->pattern = listing_pattern(pattern);
  if (dir_part.empty() || (is_drive_only(dir_part) && platform::to_upper(dir_part) == "C:")) {
    target->dir = cwd;
    return true;
  }
  return platform::resolve_directory(cwd, dir_part, &target->dir) == platform::Error::kNone;
}

platform::DosEntry dot_entry(std::string_view name, const platform::DosDir& dir) {
  platform::DosEntry entry;
  entry.dos_name = name;
  entry.kind = platform::EntryKind::kDirectory;
  entry.mtime = mtime_of(dir.host);
  return entry;
}

// The entries the listing shows, "." and ".." first when they are listed at all.
std::vector<platform::DosEntry> listed_entries(const Target& target,
                                               const std::vector<platform::DosEntry>& all) {
  std::vector<platform::DosEntry> listed;
  if (!target.dir.is_root()) {
    // The dots answer to the pattern too: "*.TXT" drops both, "*." keeps both.
    if (platform::matches_pattern(".", target.pattern)) {
      listed.push_back(dot_entry(".", target.dir));
    }
    if (platform::matches_pattern("..", target.pattern)) {
      listed.push_back(dot_entry("..", platform::parent_of(target.dir)));
    }
  }
  for (const platform::DosEntry& entry : all) {
    if (entry.shown() && platform::matches_pattern(entry.dos_name, target.pattern)) {
      listed.push_back(entry);
    }
  }
  return listed;
}

}  // namespace

void run_dir(std::string_view args, Session* session, CommandOutput* output) {
  const std::vector<std::string_view> words = split_arguments(args);
  if (words.size() > 1) {
    output->err_line("Too many parameters - " + std::string(words[1]));
    return;
  }
  Target target;
  if (words.empty()) {
    target = {session->cwd, "*.*"};
  } else if (words[0].front() == '/') {
    output->err_line("Invalid switch - " + std::string(words[0]));
    return;
  } else if (!resolve_target(words[0], session->cwd, &target)) {
    output->err_line("Path not found");
    return;
  }

  std::vector<platform::DosEntry> all;
  if (const platform::Error error = platform::list_directory(target.dir.host, &all);
      error != platform::Error::kNone) {
    output->err_line(platform::error_message(error));
    return;
  }
  platform::VolumeInfo volume;
  platform::volume_info(target.dir.host, &volume);  // a volume that can't say shows zeros

  output->out += listing_heading(volume, target.dir.dos);
  const std::vector<platform::DosEntry> listed = listed_entries(target, all);
  if (listed.empty()) {
    output->out_line("File not found");
    return;
  }
  std::uint64_t file_bytes = 0;
  for (const platform::DosEntry& entry : listed) {
    output->out_line(entry_line(entry, local_time(entry.mtime)));
    // Directories count as files in the footer but add no bytes: two dots, one directory and files
    // of 1,234 and 10 bytes give 5 and 1,244.
    if (!entry.is_directory()) file_bytes += entry.size;
  }
  output->out += listing_footer(listed.size(), file_bytes, volume.free_bytes);
}

}  // namespace interpreter
