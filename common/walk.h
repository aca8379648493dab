// The walk over the subdirectories of the root directory, as the interpreter lists them into
// the top listing "filelist.lst" (channel 1), which stays in the root directory afterwards.
//
// Callers: start_walk, their own set-up, skip_heading, then next_entry and their per-entry
// steps until next_entry reports the end, then their closing output, close_channel(1) and
// end_program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/entry_steps.h"
#include "common/runtime.h"
#include "platform/dos/dos_fs.h"

namespace common {

inline constexpr int kListingChannel = 1;

// What a line of the top listing says to the walk. An entry line is taken only in the layout
// the interpreter writes for "dir *.": an upper-case 8.3 name without an extension, padded to
// eight columns, a blank, three blank columns, then "<DIR>" in columns 14-18 and blanks up to
// column 26, or a file's size with commas ending in column 26 (or later, for a wider size), then
// the date and the time.
struct ListingLine {
  enum class Kind {
    kEnd,           // first character a blank: the summary line after the entries
    kDirectory,     // an entry marked "<DIR>"
    kNotDirectory,  // an entry with a size: a file without an extension
    kForeign,       // anything else: no listing of "dir *." holds such a line
  };
  Kind kind;
  std::string name;  // for entries: the DOS name and the blank after it
};
ListingLine classify_listing_line(std::string_view line);

class Walk {
 public:
  explicit Walk(Runtime& runtime) : runtime_(runtime) {}

  // Clears the screen, prints "root directory:", has the interpreter show the current
  // directory with "cd" and list the names without an extension with "dir *. > filelist.lst",
  // and opens that listing on channel 1. The root directory is the one current as it starts;
  // when the interpreter has left the run anywhere else, the run ends with "Path not found".
  // Before the listing command runs, the walk empties an existing "filelist.lst", so that
  // whatever it reads was written by this run's listing command: one that can't be emptied (a
  // link, a read-only file) ends the run with "Path/File access error", and a listing command
  // that wrote nothing leaves it empty, which skip_heading ends with "Input past end of file"
  // (or missing: "File not found").
  void start_walk();
  // Reads and drops the listing's heading and its "." and ".." lines.
  void skip_heading();
  // The next subdirectory's entry name, with the blank that ends it, or nothing at the end of
  // the entries. Entries that the listing does not mark as directories are passed over. A
  // foreign line (see ListingLine) ends the run with "Illegal function call": a name in it could
  // carry a redirection or a path out of the root directory into the steps' command lines.
  std::optional<std::string> next_entry();

  // The root directory: the one current when the walk started.
  const RootDir& root() const { return root_; }

 private:
  void check_in_root();

  Runtime& runtime_;
  RootDir root_;
};

}  // namespace common
