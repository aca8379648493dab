#include "common/screen.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_console.h"

namespace common {
namespace {

using platform::Position;

// A small screen: 10 columns, rows 1 to 4 for printing, row 5 never printed on.
class ScreenTest : public testing::Test {
 protected:
  test_support::FakeConsole console_{10, 5};
  Screen screen_{console_};

  void print_line(std::string_view text) {
    screen_.write_text(text);
    screen_.end_line();
  }
};

TEST_F(ScreenTest, ClearHomesThePrintPosition) {
  print_line("abc");
  screen_.clear();
  EXPECT_EQ(screen_.position(), (Position{1, 1}));
  EXPECT_EQ(console_.row_text(1), "");
}

// A case name as a test name: its blanks as underscores.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.what;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

// Cases show as their names in failure messages.
template <typename Case>
  requires requires(const Case& c) { c.what; }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

constexpr const char* kEndLine = "\n";  // in a case's writes: end_line() instead of a text

struct PrintCase {
  const char* what;
  std::vector<std::string> writes;  // texts, and kEndLine for an end of line
  std::vector<std::string> rows;    // rows 1 to 4 afterwards
  Position after;                   // print position afterwards
  int scrolls = 0;
};

class ScreenPrintTest : public testing::TestWithParam<PrintCase> {};

TEST_P(ScreenPrintTest, PrintsByTheRules) {
  const PrintCase& c = GetParam();
  test_support::FakeConsole console(10, 5);
  Screen screen(console);
  for (const std::string& text : c.writes) {
    if (text == kEndLine) {
      screen.end_line();
    } else {
      screen.write_text(text);
    }
  }
  std::vector<std::string> rows;
  for (int row = 1; row <= 4; ++row) rows.push_back(console.row_text(row));
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(screen.position(), c.after);
  EXPECT_EQ(console.scrolls, c.scrolls);
  EXPECT_FALSE(console.wrote_outside);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenPrintTest,
                         testing::Values(
                             // 5 more do not fit in the 4 columns left.
                             PrintCase{"text that does not fit ends the line",
                                       {"abcdef", "ghijk"},
                                       {"abcdef", "ghijk", "", ""},
                                       {2, 6}},
                             PrintCase{"text that fits exactly stays on the line",
                                       {"abcdef", "ghij"},
                                       {"abcdefghij", "", "", ""},
                                       {1, 11}},
                             PrintCase{"long text in column one goes on below",
                                       {"abcdefghijklm"},
                                       {"abcdefghij", "klm", "", ""},
                                       {2, 4}},
                             PrintCase{"long text after column one starts a row",
                                       {"x", "abcdefghijkl"},
                                       {"x", "abcdefghij", "kl", ""},
                                       {3, 3}},
                             PrintCase{"line of exactly the width takes one row",
                                       {"abcdefghij", kEndLine, "next", kEndLine},
                                       {"abcdefghij", "next", "", ""},
                                       {3, 1}},
                             PrintCase{"empty text after a full row does not move",
                                       {"abcdefghij", ""},
                                       {"abcdefghij", "", "", ""},
                                       {1, 11}},
                             PrintCase{"end of line on the last row scrolls",
                                       {"one", kEndLine, "two", kEndLine, "three", kEndLine, "four",
                                        kEndLine, "five", kEndLine},
                                       {"three", "four", "five", ""},
                                       {4, 1},
                                       2},
                             PrintCase{
                                 "wrap on the last printing row scrolls",
                                 {"x", kEndLine, "x", kEndLine, "x", kEndLine, "abcdefghijkl"},
                                 {"x", "x", "abcdefghij", "kl"},
                                 {4, 3},
                                 1}),
                         case_name<PrintCase>);

struct CommandCase {
  const char* what;
  Position before;               // print position when the command starts
  std::optional<Position> left;  // where the console says the cursor was left
  Position after;                // print position afterwards
  int scrolls;
};

class ScreenCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(ScreenCommandTest, GoesOnWhereTheCursorWasLeft) {
  const CommandCase& c = GetParam();
  test_support::FakeConsole console(10, 5);
  Screen screen(console);
  for (int row = 1; row < c.before.row; ++row) screen.end_line();
  screen.write_text(std::string(c.before.col - 1, 'x'));
  console.command_ends.push_back(c.left);

  screen.before_command();
  screen.after_command(nullptr);

  ASSERT_EQ(console.command_starts.size(), 1u);
  EXPECT_EQ(console.command_starts[0], (Position{c.before.row, std::min(c.before.col, 10)}));
  EXPECT_EQ(screen.position(), c.after);
  EXPECT_EQ(console.scrolls, c.scrolls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCommandTest,
    testing::Values(CommandCase{"reported", {1, 1}, Position{3, 7}, {3, 7}, 0},
                    CommandCase{"on the last row", {4, 1}, Position{5, 1}, {4, 1}, 1},
                    CommandCase{"beyond the screen", {4, 1}, Position{9, 4}, {4, 1}, 1},
                    CommandCase{"from a full row", {1, 11}, Position{2, 1}, {2, 1}, 0},
                    // Without an answer, wherever printing stood: one scroll, then row H-1.
                    CommandCase{"silent at the top", {1, 1}, std::nullopt, {4, 1}, 1},
                    CommandCase{"silent at column one", {2, 1}, std::nullopt, {4, 1}, 1},
                    CommandCase{"silent inside a line", {2, 4}, std::nullopt, {4, 1}, 1},
                    CommandCase{"silent after a full row", {1, 11}, std::nullopt, {4, 1}, 1},
                    CommandCase{"silent at start of last row", {4, 1}, std::nullopt, {4, 1}, 1},
                    CommandCase{"silent inside the last row", {4, 4}, std::nullopt, {4, 1}, 1}),
    case_name<CommandCase>);

struct ResizeCase {
  const char* what;
  int width;
  int height;
  std::optional<Position> cursor;  // where the terminal says its cursor is after the change
  std::vector<std::string> rows;   // the printing area after "one" to "three", the change
                                   // and "abcdefgh"
  Position after;
};

class ScreenResizeTest : public testing::TestWithParam<ResizeCase> {};

// The next print after a change of size uses the new W and H, never the new last row, and
// never goes back up over what stands on the screen.
TEST_P(ScreenResizeTest, NextPrintTakesTheNewSize) {
  const ResizeCase& c = GetParam();
  test_support::FakeConsole console(10, 5);
  Screen screen(console);
  for (const char* text : {"one", "two", "three"}) {
    screen.write_text(text);
    screen.end_line();
  }
  console.resize(c.width, c.height, c.cursor);
  screen.write_text("abcdefgh");
  std::vector<std::string> rows;
  for (int row = 1; row < c.height; ++row) rows.push_back(console.row_text(row));
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(screen.position(), c.after);
  EXPECT_FALSE(console.wrote_outside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenResizeTest,
    testing::Values(
        ResizeCase{"taller and narrower",
                   6,
                   8,
                   Position{4, 1},
                   {"one", "two", "three", "abcdef", "gh", "", ""},
                   {5, 3}},
        // The cursor came to stand on the new last row: the area scrolls first.
        ResizeCase{"shorter", 10, 3, Position{3, 1}, {"two", "abcdefgh"}, {2, 9}},
        ResizeCase{
            "cursor unknown", 10, 5, std::nullopt, {"two", "three", "", "abcdefgh"}, {4, 9}}),
    case_name<ResizeCase>);

TEST_F(ScreenTest, RestorePutsTheCursorBelowTheLastOutput) {
  screen_.write_text("abc");
  screen_.restore();
  EXPECT_EQ(console_.restored_at, (Position{2, 1}));
}

TEST_F(ScreenTest, RestoreAfterAnEndedLineStaysAtItsStart) {
  print_line("abc");
  screen_.restore();
  EXPECT_EQ(console_.restored_at, (Position{2, 1}));
}

}  // namespace
}  // namespace common
