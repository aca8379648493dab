/*
 * Runs answer_arguments on string streams and compares its status, dry-run flag and both outputs
 * with exact text. Each line of arguments goes through answer(), which puts a program path in
 * front and gathers the results into one value; shown() labels a failed comparison with the line
 * that caused it. The expected texts spell out the program's name themselves, so a new name in
 * kUsage needs the same change in kHelp and refused().
 */
#include "common/program_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/version.h"

namespace common {
namespace {

// The name is not the path that answer() passes as argv[0], so a message built from argv[0] would
// fail the comparisons.
constexpr ProgramUsage kUsage{"kestovan", "Removes the empty subdirectories.\n",
                              "  -n, --dry-run  shows what it would remove.\n"};

struct Answer {
  std::optional<int> status;
  bool dry_run = false;
  std::string out;
  std::string err;
};

// The list is taken by value because the program path is inserted first: getopt_long starts
// reading at index 1 and would skip the first argument without it. {"-n"} thus becomes two
// entries, with argc 2.
Answer answer(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/bin/kestovan");
  std::ostringstream out, err;
  Answer result;
  const Arguments got =
      answer_arguments(kUsage, static_cast<int>(args.size()), args.data(), out, err);
  result.status = got.exit_status;
  result.dry_run = got.dry_run;
  result.out = out.str();
  result.err = err.str();
  return result;
}

// The brackets keep an empty argument visible: {""} gives " []", while a line without arguments
// gives "(none)".
std::string shown(const std::vector<const char*>& args) {
  std::string line;
  for (const char* arg : args) line += std::string(" [") + arg + "]";
  return line.empty() ? "(none)" : line;
}

// The blank line after the summary comes from the line end that print_usage adds to the one the
// summary already has.
const std::string kHelp =
    "Usage: kestovan [OPTION]...\n"
    "Removes the empty subdirectories.\n"
    "\n"
    "  -n, --dry-run  shows what it would remove.\n"
    "  -h, --help     show this help and exit (/? does the same)\n"
    "      --version  show the version and exit\n"
    "\n"
    "Run it from the directory to treat; COMSPEC names the command interpreter.\n";

std::string refused(const std::string& complaint) {
  return "kestovan: " + complaint + "\nTry 'kestovan --help' for more information.\n";
}

// The wording is pinned here because the table below takes version_text itself as the expected
// value, and so would not notice a changed text.
TEST(ProgramArgumentsTest, VersionFollowsTheGnuLayout) {
  EXPECT_EQ(platform::version_text("kestovan"),
            "kestovan (treetools) " + std::string(platform::kVersion) +
                "\n"
                "Copyright (C) 2026 The treetools developers\n"
                "License MIT: <https://opensource.org/licenses/MIT>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n");
}

// getopt_long keeps its position in globals, so running the cases one after another relies on
// read_arguments setting optind to 0 each time.
TEST(ProgramArgumentsTest, EachLineGetsItsAnswer) {
  const std::string version = platform::version_text("kestovan");
  struct Case {
    std::vector<const char*> args;
    std::optional<int> status;  // nullopt: the run goes on
    // False whenever a status is expected, even after "-n": answer_arguments then returns the
    // status alone, as for {"-nh"}.
    bool dry_run;
    std::string out;
    std::string err;
  };
  // A complaint is stored while reading goes on, so in {"-x", "somedir", "--help"} the refusal of
  // 'x' is recorded first and still loses to the help.
  const Case cases[] = {
      {{}, std::nullopt, false, "", ""},
      // The dry run, in every spelling, bundled and repeated, and "--" after it.
      {{"-n"}, std::nullopt, true, "", ""},
      {{"--dry-run"}, std::nullopt, true, "", ""},
      {{"--dry"}, std::nullopt, true, "", ""},
      {{"--d"}, std::nullopt, true, "", ""},
      {{"-nn", "-n"}, std::nullopt, true, "", ""},
      {{"-n", "--"}, std::nullopt, true, "", ""},
      {{"--", "-n"}, 2, false, "", refused("unexpected operand '-n'")},
      // Help and version, also shortened, bundled, and beside any other argument.
      {{"--help"}, 0, false, kHelp, ""},
      {{"-h"}, 0, false, kHelp, ""},
      {{"/?"}, 0, false, kHelp, ""},
      {{"--hel"}, 0, false, kHelp, ""},
      {{"-nh"}, 0, false, kHelp, ""},
      {{"--version"}, 0, false, version, ""},
      {{"--vers"}, 0, false, version, ""},
      {{"--version", "--help"}, 0, false, version, ""},
      {{"/?", "--version"}, 0, false, kHelp, ""},
      {{"-x", "somedir", "--help"}, 0, false, kHelp, ""},
      {{"--bogus", "--version"}, 0, false, version, ""},
      {{"--help", "--", "/?"}, 0, false, kHelp, ""},
      // Unknown options, worded as GNU tools word them; the first wrong argument is named.
      {{"--dry", "-x"}, 2, false, "", refused("invalid option -- 'x'")},
      {{"-nx"}, 2, false, "", refused("invalid option -- 'x'")},
      {{"-xn"}, 2, false, "", refused("invalid option -- 'x'")},
      {{"-N"}, 2, false, "", refused("invalid option -- 'N'")},
      {{"-v", "-H"}, 2, false, "", refused("invalid option -- 'v'")},
      {{"--foo"}, 2, false, "", refused("unrecognized option '--foo'")},
      {{"--helpme"}, 2, false, "", refused("unrecognized option '--helpme'")},
      {{"--foo=bar"}, 2, false, "", refused("unrecognized option '--foo=bar'")},
      {{"--dry=yes"}, 2, false, "", refused("option '--dry-run' doesn't allow an argument")},
      {{"--version=2"}, 2, false, "", refused("option '--version' doesn't allow an argument")},
      {{"--=x"},
       2,
       false,
       "",
       refused("option '--=x' is ambiguous; possibilities: '--dry-run' '--help' '--version'")},
      // Operands, wherever they stand.
      {{"somedir"}, 2, false, "", refused("unexpected operand 'somedir'")},
      {{"-n", "somedir"}, 2, false, "", refused("unexpected operand 'somedir'")},
      {{"somedir", "-x"}, 2, false, "", refused("unexpected operand 'somedir'")},
      {{"-x", "somedir"}, 2, false, "", refused("invalid option -- 'x'")},
      {{""}, 2, false, "", refused("unexpected operand ''")},
      {{"-"}, 2, false, "", refused("unexpected operand '-'")},
      {{"/C"}, 2, false, "", refused("unexpected operand '/C'")},
      {{"--", "/?"}, 2, false, "", refused("unexpected operand '/?'")},
  };
  for (const Case& c : cases) {
    const Answer got = answer(c.args);
    // EXPECT rather than ASSERT, so that one wrong answer doesn't hide the cases after it.
    EXPECT_EQ(got.status, c.status) << shown(c.args);
    EXPECT_EQ(got.dry_run, c.dry_run) << shown(c.args);
    EXPECT_EQ(got.out, c.out) << shown(c.args);
    EXPECT_EQ(got.err, c.err) << shown(c.args);
  }
}

}  // namespace
}  // namespace common
