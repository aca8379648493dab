#include "interpreter/invocation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/version.h"

namespace interpreter {
namespace {

std::optional<std::string> command_of(std::vector<const char*> args) {
  args.insert(args.begin(), "command.com");
  return command_from_args(static_cast<int>(args.size()), args.data());
}

TEST(CommandFromArgsTest, KeepsTheLineExactly) {
  EXPECT_EQ(command_of({"/C", "cd GAMES "}), "cd GAMES ");
  EXPECT_EQ(command_of({"/c", "dir", "*.", ">", "filelist.lst"}), "dir *. > filelist.lst");
  EXPECT_EQ(command_of({"/Ccd.."}), "cd..");
  EXPECT_EQ(command_of({"/Cdir", "*."}), "dir *.");
  EXPECT_EQ(command_of({"/E:512", "/C", " Cd"}), " Cd");
  EXPECT_EQ(command_of({"/C"}), "");
}

TEST(CommandFromArgsTest, NothingWithoutTheSwitch) {
  EXPECT_EQ(command_of({}), std::nullopt);
  EXPECT_EQ(command_of({"dir"}), std::nullopt);
  EXPECT_EQ(command_of({"/K", "dir"}), std::nullopt);
}

TEST(InformationAskedTest, OnlyTheFirstArgumentAsks) {
  const auto asked = [](std::vector<const char*> args) {
    args.insert(args.begin(), "command.com");
    return information_asked(static_cast<int>(args.size()), args.data());
  };
  EXPECT_EQ(asked({"--version"}), "command.com " + std::string(platform::kVersion) + "\n");
  const std::optional<std::string> usage = asked({"--help"});
  ASSERT_TRUE(usage.has_value());
  EXPECT_EQ(usage->rfind("Usage: command.com /C command line\n", 0), 0u) << *usage;
  EXPECT_EQ(asked({"/?", "/C", "dir"}), usage);
  for (const auto& args : std::vector<std::vector<const char*>>{
           {}, {"/C", "--help"}, {"/C", "dir", "--version"}, {"-h"}, {"/E:512", "--help"}}) {
    EXPECT_EQ(asked(args), std::nullopt) << args.size();
  }
}

}  // namespace
}  // namespace interpreter
