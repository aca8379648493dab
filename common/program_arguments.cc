#include "common/program_arguments.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "platform/version.h"

namespace common {

namespace {

constexpr int kUsageError = 2;
constexpr int kOperand = 1;            // what getopt_long gives for an operand in "-" mode
constexpr int kVersionOption = 0x100;  // "--version" has no short form

// Each long option and the value getopt_long gives for it; "n" and "h" are also short options.
constexpr option kLongOptions[] = {{"dry-run", no_argument, nullptr, 'n'},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, kVersionOption},
                                   {nullptr, 0, nullptr, 0}};
// "-": operands come back in their place among the options, whatever POSIXLY_CORRECT says, so
// that the first wrong argument is the one named.
constexpr char kShortOptions[] = "-nh";

std::string_view long_name(int value) {
  for (const option& each : kLongOptions) {
    if (each.name != nullptr && each.val == value) return each.name;
  }
  return {};
}

// The long options that `arg` ("--dr", "--=x") could be short for, as "'--dry-run' '--help'".
std::string candidates(std::string_view arg) {
  const std::string_view name = arg.substr(2, arg.find('=') - 2);
  std::string found;
  for (const option& each : kLongOptions) {
    if (each.name == nullptr || std::string_view(each.name).substr(0, name.size()) != name) {
      continue;
    }
    if (!found.empty()) found += ' ';
    found.append("'--").append(each.name).append("'");
  }
  return found;
}

// The complaint about the option getopt_long has just refused, worded as glibc words it.
std::string refusal(std::string_view arg, int refused) {
  if (refused == 0) {
    const std::string possible = candidates(arg);
    if (possible.find(' ') != std::string::npos) {
      return "option '" + std::string(arg) + "' is ambiguous; possibilities: " + possible;
    }
    return "unrecognized option '" + std::string(arg) + "'";
  }
  const std::string_view name = long_name(refused);
  if (!name.empty()) return "option '--" + std::string(name) + "' doesn't allow an argument";
  return "invalid option -- '" + std::string(1, static_cast<char>(refused)) + "'";
}

void print_usage(const ProgramUsage& usage, std::ostream& to) {
  to << "Usage: " << usage.name << " [OPTION]...\n"
     << usage.summary << '\n'
     << usage.dry_run
     << "  -h, --help     show this help and exit (/? does the same)\n"
        "      --version  show the version and exit\n"
        "\n"
        "Run it from the directory to treat; COMSPEC names the command interpreter.\n";
}

// What the line asks for, read in full before anything is answered.
struct Reading {
  std::optional<int> question;  // the first 'h' or kVersionOption
  std::string complaint;        // the first wrong argument's, empty when there is none
  bool dry_run = false;
};

void take_operand(std::string_view arg, bool options_ended, Reading& reading) {
  if (arg == "/?" && !options_ended) {
    if (!reading.question) reading.question = 'h';
  } else if (reading.complaint.empty()) {
    reading.complaint = "unexpected operand '" + std::string(arg) + "'";
  }
}

Reading read_arguments(int argc, const char* const* argv) {
  // getopt_long takes the array as writable, though in "-" mode it moves nothing.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  Reading reading;
  optind = 0;  // a full restart, also of a reading left halfway
  opterr = 0;  // the messages are ours
  for (int got;
       (got = getopt_long(argc, args.data(), kShortOptions, kLongOptions, nullptr)) != -1;) {
    if (got == 'n') {
      reading.dry_run = true;
    } else if (got == 'h' || got == kVersionOption) {
      if (!reading.question) reading.question = got;
    } else if (got == kOperand) {
      take_operand(optarg, false, reading);
    } else if (reading.complaint.empty()) {
      reading.complaint = refusal(args[optind - 1], optopt);
    }
  }
  for (int i = optind; i < argc; ++i) take_operand(args[i], true, reading);
  return reading;
}

}  // namespace

Arguments answer_arguments(const ProgramUsage& usage, int argc, const char* const* argv,
                           std::ostream& out, std::ostream& err) {
  const Reading reading = read_arguments(argc, argv);
  if (reading.question == 'h') {
    print_usage(usage, out);
    return {0};
  }
  if (reading.question) {
    out << platform::version_text(usage.name);
    return {0};
  }
  if (!reading.complaint.empty()) {
    err << usage.name << ": " << reading.complaint << "\nTry '" << usage.name
        << " --help' for more information.\n";
    return {kUsageError};
  }
  return {std::nullopt, reading.dry_run};
}

}  // namespace common
