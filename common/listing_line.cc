#include "common/listing_line.h"

#include <algorithm>
#include <string>

#include "platform/dos/dos_name.h"
#include "platform/dos/listing_format.h"

namespace common {
namespace {

using platform::kDirectoryField;
using platform::kExtensionWidth;
using platform::kFieldStart;
using platform::kFieldWidth;
using platform::kNameWidth;
using platform::kStampWidth;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Upper-case DOS name characters, `width` columns padded with blanks; `part` gets them unpadded.
bool is_name_part(std::string_view columns, std::size_t least, std::string_view* part) {
  *part = platform::trim_trailing_blanks(columns);
  return part->size() >= least && std::all_of(part->begin(), part->end(), [](char c) {
           return platform::is_dos_name_char(c) && !(c >= 'a' && c <= 'z');
         });
}

// The name columns and the extension columns, "." and ".." among the names.
bool take_name(std::string_view line, EntryLine* entry) {
  const std::string_view name_columns = line.substr(0, kNameWidth);
  const std::string_view extension_columns = line.substr(kNameWidth + 1, kExtensionWidth);
  if (line[kNameWidth] != ' ') return false;
  const std::string_view dots = platform::trim_trailing_blanks(name_columns);
  if (dots == "." || dots == "..") {
    entry->name = dots;
    return platform::trim_trailing_blanks(extension_columns).empty();
  }
  return is_name_part(name_columns, 1, &entry->name) &&
         is_name_part(extension_columns, 0, &entry->extension);
}

// A size right-aligned in the field: blanks, then digits grouped in threes by commas.
bool is_size(std::string_view size) {
  const std::size_t lead = std::min(size.find(','), size.size());
  if (lead == 0 || lead > 3 || (size.size() - lead) % 4 != 0) return false;
  for (std::size_t i = 0; i < size.size(); ++i) {
    const bool comma_place = i >= lead && (i - lead) % 4 == 0;
    if (comma_place ? size[i] != ',' : !is_digit(size[i])) return false;
  }
  return true;
}

// The field after the name: "<DIR>", or a size ending in its last column or, wider, later.
// Where the stamp begins, or nothing.
std::optional<std::size_t> take_field(std::string_view line, EntryLine* entry) {
  if (line.substr(kFieldStart, kFieldWidth) == kDirectoryField) {
    entry->is_directory = true;
    return kFieldStart + kFieldWidth;
  }
  const std::size_t digits = line.find_first_not_of(' ', kFieldStart);
  if (digits == std::string_view::npos) return std::nullopt;
  const std::size_t end = std::min(line.find(' ', digits), line.size());
  if (end < kFieldStart + kFieldWidth || !is_size(line.substr(digits, end - digits))) {
    return std::nullopt;
  }
  entry->size = line.substr(digits, end - digits);
  return end;
}

// " MM-DD-YY  hh:mmx", the hour right-aligned.
bool is_stamp(std::string_view stamp) {
  std::string shape(stamp);
  for (char& c : shape) {
    if (is_digit(c)) c = '9';
  }
  if (shape[11] == ' ') shape[11] = '9';
  return shape == " 99-99-99  99:99a" || shape == " 99-99-99  99:99p";
}

// Nothing, or a blank and at least one byte, none a control byte.
bool is_host_name_column(std::string_view rest) {
  if (rest.empty()) return true;
  return rest.size() > 1 && rest.front() == ' ' &&
         std::none_of(rest.begin(), rest.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::optional<EntryLine> parse_entry_line(std::string_view line) {
  if (line.size() < kFieldStart + kFieldWidth + kStampWidth) return std::nullopt;
  EntryLine entry;
  if (!take_name(line, &entry)) return std::nullopt;
  const std::optional<std::size_t> stamp = take_field(line, &entry);
  if (!stamp || *stamp + kStampWidth > line.size() || !is_stamp(line.substr(*stamp, kStampWidth)) ||
      !is_host_name_column(line.substr(*stamp + kStampWidth))) {
    return std::nullopt;
  }
  return entry;
}

}  // namespace common
