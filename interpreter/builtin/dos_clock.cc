/*
 * Takes one reading of the host's clock and formats such readings as text. The formatters use
 * nothing but the reading they are given, so a date and a time made from the same one belong to
 * the same moment.
 */
#include "interpreter/builtin/dos_clock.h"

#include <time.h>

#include <cstdio>
#include <ctime>

namespace interpreter {
namespace {

// The minutes, seconds and hundredths after the hour: ":01:23.45".
std::string after_hour(const ClockReading& when) {
  // The remainders below keep each number to two digits, so the text always fits; a leap second,
  // 60, shows as 00.
  char text[16];
  std::snprintf(text, sizeof text, ":%02d:%02d.%02d", when.minute % 60, when.second % 60,
                when.hundredths % 100);
  return text;
}

std::string two_columns(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", number % 100);
  return text;
}

}  // namespace

ClockReading read_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm counts years from 1900 and months from 0. Nanoseconds are cut, not rounded, to hundredths:
  // 239,999,999 gives 23, so 100 cannot occur.
  return {local.tm_year + 1900, local.tm_mon + 1,
          local.tm_mday,        local.tm_wday,
          local.tm_hour,        local.tm_min,
          local.tm_sec,         static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::string dos_date(const ClockReading& when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char text[24];
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", kDays[when.weekday % 7], when.month % 100,
                when.day % 100, when.year % 10000);
  return text;
}

std::string dos_time(const ClockReading& when) {
  // Hours 0 and 12 both show as 12, told apart by the letter: 0 gives "12...a", 12 gives "12...p"
  // and 18 gives " 6...p".
  const int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
  return two_columns(hour) + after_hour(when) + (when.hour < 12 ? "a" : "p");
}

std::string prompt_time(const ClockReading& when) {
  return two_columns(when.hour) + after_hour(when);
}

}  // namespace interpreter
