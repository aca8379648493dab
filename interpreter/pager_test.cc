// The rows a line takes on the screen, and where the pager pauses on screens of other sizes.
#include "interpreter/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_streams.h"

namespace interpreter {
namespace {

// Tabs move to the next multiple of 8, so ten tabs reach column 80, and ten tabs after an "x" (1,
// 8, 16 ... 80) do too: one row. An "x" after the tabs is column 81 and wraps. A width of 0 counts
// as 1, so "abc" takes three rows.
TEST(PagerTest, RowsOfALineAtTheScreensWidth) {
  const std::string e_acute = "\xc3\xa9";
  std::string eighty_accents;
  // 160 bytes but 80 columns: the second byte of each character takes none, so the line just fills
  // one row.
  for (int i = 0; i < 80; ++i) eighty_accents += e_acute;
  const struct {
    std::string line;
    int columns;
    std::size_t rows;
  } cases[] = {
      {"", 80, 1},
      {"short", 80, 1},
      {std::string(80, 'x'), 80, 1},
      {std::string(81, 'x'), 80, 2},
      {std::string(132, 'x'), 80, 2},
      {std::string(161, 'x'), 80, 3},
      {std::string(41, 'x'), 40, 2},
      {eighty_accents, 80, 1},
      {eighty_accents + "x", 80, 2},
      {std::string(10, '\t'), 80, 1},
      {"x" + std::string(10, '\t'), 80, 1},
      {std::string(10, '\t') + "x", 80, 2},
      {"abc", 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.line.size()) + " bytes at " + std::to_string(c.columns));
    EXPECT_EQ(screen_rows_of(c.line, c.columns), c.rows);
  }
}

// Keys from a text; each key may resize the screen before it is taken.
class Keys : public Input {
 public:
  Keys(std::string keys, RecordingStreams* streams, ScreenSize after_key)
      : keys_(std::move(keys)), streams_(streams), after_key_(after_key) {}
  bool read_line(std::string*) override { return false; }
  bool read_key() override {
    // No key left stands for the end of the input: the screen keeps its size, and the pager writes
    // the rest without pausing.
    if (keys_.empty()) return false;
    keys_.erase(0, 1);
    // Set before the return, since the pager asks for the screen's size right after a key was
    // read.
    streams_->screen = after_key_;
    return true;
  }

 private:
  std::string keys_;
  RecordingStreams* streams_;
  ScreenSize after_key_;
};

constexpr PauseStyle kKept{"P", false};
constexpr char kBlank[] = "P\r \r";  // MORE's prompt, blanked after the key

// A screen of 4 rows leaves 3 for text, so "d" is the first line to wait (3 + 1 > 3). The 30
// characters take 3 rows where 2 are free, yet go out at once because nothing was shown before
// them; "b" then waits. After the resize from 3 rows to 4, three lines fit instead of two.
TEST(PagerTest, PausesBeforeALineThatWouldNotFit) {
  const std::string wide(11, 'w');  // two rows of a screen 10 wide
  const struct {
    std::string name;
    ScreenSize screen;
    PauseStyle style;
    std::vector<std::string> lines;
    std::string keys;
    std::string shown;
    ScreenSize after_key = {};
  } cases[] = {
      {"a line a row",
       {4, 80},
       {"P", true},
       {"a", "b", "c", "d", "e"},
       "k",
       "a\r\nb\r\nc\r\n" + std::string(kBlank) + "d\r\ne\r\n"},
      {"the last line never waits", {4, 80}, {"P", true}, {"a", "b", "c"}, "k", "a\r\nb\r\nc\r\n"},
      {"the prompt kept", {4, 80}, kKept, {"a", "b", "c", "d"}, "k", "a\r\nb\r\nc\r\nP\r\nd\r\n"},
      {"wide lines take two rows",
       {4, 10},
       kKept,
       {wide, "b", "c"},
       "k",
       wide + "\r\nb\r\nP\r\nc\r\n"},
      {"a wide line that no longer fits",
       {4, 10},
       kKept,
       {"a", "b", wide},
       "k",
       "a\r\nb\r\nP\r\n" + wide + "\r\n"},
      {"a line taller than the screen",
       {3, 10},
       kKept,
       {std::string(30, 't'), "b"},
       "k",
       std::string(30, 't') + "\r\nP\r\nb\r\n"},
      {"the keys end",
       {3, 80},
       kKept,
       {"a", "b", "c", "d", "e"},
       "",
       "a\r\nb\r\nP\r\nc\r\nd\r\ne\r\n"},
      {"resized while it waits",
       {3, 80},
       kKept,
       {"a", "b", "c", "d", "e", "f"},
       "kk",
       "a\r\nb\r\nP\r\nc\r\nd\r\ne\r\nP\r\nf\r\n",
       {4, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingStreams streams;
    streams.screen = c.screen;
    Keys keys(c.keys, &streams, c.after_key.rows > 0 ? c.after_key : c.screen);
    Session session{platform::DosView(platform::DosDir{"C:\\", "/"})};
    session.keyboard = &keys;
    CommandOutput output;
    output.console = &streams;
    Pager pager(c.style, true, &session, &output);
    for (const std::string& line : c.lines) pager.page_line(line);
    // What was gathered up to the last pause has gone to the screen and the rest is still in the
    // output; joined in this order they are the whole text.
    EXPECT_EQ(streams.out + output.out, c.shown);
  }
}

TEST(PagerTest, WritesWithoutPausingAwayFromTheScreen) {
  RecordingStreams streams;
  // Room for one row of text: a pager that paused would put "P" before the second line.
  streams.screen = {2, 80};
  Keys keys("kkk", &streams, streams.screen);
  Session session{platform::DosView(platform::DosDir{"C:\\", "/"})};
  session.keyboard = &keys;
  // Neither pass may pause, for different reasons: first paging is not asked for, then it is asked
  // for without a console.
  for (const bool paging : {false, true}) {
    SCOPED_TRACE(paging);
    CommandOutput output;
    output.console = paging ? nullptr : &streams;  // no console: redirected
    Pager pager(kKept, paging, &session, &output);
    pager.page_text("a\nb\n\nc\n");
    EXPECT_EQ(output.out, "a\r\nb\r\n\r\nc\r\n");
  }
}

}  // namespace
}  // namespace interpreter
