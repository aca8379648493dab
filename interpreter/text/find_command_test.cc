// FIND, run by the interpreter against a scratch tree.
#include "interpreter/text/find_command.h"

#include <gtest/gtest.h>

#include <string>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::run_text_cases;

// Each row gives a command, its standard output, then, where needed, its standard error and its
// standard input. The /C row counts 4 because only banana lacks an "e". In the /V /N row the
// numbers are places in the file, so the first line shown is [2]. The row with \x1a counts 2: the
// "na" before the Ctrl-Z is still a line, and the banana after it is never reached.
TEST(FindCommandTest, Find) {
  // Shared by three rows: a string without quotes, no string at all, and a quote that never
  // closes.
  const std::string format = "FIND: Parameter format not correct\r\n";
  run_text_cases({
      {"find \"apple\" words.txt", "\r\n---------- WORDS.TXT\r\napple pie\r\n"},
      {"find /i \"APPLE\" words.txt", "\r\n---------- WORDS.TXT\r\nApple\r\napple pie\r\n"},
      {"find /v /n \"a\" words.txt", "\r\n---------- WORDS.TXT\r\n[2]Apple\r\n[3]fig tree\r\n"},
      {"find \"e\" words.txt /c", "\r\n---------- WORDS.TXT: 4\r\n"},
      {"find \"x\" sub\\x.txt words.txt",
       "\r\n---------- SUB\\X.TXT\r\nx\r\n\r\n---------- WORDS.TXT\r\n"},
      {"find \"o\" short.txt", "\r\n---------- SHORT.TXT\r\none\r\ntwo\r\n"},
      {"find \"a\" nosuch.txt words.txt",
       "\r\n---------- WORDS.TXT\r\npear\r\napple pie\r\nbanana\r\n",
       "File not found - nosuch.txt\r\n"},
      {"find \"na\"", "banana\r\n", "", "pear\nbanana\n"},
      {"find /c \"na\"", "2\r\n", "", "banana\nna\x1a\nbanana\n"},
      {"find \"say \"\"hi\"\"\"", "he'd say \"hi\" now\r\n", "", "he'd say \"hi\" now\nhi\n"},
      // The empty string is in no line, so /V shows them all.
      {"find /v \"\"", "a\r\nb\r\n", "", "a\nb\n"},
      {"find apple words.txt", "", format},
      {"find", "", format},
      {"find \"apple", "", format},
      {"find /x \"a\" words.txt", "", "FIND: Invalid switch\r\n"},
      {"find /vc \"a\" words.txt", "", "FIND: Invalid switch\r\n"},
  });
}

}  // namespace
}  // namespace interpreter
