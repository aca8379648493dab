// COPY, run by the interpreter against a scratch tree, with the tree checked afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/interpreter.h"
#include "platform/dos/dos_name.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;
using test_support::kByHand;
using test_support::LineOrder;

// Runs COPY lines through the interpreter and checks what is printed and what the tree holds
// afterwards. The first test is one table of command lines with the output, errors and tree
// entries expected of each. The others give every case a CommandScene of its own, put files into
// its tree, run the lines and then read its streams and tree, so all preparation has to come
// before the run. The count lines below are shared by the rows that print nothing else or add
// source names in front.
constexpr char kNoneCopied[] = "        0 file(s) copied\r\n";
// The number counts copies written, not sources read: joining a.txt and b.txt still expects 1.
constexpr char kOneCopied[] = "        1 file(s) copied\r\n";

// Joined files are text unless /B says otherwise: each ends at its first Ctrl-Z and the copy
// with one. A single file is binary unless /A says otherwise.
TEST(CopyCommandTest, Copy) {
  // Strings, not arrays, because a row such as "C.DOC\r\n" + none would not compile with two char
  // arrays.
  const std::string none = kNoneCopied;
  const std::string one = kOneCopied;
  // Kept as a string of its own so that any letter may follow it: a hex escape inside a literal
  // takes in every hex digit after it, so \x1a directly before a B would not be Ctrl-Z and then B.
  const std::string end = "\x1a";
  // Sources are named one to a line when there is a wildcard or a "+"; a single plain name prints
  // the count alone. The name comes even if the copy is then refused, as with "copy *.doc", but a
  // missing joined file stops the command before any is named. The t.asc rows show where Ctrl-Z
  // cuts: joined with b.txt it gives "oneB" and a Ctrl-Z, with /B "one", Ctrl-Z, "twoB"; alone it
  // is copied whole, and with /A it ends after its Ctrl-Z.
  test_support::run_command_cases(
      {
          {"copy *.txt SUB",
           "A.TXT\r\nB.TXT\r\nLINK.TXT\r\nRO.TXT\r\n        4 file(s) copied\r\n",
           "",
           {{"tree/SUB/a.txt", "A"},
            {"tree/SUB/b.txt", "B"},
            {"tree/SUB/link.txt", "A"},
            {"tree/SUB/ro.txt", "R"},
            {"tree/SUB/pipe.txt", std::nullopt},
            {"tree/a.txt", "A"}}},
          {"copy *.txt *.bak",
           "A.TXT\r\nB.TXT\r\nLINK.TXT\r\nRO.TXT\r\n        4 file(s) copied\r\n",
           "",
           {{"tree/a.bak", "A"},
            {"tree/b.bak", "B"},
            {"tree/link.bak", "A"},
            {"tree/ro.bak", "R"}}},
          {"copy SUB\\*.* .", "X.TXT\r\n        1 file(s) copied\r\n", "", {{"tree/x.txt", "X"}}},
          {"copy a.txt+b.txt ab.txt",
           "A.TXT\r\nB.TXT\r\n        1 file(s) copied\r\n",
           "",
           {{"tree/ab.txt", "AB\x1a"}, {"tree/a.txt", "A"}}},
          {"copy a.txt + b.txt",
           "A.TXT\r\nB.TXT\r\n        1 file(s) copied\r\n",
           "",
           {{"tree/a.txt", "AB\x1a"}, {"tree/b.txt", "B"}}},
          {"copy b.txt+*.doc SUB\\both.dat",
           "B.TXT\r\nC.DOC\r\n        1 file(s) copied\r\n",
           "",
           {{"tree/SUB/both.dat", "BC\x1a"}}},
          {"copy *.doc one.dat",
           "C.DOC\r\n        1 file(s) copied\r\n",
           "",
           {{"tree/one.dat", "C"}}},
          // The copy takes the link's place; the file it named is not written.
          {"copy SUB\\*.txt link.txt",
           "X.TXT\r\n        1 file(s) copied\r\n",
           "",
           {{"tree/link.txt", "X"}, {"tree/a.txt", "A"}}},
          {"copy a.txt+b.txt ro.txt",
           "A.TXT\r\nB.TXT\r\n" + none,
           "Access denied\r\n",
           {{"tree/ro.txt", "R"}}},
          {"copy *.xyz SUB", none, "File not found - *.xyz\r\n", {}},
          {"copy a.txt+nosuch.txt c.txt",
           none,
           "File not found - nosuch.txt\r\n",
           {{"tree/c.txt", std::nullopt}, {"tree/c.doc", "C"}}},
          {"copy *.txt NOSUCH\\*.bak", none, "Path not found\r\n", {}},
          {"copy *.doc",
           "C.DOC\r\n" + none,
           "File cannot be copied onto itself\r\n",
           {{"tree/c.doc", "C"}}},
          {"copy *.doc ro.*", "C.DOC\r\n        1 file(s) copied\r\n", "", {{"tree/ro.doc", "C"}}},
          {"copy a.txt *.old", "        1 file(s) copied\r\n", "", {{"tree/a.old", "A"}}},
          {"copy a.txt *.+", none, "File not found\r\n", {{"tree/a.+", std::nullopt}}},
          // "+" alone names no source.
          {"copy", "", "Required parameter missing\r\n", {}},
          {"copy + ", "", "Required parameter missing\r\n", {}},
          // The copy takes the link's place; the file it pointed to is not written.
          {"copy GAMES\\SITE.NFO link.nfo",
           kOneCopied,
           "",
           {{"tree/link.nfo", "old"}, {"tree/site.nfo", "info"}}},
          {"copy site.nfo GAMES ",
           kOneCopied,
           "",
           {{"tree/GAMES/Site.nfo", "info"}, {"tree/GAMES/site.nfo", std::nullopt}}},
          {"COPY site.nfo NEWDIR", kOneCopied, "", {{"tree/NEWDIR/site.nfo", "info"}}},
          {"copy site.nfo NEWDIR\\Copy.Txt", kOneCopied, "", {{"tree/NEWDIR/copy.txt", "info"}}},
          {"copy site.nfo other.nfo", kOneCopied, "", {{"tree/other.nfo", "info"}}},
          {"copy nosuch.nfo GAMES", kNoneCopied, "File not found - nosuch.nfo\r\n", {}},
          {"copy pipe NEWDIR",
           kNoneCopied,
           "Access denied\r\n",
           {{"tree/NEWDIR/pipe", std::nullopt}}},
          {"copy site.nfo TOOLS",
           kNoneCopied,
           "Access denied\r\n",
           {{"tree/TOOLS/SITE.NFO", "old"}}},
          {"copy site.nfo", kNoneCopied, "File cannot be copied onto itself\r\n", {}},
          {"copy site.nfo SITE.NFO",
           kNoneCopied,
           "File cannot be copied onto itself\r\n",
           {{"tree/site.nfo", "info"}}},
          {"copy GAMES NEWDIR", kNoneCopied, "Directories cannot be copied\r\n", {}},
          {"copy site.nfo NOSUCH\\X.NFO", kNoneCopied, "Path not found\r\n", {}},
          {"copy s*.nfo GAMES",
           "SITE.NFO\r\n" + std::string(kOneCopied),
           "",
           {{"tree/GAMES/Site.nfo", "info"}, {"tree/GAMES/site.nfo", std::nullopt}}},
          {"copy t.asc+b.txt j.txt",
           "T.ASC\r\nB.TXT\r\n" + one,
           "",
           {{"tree/j.txt", "oneB" + end}}},
          {"copy /b t.asc+b.txt j.txt",
           "T.ASC\r\nB.TXT\r\n" + one,
           "",
           {{"tree/j.txt", "one" + end + "twoB"}}},
          {"copy t.asc j.txt", one, "", {{"tree/j.txt", "one" + end + "two"}}},
          {"copy /a t.asc j.txt", one, "", {{"tree/j.txt", "one" + end}}},
          {"copy t.asc j.txt /v", one, "", {{"tree/j.txt", "one" + end + "two"}}},
          {"copy /x t.asc j.txt", "", "Invalid switch - /x\r\n", {{"tree/j.txt", std::nullopt}}},
      },
      LineOrder::kAny, [](const test_support::TestTree& tree) {
        test_support::lay_out_file_tree(tree);
        // Added for the /A and /B rows. Its extension keeps it out of the wildcard rows, whose
        // expected names and counts would otherwise change.
        tree.make_file("tree/t.asc", "one\x1atwo");
      });
}

// A copy into a directory, or named by a wildcard target, takes its source's host name, one
// that replaces a file keeps that file's spelling, and a target typed as a name is that name in
// lower case. One source's copy keeps its modification time; joined ones get the time of the
// copy.
TEST(CopyCommandTest, CopyKeepsHostNamesAndTimes) {
  // A fixed time apart from the moment of the run, so a file stamped afresh can't pass for one
  // that kept its time.
  constexpr std::int64_t kOld = 1000000000;
  struct NameCase {
    std::string line;
    // Path and contents of files made before the run. The first one also gets the old time.
    std::vector<std::pair<std::string, std::string>> before;
    // Files that must exist under exactly this spelling, with these contents; the time check
    // covers each of them.
    std::vector<std::pair<std::string, std::string>> after;
    // Other spellings the copy might wrongly have been given, such as the lower-case name or the
    // DOS alias.
    std::vector<std::string> absent;
    bool time_kept;
  };
  // The name comes from the source in "copy *.txt SUB" (UPPER.TXT stays UPPER.TXT), from the
  // replaced file in "copy UPPER.TXT SUB" (upper.txt stays upper.txt) and from the typed target in
  // lower case for New.Txt. Only the joined row expects a new time.
  const std::vector<NameCase> cases = {
      {"copy *.txt SUB",
       {},
       {{"tree/SUB/My Document.txt", "M"}, {"tree/SUB/UPPER.TXT", "U"}, {"tree/SUB/a.txt", "A"}},
       {"tree/SUB/upper.txt"},
       true},
      {"copy *.txt *.bak",
       {},
       {{"tree/My Document.bak", "M"}, {"tree/UPPER.bak", "U"}},
       {"tree/upper.bak"},
       true},
      {"copy UPPER.TXT SUB",
       {{"tree/SUB/upper.txt", "old"}},
       {{"tree/SUB/upper.txt", "U"}},
       {"tree/SUB/UPPER.TXT"},
       true},
      {"copy M*.txt SUB",
       {{"tree/SUB/My Document.txt", "old"}},
       {{"tree/SUB/My Document.txt", "M"}},
       {"tree/SUB/" + platform::to_lower(platform::dos_alias("My Document.txt", 1))},
       true},
      {"copy SUB\\Other.TXT",
       {{"tree/SUB/Other.TXT", "O"}},
       {{"tree/Other.TXT", "O"}},
       {"tree/other.txt"},
       true},
      {"copy UPPER.TXT New.Txt", {}, {{"tree/new.txt", "U"}}, {"tree/New.Txt"}, true},
      {"copy UPPER.TXT+a.txt SUB\\j.txt", {}, {{"tree/SUB/j.txt", "UA\x1a"}}, {}, false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.line);
    CommandScene scene;
    // A long name with a space and an upper-case one: names that a copy made from the DOS name
    // would not reproduce.
    scene.tree.make_file("tree/My Document.txt", "M");
    scene.tree.make_file("tree/UPPER.TXT", "U");
    for (const auto& [rel, contents] : c.before) scene.tree.make_file(rel, contents);
    // Times are set after all files are written, since writing would stamp them anew. a.txt comes
    // with the scene and is not made here.
    for (const char* rel : {"tree/My Document.txt", "tree/UPPER.TXT", "tree/a.txt"}) {
      scene.tree.set_mtime(rel, kOld);
    }
    // In the SUB\Other.TXT row the prepared file is the source, so its copy can match only if it
    // has the old time too.
    if (!c.before.empty()) scene.tree.set_mtime(c.before.front().first, kOld);
    scene.run({c.line});
    EXPECT_EQ(scene.streams.err, "");
    for (const auto& [rel, contents] : c.after) {
      SCOPED_TRACE(rel);
      // A missing file ends the whole test here, before its contents and time are asked for.
      ASSERT_TRUE(scene.tree.exists(rel));
      EXPECT_EQ(scene.tree.read(rel), contents);
      // a.txt was given the old time and no case writes to it, so it serves as the reference
      // without converting seconds to the file clock. With time_kept false the times must differ.
      EXPECT_EQ(std::filesystem::last_write_time(scene.tree.host(rel)) ==
                    std::filesystem::last_write_time(scene.tree.host("tree/a.txt")),
                c.time_kept);
    }
    for (const std::string& rel : c.absent) EXPECT_FALSE(scene.tree.exists(rel)) << rel;
  }
}

// Typed at a terminal, COPY asks before it replaces a file, unless /Y or COPYCMD=/Y says not
// to; /-Y asks all the same. Anywhere else, and for a utility, it never asks.
TEST(CopyCommandTest, CopyAsksBeforeItReplacesAFile) {
  const struct {
    // Run in order in one scene; the last is the COPY under test, an earlier one sets COPYCMD.
    std::vector<std::string> lines;
    std::string input;
    // An answer that is not understood brings the question again: "maybe" and then " y" make two.
    // Input that ends without an answer counts as one question and a No.
    std::size_t questions;
    std::string b_txt;  // what b.txt holds afterwards
    // A row that leaves this out is typed by hand at a terminal; an explicit {} is a plain
    // Surroundings instead, not this default.
    Surroundings surroundings = kByHand;
  } cases[] = {
      {{"copy a.txt b.txt"}, "n\n", 1, "B"},
      {{"copy a.txt b.txt"}, "maybe\n y\n", 2, "A"},
      {{"copy a.txt b.txt"}, "", 1, "B"},
      {{"copy a.txt b.txt /Y"}, "", 0, "A"},
      {{"copy a.txt/y b.txt"}, "", 0, "A"},
      {{"set COPYCMD=/Y", "copy a.txt b.txt"}, "", 0, "A"},
      {{"set COPYCMD=/Y", "copy /-y a.txt b.txt"}, "N\n", 1, "B"},
      {{"copy a.txt b.txt"}, "", 0, "A", {}},
      {{"copy a.txt b.txt"}, "", 0, "A", {.started_by_program = true, .stdin_is_console = true}},
      {{"type a.txt | copy a.txt b.txt"}, "", 0, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back() + " [" + c.input + "]");
    CommandScene scene;
    scene.run(c.lines, c.input, c.surroundings);
    // The question shows the full DOS path, which depends on where the scratch tree lies, so it is
    // built from the scene.
    const std::string question =
        "Overwrite " + scene.tree.dos_dir("tree").dos + "\\B.TXT (Yes/No/All)?";
    std::size_t asked = 0;
    // Stepping one character past each hit keeps find from returning the same one for ever.
    for (std::size_t at = 0; (at = scene.streams.out.find(question, at)) != std::string::npos;
         ++at) {
      ++asked;
    }
    EXPECT_EQ(asked, c.questions) << scene.streams.out;
    EXPECT_EQ(scene.tree.read("tree/b.txt"), c.b_txt);
    EXPECT_EQ(scene.streams.err, "");
  }
}

// "All" replaces this file and every later one without asking again; "No" skips one file.
TEST(CopyCommandTest, CopyOverwriteAllAndNoWithWildcards) {
  // One "a" has to answer for both clashing files, while "n" is needed once for each.
  for (const std::string answers : {"a\n", "n\nn\n"}) {
    SCOPED_TRACE(answers);
    CommandScene scene;
    // These two clash with a.txt and b.txt in the target directory. SUB's x.txt has no counterpart
    // there, so it is copied without a question.
    scene.tree.make_file("tree/SUB/a.txt", "SA");
    scene.tree.make_file("tree/SUB/b.txt", "SB");
    scene.run({"copy SUB\\*.txt"}, answers, kByHand);
    const bool all = answers == "a\n";
    std::size_t asked = 0;
    for (std::size_t at = 0;
         (at = scene.streams.out.find("(Yes/No/All)?", at)) != std::string::npos; ++at) {
      ++asked;
    }
    // Two files clash: after "All" the second is not asked about, after "No" it is.
    EXPECT_EQ(asked, all ? 1u : 2u);
    EXPECT_EQ(scene.tree.read("tree/a.txt"), all ? "SA" : "A");
    EXPECT_EQ(scene.tree.read("tree/b.txt"), all ? "SB" : "B");
    EXPECT_EQ(scene.tree.read("tree/x.txt"), "X");
    // With "All" a.txt, b.txt and x.txt make 3; with two refusals only x.txt is left, so 1.
    EXPECT_NE(scene.streams.out.find(all ? "3 file(s) copied" : "1 file(s) copied"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace interpreter
