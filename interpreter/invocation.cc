#include "interpreter/invocation.h"

#include <string_view>

namespace interpreter {

std::optional<std::string> command_from_args(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '/' || (arg[1] != 'C' && arg[1] != 'c')) continue;
    std::string line(arg.substr(2));
    for (int j = i + 1; j < argc; ++j) {
      if (j > i + 1 || !line.empty()) line += ' ';
      line += argv[j];
    }
    return line;
  }
  return std::nullopt;
}

}  // namespace interpreter
