// DATE and TIME, run by the interpreter: the clock shown, the question asked only by hand at a
// terminal, and every new value refused.
#include "interpreter/commands/clock_question.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "interpreter/interpreter.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

// The clock moves between runs, so the output is matched by shape: weekday, month, day and a
// four-digit year.
const char kDate[] = "Current date is (Sun|Mon|Tue|Wed|Thu|Fri|Sat) [01][0-9]-[0-3][0-9]-[0-9]{4}";
// An hour below ten is padded with a blank, not a zero, and the time ends in "a" or "p".
const char kTime[] = "Current time is [ 1][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9]{2}[ap]";

TEST(DateTimeCommandsTest, ShowTheClockAndRefuseANewValue) {
  const Surroundings by_hand{.stdin_is_console = true};
  // Also at a terminal, but started by a program, so no question may appear and the typed text
  // must have no effect.
  const Surroundings for_utility{.started_by_program = true, .stdin_is_console = true};
  // Since `out` is a pattern, the question's own parentheses are escaped. An empty `typed` stands
  // for input that ends before an answer, which gives no refusal.
  const struct {
    const char* line;
    Surroundings surroundings;
    const char* typed;
    std::string out;  // a pattern
    const char* err;
  } cases[] = {
      {"date", {}, "", std::string(kDate) + "\r\n", ""},
      {"DATE", by_hand, "\r\n", std::string(kDate) + "\r\nEnter new date \\(mm-dd-yy\\): ", ""},
      {"date", by_hand, "  \n", std::string(kDate) + "\r\nEnter new date \\(mm-dd-yy\\): ", ""},
      {"date", by_hand, "12-24-26\n", std::string(kDate) + "\r\nEnter new date \\(mm-dd-yy\\): ",
       "Date not changed: command.com never sets the host's clock\r\n"},
      {"date", by_hand, "", std::string(kDate) + "\r\nEnter new date \\(mm-dd-yy\\): ", ""},
      {"date", for_utility, "12-24-26\n", std::string(kDate) + "\r\n", ""},
      {"date 12-24-26", by_hand, "", "",
       "Date not changed: command.com never sets the host's clock\r\n"},
      {"date /t", {}, "", "", "Invalid switch - /t\r\n"},
      {"date 1 2", {}, "", "", "Too many parameters - 2\r\n"},
      {"time", {}, "", std::string(kTime) + "\r\n", ""},
      {"time", by_hand, "\n", std::string(kTime) + "\r\nEnter new time: ", ""},
      {"time", by_hand, "10:00\n", std::string(kTime) + "\r\nEnter new time: ",
       "Time not changed: command.com never sets the host's clock\r\n"},
      {"time", for_utility, "10:00\n", std::string(kTime) + "\r\n", ""},
      {"time 10:00", {}, "", "", "Time not changed: command.com never sets the host's clock\r\n"},
      {"time > nul", by_hand, "\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    test_support::TestTree tree;
    RecordingStreams streams;
    ScriptedInput input(c.typed);
    Interpreter interp(tree.dos_dir(), &streams, &input, c.surroundings);
    interp.run(c.line);
    // regex_match needs the whole output to fit, so a question shown where none is expected fails
    // the case.
    EXPECT_TRUE(std::regex_match(streams.out, std::regex(c.out))) << streams.out;
    EXPECT_EQ(streams.err, c.err);
    // "time > nul" must discard its output rather than create a file of that name.
    EXPECT_FALSE(tree.exists("nul"));
  }
}

}  // namespace
}  // namespace interpreter
