// The host's clock as DOS shows it: DATE, TIME and the prompt's $D and $T. The formats are kept
// apart from the reading, so each can be checked on a fixed moment.
#pragma once

#include <string>

namespace interpreter {

struct ClockReading {
  int year = 1980;
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int weekday = 0;  // 0 for Sunday
  int hour = 0;     // 0 to 23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// The host's local time now; only read, never set.
ClockReading read_clock();

// "Fri 12-25-2026", as DATE and $D show it.
std::string dos_date(const ClockReading& when);
// " 6:01:23.45p": the hour of twelve in two columns, as TIME shows it.
std::string dos_time(const ClockReading& when);
// "18:01:23.45": the hour of twenty-four in two columns, as $T shows it.
std::string prompt_time(const ClockReading& when);

}  // namespace interpreter
