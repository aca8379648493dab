/*
 * Checks how a utility's arguments are answered: the run goes on, goes on as a dry run, or ends
 * with an exit status and some text. The tests send their arguments through one helper, which adds
 * the program path and catches both output streams as strings. The usage text that the error cases
 * expect comes from a help run, so the help test alone spells out how it begins.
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

constexpr ProgramUsage kUsage{"kestovan", "Removes the empty subdirectories.\n",
                              "  -n  shows what it would remove.\n"};

struct Answer {
  // Empty while the run is to go on; otherwise the status to end with.
  std::optional<int> status;
  bool dry_run = false;
  std::string out;
  std::string err;
};

Answer answer(std::vector<const char*> args) {
  // Index 0 holds the program's path, as in main, so answer({}) passes a count of 1. The vector is
  // a copy, so the caller's list stays as it was.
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

std::string usage_text() {
  return answer({"--help"}).out;
}

TEST(ProgramArgumentsTest, NoArgumentsLetTheRunGoOn) {
  const Answer none = answer({});
  EXPECT_EQ(none.status, std::nullopt);
  EXPECT_FALSE(none.dry_run);
  EXPECT_EQ(none.out + none.err, "");
}

TEST(ProgramArgumentsTest, DryRunLetsTheRunGoOnAsADryRun) {
  const std::vector<std::vector<const char*>> cases = {{"-n"}, {"--dry-run"}, {"-n", "-n"}};
  for (const auto& args : cases) {
    const Answer got = answer(args);
    EXPECT_EQ(got.status, std::nullopt) << args[0];
    EXPECT_TRUE(got.dry_run) << args[0];
    EXPECT_EQ(got.out + got.err, "") << args[0];
  }
}

TEST(ProgramArgumentsTest, HelpPrintsTheUsageOnStandardOutput) {
  // rfind from position 0 can match only at index 0, so this is a prefix test and more text may
  // follow.
  EXPECT_EQ(usage_text().rfind("Usage: kestovan [-n | --dry-run] [--help | --version]\n"
                               "Removes the empty subdirectories.\n"
                               "  -n  shows what it would remove.\n",
                               0),
            0u);
  EXPECT_EQ(answer({"-n", "--help"}).out, usage_text());
  EXPECT_EQ(answer({"-n", "--help"}).status, 0);
  for (const char* help : {"--help", "-h", "/?"}) {
    const Answer got = answer({help});
    EXPECT_EQ(got.status, 0) << help;
    EXPECT_EQ(got.out, usage_text()) << help;
    EXPECT_EQ(got.err, "") << help;
  }
}

TEST(ProgramArgumentsTest, VersionPrintsNameAndVersion) {
  const Answer got = answer({"--version"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "kestovan " + std::string(platform::kVersion) + "\n");
  EXPECT_EQ(got.err, "");
  // --version is answered even with --help after it, and a dry-run flag before it leaves the text
  // the same.
  EXPECT_EQ(answer({"--version", "--help"}).out, got.out);
  EXPECT_EQ(answer({"--dry-run", "--version"}).out, got.out);
}

TEST(ProgramArgumentsTest, AnyOtherArgumentIsAnErrorWithTheUsage) {
  const std::vector<std::vector<const char*>> cases = {
      {"somedir"},           {"--helpme"},        {"-H"}, {"/C"},    {""},
      {"--help", "somedir"}, {"-v", "--version"}, {"-N"}, {"--dry"}, {"-nv"},
      {"-n", "somedir"}};
  for (const auto& args : cases) {
    const Answer got = answer(args);
    const std::string first = args[0];
    // The argument the message must quote: "somedir" for {"--help", "somedir"}, but "-v" for
    // {"-v", "--version"}. A case that starts with --help or -n therefore needs a second argument.
    const std::string wrong = first == "--help" || first == "-n" ? args[1] : first;
    EXPECT_EQ(got.status, 2) << wrong;
    EXPECT_EQ(got.out, "") << wrong;
    EXPECT_EQ(got.err, "kestovan: unexpected argument \"" + wrong + "\"\n" + usage_text()) << wrong;
  }
}

}  // namespace
}  // namespace common
