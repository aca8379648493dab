// The terminal sizes the terminal tests run at: the usual full screen and a small one.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace terminal_test {

struct Size {
  int rows;
  int cols;
};
inline constexpr Size kSizes[] = {{25, 80}, {10, 40}};

// Columns by rows, "80x25": in test names and failure messages.
inline std::string size_name(Size size) {
  return std::to_string(size.cols) + "x" + std::to_string(size.rows);
}
inline void PrintTo(Size size, std::ostream* out) {
  *out << size_name(size);
}

// Names a test that runs at each of kSizes after its size.
inline std::string size_test_name(const testing::TestParamInfo<Size>& info) {
  return size_name(info.param);
}

}  // namespace terminal_test
