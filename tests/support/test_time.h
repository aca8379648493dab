// A date and time of the listing tests, as the broken-down time the layout takes
// and as the seconds a file's modification time is set to.
#pragma once

#include <cstdint>
#include <ctime>

namespace test_support {

inline std::tm at(int year, int month, int day, int hour, int minute) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  return when;
}

// Seconds since the epoch of the date and time in UTC.
inline std::int64_t utc(int year, int month, int day, int hour, int minute) {
  std::tm when = at(year, month, day, hour, minute);
  return timegm(&when);
}

}  // namespace test_support
