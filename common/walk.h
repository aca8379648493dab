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

#include "common/runtime.h"
#include "platform/dos_fs.h"

namespace common {

inline constexpr int kListingChannel = 1;
inline constexpr int kHeadingLines = 7;

// What a listing line says to the walk.
struct ListingLine {
  enum class Kind {
    kEnd,           // first character a blank: the summary line after the entries
    kDirectory,     // an entry marked "<DIR>" in columns 14-18
    kNotDirectory,  // any other entry: a file without an extension
    kNoBlank,       // no blank at all: never in the interpreter's listings
  };
  Kind kind;
  std::string name;  // for entries: up to and including the first blank
};
ListingLine classify_listing_line(std::string_view line);

class Walk {
 public:
  explicit Walk(Runtime& runtime) : runtime_(runtime) {}

  // Clears the screen, prints "root directory:", has the interpreter show the current
  // directory with "cd" and list the names without an extension with "dir *. > filelist.lst",
  // and opens that listing on channel 1. The root directory is the one current as it starts;
  // when the interpreter has left the run anywhere else, the run ends with "Path not found".
  void start_walk();
  // Reads and drops the listing's seven heading lines.
  void skip_heading();
  // The next subdirectory's entry name, with the blank that ends it, or nothing at the end of
  // the entries. Entries that the listing does not mark as directories are passed over. A line
  // without any blank ends the run with "Illegal function call".
  std::optional<std::string> next_entry();

  // The root directory: the one current when the walk started.
  const platform::DosDir& root() const { return root_; }

 private:
  Runtime& runtime_;
  platform::DosDir root_;
};

}  // namespace common
