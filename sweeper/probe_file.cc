#include "sweeper/probe_file.h"

#include <algorithm>
#include <optional>

#include "common/channels.h"
#include "common/listing_line.h"
#include "platform/dos/listing_format.h"

namespace sweeper {
namespace {

bool all_of_chars(std::string_view text, std::string_view allowed) {
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

bool is_entry_line(std::string_view line) {
  return common::parse_entry_line(line).has_value();
}

// "." or ".." marked as a directory.
bool is_dot_entry(std::string_view line, std::string_view dots) {
  const std::optional<common::EntryLine> entry = common::parse_entry_line(line);
  return entry && entry->name == dots && entry->is_directory;
}

// The probe file itself, as the listing command shows it: created empty before it lists.
bool is_probe_entry(std::string_view line) {
  const std::optional<common::EntryLine> entry = common::parse_entry_line(line);
  return entry && entry->name == "DIRTEMP" && entry->extension == "TMP" && entry->size == "0";
}

std::string_view trim_leading_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Blanks, then digits with commas, then `suffix`: the byte counts below the entries.
bool is_count_then(std::string_view text, std::string_view suffix) {
  if (!text.starts_with(' ') || !text.ends_with(suffix)) return false;
  const std::string_view count = trim_leading_blanks(text.substr(0, text.size() - suffix.size()));
  return !count.empty() && all_of_chars(count, "0123456789,");
}

// "        5 file(s)              0 bytes" for five entries.
bool is_summary_line(std::string_view line, std::size_t entries) {
  const std::string count = std::to_string(entries) + std::string(platform::kFilesWord);
  const std::string_view rest = trim_leading_blanks(line);
  return line.starts_with(' ') && rest.starts_with(count) &&
         is_count_then(rest.substr(count.size()), platform::kBytesWord);
}

}  // namespace

bool is_probe_mark(const std::vector<std::string>& lines) {
  return lines.size() == 1 && lines[0] == kProbeMark;
}

bool is_probe_listing(const std::vector<std::string>& lines, std::string_view dos_dir) {
  // The heading, ".", "..", the probe file, the summary and the free space at the least.
  if (lines.size() < platform::kLinesBeforeOwnEntries + 3) return false;
  if (!lines[0].empty() || !lines[1].starts_with(platform::kVolumeLine) ||
      !lines[2].starts_with(platform::kSerialLine) ||
      lines[3] != std::string(platform::kDirectoryLine) + std::string(dos_dir) ||
      !lines[4].empty()) {
    return false;
  }
  const std::size_t first = platform::kListingHeadingLines;
  const std::size_t summary = lines.size() - 2;
  if (!is_dot_entry(lines[first], ".") || !is_dot_entry(lines[first + 1], "..")) return false;
  bool probe_listed = false;
  for (std::size_t i = first + platform::kDotEntryLines; i < summary; ++i) {
    if (!is_entry_line(lines[i])) return false;
    probe_listed = probe_listed || is_probe_entry(lines[i]);
  }
  return probe_listed && is_summary_line(lines[summary], summary - first) &&
         is_count_then(lines[summary + 1], platform::kBytesFree);
}

ProbeClaim claim_probe_place(common::Runtime& runtime, int channel) {
  const ProbeClaim users{false, kUsersProbeName};
  runtime.end_if_stopped();
  std::optional<platform::DosEntry> found = runtime.find_entry(kProbeName);
  if (!found) {
    const platform::Error made = runtime.create_file(kProbeName, std::string(kProbeMark) + "\r\n");
    found = runtime.find_entry(kProbeName);
    // Whatever took the name meanwhile is judged as any file found there.
    if (!found) {
      return made == platform::Error::kNone
                 ? users
                 : ProbeClaim{false, std::string(platform::error_message(made))};
    }
  }
  if (!runtime.is_writable(kProbeName) || found->size > common::kMaxLineLength) return users;
  // Held before it is read, so that the file judged is the one the listing refills.
  if (runtime.hold_file(kProbeName, found) != platform::Error::kNone) return users;
  runtime.open_input(kProbeName, channel);
  std::vector<std::string> lines;
  while (!runtime.end_of_file(channel)) lines.push_back(runtime.read_line(channel));
  runtime.close_channel(channel);
  if (!is_probe_mark(lines) && !is_probe_listing(lines, runtime.current_directory().dos)) {
    return users;
  }
  runtime.note_own_file(kProbeName);
  return {true, ""};
}

}  // namespace sweeper
