#include "interpreter/interpreter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/cwd_guard.h"
#include "tests/support/recording_streams.h"
#include "tests/support/test_tree.h"

namespace interpreter {
namespace {

using test_support::TestTree;

constexpr char kNoneCopied[] = "        0 file(s) copied\r\n";
constexpr char kOneCopied[] = "        1 file(s) copied\r\n";

// A directory "tree" holding:
//   site.nfo "info", ro.txt (read-only), link.nfo -> site.nfo,
//   GAMES/Site.nfo "old" (a host spelling that is not the DOS name), GAMES/SUB/,
//   TOOLS/SITE.NFO "old" (read-only), NEWDIR/ (empty), PIPE (a FIFO, listed as a file but never
//   opened or changed)
// and an interpreter whose text is kept. Each case gets a fresh one.
struct Scene {
  Scene() {
    tree.make_dir("tree");
    tree.make_file("tree/site.nfo", "info");
    tree.make_file("tree/ro.txt", "ro");
    tree.make_read_only("tree/ro.txt");
    tree.make_link("tree/link.nfo", "site.nfo");
    tree.make_dir("tree/GAMES");
    tree.make_file("tree/GAMES/Site.nfo", "old");
    tree.make_dir("tree/GAMES/SUB");
    tree.make_dir("tree/TOOLS");
    tree.make_file("tree/TOOLS/SITE.NFO", "old");
    tree.make_read_only("tree/TOOLS/SITE.NFO");
    tree.make_dir("tree/NEWDIR");
    tree.make_fifo("tree/PIPE");
  }

  // Runs `lines` from `start`, a directory of the tree.
  Interpreter& run(const std::vector<std::string>& lines, std::string_view start = "tree") {
    interpreter.emplace(tree.dos_dir(start), &streams);
    for (const std::string& line : lines) interpreter->run(line);
    return *interpreter;
  }

  TestTree tree;
  RecordingStreams streams;
  std::optional<Interpreter> interpreter;
  test_support::CwdGuard cwd_guard;  // restored before the tree goes
};

// The file `rel` holds `contents`; nullopt: there is no such file.
struct FileCheck {
  std::string rel;
  std::optional<std::string> contents;
};

TEST(InterpreterTest, FileCommandsAndTheirMessages) {
  const struct {
    std::string line;
    std::string out;
    std::string err;
    std::vector<FileCheck> files;
  } cases[] = {
      {"del site.nfo", "", "", {{"tree/site.nfo", std::nullopt}}},
      {"ERASE SITE.NFO", "", "", {{"tree/site.nfo", std::nullopt}}},
      {"del missing.txt", "", "File not found\r\n", {}},
      {"del pipe", "", "Access denied\r\n", {}},
      {"del ro.txt", "", "Access denied\r\n", {{"tree/ro.txt", "ro"}}},
      {"del GAMES", "", "Access denied\r\n", {{"tree/GAMES/Site.nfo", "old"}}},
      {"del *.nfo", "", "", {{"tree/site.nfo", std::nullopt}, {"tree/link.nfo", std::nullopt}}},
      {"del link.nfo", "", "", {{"tree/link.nfo", std::nullopt}, {"tree/site.nfo", "info"}}},
      // The copy takes the link's place; the file it pointed to is not written.
      {"copy GAMES\\SITE.NFO link.nfo",
       kOneCopied,
       "",
       {{"tree/link.nfo", "old"}, {"tree/site.nfo", "info"}}},
      {"del", "", "Required parameter missing\r\n", {}},
      {"copy site.nfo GAMES ",
       kOneCopied,
       "",
       {{"tree/GAMES/Site.nfo", "info"}, {"tree/GAMES/site.nfo", std::nullopt}}},
      {"COPY site.nfo NEWDIR", kOneCopied, "", {{"tree/NEWDIR/site.nfo", "info"}}},
      {"copy site.nfo NEWDIR\\Copy.Txt", kOneCopied, "", {{"tree/NEWDIR/copy.txt", "info"}}},
      {"copy site.nfo other.nfo", kOneCopied, "", {{"tree/other.nfo", "info"}}},
      {"copy nosuch.nfo GAMES", kNoneCopied, "File not found - nosuch.nfo\r\n", {}},
      {"copy pipe NEWDIR", kNoneCopied, "Access denied\r\n", {{"tree/NEWDIR/pipe", std::nullopt}}},
      {"copy site.nfo TOOLS", kNoneCopied, "Access denied\r\n", {{"tree/TOOLS/SITE.NFO", "old"}}},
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
      {"xyzzy", "", "Bad command or file name\r\n", {}},
      {"directory", "", "Bad command or file name\r\n", {}},
      {"..", "", "Bad command or file name\r\n", {}},
      {"", "", "", {}},
      {"   ", "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Scene scene;
    scene.run({c.line});
    EXPECT_EQ(scene.streams.out, c.out);
    EXPECT_EQ(scene.streams.err, c.err);
    for (const FileCheck& file : c.files) {
      SCOPED_TRACE(file.rel);
      EXPECT_EQ(scene.tree.exists(file.rel), file.contents.has_value());
      if (file.contents) {
        EXPECT_EQ(scene.tree.read(file.rel), *file.contents);
      }
    }
  }
}

std::string working_directory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? path : "";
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
    Scene scene;
    const Interpreter& interp = scene.run({c.line}, c.start);
    EXPECT_EQ(scene.streams.out + scene.streams.err, "");
    EXPECT_EQ(interp.current().dos, scene.tree.dos_dir(c.expected).dos);
    EXPECT_EQ(interp.current().host, scene.tree.host(c.expected));
    EXPECT_EQ(working_directory(), scene.tree.host(c.expected));
  }
}

TEST(InterpreterTest, CdByAbsolutePathAndToTheRoot) {
  Scene scene;
  const std::string games = scene.tree.dos_dir("tree/GAMES").dos;
  EXPECT_EQ(scene.run({"cd " + games}, "tree/NEWDIR").current().dos, games);
  EXPECT_EQ(working_directory(), scene.tree.host("tree/GAMES"));
  EXPECT_EQ(scene.run({"cd\\"}).current().dos, "C:\\");
  EXPECT_EQ(working_directory(), "/");
}

TEST(InterpreterTest, CdWithoutArgumentPrintsTheDirectory) {
  Scene scene;
  scene.run({"cd", "cd GAMES", "CHDIR  "});
  const std::string tree = scene.tree.dos_dir("tree").dos;
  EXPECT_EQ(scene.streams.out, tree + "\r\n" + tree + "\\GAMES\r\n");
  EXPECT_EQ(scene.streams.err, "");
}

TEST(InterpreterTest, CdToAMissingOrNonDirectoryTargetIsInvalid) {
  for (const std::string line : {"cd nosuch", "cd site.nfo", "cd link.nfo", "cd GAMES\\NO"}) {
    SCOPED_TRACE(line);
    Scene scene;
    const std::string before = working_directory();
    EXPECT_EQ(scene.run({line}).current().dos, scene.tree.dos_dir("tree").dos);
    EXPECT_EQ(scene.streams.err, "Invalid directory\r\n");
    EXPECT_EQ(working_directory(), before);
  }
}

TEST(InterpreterTest, RedirectFileExistsEmptyWhileListed) {
  Scene scene;
  scene.run({"dir > dirtemp.tmp"}, "tree/NEWDIR");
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
  Scene scene;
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
  Scene scene;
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
    Scene scene;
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
    Scene scene;
    scene.run({c.line});
    EXPECT_EQ(scene.streams.err, c.err);
    EXPECT_EQ(scene.tree.read("tree/site.nfo"), "info");
    EXPECT_EQ(scene.tree.read("tree/ro.txt"), "ro");
  }
}

// A link shows as a file, but output never leaves the tree through one: the redirect is
// refused before the command runs, the file outside and the link stay as they were.
TEST(InterpreterTest, RedirectOntoALinkOutOfTheTreeIsRefused) {
  for (const std::string op : {">", ">>"}) {
    SCOPED_TRACE(op);
    Scene scene;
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
    Scene scene;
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

}  // namespace
}  // namespace interpreter
