// SORT, run by the interpreter against a scratch tree.
#include "interpreter/text/sort_command.h"

#include <gtest/gtest.h>

#include <string>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::run_text_cases;

// With /+2 the keys are "anana", "ear", "ig tree", "pple" and "pple pie", hence banana first. With
// /+3 the lines x, ab and bb all have empty keys, so they keep their input order ahead of zzc.
// Columns count from 1, which makes /+0 an invalid switch.
TEST(SortCommandTest, Sort) {
  run_text_cases({
      {"sort words.txt", "Apple\r\napple pie\r\nbanana\r\nfig tree\r\npear\r\n"},
      {"sort /r < words.txt", "pear\r\nfig tree\r\nbanana\r\napple pie\r\nApple\r\n"},
      {"sort /+2 words.txt", "banana\r\npear\r\nfig tree\r\nApple\r\napple pie\r\n"},
      {"sort", "a\r\nB\r\nb\r\nc\r\n", "", "c\nB\na\nb\n"},
      {"sort /+3", "x\r\nab\r\nbb\r\nzzc\r\n", "", "zzc\nx\nab\nbb\n"},
      {"sort /x", "", "Invalid switch - /x\r\n"},
      {"sort /+0", "", "Invalid switch - /+0\r\n"},
      {"sort a.txt b.txt", "", "Too many parameters - b.txt\r\n"},
      {"sort nosuch.txt", "", "File not found - nosuch.txt\r\n"},
  });
}

}  // namespace
}  // namespace interpreter
