/*
 * Checks the path handling that keeps a DOS path and its host path in step, from splitting typed
 * text to climbing, descending and comparing directories. A DosDir is written here as a pair, DOS
 * spelling first and host path second, and several cases spoil just one half to show that both
 * count. The tables are literals; the tests create no files and share no state.
 */
#include "platform/dos/dos_fs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(SameEntryTest, ABirthTimeCountsWhereBothTellOne) {
  const EntryIdentity listed{2049, 131, 0040000, 1000};
  struct Case {
    EntryIdentity now;
    bool same;
  };
  // After the two matching rows, each row changes one value of `listed`, so every value has a case
  // that breaks the match. A birth time of 0 stands for none known: it agrees with 1000, while
  // 2000 does not.
  const Case cases[] = {
      {{2049, 131, 0040000, 1000}, true},  {{2049, 131, 0040000, 0}, true},
      {{2049, 131, 0040000, 2000}, false}, {{2049, 132, 0040000, 1000}, false},
      {{2050, 131, 0040000, 1000}, false}, {{2049, 131, 0100000, 1000}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_entry(listed, c.now), c.same) << c.now.inode << " " << c.now.birth;
  }
}

// Quotes group a name's blanks and are no part of it; "\\" separates parts inside them too.
TEST(ParseTypedPathTest, SplitsAtEveryBackslashAndDropsTheQuotes) {
  struct Case {
    std::string typed;
    std::string drive;
    bool rooted;
    std::vector<TypedPart> parts;
  };
  // A blank at the end is dropped outside the quotes but kept inside them, hence "A B " with its
  // blank. A quote may open before the drive, and one left unclosed still gives a quoted part. A
  // final backslash adds no empty part.
  const Case cases[] = {
      {"GAMES ", "", false, {{"GAMES", false}}},
      {"C:\\TMP\\", "C:", true, {{"TMP", false}}},
      {"c:", "c:", false, {}},
      {"\\", "", true, {}},
      {"..\\A", "", false, {{"..", false}, {"A", false}}},
      {"\"C:\\My Dir\\My Document.txt\"",
       "C:",
       true,
       {{"My Dir", true}, {"My Document.txt", true}}},
      {"sub\\\"A B \" ", "", false, {{"sub", false}, {"A B ", true}}},
      {"\"My Dir\\", "", false, {{"My Dir", true}}},
      {"D:\"x y\"", "D:", false, {{"x y", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const TypedPath path = parse_typed_path(c.typed);
    EXPECT_EQ(path.drive, c.drive);
    EXPECT_EQ(path.rooted, c.rooted);
    // Ends the test on a wrong count, because the loop indexes path.parts up to the expected size.
    ASSERT_EQ(path.parts.size(), c.parts.size());
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      EXPECT_EQ(path.parts[i].name, c.parts[i].name) << i;
      EXPECT_EQ(path.parts[i].quoted, c.parts[i].quoted) << i;
    }
  }
}

TEST(ParentOfTest, StepsUpOneLevel) {
  struct Case {
    DosDir dir;
    DosDir parent;
  };
  // The root is its own parent, so climbing ends there. The last row pairs an alias with a long
  // host name: each side loses its own last part, whatever its length.
  const Case cases[] = {
      {{"C:\\", "/"}, {"C:\\", "/"}},
      {{"C:\\TMP", "/tmp"}, {"C:\\", "/"}},
      {{"C:\\TMP\\MFNPVK~1", "/tmp/My Photos 2024"}, {"C:\\TMP", "/tmp"}},
  };
  for (const Case& c : cases) {
    const DosDir parent = parent_of(c.dir);
    EXPECT_EQ(parent.dos, c.parent.dos) << c.dir.dos;
    EXPECT_EQ(parent.host, c.parent.host) << c.dir.host;
  }
}

TEST(DosDirTest, ChildOfIsOneLevelDownInBothViews) {
  // A child must lie one level below `tree` on both sides and carry the given name, case and
  // trailing blanks aside. "/tmp/treegames" shares the tree's text but not its separator, and
  // "/tmp/tree/games/sub" is too deep on the host side only. "", "." and ".." name no child, even
  // where both paths look one level down.
  const DosDir tree{"C:\\TMP\\TREE", "/tmp/tree"};
  struct Case {
    DosDir dir;
    std::string name;
    bool child;
  } cases[] = {
      {{"C:\\TMP\\TREE\\GAMES", "/tmp/tree/games"}, "games ", true},
      {{"C:\\TMP\\TREE\\GAMES", "/tmp/tree/games"}, "GAMES", true},
      {{"C:\\TMP\\TREE\\GAMES", "/tmp/tree/games"}, "TOOLS", false},
      {{"C:\\TMP\\TREE\\GAMES\\SUB", "/tmp/tree/games/sub"}, "GAMES\\SUB", false},
      {{"C:\\TMP\\TREE\\GAMES", "/tmp/tree/games/sub"}, "GAMES", false},
      {{"C:\\TMP\\TREE\\GAMES", "/tmp/treegames"}, "GAMES", false},
      {{"C:\\TMP\\TREE", "/tmp/tree"}, "", false},
      {{"C:\\TMP", "/tmp"}, "..", false},
      {{"C:\\TMP\\TREE\\..", "/tmp/tree/.."}, "..", false},
      {{"C:\\TMP\\TREE\\.", "/tmp/tree/."}, ".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.host + " " + c.name);
    EXPECT_EQ(is_child_of(c.dir, tree, c.name), c.child);
  }
  // The root already ends in its separator on both sides, unlike `tree`, so it needs its own case.
  EXPECT_TRUE(is_child_of({"C:\\TMP", "/tmp"}, root_dir(), "tmp"));
  EXPECT_EQ(child_name({"C:\\TMP\\TREE\\MFNPVK~1", "/tmp/tree/My Photos"}, tree), "My Photos");
}

TEST(DosDirTest, SamePathTakesBothPaths) {
  EXPECT_TRUE(same_path({"C:\\TMP", "/tmp"}, {"C:\\TMP", "/tmp"}));
  EXPECT_FALSE(same_path({"C:\\X", "/tmp"}, {"C:\\TMP", "/tmp"}));
  // The comparison is textual: a trailing "/" is enough to make two paths differ.
  EXPECT_FALSE(same_path({"C:\\TMP", "/tmp"}, {"C:\\TMP", "/tmp/"}));
}

TEST(DosDirTest, SplitDriveAndRooted) {
  // In each row drive and rest joined give the path back unchanged. "C:A\B" has a drive but is not
  // rooted, because its rest does not start with a backslash.
  struct Case {
    std::string path;
    std::string drive;
    std::string rest;
    bool rooted;
  } cases[] = {
      {"C:\\A", "C:", "\\A", true},    {"c:", "c:", "", false},       {"D:X", "D:", "X", false},
      {"\\A", "", "\\A", true},        {"A", "", "A", false},         {"", "", "", false},
      {"C:A\\B", "C:", "A\\B", false}, {"..\\A", "", "..\\A", false}, {"D:\\", "D:", "\\", true},
  };
  for (const Case& c : cases) {
    const DrivePath split = split_drive(c.path);
    EXPECT_EQ(split.drive, c.drive) << c.path;
    EXPECT_EQ(split.rest, c.rest) << c.path;
    EXPECT_EQ(is_rooted(c.path), c.rooted) << c.path;
  }
  EXPECT_TRUE(is_host_drive("c:"));
  EXPECT_FALSE(is_host_drive("D:"));
}

TEST(DosDirTest, SplitLastPart) {
  // The directory keeps its closing backslash or colon; without it "\X" would look like "X", and
  // "C:\X" like "C:X".
  struct Case {
    std::string path;
    std::string directory;
    std::string last;
  } cases[] = {
      {"*.TXT", "", "*.TXT"}, {"A\\B\\*.TXT ", "A\\B\\", "*.TXT"},
      {"\\X", "\\", "X"},     {"C:\\X", "C:\\", "X"},
      {"C:X", "C:", "X"},     {"C:", "C:", ""},
      {"A\\", "A\\", ""},     {"..\\*.*", "..\\", "*.*"},
  };
  for (const Case& c : cases) {
    const PathParts parts = split_last_part(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.last, c.last) << c.path;
  }
}

}  // namespace
}  // namespace platform
