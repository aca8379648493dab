#include "common/walk.h"

namespace common {
namespace {

// The directory mark's place in a long listing's entry line: after eight columns of name, a
// blank, three of extension and a blank.
constexpr std::size_t kMarkColumn = 14;
constexpr std::string_view kDirectoryMark = "<DIR>";

}  // namespace

ListingLine classify_listing_line(std::string_view line) {
  // An empty line is not the end: its first character is no blank.
  if (line.starts_with(' ')) return {ListingLine::Kind::kEnd, ""};
  std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {ListingLine::Kind::kNoBlank, ""};
  std::string name(line.substr(0, blank + 1));
  bool marked = line.size() >= kMarkColumn - 1 + kDirectoryMark.size() &&
                line.substr(kMarkColumn - 1, kDirectoryMark.size()) == kDirectoryMark;
  return {marked ? ListingLine::Kind::kDirectory : ListingLine::Kind::kNotDirectory, name};
}

void Walk::start_walk() {
  root_ = runtime_.current_directory();
  runtime_.clear_screen();
  runtime_.print_line("root directory:");
  runtime_.run_command("cd");
  runtime_.run_command("dir *. > filelist.lst");
  // Neither command changes directory; if the interpreter left the run elsewhere, the listing
  // and every step after it would be of another directory.
  if (runtime_.current_directory().host != root_.host) {
    runtime_.fatal_error(platform::Error::kPathNotFound);
  }
  runtime_.open_input("filelist.lst", kListingChannel);
}

void Walk::skip_heading() {
  for (int i = 0; i < kHeadingLines; ++i) runtime_.read_line(kListingChannel);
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
      case ListingLine::Kind::kNoBlank:
        // The name would run on past the end of the line without ever meeting a blank.
        runtime_.fatal_error(platform::Error::kIllegalFunctionCall);
    }
  }
}

}  // namespace common
