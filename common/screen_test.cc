#include "common/screen.h"

#include <string>

#include <gtest/gtest.h>

#include "common/fake_console.h"

namespace common {
namespace {

using platform::Position;

// A small screen: 10 columns, rows 1 to 4 for printing, row 5 never printed on.
class ScreenTest : public testing::Test {
 protected:
  FakeConsole console_{10, 5};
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

TEST_F(ScreenTest, TextThatDoesNotFitEndsTheLineFirst) {
  screen_.write_text("abcdef");
  screen_.write_text("ghijk");  // 5 more do not fit in the 4 columns left
  EXPECT_EQ(console_.row_text(1), "abcdef");
  EXPECT_EQ(console_.row_text(2), "ghijk");
}

TEST_F(ScreenTest, TextThatFitsExactlyStaysOnTheLine) {
  screen_.write_text("abcdef");
  screen_.write_text("ghij");
  EXPECT_EQ(console_.row_text(1), "abcdefghij");
  EXPECT_EQ(screen_.position(), (Position{1, 11}));
}

TEST_F(ScreenTest, LongTextInColumnOneContinuesOnTheNextRow) {
  screen_.write_text("abcdefghijklm");
  EXPECT_EQ(console_.row_text(1), "abcdefghij");
  EXPECT_EQ(console_.row_text(2), "klm");
  EXPECT_FALSE(console_.wrote_outside);
}

TEST_F(ScreenTest, LongTextAfterColumnOneStartsOnANewRow) {
  screen_.write_text("x");
  screen_.write_text("abcdefghijkl");
  EXPECT_EQ(console_.row_text(1), "x");
  EXPECT_EQ(console_.row_text(2), "abcdefghij");
  EXPECT_EQ(console_.row_text(3), "kl");
}

TEST_F(ScreenTest, LineOfExactlyTheWidthTakesOneRow) {
  print_line("abcdefghij");
  print_line("next");
  EXPECT_EQ(console_.row_text(1), "abcdefghij");
  EXPECT_EQ(console_.row_text(2), "next");
}

TEST_F(ScreenTest, EmptyTextAfterAFullRowDoesNotMove) {
  screen_.write_text("abcdefghij");
  screen_.write_text("");
  EXPECT_EQ(screen_.position(), (Position{1, 11}));
}

TEST_F(ScreenTest, EndOfLineOnTheLastPrintingRowScrollsTheArea) {
  for (const char* text : {"one", "two", "three", "four", "five"}) print_line(text);
  EXPECT_EQ(console_.scrolls, 2);
  EXPECT_EQ(console_.row_text(1), "three");
  EXPECT_EQ(console_.row_text(3), "five");
  EXPECT_EQ(console_.row_text(4), "");
  EXPECT_EQ(screen_.position(), (Position{4, 1}));
  EXPECT_FALSE(console_.wrote_outside);
}

TEST_F(ScreenTest, WrapOnTheLastPrintingRowScrolls) {
  for (int i = 0; i < 3; ++i) print_line("x");
  screen_.write_text("abcdefghijkl");
  EXPECT_EQ(console_.scrolls, 1);
  EXPECT_EQ(console_.row_text(3), "abcdefghij");
  EXPECT_EQ(console_.row_text(4), "kl");
}

struct CommandCase {
  const char* what;
  Position before;               // print position when the command starts
  std::optional<Position> left;  // where the console says the cursor was left
  Position after;                // print position afterwards
  int scrolls;
};

class ScreenCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(ScreenCommandTest, PrintingGoesOnWhereTheCommandLeftTheCursor) {
  const CommandCase& c = GetParam();
  FakeConsole console(10, 5);
  Screen screen(console);
  for (int row = 1; row < c.before.row; ++row) screen.end_line();
  screen.write_text(std::string(c.before.col - 1, 'x'));
  console.command_ends.push_back(c.left);

  screen.before_command();
  screen.after_command();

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
                    CommandCase{"silent at column one", {2, 1}, std::nullopt, {2, 1}, 0},
                    CommandCase{"silent inside a line", {2, 4}, std::nullopt, {3, 1}, 0},
                    CommandCase{"silent on the last printing row", {4, 4}, std::nullopt, {4, 1}, 1},
                    CommandCase{"from a full row", {1, 11}, Position{2, 1}, {2, 1}, 0}),
    [](const auto& param_info) {
      std::string name = param_info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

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
