// One entry line of the interpreter's long listing, taken apart by the columns of
// platform/dos/listing_format.h. The walk and the sweep's check of a left-over probe file both read
// entry lines through it, so the two agree on what such a line is.
#pragma once

#include <optional>
#include <string_view>

namespace common {

struct EntryLine {
  std::string_view name;       // "." or "..", or an upper-case name of 1-8 DOS characters
  std::string_view extension;  // 0-3 upper-case DOS characters; empty for "." and ".."
  bool is_directory = false;   // "<DIR>" in the field
  std::string_view size;       // a file's size as listed, commas and all; empty for a directory
};

// The parts of `line` when it is an entry line in the interpreter's layout: the name and the
// extension in their columns, the directory mark or a size grouped by commas (right-aligned in
// its field, or wider), the date and the time "MM-DD-YY  hh:mmx", and then nothing, or a blank
// and a host name without control bytes. Nothing for any other line.
std::optional<EntryLine> parse_entry_line(std::string_view line);

}  // namespace common
