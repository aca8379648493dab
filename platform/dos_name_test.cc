/*
 * Checks the DOS name rules as pure text functions: validity, case folding, trimming, aliases for
 * host names, splitting at the extension and wildcard matching. Most tests walk a table of inputs
 * and expected results, and no directory is read. The alias tests also feed their results back
 * into is_valid_dos_name, which ties the two functions together.
 */
#include "platform/dos_name.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(DosNameTest, ValidNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Lower case is valid because host names are tested before they are folded. "12345678.123" fills
  // both fields exactly; one more character in either is refused. "GAMES " fails because trimming
  // is the caller's step.
  const Case cases[] = {
      {"GAMES", true},        {"games", true},   {"DIRTEMP.TMP", true},  {"a.b", true},
      {"12345678.123", true}, {"X~1.$$$", true}, {"{A}-@^_`.!#%", true}, {"123456789", false},
      {"A.1234", false},      {"", false},       {".", false},           {"..", false},
      {".profile", false},    {"A.", false},     {"A.B.C", false},       {"MY PHOTO", false},
      {"A+B", false},         {"A*", false},     {"A?", false},          {"caf\xc3\xa9", false},
      {"A\\B", false},        {"A/B", false},    {"A:B", false},         {"GAMES ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_dos_name(c.name), c.valid) << c.name;
}

TEST(DosNameTest, FoldingAndBlanks) {
  // Only ASCII letters fold; the two bytes of the accented letter pass through unchanged.
  EXPECT_EQ(to_upper("Site.nfo~\xc3\xa9"), "SITE.NFO~\xc3\xa9");
  EXPECT_EQ(to_lower("DirTemp.TMP"), "dirtemp.tmp");
  EXPECT_EQ(trim_trailing_blanks("GAMES  "), "GAMES");
  EXPECT_EQ(trim_trailing_blanks(" A B "), " A B");
  EXPECT_EQ(trim_trailing_blanks("   "), "");
  EXPECT_TRUE(has_wildcards("*.TXT"));
  EXPECT_TRUE(has_wildcards("A?"));
  EXPECT_FALSE(has_wildcards("A~1.TXT"));
}

// Expected aliases worked out by hand from the documented form (FNV-1a of the host name).
TEST(DosNameTest, AliasForm) {
  struct Case {
    const char* host_name;
    int tail;
    const char* alias;
  };
  // The base stays within eight characters: two from the name, hash digits, then "~" and the tail.
  // A longer tail takes room from the hash, so tail 10 gives "MY7F4~10" and tail 123 gives
  // "MY7F~123". "Games" and "gAmes" differ because the hash covers the host spelling before
  // folding.
  const Case cases[] = {
      {"My Photos 2024", 1, "MY7F43~1"},
      {"My Photos 2024", 2, "MY7F43~2"},
      {"My Photos 2024", 10, "MY7F4~10"},
      {"My Photos 2024", 123, "MY7F~123"},
      {"...", 1, "__16DA~1"},
      {".bashrc.bak", 1, "BA5B36~1.BAK"},
      {"report.final.docx", 1, "RE6389~1.DOC"},
      {"\xc3\xa9.txt", 1, "__177E~1.TXT"},
      {"a b c.txt", 1, "AB7E77~1.TXT"},
      {"x.y.z", 1, "XYA4C9~1.Z"},
      {" lead.me", 1, "LE5174~1.ME"},
      {"Games", 1, "GAEEC5~1"},
      {"gAmes", 1, "GA39D6~1"},
  };
  for (const Case& c : cases) {
    const std::string alias = dos_alias(c.host_name, c.tail);
    EXPECT_EQ(alias, c.alias) << c.host_name << " ~" << c.tail;
    // find_entry refuses an invalid name before looking it up, so an invalid alias could never be
    // found.
    EXPECT_TRUE(is_valid_dos_name(alias)) << alias;
  }
}

TEST(DosNameTest, AliasesOfAwkwardNamesAreValid) {
  const char* names[] = {"a+b=c",    "  lead",
                         "x",        ".x",
                         "a.b.c.d",  "tab\there",
                         "\xff\xfe", "name.with space",
                         "~",        "long.extension_here"};
  for (const char* name : names) {
    const std::string alias = dos_alias(name, 1);
    EXPECT_TRUE(is_valid_dos_name(alias)) << name << " -> " << alias;
    EXPECT_EQ(alias, to_upper(alias)) << name;
  }
}

TEST(DosNameTest, SplitName) {
  struct Case {
    const char* name;
    const char* base;
    const char* ext;
  };
  // "." and ".." stay whole as the base instead of splitting at a dot.
  const Case cases[] = {
      {"DIRTEMP.TMP", "DIRTEMP", "TMP"}, {"GAMES", "GAMES", ""}, {".", ".", ""}, {"..", "..", ""}};
  for (const Case& c : cases) {
    std::string_view base, ext;
    split_dos_name(c.name, &base, &ext);
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(ext, c.ext) << c.name;
  }
}

TEST(DosNameTest, Patterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // "*." asks for an empty extension, while a pattern with no dot accepts any. A "*" fills the
  // rest of its field, so "A*D.TXT" matches "AXYZ.TXT". A "?" may stand past the end of the name,
  // so "A?" matches "A", but in "?A" it uses up the only letter.
  const Case cases[] = {
      {"GAMES", "*.", true},
      {".", "*.", true},
      {"..", "*.", true},
      {"SITE.NFO", "*.", false},
      {"SITE.NFO", "*", true},
      {"SITE.NFO", "*.*", true},
      {"GAMES", "*.*", true},
      {"..", "*.*", true},
      {"SITE.NFO", "site.nfo", true},
      {"SITE.NFO", "S*.N?O", true},
      {"SITE.NFO", "S?TE.*", true},
      {"SITE.NFO", "SITE", true},
      {"SITE.NFO", "SIT", false},
      {"SITE.NFO", "*.TXT", false},
      {"AB", "A?", true},
      {"A", "A?", true},
      {"A", "A??.?", true},
      {"ABC", "A?", false},
      {"A", "?A", false},
      {"ABCD.TXT", "A*D.TXT", true},
      {"AXYZ.TXT", "A*D.TXT", true},
      {"GAMES", "GAME", false},
      {"GAMES.X", "*.X?", true},
      {"GAMES.XY", "*.X", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_pattern(c.name, c.pattern), c.match) << c.name << " vs " << c.pattern;
  }
}

}  // namespace
}  // namespace platform
