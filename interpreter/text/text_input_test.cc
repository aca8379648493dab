#include "interpreter/text/text_input.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

constexpr std::size_t kBlock = 64 * 1024;  // what a FileInput reads at a time

std::vector<std::string> lines_of(Input* input) {
  std::vector<std::string> lines;
  TextLines reader(input);
  for (std::string line; reader.next(&line);) lines.push_back(line);
  return lines;
}

// A file is read a block at a time, and gives the very lines its text gives in memory: also
// where a line, its CR LF or a Ctrl-Z meets the end of a block.
TEST(TextInputTest, AFileGivesTheLinesOfItsText) {
  const std::string filler(kBlock - 3, 'x');
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no line end at the end", "one\r\ntwo"},
      {"bare LF ends and empty lines", "one\n\n\r\ntwo\n"},
      {"a line across two blocks", filler + "abcdef\r\nnext\r\n"},
      {"CR LF split by the block end", filler + "ab\r\nnext\r\n"},
      {"a line ending at the block end", filler + "a\r\n" + "next"},
      {"a line longer than a block", std::string(3 * kBlock, 'y') + "\r\nlast\r\n"},
      {"Ctrl-Z in the second block", filler + "ab\r\ncut\x1ahere\r\nnever\r\n"},
      {"Ctrl-Z at a line's start", "one\r\n\x1atwo\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TestTree tree;
    tree.make_file("in.txt", c.text);
    platform::UniqueFd fd(::open(tree.host("in.txt").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(fd.get(), 0);
    FileInput from_file(std::move(fd));
    TextInput from_memory(c.text);
    EXPECT_EQ(lines_of(&from_file), lines_of(&from_memory));
  }
}

TEST(TextInputTest, LinesEndAtTheLineHoldingCtrlZ) {
  TextInput input("one\r\ntwo\x1a three\r\nfour\r\n");
  EXPECT_EQ(lines_of(&input), (std::vector<std::string>{"one", "two"}));
  TextInput empty_before("one\r\n\x1a\r\ntwo\r\n");
  EXPECT_EQ(lines_of(&empty_before), (std::vector<std::string>{"one"}));
}

}  // namespace
}  // namespace interpreter
