#include "interpreter/interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;

constexpr char kNoneCopied[] = "        0 file(s) copied\r\n";

// The DEL and COPY rows stand in file_commands_test.cc.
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

}  // namespace
}  // namespace interpreter
