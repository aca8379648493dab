#include "common/walk.h"

#include <algorithm>

#include "platform/dos_name.h"
#include "platform/listing_format.h"

namespace common {
namespace {

using platform::kDirectoryField;
using platform::kFieldStart;
using platform::kFieldWidth;
using platform::kNameWidth;
using platform::kStampWidth;

bool all_blanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Printable ASCII but the blank: what a date or a time column may hold.
bool is_mark(char c) {
  return c > ' ' && c < 0x7F;
}

// A size right-aligned in the field: blanks, then digits grouped in threes by commas.
bool is_size_field(std::string_view field) {
  std::string_view size = field.substr(std::min(field.find_first_not_of(' '), field.size()));
  const std::size_t lead = size.find(',') == std::string_view::npos ? size.size() : size.find(',');
  if (lead == 0 || lead > 3 || (size.size() - lead) % 4 != 0) return false;
  for (std::size_t i = 0; i < size.size(); ++i) {
    const bool comma_place = i >= lead && (i - lead) % 4 == 0;
    if (comma_place ? size[i] != ',' : !is_digit(size[i])) return false;
  }
  return true;
}

// " MM-DD-YY  HH:MMa", the hour's first column a blank before ten.
bool is_stamp(std::string_view stamp) {
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool blank_place = i == 0 || i == 9 || i == 10;
    const bool ok =
        blank_place ? stamp[i] == ' ' : is_mark(stamp[i]) || (i == 11 && stamp[i] == ' ');
    if (!ok) return false;
  }
  return true;
}

// Where the field after the name ends: after the mark, or after the size's last digit.
std::size_t field_end(std::string_view line) {
  if (line.substr(kFieldStart, kFieldWidth) == kDirectoryField) return kFieldStart + kFieldWidth;
  const std::size_t digits = line.find_first_not_of(' ', kFieldStart);
  return std::min(line.find(' ', digits == std::string_view::npos ? line.size() : digits),
                  line.size());
}

// The host name column: nothing, or a blank and at least one byte, none a control byte.
bool is_host_name_column(std::string_view rest) {
  if (rest.empty()) return true;
  return rest.size() > 1 && rest.front() == ' ' &&
         std::none_of(rest.begin(), rest.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The kind of an entry line in the interpreter's layout; kForeign for any other line.
ListingLine::Kind entry_kind(std::string_view line) {
  using Kind = ListingLine::Kind;
  if (line.size() < kFieldStart + kFieldWidth + kStampWidth) return Kind::kForeign;
  const std::string_view name = platform::trim_trailing_blanks(line.substr(0, kNameWidth));
  const bool named = name.find_first_of(" .") == std::string_view::npos &&
                     platform::is_valid_dos_name(name) && platform::to_upper(name) == name &&
                     all_blanks(line.substr(kNameWidth, kFieldStart - kNameWidth));
  const std::size_t stamp = field_end(line);
  if (!named || stamp - kFieldStart < kFieldWidth || stamp + kStampWidth > line.size() ||
      !is_stamp(line.substr(stamp, kStampWidth)) ||
      !is_host_name_column(line.substr(stamp + kStampWidth))) {
    return Kind::kForeign;
  }
  const std::string_view field = line.substr(kFieldStart, stamp - kFieldStart);
  if (field == kDirectoryField) return Kind::kDirectory;
  return is_size_field(field) ? Kind::kNotDirectory : Kind::kForeign;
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
  root_ = runtime_.current_directory();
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
  if (!platform::same_directory(runtime_.current_directory(), root_)) {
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
