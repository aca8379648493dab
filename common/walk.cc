#include "common/walk.h"

#include "common/listing_line.h"
#include "platform/dos/listing_format.h"

namespace common {
namespace {

// The kind of an entry line in the interpreter's layout; kForeign for any other line. "." and
// ".." and names with an extension are no entries of "dir *." after its heading.
ListingLine::Kind entry_kind(std::string_view line) {
  using Kind = ListingLine::Kind;
  const std::optional<EntryLine> entry = parse_entry_line(line);
  if (!entry || !entry->extension.empty() || entry->name == "." || entry->name == "..") {
    return Kind::kForeign;
  }
  return entry->is_directory ? Kind::kDirectory : Kind::kNotDirectory;
}

}  // namespace

ListingLine classify_listing_line(std::string_view line) {
  // An empty line is not the end: its first character is no blank.
  if (line.starts_with(' ')) return {ListingLine::Kind::kEnd, ""};
  const ListingLine::Kind kind = entry_kind(line);
  if (kind == ListingLine::Kind::kForeign) return {kind, ""};
  return {kind, std::string(line.substr(0, line.find(' ') + 1))};
}

void Walk::start_walk() {
  root_.dir = runtime_.current_directory();
  // A root the host can't tell again could never be told from elsewhere.
  if (!runtime_.current_identity(&root_.identity)) {
    runtime_.fatal_error(platform::Error::kPathNotFound);
  }
  runtime_.clear_screen();
  runtime_.print_line("root directory:");
  runtime_.run_command("cd");
  check_in_root();
  // Emptied here first, the file holds afterwards only what the listing command writes: an
  // old listing, or one a link leads to, is never read.
  runtime_.empty_file("filelist.lst");
  runtime_.run_command("dir *. > filelist.lst");
  check_in_root();
  runtime_.open_input("filelist.lst", kListingChannel);
}

// Neither command changes directory; if the interpreter left the run elsewhere, the listing
// and every step after it would be of another directory.
void Walk::check_in_root() {
  if (!runtime_.in_directory(root_.identity)) {
    runtime_.fatal_error(platform::Error::kPathNotFound);
  }
}

void Walk::skip_heading() {
  for (int i = 0; i < platform::kLinesBeforeOwnEntries; ++i) runtime_.read_line(kListingChannel);
}

std::optional<std::string> Walk::next_entry() {
  while (true) {
    ListingLine line = classify_listing_line(runtime_.read_line(kListingChannel));
    switch (line.kind) {
      case ListingLine::Kind::kEnd:
        return std::nullopt;
      case ListingLine::Kind::kDirectory:
        return line.name;
      case ListingLine::Kind::kNotDirectory:
        // A file can't be entered; its steps would act in the root directory and above it.
        continue;
      case ListingLine::Kind::kForeign:
        // Not written by the listing command: its "name" is no name the steps may use.
        runtime_.fatal_error(platform::Error::kIllegalFunctionCall);
    }
  }
}

}  // namespace common
