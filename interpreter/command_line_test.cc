/*
 * Checks how typed lines are cut up, with tables of input and expected pieces that lean on the
 * awkward cases: quotes, missing names, repeated marks and lines of blanks. Expected text includes
 * the blanks left behind, since the comparisons are exact. In the table tests a failure names the
 * line or command it came from.
 */
#include "interpreter/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace interpreter {
namespace {

// One line with the expected state of its output redirection; the input side has a test of its own
// below.
struct RedirectCase {
  std::string line;
  std::string command;
  bool present;
  bool append;
  std::string target;
  bool syntax_error;
};

// In "dir > a > b" the first target is kept and the second mark goes back into the command with
// the rest of the line, flagged as an error. In the FIND row the quoted ">" stays text while the
// later one redirects.
TEST(ParseRedirectTest, TakesTheRedirectionOutWherever) {
  const RedirectCase cases[] = {
      {"dir", "dir", false, false, "", false},
      {"dir *. > filelist.lst", "dir *. ", true, false, "filelist.lst", false},
      {"dir>x.tmp", "dir", true, false, "x.tmp", false},
      {"dir >> log.txt", "dir ", true, true, "log.txt", false},
      {"dir > x.tmp *.TXT", "dir  *.TXT", true, false, "x.tmp", false},
      {"cd GAMES >out|more", "cd GAMES |more", true, false, "out", false},
      {"find \">x\" >out", "find \">x\" ", true, false, "out", false},
      {"dir >", "dir ", true, false, "", true},
      {"dir > a > b", "dir  > b", true, false, "a", true},
      {"dir > \"My List.txt\" /b", "dir  /b", true, false, "\"My List.txt\"", false},
      {"type a >\"Sub Dir\"\\\"x|y\"|more", "type a |more", true, false, "\"Sub Dir\"\\\"x|y\"",
       false},
  };
  for (const RedirectCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = parse_redirect(c.line);
    EXPECT_EQ(parsed.command, c.command);
    EXPECT_EQ(parsed.redirect.present, c.present);
    EXPECT_EQ(parsed.redirect.append, c.append);
    EXPECT_EQ(parsed.redirect.target, c.target);
    EXPECT_EQ(parsed.syntax_error, c.syntax_error);
  }
}

TEST(ParseRedirectTest, InputFromAFile) {
  const ParsedLine parsed = parse_redirect("sort /r < in.txt > out.txt");
  // Two blanks remain: the one before "<" and the one between "in.txt" and ">".
  EXPECT_EQ(parsed.command, "sort /r  ");
  EXPECT_TRUE(parsed.input.present);
  EXPECT_EQ(parsed.input.target, "in.txt");
  EXPECT_EQ(parsed.redirect.target, "out.txt");
  EXPECT_FALSE(parsed.syntax_error);
  EXPECT_TRUE(parse_redirect("more <").syntax_error);
  // A second "<" is refused just as a second ">" is, even though the line has no output
  // redirection.
  EXPECT_TRUE(parse_redirect("more < a < b").syntax_error);
}

TEST(SplitPipelineTest, AtEachBarOutsideQuotes) {
  const struct {
    std::string line;
    std::vector<std::string> commands;
  } cases[] = {
      {"dir", {"dir"}},
      {"dir | find \"a|b\" | sort", {"dir ", " find \"a|b\" ", " sort"}},
      {"dir|", {"dir", ""}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string_view> got = split_pipeline(c.line);
    // The views are copied into strings so that they can be compared with the expected vector;
    // they point into c.line, which lives through the loop body.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.commands) << c.line;
  }
}

// The character that ends the word opens the arguments, so ".." has an empty word and keeps both
// dots as its arguments.
TEST(SplitCommandWordTest, WordEndsAtBlankDotOrSlash) {
  const struct {
    std::string command, word, args;
  } cases[] = {
      {"cd..", "cd", ".."},
      {"cd\\", "cd", "\\"},
      {"cd\\tmp", "cd", "\\tmp"},
      {"cd GAMES ", "cd", " GAMES "},
      {"  DIR *.", "DIR", " *."},
      {"dir/w", "dir", "/w"},
      {"path=C:\\", "path", "=C:\\"},
      {"echo;x", "echo", ";x"},
      {"   ", "", ""},
      {"", "", ""},
      {"..", "", ".."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const CommandWord parts = split_command_word(c.command);
    EXPECT_EQ(parts.word, c.word);
    EXPECT_EQ(parts.args, c.args);
  }
}

TEST(SplitArgumentsTest, DropsEveryBlank) {
  EXPECT_EQ(split_arguments(" site.nfo GAMES "),
            (std::vector<std::string_view>{"site.nfo", "GAMES"}));
  EXPECT_EQ(split_arguments("a  b"), (std::vector<std::string_view>{"a", "b"}));
  // Blanks alone give no words at all, not a single empty one.
  EXPECT_TRUE(split_arguments("   ").empty());
  // A blank inside double quotes belongs to its word.
  EXPECT_EQ(split_arguments(" \"My Document.txt\" sub\\\"A B\"x c "),
            (std::vector<std::string_view>{"\"My Document.txt\"", "sub\\\"A B\"x", "c"}));
  EXPECT_EQ(split_arguments("\"open to the end"),
            (std::vector<std::string_view>{"\"open to the end"}));
}

TEST(TrimBlanksTest, BothEnds) {
  EXPECT_EQ(trim_blanks("  GAMES  "), "GAMES");
  EXPECT_EQ(trim_blanks("A B"), "A B");
  EXPECT_EQ(trim_blanks("   "), "");
}

TEST(SameWordTest, IgnoresCaseOnly) {
  EXPECT_TRUE(same_word("chDir", "CHDIR"));
  EXPECT_FALSE(same_word("CD", "CHDIR"));
  // Equal lengths get past the size check, so this pair is told apart by its letters.
  EXPECT_FALSE(same_word("CE", "CD"));
}

}  // namespace
}  // namespace interpreter
