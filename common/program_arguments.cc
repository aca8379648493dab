/*
 * Turns argv into an Arguments value in one pass. The loop only records the options it knows; help
 * or version text is printed after it, so an unexpected argument further along still leads to the
 * complaint with nothing written to out.
 */
#include "common/program_arguments.h"

#include "platform/version.h"

namespace common {

namespace {

constexpr int kUsageError = 2;

bool asks_for_help(std::string_view arg) {
  return arg == "--help" || arg == "-h" || arg == "/?";
}

bool asks_for_dry_run(std::string_view arg) {
  return arg == "-n" || arg == "--dry-run";
}

void print_usage(const ProgramUsage& usage, std::ostream& to) {
  to << "Usage: " << usage.name << " [-n | --dry-run] [--help | --version]\n"
     << usage.summary << usage.dry_run
     << "Run it from the directory to treat; COMSPEC names the command interpreter.\n";
}

}  // namespace

Arguments answer_arguments(const ProgramUsage& usage, int argc, const char* const* argv,
                           std::ostream& out, std::ostream& err) {
  Arguments answer;
  std::optional<std::string_view> question;  // the first "--help" or "--version"
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (asks_for_dry_run(arg)) {
      answer.dry_run = true;
    } else if (asks_for_help(arg) || arg == "--version") {
      // With "--version -h" the version is printed, as the first question is kept.
      if (!question) question = arg;
    } else {
      err << usage.name << ": unexpected argument \"" << arg << "\"\n";
      print_usage(usage, err);
      // Sets exit_status alone, so dry_run is false here even if "-n" came earlier.
      return {kUsageError};
    }
  }
  if (!question) return answer;
  if (asks_for_help(*question)) {
    print_usage(usage, out);
  } else {
    out << usage.name << ' ' << platform::kVersion << '\n';
  }
  return {0};
}

}  // namespace common
