#include "common/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace common {
namespace {

constexpr int kSignificantDigits = 7;

// The value's first eight significant digits and its decimal exponent (value = 0.d1d2... *
// 10^exponent), rounded to seven on the eighth digit.
struct Digits {
  std::string digits;  // 1 to 7 digits, no trailing zeros
  int exponent = 0;    // position of the decimal point after the first `exponent` digits
};

Digits seven_digits(double magnitude) {
  // Printed with far more digits than kept, so that the digits after the eighth can't carry
  // into it; the eighth alone then decides the rounding.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.16e", magnitude);
  std::string eight;
  eight += buffer[0];
  eight.append(buffer + 2, kSignificantDigits);
  int exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;

  std::string digits = eight.substr(0, kSignificantDigits);
  if (eight[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

std::string plain_form(const Digits& d) {
  if (d.exponent <= 0) return "." + std::string(-d.exponent, '0') + d.digits;
  if (d.exponent >= static_cast<int>(d.digits.size())) {
    return d.digits + std::string(d.exponent - d.digits.size(), '0');
  }
  return d.digits.substr(0, d.exponent) + "." + d.digits.substr(d.exponent);
}

std::string exponent_form(const Digits& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  int exponent = d.exponent - 1;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + buffer;
}

}  // namespace

std::string number_text(double value) {
  std::string sign = value < 0 ? "-" : " ";
  if (value == 0) return " 0 ";
  Digits d = seven_digits(std::fabs(value));
  bool plain = d.exponent <= kSignificantDigits && d.exponent >= -1;
  return sign + (plain ? plain_form(d) : exponent_form(d)) + " ";
}

}  // namespace common
