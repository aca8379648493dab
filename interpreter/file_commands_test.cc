// DEL, COPY, REN, MD, RD, TYPE and VOL, run by the interpreter against a scratch tree, with the
// tree checked afterwards.
#include <gtest/gtest.h>

#include <algorithm>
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

using test_support::CommandCase;
using test_support::CommandScene;
using test_support::EntryCheck;
using test_support::LineOrder;

// The tables that use this helper need only the shared files. Copy and QuotedNamesMayBeHostNames
// call test_support::run_command_cases directly, because they pass a callback that adds files of
// their own to the tree.
void run_cases(const std::vector<CommandCase>& cases) {
  test_support::run_command_cases(cases, LineOrder::kAny);
}

// COPY prints its count even when it fails, so a missing source or a refused target expects this
// line as well as the message on standard error. COPY without any source, with an unknown switch
// or with another drive is turned away earlier and expects no count.
constexpr char kNoneCopied[] = "        0 file(s) copied\r\n";
constexpr char kOneCopied[] = "        1 file(s) copied\r\n";
// Without a terminal no Enter moves the output to a new line, so the question ends with its own
// CRLF. Asking again repeats only the second line: the "maybe" row of Del expects this text and
// then "Are you sure (Y/N)?" once more.
constexpr char kAsk[] = "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n";
// At a terminal the user's Enter ends the line.
constexpr char kAskAtTerminal[] = "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
// A command typed by a person: a console on standard input, with started_by_program left at its
// default. A console alone is not enough, as the Del and overwrite rows that set both flags expect
// the behaviour of a command run for a utility.
const Surroundings kByHand{.stdin_is_console = true};
// The contents expected after a DEL that was refused or answered with no. A link is read through
// to its file, so link.txt shows the "A" of a.txt; once a.txt is gone but the link remains, the
// tables expect "" for it.
const std::vector<EntryCheck> kAllKept = {{"tree/a.txt", "A"},     {"tree/b.txt", "B"},
                                          {"tree/c.doc", "C"},     {"tree/link.txt", "A"},
                                          {"tree/SUB/x.txt", "X"}, {"tree/ro.txt", "R"}};
// What a confirmed DEL of everything leaves: the read-only file, pipe.txt and whatever lies in a
// subdirectory. Two files in the directory stay, yet the rows expect a single "Access denied"
// line.
const std::vector<EntryCheck> kFilesGone = {
    {"tree/a.txt", std::nullopt},    {"tree/b.txt", std::nullopt}, {"tree/c.doc", std::nullopt},
    {"tree/link.txt", std::nullopt}, {"tree/ro.txt", "R"},         {"tree/pipe.txt", ""},
    {"tree/SUB/x.txt", "X"}};

// The question comes up only for a pattern that covers the whole directory or for a directory's
// name; "*.txt" and "*.nfo" delete at once. End of input counts as no, and blanks before the Y are
// skipped. A directory's name is accepted only from a person at a terminal: in other surroundings
// it is refused without a question, even with "y" waiting in the input. The directory itself stays
// when it is emptied.
TEST(FileCommandsTest, Del) {
  // A row holds the command line, the expected standard output, the expected standard error and
  // the entries to check, then optionally the input and the surroundings. An entry is paired with
  // its contents, with nullopt when it must not exist, or with "" when it exists but has nothing
  // to read, such as a directory.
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

// Joined files are text unless /B says otherwise: each ends at its first Ctrl-Z and the copy
// with one. A single file is binary unless /A says otherwise.
TEST(FileCommandsTest, Copy) {
  // Strings rather than the char arrays above, because the rows build their expected output with
  // "+", and C++ can't add a literal to a char array.
  const std::string none = kNoneCopied;
  const std::string one = kOneCopied;
  // Kept apart from the text around it because a hex escape in a literal takes in every hex digit
  // that follows: "\x1a" written directly before a letter from a to f would become a different,
  // too large character.
  const std::string end = "\x1a";
  // Source names are echoed when a source has a wildcard, even with a single match, or when
  // sources are joined; a plain single source prints only the count. Joined sources count as one
  // file, the one written. In "copy a.txt + b.txt" the first source is also the target and must
  // end as "AB" and Ctrl-Z, so its old contents have to be read before they are replaced. One
  // missing source in a join stops the whole copy, and c.txt is not created.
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
        // Text on both sides of a Ctrl-Z tells the two modes apart. Joined as text with b.txt it
        // gives "oneB" and a Ctrl-Z; with /B it gives "one", Ctrl-Z, "twoB". Copied alone it stays
        // whole, and /A cuts it to "one" and a Ctrl-Z.
        tree.make_file("tree/t.asc", "one\x1atwo");
      });
}

// A copy into a directory, or named by a wildcard target, takes its source's host name, one
// that replaces a file keeps that file's spelling, and a target typed as a name is that name in
// lower case. One source's copy keeps its modification time; joined ones get the time of the
// copy.
TEST(FileCommandsTest, CopyKeepsHostNamesAndTimes) {
  // The value matters only in that it differs from the time of the run: a copy that got a fresh
  // time must not match it by chance, or the joined row would fail.
  constexpr std::int64_t kOld = 1000000000;
  // `before` holds files made ahead of the command, `after` the entries and contents expected, and
  // `absent` the spellings under which no entry may appear. `time_kept` applies to each entry of
  // `after`, so one row can't mix kept and fresh times.
  struct NameCase {
    std::string line;
    std::vector<std::pair<std::string, std::string>> before;
    std::vector<std::pair<std::string, std::string>> after;
    std::vector<std::string> absent;
    bool time_kept;
  };
  // Several rows require one spelling to exist and another that differs only in case to be absent,
  // so they need a host file system that tells case apart. In the third row UPPER.TXT meets
  // upper.txt in SUB: both have the same DOS name, so "U" goes into the existing entry and no
  // second one appears. The fourth row makes sure that a long name is not written under its short
  // alias instead.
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
    // A new scene for each row, since a copy left by one row would be a file to replace in the
    // next and would change which spelling is kept.
    CommandScene scene;
    scene.tree.make_file("tree/My Document.txt", "M");
    scene.tree.make_file("tree/UPPER.TXT", "U");
    for (const auto& [rel, contents] : c.before) scene.tree.make_file(rel, contents);
    // a.txt is part of the scene's own tree and is dated along with the others because it serves
    // as the yardstick for the times below.
    for (const char* rel : {"tree/My Document.txt", "tree/UPPER.TXT", "tree/a.txt"}) {
      scene.tree.set_mtime(rel, kOld);
    }
    // Only the first file of `before` is dated, which is enough while no row has more than one. In
    // the Other.TXT row that file is the source, so its time is the one the copy has to carry
    // over.
    if (!c.before.empty()) scene.tree.set_mtime(c.before.front().first, kOld);
    scene.run({c.line});
    EXPECT_EQ(scene.streams.err, "");
    for (const auto& [rel, contents] : c.after) {
      SCOPED_TRACE(rel);
      // An ASSERT and not an EXPECT: last_write_time throws for a missing file. A failure here
      // ends the whole test, so the rows after it don't run.
      ASSERT_TRUE(scene.tree.exists(rel));
      EXPECT_EQ(scene.tree.read(rel), contents);
      // The times are compared with that of a.txt, read back from the same file system, so kOld
      // needs no conversion to the file clock and any rounding affects both sides alike. This
      // holds only while no row writes to a.txt. For the joined row the comparison has to come out
      // false.
      EXPECT_EQ(std::filesystem::last_write_time(scene.tree.host(rel)) ==
                    std::filesystem::last_write_time(scene.tree.host("tree/a.txt")),
                c.time_kept);
    }
    for (const std::string& rel : c.absent) EXPECT_FALSE(scene.tree.exists(rel)) << rel;
  }
}

// A name in double quotes is one argument, and each of its parts may be the host name as the
// host spells it, for every command that takes a file or a directory and for redirections.
TEST(FileCommandsTest, QuotedNamesMayBeHostNames) {
  const std::string one = "        1 file(s) copied\r\n";
  // Computed by the same function that the platform code offers, so that the DIR rows depend on
  // the alias being used and not on how it is spelled.
  const std::string in_dir_alias = platform::dos_alias("In Dir.txt", 1);
  // The quotes may enclose a whole path or single parts of it, and a missing closing quote lets
  // the name run to the end of the line. Inside quotes "+" is an ordinary character, so "J+K.txt"
  // is one target and not a join. Wildcards still work there for DEL and DIR, while TYPE refuses
  // them as it does without quotes. A message about a missing file repeats the name with its
  // quotes.
  test_support::run_command_cases(
      {
          {"type \"My Document.txt\"", "M", "", {}},
          {"type \"Long Dir\\In Dir.txt\"", "I", "", {}},
          {"type \"Long Dir\"\\\"In Dir.txt\"", "I", "", {}},
          {"type \"" + std::string("C:") + "\\\"",
           "",
           "Invalid filename or file not found\r\n",
           {}},
          // The exact spelling, not the entry that owns the DOS name.
          {"type \"upper.txt\"", "u", "", {}},
          {"type UPPER.TXT", "U", "", {}},
          {"type \"My Document.txt", "M", "", {}},
          {"type \"No Such.txt\"", "", "File not found - \"No Such.txt\"\r\n", {}},
          {"type \"*.txt\"", "", "Invalid filename or file not found\r\n", {}},
          {"copy \"My Document.txt\" \"Long Dir\"",
           one,
           "",
           {{"tree/Long Dir/My Document.txt", "M"}, {"tree/My Document.txt", "M"}}},
          {"copy a.txt \"New Name.txt\"", one, "", {{"tree/New Name.txt", "A"}}},
          {"copy \"My Document.txt\"+a.txt \"J+K.txt\"",
           platform::dos_alias("My Document.txt", 1) + "\r\nA.TXT\r\n" + one,
           "",
           {{"tree/J+K.txt", "MA\x1a"}}},
          {"del \"My Document.txt\"", "", "", {{"tree/My Document.txt", std::nullopt}}},
          {"del \"Long Dir\\*.txt\"", "", "", {{"tree/Long Dir/In Dir.txt", std::nullopt}}},
          {"ren \"My Document.txt\" \"Your Document.txt\"",
           "",
           "",
           {{"tree/Your Document.txt", "M"}, {"tree/My Document.txt", std::nullopt}}},
          {"ren a.txt \"upper.txt\"",
           "",
           "Duplicate file name or file not found\r\n",
           {{"tree/a.txt", "A"}, {"tree/upper.txt", "u"}}},
          {"md \"New Dir\"", "", "", {{"tree/New Dir", ""}}},
          {"md \"  \"", "", "Unable to create directory\r\n", {{"tree/  ", std::nullopt}}},
          {"rd \"Void Dir\"", "", "", {{"tree/Void Dir", std::nullopt}}},
          {"dir /b \"Long Dir\"", in_dir_alias + "\r\n", "", {}},
          {"dir /b \"Long Dir\\In Dir.txt\"", in_dir_alias + "\r\n", "", {}},
          {"dir /b \"Long Dir\\*.txt\"", in_dir_alias + "\r\n", "", {}},
          {"type \"My Document.txt\" > \"Out Copy.txt\"", "", "", {{"tree/Out Copy.txt", "M"}}},
          {"sort < \"My Document.txt\"", "M\r\n", "", {}},
          {"sort /r \"Long Dir\\In Dir.txt\"", "I\r\n", "", {}},
          {"more \"Long Dir\\In Dir.txt\"", "I\r\n", "", {}},
          {"find \"M\" \"My Document.txt\"", "\r\n---------- MY DOCUMENT.TXT\r\nM\r\n", "", {}},
      },
      LineOrder::kAny, [](const test_support::TestTree& tree) {
        test_support::lay_out_file_tree(tree);
        tree.make_file("tree/My Document.txt", "M");
        tree.make_file("tree/UPPER.TXT", "U");
        // Shares its DOS name with UPPER.TXT. The unquoted name reaches only one of the two, and
        // the different contents, "U" and "u", show which file was opened. The host must tell case
        // apart for both to exist.
        tree.make_file("tree/upper.txt", "u");
        tree.make_dir("tree/Long Dir");
        tree.make_file("tree/Long Dir/In Dir.txt", "I");
        // Left empty so that RD can remove it; "Long Dir" holds a file and would be refused.
        tree.make_dir("tree/Void Dir");
      });
}

// Typed at a terminal, COPY asks before it replaces a file, unless /Y or COPYCMD=/Y says not
// to; /-Y asks all the same. Anywhere else, and for a utility, it never asks.
TEST(FileCommandsTest, CopyAsksBeforeItReplacesAFile) {
  // Each row copies a.txt, which holds "A", over b.txt, which holds "B", so the contents of b.txt
  // afterwards tell whether the file was replaced.
  const struct {
    std::vector<std::string> lines;
    std::string input;
    // Counts each time the question is printed, repeats included: "maybe" is no answer and brings
    // it up again, so that row expects 2. With empty input it is asked once and the end of input
    // counts as no.
    std::size_t questions;
    std::string b_txt;  // what b.txt holds afterwards
    // Rows are typed by hand unless they say otherwise; "{}" stands for no terminal. The last row
    // keeps this default and still expects no question, because COPY's standard input is then the
    // pipe and not the terminal.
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
    // The last line is the command under test; a line before it only sets COPYCMD.
    SCOPED_TRACE(c.lines.back() + " [" + c.input + "]");
    CommandScene scene;
    scene.run(c.lines, c.input, c.surroundings);
    // The question names the target by its full DOS path in upper case, although the command line
    // says just b.txt. The scratch directory differs from run to run, so its DOS form is taken
    // from the scene.
    const std::string question =
        "Overwrite " + scene.tree.dos_dir("tree").dos + "\\B.TXT (Yes/No/All)?";
    std::size_t asked = 0;
    // Counts the matches: each search starts one character after the previous match began, so no
    // match is found twice, and npos ends the loop.
    for (std::size_t at = 0; (at = scene.streams.out.find(question, at)) != std::string::npos;
         ++at) {
      ++asked;
    }
    EXPECT_EQ(asked, c.questions) << scene.streams.out;
    EXPECT_EQ(scene.tree.read("tree/b.txt"), c.b_txt);
    // Declining to replace a file is no error, so nothing may appear here after a "No" either.
    EXPECT_EQ(scene.streams.err, "");
  }
}

// "All" replaces this file and every later one without asking again; "No" skips one file.
TEST(FileCommandsTest, CopyOverwriteAllAndNoWithWildcards) {
  // SUB holds a.txt, b.txt and x.txt, and only the first two exist in the target directory. "a"
  // settles both with one question and three files are copied. "n" twice takes two questions and
  // leaves one copied file, x.txt. The second "n" is needed because a "No" doesn't carry over to
  // the next file.
  for (const std::string answers : {"a\n", "n\nn\n"}) {
    SCOPED_TRACE(answers);
    CommandScene scene;
    // The contents differ from the "A" and "B" in the target directory, as otherwise a replaced
    // file would look like a skipped one.
    scene.tree.make_file("tree/SUB/a.txt", "SA");
    scene.tree.make_file("tree/SUB/b.txt", "SB");
    scene.run({"copy SUB\\*.txt"}, answers, kByHand);
    const bool all = answers == "a\n";
    std::size_t asked = 0;
    // Looks for the end of the question only, since the file name in front of it changes from one
    // question to the next.
    for (std::size_t at = 0;
         (at = scene.streams.out.find("(Yes/No/All)?", at)) != std::string::npos; ++at) {
      ++asked;
    }
    EXPECT_EQ(asked, all ? 1u : 2u);
    EXPECT_EQ(scene.tree.read("tree/a.txt"), all ? "SA" : "A");
    EXPECT_EQ(scene.tree.read("tree/b.txt"), all ? "SB" : "B");
    // Expected for both answers: a "No" to the earlier files must not end the copy.
    EXPECT_EQ(scene.tree.read("tree/x.txt"), "X");
    EXPECT_NE(scene.streams.out.find(all ? "3 file(s) copied" : "1 file(s) copied"),
              std::string::npos);
  }
}

// The new name is built part by part from the old one: for c.doc and "?x.*" the "?" takes the c,
// the x stands for itself and "*" takes doc, which gives cx.doc. The file stays in its directory,
// so "ren SUB\x.txt y.txt" makes SUB\y.txt, and a path in the new name is refused. A pattern
// passes over pipe.txt without a word, but naming it outright is denied.
TEST(FileCommandsTest, Ren) {
  // One message serves several refusals: a target name already taken, the file's own name
  // included, a source that isn't there, a source that is a directory, and a pattern that yields
  // no usable name, such as "*.+".
  const std::string taken = "Duplicate file name or file not found\r\n";
  run_cases({
      {"ren a.txt z.txt", "", "", {{"tree/z.txt", "A"}, {"tree/a.txt", std::nullopt}}},
      {"rename *.txt *.old",
       "",
       "",
       {{"tree/a.old", "A"},
        {"tree/b.old", "B"},
        {"tree/link.old", ""},  // still the link, to the a.txt that is gone
        {"tree/ro.old", "R"},
        {"tree/pipe.txt", ""},
        {"tree/SUB/x.txt", "X"}}},
      {"ren c.doc ?x.*", "", "", {{"tree/cx.doc", "C"}, {"tree/c.doc", std::nullopt}}},
      {"ren SUB\\x.txt y.txt", "", "", {{"tree/SUB/y.txt", "X"}, {"tree/y.txt", std::nullopt}}},
      {"ren a.txt b.txt", "", taken, {{"tree/a.txt", "A"}, {"tree/b.txt", "B"}}},
      {"ren a.txt A.TXT", "", taken, {{"tree/a.txt", "A"}}},
      {"ren nosuch.txt x.txt", "", taken, {{"tree/x.txt", std::nullopt}}},
      // A name without wildcards is that name only, not the name with any extension.
      {"ren a z.txt", "", taken, {{"tree/a.txt", "A"}, {"tree/z.txt", std::nullopt}}},
      {"ren SUB NEW", "", taken, {{"tree/SUB/x.txt", "X"}, {"tree/new", std::nullopt}}},
      {"ren pipe.txt p.txt",
       "",
       "Access denied\r\n",
       {{"tree/pipe.txt", ""}, {"tree/p.txt", std::nullopt}}},
      {"ren a.txt *.+", "", taken, {{"tree/a.txt", "A"}}},
      {"ren a.txt SUB\\z.txt", "", "Invalid parameter\r\n", {{"tree/a.txt", "A"}}},
      {"ren a.txt", "", "Required parameter missing\r\n", {{"tree/a.txt", "A"}}},
      // A wrong switch is named before a missing word.
      {"ren /x", "", "Invalid switch - /x\r\n", {}},
  });
}

// A pattern is applied to each host name, so long names and spellings stay; a name whose
// DOS name or host name is taken is refused and left as it was.
TEST(FileCommandsTest, RenWithWildcardsKeepsHostNames) {
  // One scene serves all three commands, so each works on the names the previous one left, and the
  // error output adds up over the whole test.
  CommandScene scene;
  scene.tree.make_file("tree/My Document.txt", "M");
  scene.tree.make_file("tree/UPPER.TXT", "U");
  scene.tree.make_file("tree/Mixed.Doc", "D");
  scene.run({"ren *.txt *.old"});
  // Matching ignores case, so "m*.doc" finds Mixed.Doc. In the new extension "?" takes the D as
  // the host spells it, x follows, and the remaining "oc" is dropped: Mixed.Dx. c.doc doesn't
  // match and keeps its name.
  scene.run({"ren m*.doc *.?x"});
  // Has to be checked before the next rename, which adds error lines on purpose.
  EXPECT_EQ(scene.streams.err, "");
  for (const auto& [rel, contents] :
       std::vector<std::pair<std::string, std::string>>{{"tree/My Document.old", "M"},
                                                        {"tree/UPPER.old", "U"},
                                                        {"tree/a.old", "A"},
                                                        {"tree/ro.old", "R"},
                                                        {"tree/Mixed.Dx", "D"},
                                                        {"tree/c.doc", "C"}}) {
    EXPECT_EQ(scene.tree.read(rel), contents) << rel;
  }
  EXPECT_FALSE(scene.tree.exists("tree/My Document.txt"));
  EXPECT_FALSE(scene.tree.exists("tree/UPPER.TXT"));

  // The two blockers cover different clashes: upper.new differs from the wanted UPPER.new as a
  // host name but has the same DOS name, while "My Document.new" is exactly the host name wanted.
  scene.tree.make_file("tree/upper.new", "N");
  scene.tree.make_file("tree/My Document.new", "N");
  scene.run({"ren *.old *.new"});
  const std::string taken = "Duplicate file name or file not found\r\n";
  // Exactly one line for each blocked name, so the other files that match "*.old" must be renamed
  // without complaint.
  EXPECT_EQ(scene.streams.err, taken + taken);
  EXPECT_EQ(scene.tree.read("tree/UPPER.old"), "U");
  EXPECT_EQ(scene.tree.read("tree/upper.new"), "N");
  EXPECT_EQ(scene.tree.read("tree/My Document.old"), "M");
  EXPECT_EQ(scene.tree.read("tree/My Document.new"), "N");
  // A refusal skips only the file concerned and the rest of the pattern is still carried out.
  EXPECT_EQ(scene.tree.read("tree/a.new"), "A");
}

TEST(FileCommandsTest, MdAndRd) {
  // run_md answers any error from make_directory with this line, so a name already taken, a
  // missing parent and a wildcard all look the same.
  const std::string unable = "Unable to create directory\r\n";
  // run_rd writes this with err_text and not err_line, so the line break inside and the one at the
  // end belong to the message itself.
  const std::string refused = "Invalid path, not directory,\r\nor directory not empty\r\n";
  // run_rd first checks whether the directory holds the current one, and so "rd .." is refused
  // with the path as typed, because the parent contains the current directory. A path that
  // resolves to no directory, such as nosuch, skips that check and gets its message from the
  // failed removal.
  run_cases({
      {"md new", "", "", {{"tree/new", ""}}},
      {"mkdir SUB\\Deeper", "", "", {{"tree/SUB/deeper", ""}}},
      {"md SUB", "", unable, {{"tree/SUB/x.txt", "X"}}},
      {"md a.txt", "", unable, {{"tree/a.txt", "A"}}},
      {"md nosuch\\x", "", unable, {{"tree/nosuch", std::nullopt}}},
      {"md *.x", "", unable, {}},
      {"md", "", "Required parameter missing\r\n", {}},
      {"rd EMPTY", "", "", {{"tree/EMPTY", std::nullopt}}},
      {"rmdir SUB", "", refused, {{"tree/SUB/x.txt", "X"}}},
      {"rd a.txt", "", refused, {{"tree/a.txt", "A"}}},
      {"rd link.txt", "", refused, {{"tree/link.txt", "A"}}},
      {"rd nosuch", "", refused, {}},
      {"rd", "", "Required parameter missing\r\n", {}},
      {"rd .", "", "Attempt to remove current directory - .\r\n", {{"tree", ""}}},
      {"rd ..", "", "Attempt to remove current directory - ..\r\n", {{"tree", ""}}},
  });
}

// The current directory renamed since it was entered is still the current one under its new
// name: RD refuses it.
TEST(FileCommandsTest, RdRefusesTheCurrentDirectoryUnderTheNameItWasRenamedTo) {
  CommandScene scene;
  // Runs no command but starts in the directory that is about to be renamed. The interpreter is
  // kept because the later RD must run in the same session, with the current directory it already
  // has.
  Interpreter& interp = scene.run({}, "", {}, "tree/EMPTY");
  // Renamed on the host, behind the interpreter's back, so the session gets no chance to update
  // the name it entered. The directory is empty, so RD would succeed if the check went by the old
  // name.
  std::filesystem::rename(scene.tree.host("tree/EMPTY"), scene.tree.host("tree/moved"));
  interp.run("rd ..\\moved");
  EXPECT_EQ(scene.streams.err, "Attempt to remove current directory - ..\\moved\r\n");
  EXPECT_TRUE(scene.tree.exists("tree/moved"));
}

TEST(FileCommandsTest, RdRefusesALinkToAnEmptyDirectory) {
  CommandScene scene;
  // The target is relative to the directory that holds the link, so it names tree/EMPTY.
  scene.tree.make_link("tree/dirlink", "EMPTY");
  scene.run({"rd dirlink"});
  EXPECT_EQ(scene.streams.err, "Invalid path, not directory,\r\nor directory not empty\r\n");
  // Both entries are checked because a removal could go wrong in two ways: take the link itself,
  // or follow it and take the empty directory behind it.
  EXPECT_TRUE(scene.tree.exists("tree/dirlink"));
  EXPECT_TRUE(scene.tree.exists("tree/EMPTY"));
}

// TYPE writes the file's contents as they are and adds no line end, so "A" stands alone in the
// output. A name that isn't found is repeated in the message as typed, while a wildcard gets a
// message without the name.
TEST(FileCommandsTest, TypeAndVol) {
  run_cases({
      {"type a.txt", "A", "", {}},
      {"type link.txt", "A", "", {}},
      {"type SUB\\x.txt", "X", "", {}},
      {"type a.txt > out.txt", "", "", {{"tree/out.txt", "A"}}},
      {"type nosuch.txt", "", "File not found - nosuch.txt\r\n", {}},
      {"type *.txt", "", "Invalid filename or file not found\r\n", {}},
      {"type SUB", "", "Access denied\r\n", {}},
      {"type pipe.txt", "", "Access denied\r\n", {}},
      {"type", "", "Required parameter missing\r\n", {}},
  });
}

// Drive C: is the only drive: any other, as a command or in a path, is refused before the
// command does anything.
TEST(FileCommandsTest, OtherDrives) {
  const std::string invalid = "Invalid drive specification\r\n";
  // The entries checked show that the drive letter isn't simply dropped: "md d:new" must not make
  // "new" in the current directory, and "dir > d:list.txt" must not create the file before the
  // refusal. In a join each source counts, so "a.txt+d:b.txt" is refused although the first name
  // is fine. "c:a.txt" without a backslash is looked up in the current directory.
  run_cases({
      {"c:", "", "", {}},
      {"C:  ", "", "", {}},
      {"d:", "", invalid, {}},
      {"A:\\x", "", invalid, {}},
      {"vol d:", "", invalid, {}},
      {"dir e:\\", "", invalid, {}},
      {"dir /a:d z:", "", invalid, {}},
      {"cd d:\\tmp", "", invalid, {}},
      {"md d:new", "", invalid, {{"tree/new", std::nullopt}}},
      {"del d:a.txt", "", invalid, {{"tree/a.txt", "A"}}},
      {"copy a.txt d:\\b.txt", "", invalid, {}},
      {"copy a.txt+d:b.txt c.txt", "", invalid, {{"tree/c.txt", std::nullopt}}},
      {"ren d:a.txt b.txt", "", invalid, {{"tree/a.txt", "A"}}},
      {"type q:a.txt", "", invalid, {}},
      {"dir > d:list.txt", "", invalid, {{"tree/list.txt", std::nullopt}}},
      {"sort < e:\\in.txt", "", invalid, {}},
      // A switch with a colon, C: and text that is no path are not drives.
      {"dir /a:d /b", "EMPTY\r\nGAMES\r\nNEWDIR\r\nSUB\r\nTOOLS\r\n", "", {}},
      {"type c:a.txt", "A", "", {}},
      {"echo d:", "d:\r\n", "", {}},
  });
}

TEST(FileCommandsTest, TypeStopsAtTheEndOfText) {
  CommandScene scene;
  // TYPE stops before the Ctrl-Z and doesn't print it, unlike COPY of a single file, which carries
  // over everything unless /A is given.
  scene.tree.make_file("tree/t.txt", std::string("one\r\ntwo") + '\x1a' + " after the end");
  scene.run({"type t.txt"});
  EXPECT_EQ(scene.streams.out, "one\r\ntwo");
}

TEST(FileCommandsTest, VolShowsTheLinesOfTheListingHeading) {
  for (const std::string line : {"vol", "VOL C:"}) {
    SCOPED_TRACE(line);
    CommandScene scene;
    scene.run({line});
    // Runs in the same scene, so its output follows directly on that of VOL and the two can be
    // compared within one string.
    scene.run({"dir"});
    const std::string& out = scene.streams.out;
    // The first "Serial Number" belongs to VOL, which ran first; adding 2 takes in the CRLF after
    // it. If the text were missing, npos + 2 would wrap around to 1, `vol` would be just "\r", and
    // the check of its beginning would fail.
    const std::size_t volume_end = out.find("\r\n", out.find("Serial Number")) + 2;
    const std::string vol = out.substr(0, volume_end);
    // rfind with position 0 can match only at the very start, so this tests for a prefix,
    // including the empty line that comes first.
    EXPECT_EQ(vol.rfind("\r\n Volume in drive C ", 0), 0u) << vol;
    // DIR's heading starts with the same lines.
    EXPECT_EQ(out.substr(volume_end, vol.size()), vol);
    EXPECT_EQ(scene.streams.err, "");
  }
}

// By hand, device names are devices for COPY, TYPE and redirections, and ordinary entries for
// the other commands; for a utility they are ordinary entries everywhere but in "> NUL".
TEST(FileCommandsTest, DeviceNamesByHandAndForAUtility) {
  const std::string one = "        1 file(s) copied\r\n";
  const std::string none = "        0 file(s) copied\r\n";
  // CON as a target is standard output, so the contents come before the count: for "a.txt+b.txt"
  // the name A.TXT, then "A", then the name B.TXT, then "B", with no Ctrl-Z added. CON as a source
  // ends at a Ctrl-Z or at the end of input, and its line feeds become CRLF: "typed", "line" and a
  // Ctrl-Z give "typed\r\nline". An extension doesn't change a device name, so Nul.Txt is still
  // NUL. A device that can't be read leaves the target as it was.
  run_cases({
      {"copy a.txt nul", one, "", {{"tree/nul", std::nullopt}}},
      {"copy a.txt SUB\\Nul.Txt", one, "", {{"tree/SUB/nul.txt", std::nullopt}}},
      {"copy a.txt con", "A" + one, "", {{"tree/con", std::nullopt}}},
      {"copy *.doc con", "C.DOC\r\nC" + one, "", {{"tree/con", std::nullopt}}},
      {"copy a.txt+b.txt con", "A.TXT\r\nAB.TXT\r\nB" + one, "", {}},
      {"copy con new.txt", one, "", {{"tree/new.txt", "typed\r\nline"}}, "typed\nline\x1a\nnot\n"},
      {"copy CON: new.txt", one, "", {{"tree/new.txt", "to the end\r\n"}}, "to the end\n"},
      {"copy nul a.txt", one, "", {{"tree/a.txt", ""}}},
      {"copy con", none, "Required parameter missing\r\n", {}, "x\n"},
      {"copy a.txt prn",
       none,
       "Write fault error writing device PRN\r\n",
       {{"tree/prn", std::nullopt}}},
      {"copy com1 a.txt", none, "Read fault error reading device COM1\r\n", {{"tree/a.txt", "A"}}},
      {"copy con ro.txt", none, "Access denied\r\n", {{"tree/ro.txt", "R"}}, "x\n"},
      {"type con", "one\r\ntwo\r\n", "", {}, "one\ntwo\n"},
      {"type NUL.TXT", "", "", {}},
      {"type lpt1", "", "Read fault error reading device LPT1\r\n", {}},
      {"echo x > con", "x \r\n", "", {{"tree/con", std::nullopt}}},
      {"echo x > aux",
       "",
       "Write fault error writing device AUX\r\n",
       {{"tree/aux", std::nullopt}}},
      {"sort < con", "a\r\nb\r\n", "", {}, "b\na\n"},
      {"sort < nul", "", "", {}, "b\na\n"},
      {"md nul", "", "", {{"tree/nul", ""}}},
      {"md SUB\\con.txt", "", "", {{"tree/SUB/con.txt", ""}}},
      // A utility's names are entries, only "> NUL" goes nowhere.
      {"copy a.txt nul", one, "", {{"tree/nul", "A"}}, "", {.started_by_program = true}},
      {"copy a.txt con", one, "", {{"tree/con", "A"}}, "", {.started_by_program = true}},
      {"dir /b > nul", "", "", {{"tree/nul", std::nullopt}}, "", {.started_by_program = true}},
      {"echo x > con", "", "", {{"tree/con", "x \r\n"}}, "", {.started_by_program = true}},
  });
}

}  // namespace
}  // namespace interpreter
