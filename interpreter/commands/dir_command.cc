#include "interpreter/commands/dir_command.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "interpreter/builtin/command_line.h"
#include "interpreter/builtin/messages.h"
#include "interpreter/commands/dir_switches.h"
#include "interpreter/commands/listing_layout.h"
#include "interpreter/text/pager.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"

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
    when.tm_year = seconds < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  return when;
}

// Upper case, and ".*" for a pattern that names no extension.
std::string listing_pattern(std::string_view typed) {
  if (typed.empty()) return "*.*";
  std::string pattern = platform::to_upper(typed);
  if (pattern.find('.') == std::string::npos) pattern += ".*";
  return pattern;
}

// Splits "A\B\*.TXT" (or "C:*.TXT") into the directory and the pattern.
bool resolve_target(std::string_view arg, const platform::DosView& view, Target* target) {
  if (view.resolve_directory(arg, &target->dir) == platform::Error::kNone) {
    target->pattern = "*.*";
    return true;
  }
  const platform::PathParts parts = platform::split_last_part(arg);
  const std::string last = platform::unquoted(parts.last);
  platform::DosFile file;
  // A quoted name may be a host name, which only the view's lookup can tell.
  if (last.size() != parts.last.size() && !platform::has_wildcards(last) &&
      view.resolve_file(arg, &file) == platform::Error::kNone && file.exists) {
    target->dir = file.dir;
    target->pattern = file.dos_name;
    return true;
  }
  target->pattern = listing_pattern(last);
  target->dir = view.current();
  return parts.directory.empty() ||
         view.resolve_directory(parts.directory, &target->dir) == platform::Error::kNone;
}

platform::DosEntry dot_entry(std::string_view name, const platform::DosDir& dir,
                             const platform::DosView& view) {
  platform::DosEntry entry;
  entry.dos_name = name;
  entry.kind = platform::EntryKind::kDirectory;
  // A directory that can't say shows the earliest time.
  (void)view.directory_mtime(dir, &entry.mtime);
  return entry;
}

unsigned attributes_of(const platform::DosEntry& entry) {
  unsigned attributes = 0;
  if (entry.is_directory()) attributes |= kDirectoryAttribute;
  if (entry.read_only) attributes |= kReadOnlyAttribute;
  // The host keeps no archive bit: every file counts as changed since the last backup. A
  // device, FIFO or socket shows as an ordinary file.
  if (!entry.is_directory()) attributes |= kArchiveAttribute;
  return attributes;
}

// <0, 0 or >0 as `a` comes before, with or after `b` by `key`.
int compare_by(SortKey key, const platform::DosEntry& a, const platform::DosEntry& b) {
  std::string_view a_base, a_ext, b_base, b_ext;
  platform::split_dos_name(a.dos_name, &a_base, &a_ext);
  platform::split_dos_name(b.dos_name, &b_base, &b_ext);
  switch (key) {
    case SortKey::kName:
      if (const int c = a_base.compare(b_base); c != 0) return c;
      return a_ext.compare(b_ext);
    case SortKey::kExtension:
      if (const int c = a_ext.compare(b_ext); c != 0) return c;
      return a_base.compare(b_base);
    case SortKey::kSize:
      return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    case SortKey::kDate:
      return a.mtime < b.mtime ? -1 : a.mtime > b.mtime ? 1 : 0;
    case SortKey::kDirectoriesFirst:
      return static_cast<int>(b.is_directory()) - static_cast<int>(a.is_directory());
  }
  return 0;
}

// Entries equal by every step keep the host directory's order.
void sort_entries(const std::vector<SortStep>& order, std::vector<platform::DosEntry>* entries) {
  if (order.empty()) return;
  std::stable_sort(entries->begin(), entries->end(),
                   [&](const platform::DosEntry& a, const platform::DosEntry& b) {
                     for (const SortStep& step : order) {
                       const int c = compare_by(step.key, a, b);
                       if (c != 0) return step.reverse ? c > 0 : c < 0;
                     }
                     return false;
                   });
}

// The entries listed from one directory, in the listing's order.
struct Block {
  platform::DosDir dir;
  std::vector<platform::DosEntry> entries;
};

bool listed(const platform::DosEntry& entry, const Target& target, const DirOptions& options) {
  return platform::matches_pattern(entry.dos_name, target.pattern) &&
         options.attributes.admits(attributes_of(entry));
}

// The block of `target.dir`, when anything in it is listed, then with /S those of every
// directory below it, in the listing's order. Links are never entered. A subdirectory that
// can't be read is passed over; the listed directory itself gives the reason.
platform::Error gather(const Session& session, const Target& target, const DirOptions& options,
                       std::vector<Block>* blocks) {
  // A walk of a whole drive takes its time.
  if (session.interrupted()) return platform::Error::kNone;
  const platform::DosView& view = session.view;
  std::vector<platform::DosEntry> all;
  if (const platform::Error error = view.list(target.dir, &all); error != platform::Error::kNone) {
    return error;
  }
  sort_entries(options.order, &all);
  Block block{target.dir, {}};
  if (!target.dir.is_root() && !options.bare) {
    for (platform::DosEntry dots : {dot_entry(".", target.dir, view),
                                    dot_entry("..", platform::parent_of(target.dir), view)}) {
      if (listed(dots, target, options)) block.entries.push_back(std::move(dots));
    }
  }
  for (const platform::DosEntry& entry : all) {
    if (listed(entry, target, options)) block.entries.push_back(entry);
  }
  if (!block.entries.empty()) blocks->push_back(std::move(block));
  if (!options.subdirectories) return platform::Error::kNone;
  for (const platform::DosEntry& entry : all) {
    if (!entry.is_directory()) continue;
    const Target below{platform::child_dir(target.dir, entry.dos_name, entry.host_name),
                       target.pattern};
    (void)gather(session, below, options, blocks);
  }
  return platform::Error::kNone;
}

std::string shown_name(const platform::DosEntry& entry, const DirOptions& options) {
  return options.lower_case ? platform::to_lower(entry.dos_name) : entry.dos_name;
}

// Where the part of each listed directory begins in a listing's text, for the line that DIR /P
// shows after a pause.
struct BlockStart {
  std::size_t offset;
  std::string dos_dir;
};

// /B: a name a line; with /S each with its directory's path.
std::string bare_listing(const std::vector<Block>& blocks, const DirOptions& options,
                         std::vector<BlockStart>* starts) {
  std::string text;
  for (const Block& block : blocks) {
    starts->push_back({text.size(), block.dir.dos});
    std::string path = block.dir.dos;
    if (path.back() != '\\') path += '\\';
    if (options.lower_case) path = platform::to_lower(path);
    for (const platform::DosEntry& entry : block.entries) {
      text += (options.subdirectories ? path : std::string()) + shown_name(entry, options);
      text += kLineEnd;
    }
  }
  return text;
}

std::string block_entries(const Block& block, const DirOptions& options) {
  std::string text;
  std::vector<std::string> wide_names;
  for (platform::DosEntry entry : block.entries) {
    entry.dos_name = shown_name(entry, options);
    if (options.wide) {
      wide_names.push_back(wide_name(entry));
    } else {
      text += entry_line(entry, local_time(entry.mtime));
      text += kLineEnd;
    }
  }
  return options.wide ? wide_lines(wide_names) : text;
}

std::uint64_t file_bytes(const Block& block) {
  std::uint64_t bytes = 0;
  for (const platform::DosEntry& entry : block.entries) {
    if (!entry.is_directory()) bytes += entry.size;
  }
  return bytes;
}

// The long or wide listing: one block, or with /S a block for each directory with its own
// count, then the totals.
std::string full_listing(const std::vector<Block>& blocks, const DirOptions& options,
                         const platform::VolumeInfo& volume, std::vector<BlockStart>* starts) {
  std::string text;
  std::size_t entries = 0;
  std::uint64_t bytes = 0;
  for (const Block& block : blocks) {
    starts->push_back({text.size(), block.dir.dos});
    text += entries == 0 ? listing_heading(volume, block.dir.dos)
                         : std::string(kLineEnd) + directory_heading(block.dir.dos);
    text += block_entries(block, options);
    if (options.subdirectories) text += count_line(block.entries.size(), file_bytes(block));
    entries += block.entries.size();
    bytes += file_bytes(block);
  }
  if (options.subdirectories) {
    text += std::string(kLineEnd) + std::string(msg::kTotalFilesListed) + std::string(kLineEnd);
  }
  return text + listing_footer(entries, bytes, volume.free_bytes);
}

// Without a sort order or /S the listing is written as the directory is read, each line as its
// entry is looked at: only the directory's names are held meanwhile, never its entries.
bool written_as_read(const DirOptions& options) {
  return options.order.empty() && !options.subdirectories;
}

// The listing of `target.dir` alone, in the host directory's order, added to `text`; on an
// error nothing of it is left there.
platform::Error write_as_read(const Session& session, const Target& target,
                              const DirOptions& options, const platform::VolumeInfo& volume,
                              std::string* text) {
  const std::size_t start = text->size();
  if (!options.bare) *text += listing_heading(volume, target.dir.dos);
  std::size_t entries = 0;
  std::uint64_t bytes = 0;
  std::vector<std::string> wide_names;
  auto write = [&](const platform::DosEntry& entry) {
    if (!listed(entry, target, options)) return;
    ++entries;
    if (!entry.is_directory()) bytes += entry.size;
    platform::DosEntry shown = entry;
    shown.dos_name = shown_name(entry, options);
    if (options.bare) {
      *text += shown.dos_name;
    } else if (options.wide) {
      wide_names.push_back(wide_name(shown));
      return;
    } else {
      *text += entry_line(shown, local_time(shown.mtime));
    }
    *text += kLineEnd;
  };
  // A walk of a whole drive takes its time.
  if (!session.interrupted()) {
    const platform::DosView& view = session.view;
    if (!target.dir.is_root() && !options.bare) {
      write(dot_entry(".", target.dir, view));
      write(dot_entry("..", platform::parent_of(target.dir), view));
    }
    if (const platform::Error error = view.list_each(target.dir, write);
        error != platform::Error::kNone) {
      text->resize(start);
      return error;
    }
  }
  if (entries == 0) {
    *text += msg::kFileNotFound;
    *text += kLineEnd;
  } else if (!options.bare) {
    if (options.wide) *text += wide_lines(wide_names);
    *text += listing_footer(entries, bytes, volume.free_bytes);
  }
  return platform::Error::kNone;
}

// The directory whose part of the listing holds `offset`.
std::string_view directory_at(const std::vector<BlockStart>& starts, std::size_t offset) {
  std::string_view dir;
  for (const BlockStart& start : starts) {
    if (start.offset <= offset) dir = start.dos_dir;
  }
  return dir;
}

// /P on the screen: a pause after each screenful but the last (pager.h), and after it the line
// naming the directory the listing goes on in, the first of the next screenful.
void write_paged(std::string_view text, const std::vector<BlockStart>& starts, Session* session,
                 CommandOutput* output) {
  Pager pager({msg::kPressAnyKey, false}, true, session, output);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(kLineEnd, start)) != std::string_view::npos;
       start = end + kLineEnd.size()) {
    const std::string_view line = text.substr(start, end - start);
    if (pager.make_room(line)) {
      pager.write_line(std::string(msg::kContinuing) + std::string(directory_at(starts, start)) +
                       ")");
    }
    pager.write_line(line);
  }
  output->out += text.substr(start);
}

// The switches of DIRCMD, then those typed; DIRCMD is the user's, so a utility's listings never
// see it.
bool take_options(std::string_view args, const Session& session, DirOptions* options,
                  std::vector<std::string>* parameters, CommandOutput* output) {
  std::string error;
  std::vector<std::string> preset_words;  // only switches count in DIRCMD
  const bool ok =
      (!session.surroundings.by_hand() ||
       parse_dir_arguments(session.variables.get("DIRCMD"), options, &preset_words, &error)) &&
      parse_dir_arguments(args, options, parameters, &error);
  if (!ok) {
    output->err_line(error);
    return false;
  }
  if (parameters->size() > 1) {
    output->err_line(std::string(msg::kTooManyParameters) + (*parameters)[1]);
    return false;
  }
  return true;
}

}  // namespace

void run_dir(std::string_view args, Session* session, CommandOutput* output) {
  DirOptions options;
  std::vector<std::string> parameters;
  if (!take_options(args, *session, &options, &parameters, output)) return;
  Target target{session->view.current(), "*.*"};
  if (!parameters.empty() && !resolve_target(parameters[0], session->view, &target)) {
    output->err_line(msg::kPathNotFound);
    return;
  }
  const bool paged = options.pause && output->on_screen;
  std::vector<BlockStart> starts = {{0, target.dir.dos}};
  if (written_as_read(options)) {
    platform::VolumeInfo volume;
    (void)session->view.volume_info(target.dir, &volume);  // a volume that can't say shows zeros
    std::string pages;
    if (const platform::Error error =
            write_as_read(*session, target, options, volume, paged ? &pages : &output->out);
        error != platform::Error::kNone) {
      output->err_line(platform::error_message(error));
    } else if (paged) {
      write_paged(pages, starts, session, output);
    }
    return;
  }
  std::vector<Block> blocks;
  if (const platform::Error error = gather(*session, target, options, &blocks);
      error != platform::Error::kNone) {
    output->err_line(platform::error_message(error));
    return;
  }
  platform::VolumeInfo volume;
  (void)session->view.volume_info(target.dir, &volume);  // a volume that can't say shows zeros

  std::string text;
  if (blocks.empty()) {
    if (!options.bare) text = listing_heading(volume, target.dir.dos);
    text += msg::kFileNotFound;
    text += kLineEnd;
  } else {
    text = options.bare ? bare_listing(blocks, options, &starts)
                        : full_listing(blocks, options, volume, &starts);
  }
  if (paged) {
    write_paged(text, starts, session, output);
  } else {
    output->out += text;
  }
}

}  // namespace interpreter
