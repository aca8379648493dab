/*
 * Checks how a command line is read and what is printed when no command is to be run. The first
 * test drives read_invocation() from a table of argument lists; the second passes its result on to
 * answer_invocation(), so the two functions are checked as a chain. Both go through one helper
 * that puts the program name in front.
 */
#include "interpreter/invocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/version.h"

namespace interpreter {
namespace {

using Kind = Invocation::Kind;

// Takes the list by value, so the inserted name stays in this copy. No null pointer follows the
// last argument here, so reading must stop at argc.
Invocation read(std::vector<const char*> args) {
  args.insert(args.begin(), "command.com");
  return read_invocation(static_cast<int>(args.size()), args.data());
}

TEST(ReadInvocationTest, TheFirstArgumentDecides) {
  struct Case {
    std::vector<const char*> args;
    Kind kind;
    std::string text;
  };
  // The switch letter counts in either case ("/c", "/kver"), while "-H" is refused. For "/Cdir"
  // and "*." the glued rest and the next argument join to "dir *.".
  const Case cases[] = {
      {{}, Kind::kPrompt, ""},
      {{"/C", "cd GAMES "}, Kind::kRunOnce, "cd GAMES "},
      {{"/c", "dir", "*.", ">", "filelist.lst"}, Kind::kRunOnce, "dir *. > filelist.lst"},
      {{"/Ccd.."}, Kind::kRunOnce, "cd.."},
      {{"/Cdir", "*."}, Kind::kRunOnce, "dir *."},
      {{"/C"}, Kind::kRunOnce, ""},
      {{"/C", "--help"}, Kind::kRunOnce, "--help"},
      {{"/K", "prompt", "$n$g"}, Kind::kRunThenPrompt, "prompt $n$g"},
      {{"/kver"}, Kind::kRunThenPrompt, "ver"},
      {{"/?", "/C", "dir"}, Kind::kUsage, ""},
      {{"-h"}, Kind::kUsage, ""},
      {{"--help"}, Kind::kUsage, ""},
      {{"--version", "/C", "cd .."}, Kind::kVersion, ""},
      // Any other first argument is refused, a later /C or not.
      {{"/E:512", "/C", "dir"}, Kind::kRefused, "/E:512"},
      {{"--bogus"}, Kind::kRefused, "--bogus"},
      {{"/X"}, Kind::kRefused, "/X"},
      {{"/"}, Kind::kRefused, "/"},
      {{"x"}, Kind::kRefused, "x"},
      {{"dir", "/C", "cd"}, Kind::kRefused, "dir"},
      {{"-H"}, Kind::kRefused, "-H"},
      {{""}, Kind::kRefused, ""},
  };
  for (const Case& c : cases) {
    const Invocation got = read(c.args);
    // An empty list has no args[0] to name in a failure message.
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(got.kind, c.kind) << shown;
    EXPECT_EQ(got.text, c.text) << shown;
  }
}

TEST(AnswerInvocationTest, UsageVersionAndRefusal) {
  const Answer usage = answer_invocation(read({"--help"}));
  // rfind() from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(usage.out.rfind("Usage: command.com /C command line", 0), 0u) << usage.out;
  EXPECT_NE(usage.out.find("command.com /K command line"), std::string::npos) << usage.out;
  EXPECT_EQ(usage.err, "");
  EXPECT_EQ(usage.status, 0);

  const Answer version = answer_invocation(read({"--version"}));
  EXPECT_EQ(
      version.out.rfind("command.com (treetools) " + std::string(platform::kVersion) + "\n", 0), 0u)
      << version.out;
  EXPECT_EQ(version.out, platform::version_text("command.com"));
  EXPECT_EQ(version.status, 0);

  const Answer refused = answer_invocation(read({"/X", "/C", "dir"}));
  EXPECT_EQ(refused.out, "");
  // The refusal puts the usage after its own line, all on standard error.
  EXPECT_EQ(refused.err, "Invalid switch - /X\n" + usage.out);
  EXPECT_EQ(refused.status, 2);
}

}  // namespace
}  // namespace interpreter
