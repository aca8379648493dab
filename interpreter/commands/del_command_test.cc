// DEL, run by the interpreter against a scratch tree, with the tree checked afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::EntryCheck;
using test_support::kByHand;
using test_support::run_cases;

// Runs DEL and ERASE lines from one table and checks the output, the errors and the tree after
// each. A row may add typed input and the surroundings the interpreter runs in, which decide
// whether a directory's name is refused or asked about. The constants hold the question's text and
// the two tree states that several rows share: nothing deleted, and everything deletable gone.
constexpr char kAsk[] = "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n";
// At a terminal the user's Enter ends the line.
constexpr char kAskAtTerminal[] = "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
// Expected after a No, a refusal or a pattern that selects nothing.
const std::vector<EntryCheck> kAllKept = {{"tree/a.txt", "A"},     {"tree/b.txt", "B"},
                                          {"tree/c.doc", "C"},     {"tree/link.txt", "A"},
                                          {"tree/SUB/x.txt", "X"}, {"tree/ro.txt", "R"}};
// What a confirmed "*.*" leaves behind. ro.txt is refused, which gives the single "Access denied",
// and the other files are still deleted. pipe.txt stays without a message, and SUB is not entered.
const std::vector<EntryCheck> kFilesGone = {
    {"tree/a.txt", std::nullopt},    {"tree/b.txt", std::nullopt}, {"tree/c.doc", std::nullopt},
    {"tree/link.txt", std::nullopt}, {"tree/ro.txt", "R"},         {"tree/pipe.txt", ""},
    {"tree/SUB/x.txt", "X"}};

TEST(DelCommandTest, Del) {
  // For "del SUB" without a user at a terminal the refusal comes before the question, so the "y"
  // waiting in the input changes nothing; by hand the name becomes "SUB\*.*" and is asked about.
  // After "maybe" only the second line of the question is repeated. "del ?.txt" removes a.txt but
  // not link.txt, which then points to nothing and is expected empty.
  run_cases({
      {"del *.doc", "", "", {{"tree/c.doc", std::nullopt}, {"tree/a.txt", "A"}}},
      {"erase *.txt",
       "",
       "Access denied\r\n",
       {{"tree/a.txt", std::nullopt},
        {"tree/b.txt", std::nullopt},
        {"tree/link.txt", std::nullopt},
        {"tree/ro.txt", "R"},
        {"tree/pipe.txt", ""},
        {"tree/c.doc", "C"},
        {"tree/SUB/x.txt", "X"}}},
      {"del SUB\\*.TXT", "", "", {{"tree/SUB/x.txt", std::nullopt}, {"tree/a.txt", "A"}}},
      {"del ?.txt",
       "",
       "",
       {{"tree/a.txt", std::nullopt}, {"tree/b.txt", std::nullopt}, {"tree/link.txt", ""}}},
      // A link goes itself; the file it names stays.
      {"del l*.txt", "", "", {{"tree/link.txt", std::nullopt}, {"tree/a.txt", "A"}}},
      {"del *.xyz", "", "File not found\r\n", kAllKept},
      {"del nosuch\\*.txt", "", "Path not found\r\n", kAllKept},
      {"del pipe.txt", "", "Access denied\r\n", {{"tree/pipe.txt", ""}}},
      // No pattern has two dots, though "*.*" would match every name in front of them.
      {"del *.*.*", "", "File not found\r\n", kAllKept},
      {"del *.*", kAsk, "", kAllKept, "n\n"},
      {"del *.*", kAsk, "", kAllKept, ""},
      {"del *.*", kAsk, "Access denied\r\n", kFilesGone, "y\n"},
      {"del *", std::string(kAsk) + "Are you sure (Y/N)?\r\n", "Access denied\r\n", kFilesGone,
       "maybe\n  Y\n"},
      {"del .", "", "Access denied\r\n", kAllKept},
      {"del .", kAskAtTerminal, "Access denied\r\n", kFilesGone, "y\n", kByHand},
      {"del SUB", "", "Access denied\r\n", {{"tree/SUB/x.txt", "X"}}, "y\n"},
      {"del SUB",
       "",
       "Access denied\r\n",
       {{"tree/SUB/x.txt", "X"}},
       "y\n",
       {.started_by_program = true, .stdin_is_console = true}},
      {"del SUB",
       kAskAtTerminal,
       "",
       {{"tree/SUB", ""}, {"tree/SUB/x.txt", std::nullopt}},
       "y\n",
       kByHand},
      {"del SUB", kAskAtTerminal, "", {{"tree/SUB/x.txt", "X"}}, "n\n", kByHand},
      {"del site.nfo", "", "", {{"tree/site.nfo", std::nullopt}}},
      {"ERASE SITE.NFO", "", "", {{"tree/site.nfo", std::nullopt}}},
      {"del missing.txt", "", "File not found\r\n", {}},
      {"del pipe", "", "Access denied\r\n", {{"tree/PIPE", ""}}},
      {"del ro.txt", "", "Access denied\r\n", {{"tree/ro.txt", "R"}}},
      {"del GAMES", "", "Access denied\r\n", {{"tree/GAMES/Site.nfo", "old"}}},
      {"del *.nfo", "", "", {{"tree/site.nfo", std::nullopt}, {"tree/link.nfo", std::nullopt}}},
      {"del link.nfo", "", "", {{"tree/link.nfo", std::nullopt}, {"tree/site.nfo", "info"}}},
      {"del", "", "Required parameter missing\r\n", {}},
  });
}

}  // namespace
}  // namespace interpreter
