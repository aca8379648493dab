/*
 * Builds the text of directory listings from fields padded to fixed widths. entry_line() brings
 * the time into the DOS range, splits the name and lines up name, size, date and time, while the
 * heading and footer are put together from smaller blocks that can also be used alone. Numbers are
 * padded on the left so that their last digits line up. Nothing is kept between calls.
 */
#include "interpreter/listing_layout.h"

#include <cstdio>

#include "interpreter/builtin.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/listing_format.h"

namespace interpreter {
namespace {

// Text longer than the width is kept whole, here and in pad_left(), and pushes what follows to the
// right.
std::string pad_right(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string pad_left(std::string_view text, std::size_t width) {
  std::string padded;
  if (text.size() < width) padded.assign(width - text.size(), ' ');
  padded += text;
  return padded;
}

// Keeps the last two digits only, so 107 gives "07". The value must not be negative, or the
// characters would fall below '0'.
std::string two_digits(int value) {
  char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10),
                  '\0'};
  return text;
}

// The host name as the listing shows it; empty when the DOS name says it all.
std::string host_name_column(const platform::DosEntry& entry) {
  // A host file "readme.txt" with the DOS name "README.TXT" needs no column of its own.
  if (entry.host_name.empty() || platform::to_upper(entry.host_name) == entry.dos_name) return {};
  std::string shown = entry.host_name;
  for (char& c : shown) {
    // Without the cast, bytes from 0x80 on would be negative where char is signed, and UTF-8 names
    // would turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

}  // namespace

std::string with_commas(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in "1234567" before index 1
    // (six left) and index 4 (three left). The test for i > 0 keeps "999" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::tm within_dos_dates(const std::tm& when) {
  // tm_year counts from 1900, so the limits are 80 and 207.
  constexpr int kFirstYear = 1980 - 1900;
  constexpr int kLastYear = 2107 - 1900;
  // The zeros already mean January and midnight, so the lower limit needs only year and day. The
  // weekday and day of the year aren't worked out for either limit.
  std::tm end{};
  if (when.tm_year < kFirstYear) {
    end.tm_year = kFirstYear;
    end.tm_mday = 1;
  } else if (when.tm_year > kLastYear) {
    end.tm_year = kLastYear;
    end.tm_mon = 11;
    end.tm_mday = 31;
    end.tm_hour = 23;
    end.tm_min = 59;
  } else {
    return when;
  }
  return end;
}

std::string listing_date(const std::tm& when) {
  return two_digits(when.tm_mon + 1) + "-" + two_digits(when.tm_mday) + "-" +
         two_digits(when.tm_year % 100);
}

std::string listing_time(const std::tm& when) {
  // Hours 0 and 12 both show as 12, and 13 as 1; the letter comes from the hour before this
  // reduction.
  const int hour = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  const char half = when.tm_hour < 12 ? 'a' : 'p';
  return pad_left(std::to_string(hour) + ":" + two_digits(when.tm_min) + half,
                  platform::kTimeWidth);
}

std::string entry_line(const platform::DosEntry& entry, const std::tm& local) {
  // Date and time are both taken from the limited value, so a file from 1975 shows 01-01-80 and
  // 12:00a together.
  const std::tm when = within_dos_dates(local);
  std::string_view base;
  std::string_view ext;
  platform::split_dos_name(entry.dos_name, &base, &ext);
  std::string line =
      pad_right(base, platform::kNameWidth) + " " + pad_right(ext, platform::kExtensionWidth);
  line += entry.is_directory() ? std::string(platform::kDirectoryField)
                               : pad_left(with_commas(entry.size), platform::kFieldWidth);
  line += " " + listing_date(when) + "  " + listing_time(when);
  if (const std::string host = host_name_column(entry); !host.empty()) line += " " + host;
  return line;
}

std::string volume_lines(const platform::VolumeInfo& volume) {
  char serial[10];
  // Two groups of four hex digits, the dash and the closing zero fill the ten bytes exactly:
  // 0x1234ABCD becomes "1234-ABCD".
  std::snprintf(serial, sizeof serial, "%04X-%04X", static_cast<unsigned>(volume.serial >> 16),
                static_cast<unsigned>(volume.serial & 0xFFFF));
  std::string text(platform::kVolumeLine);
  text += volume.label.empty() ? std::string(platform::kNoLabel)
                               : std::string(platform::kVolumeLabel) + volume.label;
  text += kLineEnd;
  text += std::string(platform::kSerialLine) + serial;
  text += kLineEnd;
  return text;
}

std::string directory_heading(std::string_view dos_dir) {
  std::string text = std::string(platform::kDirectoryLine) + std::string(dos_dir);
  text += kLineEnd;
  text += kLineEnd;
  return text;
}

std::string listing_heading(const platform::VolumeInfo& volume, std::string_view dos_dir) {
  return std::string(kLineEnd) + volume_lines(volume) + directory_heading(dos_dir);
}

// Ends no line, as count_line() goes on after it with the bytes.
std::string files_count(std::size_t files) {
  return pad_left(std::to_string(files), platform::kCountWidth) + std::string(platform::kFilesWord);
}

std::string count_line(std::size_t entries, std::uint64_t file_bytes) {
  std::string text = files_count(entries) +
                     pad_left(with_commas(file_bytes), platform::kTotalWidth) +
                     std::string(platform::kBytesWord);
  text += kLineEnd;
  return text;
}

std::string listing_footer(std::size_t entries, std::uint64_t file_bytes,
                           std::uint64_t free_bytes) {
  std::string text = count_line(entries, file_bytes);
  text +=
      pad_left(with_commas(free_bytes), platform::kFreeWidth) + std::string(platform::kBytesFree);
  text += kLineEnd;
  return text;
}

std::string wide_name(const platform::DosEntry& entry) {
  return entry.is_directory() ? "[" + entry.dos_name + "]" : entry.dos_name;
}

std::string wide_lines(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // With seven names, lines end after index 4 and index 6. The name that ends a line is not
    // padded, and an empty list gives no text at all.
    const bool line_ends = i % kWideColumns == kWideColumns - 1 || i + 1 == names.size();
    text += line_ends ? names[i] + std::string(kLineEnd) : pad_right(names[i], kWideColumnWidth);
  }
  return text;
}

}  // namespace interpreter
