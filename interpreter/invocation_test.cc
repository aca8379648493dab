#include "interpreter/invocation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace interpreter
