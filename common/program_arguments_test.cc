#include "common/program_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/version.h"

namespace common {
namespace {

constexpr ProgramUsage kUsage{"kestovan", "Removes the empty subdirectories.\n"};

struct Answer {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Answer answer(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/bin/kestovan");
  std::ostringstream out, err;
  Answer result;
  result.status = answer_arguments(kUsage, static_cast<int>(args.size()), args.data(), out, err);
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
  EXPECT_EQ(none.out + none.err, "");
}

TEST(ProgramArgumentsTest, HelpPrintsTheUsageOnStandardOutput) {
  EXPECT_EQ(usage_text().rfind("Usage: kestovan [--help | --version]\n"
                               "Removes the empty subdirectories.\n",
                               0),
            0u);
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
  EXPECT_EQ(answer({"--version", "--help"}).out, got.out);
}

TEST(ProgramArgumentsTest, AnyOtherArgumentIsAnErrorWithTheUsage) {
  const std::vector<std::vector<const char*>> cases = {
      {"somedir"}, {"--helpme"}, {"-H"}, {"/C"}, {""}, {"--help", "somedir"}, {"-v", "--version"}};
  for (const auto& args : cases) {
    const Answer got = answer(args);
    const std::string wrong = args[0] == std::string("--help") ? args[1] : args[0];
    EXPECT_EQ(got.status, 2) << wrong;
    EXPECT_EQ(got.out, "") << wrong;
    EXPECT_EQ(got.err, "kestovan: unexpected argument \"" + wrong + "\"\n" + usage_text()) << wrong;
  }
}

}  // namespace
}  // namespace common
