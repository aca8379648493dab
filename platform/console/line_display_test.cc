#include "platform/console/line_display.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each change draws the line again from its start and erases what was beyond it; the cursor
// gets back to its place by relative moves, across the rows the line wraps over.
TEST(LineDisplayTest, DrawsAgainFromTheStartAndMovesBack) {
  LineDisplay display(10, 4);
  EXPECT_EQ(display.show("ab", 2), "\r\x1b[4Cab\x1b[J\r\x1b[6C");
  EXPECT_EQ(display.show("ab", 0), "\r\x1b[4Cab\x1b[J\r\x1b[4C");
  // Eight columns from column 4 wrap onto the next row.
  EXPECT_EQ(display.show("abcdefgh", 1), "\r\x1b[4Cabcdefgh\x1b[J\x1b[1A\r\x1b[5C");
  EXPECT_EQ(display.show("abcdefgh", 8), "\r\x1b[4Cabcdefgh\x1b[J\r\x1b[2C");
  EXPECT_EQ(display.to_end(), "\r\x1b[2C");
  // From the second row back to the first.
  EXPECT_EQ(display.show("x", 1), "\x1b[1A\r\x1b[4Cx\x1b[J\r\x1b[5C");
}

TEST(LineDisplayTest, WrapsALineThatEndsInTheLastColumn) {
  LineDisplay display(10, 4);
  EXPECT_EQ(display.show("abcdef", 6), "\r\x1b[4Cabcdef\r\n\x1b[J\r");
  EXPECT_EQ(display.to_end(), "\r");
  EXPECT_EQ(display.show("abcdef", 0), "\x1b[1A\r\x1b[4Cabcdef\r\n\x1b[J\x1b[1A\r\x1b[4C");
}

// A UTF-8 character takes one column, whatever its bytes; a control character two, as "^Z".
TEST(LineDisplayTest, CountsCharactersNotBytes) {
  LineDisplay display(80, 0);
  EXPECT_EQ(display.show("\xc3\xa9t\xc3\xa9", 3), "\r\xc3\xa9t\xc3\xa9\x1b[J\r\x1b[2C");
  EXPECT_EQ(display.show("a\x1a", 2), "\ra^Z\x1b[J\r\x1b[3C");
}

}  // namespace
}  // namespace platform
