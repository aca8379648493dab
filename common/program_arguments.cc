#include "common/program_arguments.h"

#include "platform/version.h"

namespace common {

namespace {

constexpr int kUsageError = 2;

bool asks_for_help(std::string_view arg) {
  return arg == "--help" || arg == "-h" || arg == "/?";
}

void print_usage(const ProgramUsage& usage, std::ostream& to) {
  to << "Usage: " << usage.name << " [--help | --version]\n"
     << usage.summary
     << "Run it from the directory to treat; COMSPEC names the command interpreter.\n";
}

}  // namespace

std::optional<int> answer_arguments(const ProgramUsage& usage, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (asks_for_help(arg) || arg == "--version") continue;
    err << usage.name << ": unexpected argument \"" << arg << "\"\n";
    print_usage(usage, err);
    return kUsageError;
  }
  if (argc < 2) return std::nullopt;
  if (asks_for_help(argv[1])) {
    print_usage(usage, out);
  } else {
    out << usage.name << ' ' << platform::kVersion << '\n';
  }
  return 0;
}

}  // namespace common
