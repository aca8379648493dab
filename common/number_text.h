// The text print_count writes for a number: a sign character (a blank for zero and above, "-"
// below), the digits, and one trailing blank.
#pragma once

#include <string>

namespace common {

// At most 7 significant digits; when there are more, the eighth alone decides the rounding
// (5 or more rounds up). Trailing zeros are dropped. Values whose decimal point falls within
// the seven digits print in plain form: 0 -> " 0 ", 12 -> " 12 ", 0.5 -> " .5 ",
// -2.25 -> "-2.25 ". Values of eight or more integer digits print in exponent form:
// 1e7 -> " 1E+07 ", 123456789 -> " 1.234568E+08 ". Fractions below 0.01 also take the
// exponent form (0.001 -> " 1E-03 "), as long plain fractions would be no easier to read.
std::string number_text(double value);

}  // namespace common
