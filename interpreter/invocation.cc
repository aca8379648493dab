#include "interpreter/invocation.h"

#include <string_view>

#include "platform/version.h"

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

std::optional<std::string> information_asked(int argc, const char* const* argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view arg = argv[1];
  if (arg == "--version") return "command.com " + std::string(platform::kVersion) + "\n";
  if (arg != "--help" && arg != "/?") return std::nullopt;
  return "Usage: command.com /C command line\n"
         "       command.com               (reads command lines from standard input)\n"
         "       command.com --help | --version\n"
         "Runs DOS command lines, such as \"dir *. > filelist.lst\"; HELP lists the commands.\n"
         "Drive C: is the host's /.\n";
}

}  // namespace interpreter
