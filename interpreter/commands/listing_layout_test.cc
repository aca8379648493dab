/*
 * Checks the text of a directory listing piece by piece: grouped numbers, clock and date columns,
 * entry lines, then the heading and footer around them. Expected strings are spelled out with
 * their blanks, so a column that moves by one fails. An entry line comes back without a line end,
 * while the heading and footer carry their own "\r\n". Entries, times and volumes are built from
 * fixed values.
 */
#include "interpreter/commands/listing_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_time.h"

namespace interpreter {
namespace {

using test_support::at;

// Leaves host_name as constructed, so entry_line puts nothing after the time unless a test sets
// that field itself.
platform::DosEntry entry(std::string dos_name, platform::EntryKind kind, std::uint64_t size) {
  platform::DosEntry e;
  e.dos_name = std::move(dos_name);
  e.kind = kind;
  e.size = size;
  return e;
}

// 999 and 1000 sit on either side of the first comma. 4294967296 is 2 to the 32nd, one more than
// 32 bits hold, so a count cut to 32 bits would show as 0.
TEST(WithCommasTest, GroupsOfThree) {
  const struct {
    std::uint64_t value;
    const char* text;
  } cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
               {12345, "12,345"}, {1234567, "1,234,567"}, {4294967296, "4,294,967,296"}};
  for (const auto& c : cases) EXPECT_EQ(with_commas(c.value), c.text) << c.value;
}

// Hours 0 and 12 both show as 12, told apart by "a" and "p". A one-digit hour gets a blank in
// front, so the text stays six wide: 13:01 becomes " 1:01p".
TEST(ListingTimeTest, TwelveHourClockRightAligned) {
  const struct {
    int hour, minute;
    const char* text;
  } cases[] = {{0, 0, "12:00a"},  {0, 5, "12:05a"},   {6, 22, " 6:22a"}, {11, 59, "11:59a"},
               {12, 0, "12:00p"}, {12, 30, "12:30p"}, {13, 1, " 1:01p"}, {22, 14, "10:14p"}};
  for (const auto& c : cases) {
    EXPECT_EQ(listing_time(at(2026, 12, 22, c.hour, c.minute)), c.text)
        << c.hour << ":" << c.minute;
  }
}

// The year keeps its last two digits, zeros included: 2000 gives "00".
TEST(ListingDateTest, MonthDayTwoDigitYear) {
  EXPECT_EQ(listing_date(at(2026, 12, 22, 0, 0)), "12-22-26");
  EXPECT_EQ(listing_date(at(1999, 1, 5, 0, 0)), "01-05-99");
  EXPECT_EQ(listing_date(at(2000, 2, 29, 0, 0)), "02-29-00");
}

TEST(EntryLineTest, ColumnsOfTheLongListing) {
  using platform::EntryKind;
  // 4,294,967,296 takes 13 characters and so fills columns 14 to 26 completely. A link shows a
  // size as a file does, and "." and ".." stay whole in the name column instead of being split at
  // a dot. A time out of range changes both date and clock: 7:00 in 1899 shows as 01-01-80 12:00a,
  // not 7:00a.
  const struct {
    platform::DosEntry entry;
    std::tm when;
    const char* line;
  } cases[] = {
      // Name 1-8, extension 10-12, <DIR> 14-18 or size ending in 26, date 28-35, time 38-43.
      {entry("GAMES", EntryKind::kDirectory, 0), at(2026, 12, 22, 6, 22),
       "GAMES        <DIR>         12-22-26   6:22a"},
      {entry("README.TXT", EntryKind::kFile, 1234), at(2026, 12, 22, 22, 14),
       "README   TXT         1,234 12-22-26  10:14p"},
      {entry("DIRTEMP.TMP", EntryKind::kFile, 0), at(2026, 1, 2, 0, 0),
       "DIRTEMP  TMP             0 01-02-26  12:00a"},
      {entry("LONGNAME.A", EntryKind::kLink, 4294967296), at(2026, 1, 2, 12, 30),
       "LONGNAME A   4,294,967,296 01-02-26  12:30p"},
      {entry("OLD.BAK", EntryKind::kDirectory, 0), at(2026, 1, 2, 9, 5),
       "OLD      BAK <DIR>         01-02-26   9:05a"},
      {entry(".", EntryKind::kDirectory, 0), at(2026, 1, 2, 9, 5),
       ".            <DIR>         01-02-26   9:05a"},
      {entry("..", EntryKind::kDirectory, 0), at(2026, 1, 2, 9, 5),
       "..           <DIR>         01-02-26   9:05a"},
      // Times outside the DOS dates show as the nearer end of them.
      {entry("FIRST", EntryKind::kDirectory, 0), at(1980, 1, 1, 0, 0),
       "FIRST        <DIR>         01-01-80  12:00a"},
      {entry("SECOND", EntryKind::kDirectory, 0), at(1980, 1, 2, 0, 0),
       "SECOND       <DIR>         01-02-80  12:00a"},
      {entry("EARLY", EntryKind::kFile, 1), at(1979, 12, 31, 23, 59),
       "EARLY                    1 01-01-80  12:00a"},
      {entry("OLD", EntryKind::kFile, 1), at(1899, 6, 1, 7, 0),
       "OLD                      1 01-01-80  12:00a"},
      {entry("LAST", EntryKind::kFile, 1), at(2107, 12, 31, 23, 59),
       "LAST                     1 12-31-07  11:59p"},
      {entry("EVE", EntryKind::kFile, 1), at(2107, 12, 30, 23, 59),
       "EVE                      1 12-30-07  11:59p"},
      {entry("LATE", EntryKind::kFile, 1), at(2108, 1, 1, 0, 0),
       "LATE                     1 12-31-07  11:59p"},
  };
  for (const auto& c : cases) {
    const std::string line = entry_line(c.entry, c.when);
    EXPECT_EQ(line, c.line);
    // The line has already been compared with its text, so this also catches a table row typed at
    // the wrong width.
    EXPECT_EQ(line.size(), 43u) << c.line;
  }
}

// The host name follows the time, after one blank, when putting it in upper case doesn't give the
// DOS name: "ReadMe.Txt" adds nothing, "games" beside "G0A1B2~1" is shown. Control characters, DEL
// among them, become one "?" each, since a raw escape sequence would act on the terminal; the two
// UTF-8 bytes of the accented letter pass unchanged.
TEST(EntryLineTest, HostNameBesideANameThatIsNotItInUpperCase) {
  const struct {
    const char* host_name;
    const char* dos_name;
    std::string after_time;
  } cases[] = {
      {"readme.txt", "README.TXT", ""},
      {"ReadMe.Txt", "README.TXT", ""},
      {"GAMES", "GAMES", ""},
      {"", "..", ""},
      {"My Photos 2024", "MFNPVK~1", " My Photos 2024"},
      {"games", "G0A1B2~1", " games"},  // its real name was taken by "GAMES"
      {".gitkeep", "_ABCDE~1.GIT", " .gitkeep"},
      {"caf\xC3\xA9", "C12345~1", " caf\xC3\xA9"},
      {"a\tb\r\nc\x1B[2J\x7F", "A12345~1", " a?b??c?[2J?"},
  };
  for (const auto& c : cases) {
    platform::DosEntry e = entry(c.dos_name, platform::EntryKind::kFile, 7);
    e.host_name = c.host_name;
    const std::string line = entry_line(e, at(2026, 1, 2, 9, 5));
    // substr(43) throws on a shorter line, so the test has to stop here first.
    ASSERT_GE(line.size(), 43u);
    EXPECT_EQ(line.substr(43), c.after_time) << c.host_name;
  }
}

// The serial prints as two groups of four hex digits with leading zeros kept: 0x000F00AB gives
// 000F-00AB.
TEST(ListingHeadingTest, LabelSerialAndDirectory) {
  platform::VolumeInfo volume;
  volume.serial = 0x1A2B3C4D;
  EXPECT_EQ(listing_heading(volume, "C:\\TMP\\TREE"),
            "\r\n"
            " Volume in drive C has no label\r\n"
            " Volume Serial Number is 1A2B-3C4D\r\n"
            " Directory of C:\\TMP\\TREE\r\n"
            "\r\n");
  volume.label = "TREES";
  volume.serial = 0x000F00AB;
  EXPECT_EQ(listing_heading(volume, "C:\\"),
            "\r\n"
            " Volume in drive C is TREES\r\n"
            " Volume Serial Number is 000F-00AB\r\n"
            " Directory of C:\\\r\n"
            "\r\n");
}

TEST(ListingFooterTest, CountsEndInTheirColumns) {
  // Count in columns 1-9, byte totals ending in column 32.
  EXPECT_EQ(listing_footer(3, 0, 1234567),
            "        3 file(s)              0 bytes\r\n"
            "                       1,234,567 bytes free\r\n");
  // The arguments are file count, bytes in those files and bytes free. At 13 characters the total
  // still leaves two blanks after "file(s)" and ends in column 32.
  EXPECT_EQ(listing_footer(123, 4294967296, 4294967296),
            "      123 file(s)  4,294,967,296 bytes\r\n"
            "                   4,294,967,296 bytes free\r\n");
}

}  // namespace
}  // namespace interpreter
