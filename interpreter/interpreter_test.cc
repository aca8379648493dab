#include "interpreter/interpreter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_name.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;
using test_support::lay_out_text_tree;
using test_support::LineOrder;
using test_support::run_cases;
using test_support::run_text_cases;

constexpr char kNoneCopied[] = "        0 file(s) copied\r\n";

// The DEL and COPY rows stand in del_command_test.cc and copy_command_test.cc.
TEST(InterpreterTest, BadCommandsAndBlankLines) {
  test_support::run_command_cases(
      {
          {"xyzzy", "", "Bad command or file name\r\n"},
          {"directory", "", "Bad command or file name\r\n"},
          {"..", "", "Bad command or file name\r\n"},
          {"", "", ""},
          {"   ", "", ""},
      },
      test_support::LineOrder::kAsWritten);
}

std::string working_directory() {
  return std::filesystem::current_path().string();
}

TEST(InterpreterTest, CdMakesTheDirectoryCurrent) {
  const struct {
    std::string start;
    std::string line;
    std::string expected;  // a directory of the tree
  } cases[] = {
      {"tree", "cd GAMES", "tree/GAMES"},     {"tree", "cd GAMES ", "tree/GAMES"},
      {"tree", "CD games", "tree/GAMES"},     {"tree", "chdir GAMES\\SUB", "tree/GAMES/SUB"},
      {"tree/GAMES", "cd..", "tree"},         {"tree/GAMES", "cd ..", "tree"},
      {"tree/GAMES/SUB", "cd..\\..", "tree"}, {"tree/GAMES", "cd.", "tree/GAMES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + ": " + c.line);
    CommandScene scene;
    const Interpreter& interp = scene.run({c.line}, "", {}, c.start);
    EXPECT_EQ(scene.streams.out + scene.streams.err, "");
    EXPECT_EQ(interp.current().dos, scene.tree.dos_dir(c.expected).dos);
    EXPECT_EQ(interp.current().host, scene.tree.host(c.expected));
    EXPECT_EQ(working_directory(), scene.tree.host(c.expected));
  }
}

// A quoted part may be the host name of a directory, from the current one or from the root
// ("@" stands for the tree's own DOS path).
TEST(InterpreterTest, CdTakesQuotedHostNames) {
  const struct {
    std::string line;
    std::string expected;
  } cases[] = {
      {"cd \"Long Dir\"", "tree/Long Dir"},
      {"cd \"Long Dir\\Inner Dir\" ", "tree/Long Dir/Inner Dir"},
      {"cd \"Long Dir\"\\\"Inner Dir\"\\..", "tree/Long Dir"},
      {"cd \"@\\Long Dir\"", "tree/Long Dir"},
      {"cd \"GAMES\"", "tree/GAMES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandScene scene;
    scene.tree.make_dir("tree/Long Dir");
    scene.tree.make_dir("tree/Long Dir/Inner Dir");
    std::string line = c.line;
    if (const std::size_t at = line.find('@'); at != std::string::npos) {
      line.replace(at, 1, scene.tree.dos_dir("tree").dos);
    }
    const Interpreter& interp = scene.run({line});
    EXPECT_EQ(scene.streams.out + scene.streams.err, "");
    EXPECT_EQ(interp.current().host, scene.tree.host(c.expected));
  }
}

TEST(InterpreterTest, CdByAbsolutePathAndToTheRoot) {
  CommandScene scene;
  const std::string games = scene.tree.dos_dir("tree/GAMES").dos;
  EXPECT_EQ(scene.run({"cd " + games}, "", {}, "tree/NEWDIR").current().dos, games);
  EXPECT_EQ(working_directory(), scene.tree.host("tree/GAMES"));
  EXPECT_EQ(scene.run({"cd\\"}).current().dos, "C:\\");
  EXPECT_EQ(working_directory(), "/");
}

TEST(InterpreterTest, CdWithoutArgumentPrintsTheDirectory) {
  CommandScene scene;
  scene.run({"cd", "cd GAMES", "CHDIR  ", "cd c:", "cd C: "});
  const std::string tree = scene.tree.dos_dir("tree").dos;
  const std::string games = tree + "\\GAMES\r\n";
  EXPECT_EQ(scene.streams.out, tree + "\r\n" + games + games + games);
  EXPECT_EQ(scene.streams.err, "");
}

TEST(InterpreterTest, CdToAMissingOrNonDirectoryTargetIsInvalid) {
  for (const std::string line : {"cd nosuch", "cd site.nfo", "cd link.nfo", "cd GAMES\\NO"}) {
    SCOPED_TRACE(line);
    CommandScene scene;
    const std::string before = working_directory();
    EXPECT_EQ(scene.run({line}).current().dos, scene.tree.dos_dir("tree").dos);
    EXPECT_EQ(scene.streams.err, "Invalid directory\r\n");
    EXPECT_EQ(working_directory(), before);
  }
}

TEST(InterpreterTest, RedirectFileExistsEmptyWhileListed) {
  CommandScene scene;
  scene.run({"dir > dirtemp.tmp"}, "", {}, "tree/NEWDIR");
  EXPECT_EQ(scene.streams.out + scene.streams.err, "");
  const std::string listing = scene.tree.read("tree/NEWDIR/dirtemp.tmp");
  // Five heading lines, ".", "..", the probe file itself, then the summary line.
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = listing.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(listing.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 10u) << listing;
  EXPECT_EQ(lines[7].substr(0, 26), "DIRTEMP  TMP             0");
  EXPECT_EQ(lines[8], "        3 file(s)              0 bytes");
}

TEST(InterpreterTest, RedirectEmptiesOrAppends) {
  CommandScene scene;
  scene.tree.make_file("tree/out.tmp", "an earlier run's text, longer than the new one\r\n");
  const std::string tree = scene.tree.dos_dir("tree").dos;
  scene.run({"cd > out.tmp"});
  EXPECT_EQ(scene.tree.read("tree/out.tmp"), tree + "\r\n");
  scene.run({"cd >> out.tmp", "cd>>OUT.TMP"});
  EXPECT_EQ(scene.tree.read("tree/out.tmp"), tree + "\r\n" + tree + "\r\n" + tree + "\r\n");
  scene.run({"cd >> new.tmp"});
  EXPECT_EQ(scene.tree.read("tree/new.tmp"), tree + "\r\n");
  EXPECT_EQ(scene.streams.out + scene.streams.err, "");
  // A command that writes nothing leaves nothing of what the file held.
  scene.run({"del missing.txt > out.tmp"});
  EXPECT_EQ(scene.tree.read("tree/out.tmp"), "");
}

TEST(InterpreterTest, RedirectFileIsInTheDirectoryBeforeTheCommand) {
  CommandScene scene;
  scene.run({"cd GAMES > cd.tmp"});
  EXPECT_EQ(scene.tree.read("tree/cd.tmp"), "");
  EXPECT_FALSE(scene.tree.exists("tree/GAMES/cd.tmp"));
}

TEST(InterpreterTest, ErrorsStayOutOfTheRedirectFile) {
  const struct {
    std::string line;
    std::string file;
    std::string err;
  } cases[] = {
      {"del missing.txt > x.tmp", "", "File not found\r\n"},
      {"copy nosuch.nfo GAMES > x.tmp", kNoneCopied, "File not found - nosuch.nfo\r\n"},
      {"xyzzy > x.tmp", "", "Bad command or file name\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandScene scene;
    scene.run({c.line});
    EXPECT_EQ(scene.tree.read("tree/x.tmp"), c.file);
    EXPECT_EQ(scene.streams.err, c.err);
    EXPECT_EQ(scene.streams.out, "");
  }
}

TEST(InterpreterTest, UnwritableRedirectStopsTheCommand) {
  const struct {
    std::string line;
    std::string err;
  } cases[] = {
      {"del site.nfo > ro.txt", "File creation error\r\n"},
      {"del site.nfo > GAMES", "File creation error\r\n"},
      {"del site.nfo > NOSUCH\\x.tmp", "File creation error\r\n"},
      {"del site.nfo >", "Syntax error\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandScene scene;
    scene.run({c.line});
    EXPECT_EQ(scene.streams.err, c.err);
    EXPECT_EQ(scene.tree.read("tree/site.nfo"), "info");
    EXPECT_EQ(scene.tree.read("tree/ro.txt"), "R");
  }
}

// A link shows as a file, but output never leaves the tree through one: the redirect is
// refused before the command runs, the file outside and the link stay as they were.
TEST(InterpreterTest, RedirectOntoALinkOutOfTheTreeIsRefused) {
  for (const std::string op : {">", ">>"}) {
    SCOPED_TRACE(op);
    CommandScene scene;
    scene.tree.make_file("outside.txt", "kept");
    const std::string target = scene.tree.host("outside.txt");
    scene.tree.make_link("tree/out.txt", target);
    scene.run({"dir " + op + " out.txt"});
    EXPECT_EQ(scene.streams.err, "File creation error\r\n");
    EXPECT_EQ(scene.streams.out, "");
    EXPECT_EQ(scene.tree.read("outside.txt"), "kept");
    EXPECT_EQ(std::filesystem::read_symlink(scene.tree.host("tree/out.txt")), target);
  }
}

// A file with another name, here outside the tree, is never written under either name: what
// a redirect or a copy wrote there would show under the other one too.
TEST(InterpreterTest, AFileWithAnotherHardLinkIsNeverWritten) {
  const struct {
    std::string line;
    std::string out;
    std::string err;
  } cases[] = {
      {"dir > notes.txt", "", "File creation error\r\n"},
      {"dir >> notes.txt", "", "File creation error\r\n"},
      {"copy site.nfo notes.txt", kNoneCopied, "Access denied\r\n"},
      {"copy site.nfo+ro.txt notes.txt", "SITE.NFO\r\nRO.TXT\r\n" + std::string(kNoneCopied),
       "Access denied\r\n"},
      // A copy over a link is refused as over the file the link names.
      {"copy site.nfo tonotes.txt", kNoneCopied, "Access denied\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandScene scene;
    scene.tree.make_file("outside.txt", "kept");
    ASSERT_EQ(
        ::link(scene.tree.host("outside.txt").c_str(), scene.tree.host("tree/notes.txt").c_str()),
        0);
    scene.tree.make_link("tree/tonotes.txt", "notes.txt");
    scene.run({c.line});
    EXPECT_EQ(scene.streams.out, c.out);
    EXPECT_EQ(scene.streams.err, c.err);
    EXPECT_EQ(scene.tree.read("outside.txt"), "kept");
    EXPECT_TRUE(std::filesystem::equivalent(scene.tree.host("outside.txt"),
                                            scene.tree.host("tree/notes.txt")));
  }
}

// The user's keyboard, pressed Ctrl-C at its look number `quiet` (from 0), until it is taken.
class InterruptingKeyboard final : public Input {
 public:
  explicit InterruptingKeyboard(int quiet) : quiet_(quiet) {}
  bool read_line(std::string*) override { return false; }
  bool read_key() override { return false; }
  bool interrupted() override {
    if (looks_++ == quiet_) pressed_ = true;
    return pressed_;
  }
  std::string take_interrupt() override {
    pressed_ = false;
    return "^C\r\n";
  }

 private:
  int quiet_;
  int looks_ = 0;
  bool pressed_ = false;
};

// Ctrl-C gives the line up at the command's next look: COPY copies no further file, and nothing
// the command gathered is written, only "^C". The interpreter goes on.
TEST(InterpreterTest, CtrlCGivesUpTheLineAtTheNextLook) {
  const struct {
    std::string line;
    int quiet;
    std::size_t copies;  // in NEWDIR
  } cases[] = {
      {"copy *.* NEWDIR", 0, 0},
      {"copy *.* NEWDIR", 1, 1},
      {"copy *.* NEWDIR | sort", 1, 1},
      {"dir /s", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " after " + std::to_string(c.quiet));
    CommandScene scene;
    InterruptingKeyboard keyboard(c.quiet);
    Interpreter interpreter(scene.tree.dos_dir("tree"), &scene.streams, &keyboard);
    interpreter.run(c.line);
    EXPECT_EQ(scene.streams.out, "^C\r\n");
    EXPECT_EQ(scene.streams.err, "");
    const std::filesystem::path newdir = scene.tree.host("tree/NEWDIR");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(newdir), {}), c.copies);
    interpreter.run("cd NEWDIR");
    EXPECT_EQ(interpreter.current().host, newdir.string());
    EXPECT_EQ(scene.streams.out, "^C\r\n");
  }
}

// The user's keyboard that gives `lines` and is pressed Ctrl-C at the read after them.
class CtrlCAfterLines final : public Input {
 public:
  explicit CtrlCAfterLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool read_line(std::string* line) override {
    if (next_ == lines_.size()) return press();
    *line = lines_[next_++];
    return true;
  }
  bool read_key() override { return press(); }
  bool interrupted() override { return pressed_; }
  std::string take_interrupt() override {
    pressed_ = false;
    return "^C\r\n";
  }

 private:
  bool press() {
    pressed_ = true;
    return false;
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  bool pressed_ = false;
};

// A read that Ctrl-C ends answers the question as a refusal, and what COPY CON took is given
// up with the command: nothing on disk changes, and the interpreter goes on.
TEST(InterpreterTest, CtrlCAtAReadChangesNothing) {
  const struct {
    std::string line;
    std::vector<std::string> typed;
    std::string file;
    std::optional<std::string> content;  // none: the file is not there
  } cases[] = {
      {"copy a.txt b.txt", {}, "tree/b.txt", "B"},
      {"del *.*", {}, "tree/a.txt", "A"},
      {"copy con new.txt", {"typed"}, "tree/new.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandScene scene;
    CtrlCAfterLines keyboard(c.typed);
    Interpreter interpreter(scene.tree.dos_dir("tree"), &scene.streams, &keyboard,
                            {.stdin_is_console = true});
    interpreter.run(c.line);
    EXPECT_TRUE(scene.streams.out.ends_with("^C\r\n")) << scene.streams.out;
    EXPECT_EQ(scene.streams.err, "");
    const bool there = std::filesystem::exists(scene.tree.host(c.file));
    EXPECT_EQ(there, c.content.has_value());
    if (there && c.content) {
      EXPECT_EQ(scene.tree.read(c.file), *c.content);
    }
    interpreter.run("cd SUB");
    EXPECT_EQ(interpreter.current().host, scene.tree.host("tree/SUB"));
  }
}

// A name in double quotes is one argument, and each of its parts may be the host name as the
// host spells it, for every command that takes a file or a directory and for redirections.
TEST(InterpreterTest, QuotedNamesMayBeHostNames) {
  const std::string one = "        1 file(s) copied\r\n";
  const std::string in_dir_alias = platform::dos_alias("In Dir.txt", 1);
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
        tree.make_file("tree/upper.txt", "u");
        tree.make_dir("tree/Long Dir");
        tree.make_file("tree/Long Dir/In Dir.txt", "I");
        tree.make_dir("tree/Void Dir");
      });
}

// Drive C: is the only drive: any other, as a command or in a path, is refused before the
// command does anything.
TEST(InterpreterTest, OtherDrives) {
  const std::string invalid = "Invalid drive specification\r\n";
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

// By hand, device names are devices for COPY, TYPE and redirections, and ordinary entries for
// the other commands; for a utility they are ordinary entries everywhere but in "> NUL".
TEST(InterpreterTest, DeviceNamesByHandAndForAUtility) {
  const std::string one = "        1 file(s) copied\r\n";
  const std::string none = "        0 file(s) copied\r\n";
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

TEST(InterpreterTest, PipesAndInputRedirection) {
  run_text_cases({
      {"type words.txt | find \"apple\"", "apple pie\r\n"},
      {"type words.txt | sort | find /n \"p\"", "[1]Apple\r\n[2]apple pie\r\n[5]pear\r\n"},
      {"dir /b | sort /r", "WORDS.TXT\r\nSUB\r\nSHORT.TXT\r\n"},
      {"echo hello|find \"ell\"", "hello\r\n"},
      {"find \"a\" < words.txt | find /c \"p\"", "2\r\n"},
      {"sort < nosuch.txt", "", "File not found\r\n"},
      {"sort < SUB", "", "Access denied\r\n"},
      {"dir |", "", "Syntax error\r\n"},
      {"| sort", "", "Syntax error\r\n"},
      {"sort <", "", "Syntax error\r\n"},
      // Errors go straight to standard error; only the output passes on.
      {"type nosuch.txt | sort", "", "File not found - nosuch.txt\r\n"},
      {"bogus | sort", "", "Bad command or file name\r\n"},
  });
}

TEST(InterpreterTest, OutputRedirectionInAPipelineAndNoTemporaryFiles) {
  CommandScene scene(lay_out_text_tree);
  scene.run({"type words.txt | sort > sorted.txt"});
  scene.run({"type words.txt > copy.txt | find /c \"a\""});
  EXPECT_EQ(scene.tree.read("tree/sorted.txt"),
            "Apple\r\napple pie\r\nbanana\r\nfig tree\r\npear\r\n");
  EXPECT_EQ(scene.tree.read("tree/copy.txt"), scene.tree.read("tree/words.txt"));
  EXPECT_EQ(scene.streams.out, "0\r\n");
  EXPECT_EQ(scene.streams.err, "");
  scene.run({"dir /b /a /on"});
  EXPECT_EQ(scene.streams.out, "0\r\nCOPY.TXT\r\nSHORT.TXT\r\nSORTED.TXT\r\nSUB\r\nWORDS.TXT\r\n");
}

// A filter reads a "<" file as it goes, but one that its own ">" names is emptied before the
// command runs: it is read whole first, so that its text is what the filter works on.
TEST(InterpreterTest, InputThatTheOutputNamesIsReadBeforeItIsEmptied) {
  const std::string words = "pear\r\nApple\r\nfig tree\r\napple pie\r\nbanana\r\n";
  const struct {
    std::string line;
    std::string result;
  } cases[] = {
      {"sort < words.txt > words.txt", "Apple\r\napple pie\r\nbanana\r\nfig tree\r\npear\r\n"},
      {"find \"apple\" < WORDS.TXT >> words.txt", words + "apple pie\r\n"},
      {"more < words.txt > words.txt", words},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandScene scene(lay_out_text_tree);
    scene.run({c.line});
    EXPECT_EQ(scene.streams.out + scene.streams.err, "");
    EXPECT_EQ(scene.tree.read("tree/words.txt"), c.result);
  }
}

// The keys of a pause come from the user's own input, not from the pipe that feeds the
// command: with none left, DIR /P goes on without pausing again.
TEST(InterpreterTest, PausesTakeTheirKeysFromTheUsersInput) {
  CommandScene scene(lay_out_text_tree);
  const Surroundings terminal{.stdin_is_console = true, .stdout_is_console = true};
  scene.streams.screen = {4, 80};
  scene.run({"type words.txt | dir /p"}, "", terminal);
  std::size_t pauses = 0;
  for (std::size_t at = 0; (at = scene.streams.out.find("Press any key", at)) != std::string::npos;
       ++at) {
    ++pauses;
  }
  EXPECT_EQ(pauses, 1u) << scene.streams.out;
}

}  // namespace
}  // namespace interpreter
