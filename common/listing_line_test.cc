#include "common/listing_line.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// The parts the walk does not hand on: extensions, sizes and the dot entries. Lines that are no
// entry lines are the walk's table (walk_test.cc).
TEST(ParseEntryLineTest, TakesEachPart) {
  struct Case {
    const char* line;
    const char* name;
    const char* extension;
    bool is_directory;
    const char* size;
  };
  const Case cases[] = {
      {".            <DIR>         01-02-24  10:00a", ".", "", true, ""},
      {"..           <DIR>         01-02-24  10:00a", "..", "", true, ""},
      {"DIRTEMP  TMP             0 01-02-24   3:03p", "DIRTEMP", "TMP", false, "0"},
      {"A        B           1,234 12-31-07  11:59p a.b", "A", "B", false, "1,234"},
      {"BIG         99,999,999,999 01-01-80  12:00a", "BIG", "", false, "99,999,999,999"},
      {"BIG      DAT 123,456,789,012,345 01-02-24  10:00a", "BIG", "DAT", false,
       "123,456,789,012,345"},
      {"_8ND6V~1 GIT <DIR>         01-02-24  10:00a .git", "_8ND6V~1", "GIT", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<EntryLine> entry = parse_entry_line(c.line);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->extension, c.extension);
    EXPECT_EQ(entry->is_directory, c.is_directory);
    EXPECT_EQ(entry->size, c.size);
  }
}

TEST(ParseEntryLineTest, RefusesWhatTheListingNeverWrites) {
  for (const char* line : {
           ".        X   <DIR>         01-02-24  10:00a",  // a dot entry with an extension
           "DIRTEMP  tmp             0 01-02-24   3:03p",  // lower case in the extension
           "DIRTEMP  T.P             0 01-02-24   3:03p",  // a dot in the extension columns
           "DIRTEMPXTMP              0 01-02-24   3:03p",  // no blank after the name
           "DIRTEMP  TMP             0 01-02-24  3:03 p",  // the time out of its columns
           "DIRTEMP  TMP             0 1-02-24   3:03p ",  // the date out of its columns
       }) {
    EXPECT_FALSE(parse_entry_line(line).has_value()) << line;
  }
}

}  // namespace
}  // namespace common
