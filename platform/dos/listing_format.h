// The facts of DIR's long listing that the utilities read it by: the interpreter's layout
// (interpreter/listing_layout.h) writes them, and the walk over the listed subdirectories
// (common/walk.h) and the sweep's check of a left-over probe file (sweeper/probe_file.h) read
// them.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The lines above the entries: an empty line, the volume label, the serial number,
// "Directory of" and an empty line.
inline constexpr int kListingHeadingLines = 5;

// The words of the heading: the volume line begins with kVolumeLine and goes on with
// kVolumeLabel and the label or with kNoLabel; the serial number follows kSerialLine, and the
// listed directory's DOS path kDirectoryLine.
inline constexpr std::string_view kVolumeLine = " Volume in drive C ";
inline constexpr std::string_view kVolumeLabel = "is ";
inline constexpr std::string_view kNoLabel = "has no label";
inline constexpr std::string_view kSerialLine = " Volume Serial Number is ";
inline constexpr std::string_view kDirectoryLine = " Directory of ";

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
inline constexpr std::size_t kDateWidth = 8;
inline constexpr std::size_t kTimeWidth = 6;
inline constexpr std::size_t kStampWidth = 1 + kDateWidth + 2 + kTimeWidth;

static_assert(kDirectoryField.size() == kFieldWidth);

// The summary below the entries: their number right-aligned in nine columns and kFilesWord,
// then the total of the file sizes with commas right-aligned in fifteen columns and
// kBytesWord. COPY's count of copies takes the number's columns and kFilesWord too.
inline constexpr std::size_t kCountWidth = 9;
inline constexpr std::string_view kFilesWord = " file(s)";
inline constexpr std::size_t kTotalWidth = 15;
inline constexpr std::string_view kBytesWord = " bytes";

// The free-space line: the free bytes with commas ending in column 32, then kBytesFree.
inline constexpr std::size_t kFreeWidth = 32;
inline constexpr std::string_view kBytesFree = " bytes free";

}  // namespace platform
