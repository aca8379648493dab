// The programs of the build, found through TREETOOLS_BIN, which the test runner sets to the
// build's program directory.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// The absolute path of the built program `name` ("kestovan", "mireldon", "command.com");
// throws when TREETOOLS_BIN is not set.
std::string built_program(std::string_view name);

}  // namespace test_support
