/*
 * Checks the clock formats on fixed moments, where the exact text is known, and on a live reading,
 * where only its shape can be.
 */
#include "interpreter/builtin/dos_clock.h"

#include <gtest/gtest.h>

#include <regex>

namespace interpreter {
namespace {

// The values fill ClockReading in the order of its fields, so the weekday is the fourth and has to
// agree with the date by hand: dos_date does not work it out. The rows cover midnight, noon, an
// hour of one digit and the last hour of the day.
TEST(DosClockTest, DateAndTimeInDosForm) {
  const struct {
    ClockReading when;
    const char* date;
    const char* time;
    const char* prompt;
  } cases[] = {
      {{2026, 12, 25, 5, 18, 1, 23, 45}, "Fri 12-25-2026", " 6:01:23.45p", "18:01:23.45"},
      {{1980, 1, 1, 2, 0, 0, 0, 0}, "Tue 01-01-1980", "12:00:00.00a", " 0:00:00.00"},
      {{2000, 2, 29, 2, 12, 59, 59, 99}, "Tue 02-29-2000", "12:59:59.99p", "12:59:59.99"},
      {{2107, 7, 4, 0, 9, 5, 7, 3}, "Sun 07-04-2107", " 9:05:07.03a", " 9:05:07.03"},
      {{2026, 6, 13, 6, 23, 30, 0, 50}, "Sat 06-13-2026", "11:30:00.50p", "23:30:00.50"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos_date(c.when), c.date);
    EXPECT_EQ(dos_time(c.when), c.time);
    EXPECT_EQ(prompt_time(c.when), c.prompt);
  }
}

TEST(DosClockTest, ReadsTheHostsLocalTime) {
  const ClockReading now = read_clock();
  // A year left as tm counts it, such as 126 for 2026, would fail here.
  EXPECT_GE(now.year, 2020);
  // One reading serves both patterns, so the clock moving on between the checks cannot matter.
  EXPECT_TRUE(std::regex_match(dos_date(now), std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                                         "(0[1-9]|1[0-2])-[0-3][0-9]-[0-9]{4}")))
      << dos_date(now);
  EXPECT_TRUE(
      std::regex_match(dos_time(now), std::regex("[ 1][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9]{2}[ap]")))
      << dos_time(now);
}

}  // namespace
}  // namespace interpreter
