// Names each case of a parameterized test after the `what` of its parameter.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.what);
  }
};

}  // namespace test_support
