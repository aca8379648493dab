// The facts of DIR's long listing that the utilities read it by: the interpreter's layout
// (interpreter/listing_layout.h) writes them and the walk over the listed subdirectories
// (common/walk.h) reads them.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The lines above the entries: an empty line, the volume label, the serial number,
// "Directory of" and an empty line.
inline constexpr int kListingHeadingLines = 5;

// A subdirectory's listing shows "." and ".." first.
inline constexpr int kDotEntryLines = 2;

// The lines a reader drops before a subdirectory's first own entry: the heading, "." and "..".
inline constexpr int kLinesBeforeOwnEntries = kListingHeadingLines + kDotEntryLines;

// The columns of an entry line: the name padded to eight, a blank and the extension padded to
// three; then a field of at least fourteen columns, the directory mark or the size ending in
// column 26; then the stamp, a blank, "MM-DD-YY", two blanks and the time in six columns.
inline constexpr std::size_t kNameWidth = 8;
inline constexpr std::size_t kExtensionWidth = 3;
inline constexpr std::size_t kFieldStart = kNameWidth + 1 + kExtensionWidth;
inline constexpr std::size_t kFieldWidth = 14;
inline constexpr std::string_view kDirectoryField = " <DIR>        ";
inline constexpr std::size_t kStampWidth = 17;

static_assert(kDirectoryField.size() == kFieldWidth);

}  // namespace platform
