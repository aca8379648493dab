#include "common/number_text.h"

#include <gtest/gtest.h>

namespace common {
namespace {

struct Case {
  double value;
  const char* text;
};

class NumberTextTest : public testing::TestWithParam<Case> {};

TEST_P(NumberTextTest, PrintsSignDigitsAndBlank) {
  EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    testing::Values(Case{0, " 0 "}, Case{3, " 3 "}, Case{12, " 12 "}, Case{-7, "-7 "},
                    Case{9999999, " 9999999 "},         // seven digits in full
                    Case{1e7, " 1E+07 "},               // eight digits: exponent form
                    Case{123456789, " 1.234568E+08 "},  // eighth digit 8 rounds up
                    Case{123456749, " 1.234567E+08 "},  // eighth digit 4 rounds down
                    Case{12345675, " 1.234568E+07 "},   // eighth digit 5 rounds up
                    Case{99999995, " 1E+08 "},          // the carry runs through every digit
                    Case{-20000000, "-2E+07 "}, Case{1e20, " 1E+20 "},
                    Case{1e100, " 1E+100 "},  // at least two exponent digits
                    Case{0.5, " .5 "}, Case{-2.25, "-2.25 "}, Case{0.01, " .01 "},
                    Case{0.001, " 1E-03 "}, Case{1234567.8, " 1234568 "}));

}  // namespace
}  // namespace common
