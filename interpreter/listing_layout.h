// The long listing of DIR, line by line, in the classic DOS layout. Pure text: the caller
// supplies entries, broken-down local times and volume facts, so every column can be checked
// without a clock or a disk. Returned blocks end each line with CR LF; single lines carry none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_fs.h"

namespace interpreter {

// "0", "999", "1,000", "1,234,567".
std::string with_commas(std::uint64_t value);

// The moment a DOS directory entry can hold that is nearest to `when`: 01-01-1980 12:00a for
// any time before 1980, 12-31-2107 11:59p for any after 2107, otherwise `when` itself.
std::tm within_dos_dates(const std::tm& when);

// "MM-DD-YY".
std::string listing_date(const std::tm& when);

// Hours 1-12 with "a" or "p", right-aligned in six columns: " 6:22a", "12:00a" at midnight,
// "12:30p" after noon.
std::string listing_time(const std::tm& when);

// Name in columns 1-8, extension in 10-12, the size with commas ending in column 26 or
// "<DIR>" in 14-18, the date in 28-35 and the time in 38-43, both within the DOS dates. Links
// count as files. From column 45 the host name, when the DOS name is not simply that name in
// upper case (an alias, or a name the host spells otherwise), every control byte in it shown
// as "?", so that it tells which host entry the name stands for and can't break the line.
std::string entry_line(const platform::DosEntry& entry, const std::tm& when);

// The five lines above the entries: an empty line, volume_lines() and directory_heading().
std::string listing_heading(const platform::VolumeInfo& volume, std::string_view dos_dir);

// The volume label and the serial number (high half first), as VOL shows them too.
std::string volume_lines(const platform::VolumeInfo& volume);

// "Directory of" with the DOS path, and an empty line.
std::string directory_heading(std::string_view dos_dir);

// The two lines below the entries: count_line() and the free space; the byte counts end in
// column 32.
std::string listing_footer(std::size_t entries, std::uint64_t file_bytes, std::uint64_t free_bytes);

// The number of entries listed with the total of the file sizes.
std::string count_line(std::size_t entries, std::uint64_t file_bytes);

// The count that begins count_line(), as COPY's count of copies begins too:
// "        5 file(s)".
std::string files_count(std::size_t files);

// The name as the wide listing shows it: "README.TXT", a directory as "[GAMES]".
std::string wide_name(const platform::DosEntry& entry);

// The names of a wide listing (/W): five a line, each in a column of 16, no blanks at a line's
// end.
inline constexpr std::size_t kWideColumns = 5;
inline constexpr std::size_t kWideColumnWidth = 16;
std::string wide_lines(const std::vector<std::string>& names);

}  // namespace interpreter
