// Checks a run's whole output against the lines before the fatal error report, the host's line
// of the report (the program's name in lower case and a colon; its standard error is caught with
// the output) and the report itself, whose place ("XXXX:XXXX") depends on the build.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace e2e {

testing::AssertionResult is_output_then_report(const std::string& output, const std::string& before,
                                               const std::string& message,
                                               const std::string& module);

}  // namespace e2e
