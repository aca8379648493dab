/*
 * Pins down the text rules for 8.3 names: which names and patterns are valid, how a long host name
 * becomes a short alias, and how wildcards match and rename. The functions are pure, so the tests
 * need no set-up and no order. Aliases are also passed back through the validity check and the
 * matcher, which ties the alias form to the rules the other tests fix. The expected aliases are
 * literal, so a change to the hash, the digits or the layout fails here.
 */
#include "platform/dos/dos_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace platform {
namespace {

TEST(DosNameTest, ValidNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The split is at the first dot, so "A.B.C" leaves "B.C" as extension and fails on its dot;
  // ".profile" and "A." fail on an empty part. "GAMES " is refused because the check does not
  // trim: a caller has to do that first.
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

TEST(DosNameTest, HostNames) {
  struct Case {
    const char* name;
    bool host;
  };
  // Just "." and ".." are reserved, so "..." passes, and a backslash is an ordinary character on
  // the host.
  const Case cases[] = {
      {"My Document.txt", true},
      {"...", true},
      {".profile", true},
      {"a\\b", true},
      {"", false},
      {".", false},
      {"..", false},
      {"a/b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_host_name(c.name), c.host) << c.name;
}

TEST(DosNameTest, FoldingAndBlanks) {
  // Folding works on ASCII bytes alone, so the two bytes of a UTF-8 letter come through unchanged.
  EXPECT_EQ(to_upper("Site.nfo~\xc3\xa9"), "SITE.NFO~\xc3\xa9");
  EXPECT_EQ(to_lower("DirTemp.TMP"), "dirtemp.tmp");
  EXPECT_EQ(trim_trailing_blanks("GAMES  "), "GAMES");
  EXPECT_EQ(trim_trailing_blanks(" A B "), " A B");
  EXPECT_EQ(trim_trailing_blanks("   "), "");
  EXPECT_TRUE(has_wildcards("*.TXT"));
  EXPECT_TRUE(has_wildcards("A?"));
  EXPECT_FALSE(has_wildcards("A~1.TXT"));
}

// Expected aliases worked out by hand from the documented form. "My Photos 2024": FNV-1a is
// 0x98FBE7B8, folded 0x4C ^ 0xFBE7B8 = 0xFBE7F4, in base 32 F N P V K.
TEST(DosNameTest, AliasForm) {
  struct Case {
    const char* host_name;
    int tail;
    const char* alias;
  };
  // A longer tail shortens the front: "~10" takes three of the eight places and leaves "MFNPV".
  // "..." has nothing after its dots, so both base and extension fall back to "_". ".a." has an
  // empty extension after its last dot and takes "A" from the name instead. "Games" and "gAmes"
  // share their first letter but not their hash, which is taken before upper-casing.
  const Case cases[] = {
      {"My Photos 2024", 1, "MFNPVK~1"},
      {"My Photos 2024", 2, "MFNPVK~2"},
      {"My Photos 2024", 10, "MFNPV~10"},
      {"My Photos 2024", 123, "MFNP~123"},
      {"...", 1, "_C670S~1._"},
      // A name that begins with "." always has an extension.
      {".git", 1, "_8ND6V~1.GIT"},
      {".gitkeep", 1, "_AHCSF~1.GIT"},
      {".cache", 1, "_FK6JL~1.CAC"},
      {".a.", 1, "AVU5L9~1.A"},
      {".bashrc.bak", 1, "BFSQEH~1.BAK"},
      {"report.final.docx", 1, "RDLD9O~1.DOC"},
      {"\xc3\xa9.txt", 1, "_TI95U~1.TXT"},
      {"a b c.txt", 1, "A9TVL9~1.TXT"},
      {"x.y.z", 1, "XJUOSL~1.Z"},
      {" lead.me", 1, "LDM1C5~1.ME"},
      {"Games", 1, "GVJ785~1"},
      {"gAmes", 1, "G6KTSR~1"},
  };
  for (const Case& c : cases) {
    const std::string alias = dos_alias(c.host_name, c.tail);
    EXPECT_EQ(alias, c.alias) << c.host_name << " ~" << c.tail;
    EXPECT_TRUE(is_valid_dos_name(alias)) << alias;
  }
}

// The five characters after the first are the published FNV-1a 32-bit value of the name, its top
// seven bits xor-ed into the low 25, in base 32 with the digits 0-9 and A-V.
TEST(DosNameTest, AliasHashIsFoldedFnv1aInBase32) {
  struct Case {
    const char* host_name;
    std::uint32_t fnv1a;
  };
  // For "a" the top seven bits are 0x72 and the low 25 are 0x0C292C; xor-ed they give 0x0C295E,
  // whose digits 0, 24, 10, 10, 30 make the alias "A0OAAU~1".
  const Case cases[] = {{"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u}};
  const std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  for (const Case& c : cases) {
    const std::string alias = dos_alias(c.host_name, 1);
    ASSERT_EQ(alias.size(), 8u) << alias;
    EXPECT_EQ(alias.front(), to_upper(c.host_name).front()) << alias;
    EXPECT_EQ(alias.substr(6), "~1") << alias;
    std::uint32_t value = 0;
    for (char d : alias.substr(1, 5)) {
      const std::size_t digit = digits.find(d);
      // A character outside the digit set would put npos into the sum, so the test ends here
      // instead.
      ASSERT_NE(digit, std::string_view::npos) << alias;
      value = value * 32 + static_cast<std::uint32_t>(digit);
    }
    EXPECT_EQ(value, (c.fnv1a >> 25) ^ (c.fnv1a & 0x1FFFFFFu)) << alias;
  }
}

// A directory of long names that share their front: each keeps the alias it has on its own.
TEST(DosNameTest, ThousandsOfSimilarNamesGetDistinctAliases) {
  // First letter and tail are the same for all these names, so the five hash characters alone must
  // tell them apart. insert() reports false in `second` when an alias is already there.
  std::set<std::string> aliases;
  for (int i = 1; i <= 2000; ++i) {
    const std::string name = "Project Folder " + std::to_string(i);
    EXPECT_TRUE(aliases.insert(dos_alias(name, 1)).second) << name;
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
  // A name that begins with "." never matches "*.", whatever follows the dot.
  for (const char* name : {".", "..x", ". ", ".a.", ".a. ", ".\x01", "..a..", ".\xc3\xa9"}) {
    // "*." has an empty extension, compared as three blanks, so one extension character in the
    // alias is enough to prevent a match.
    EXPECT_FALSE(matches_pattern(dos_alias(name, 1), "*.")) << name << " -> " << dos_alias(name, 1);
  }
}

TEST(DosNameTest, SplitName) {
  struct Case {
    const char* name;
    const char* base;
    const char* ext;
  };
  // "." and ".." need their own branch: split at the last dot, "." would have an empty base and
  // ".." would become ".".
  const Case cases[] = {
      {"DIRTEMP.TMP", "DIRTEMP", "TMP"}, {"GAMES", "GAMES", ""}, {".", ".", ""}, {"..", "..", ""}};
  for (const Case& c : cases) {
    std::string_view base, ext;
    split_dos_name(c.name, &base, &ext);
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(ext, c.ext) << c.name;
  }
}

TEST(DosNameTest, RenameByPattern) {
  const struct {
    const char* source;
    const char* pattern;
    const char* name;
  } cases[] = {
      {"A.TXT", "*.BAK", "A.BAK"},
      {"README.TXT", "*.*", "README.TXT"},
      {"ABCD", "X*", "XBCD"},
      {"ABCD.TXT", "??Z.*", "ABZ.TXT"},
      {"A.TXT", "B.TXT", "B.TXT"},
      {"A.TXT", "b", "B"},
      {"A.TXT", "*", "A"},
      {"AB.C", "????????.???", "AB.C"},
      {"NOEXT", "*.OLD", "NOEXT.OLD"},
      {"LONGNAME.TXT", "*1.*", "LONGNAME.TXT"},
      {"A.TXT", "*.", "A"},
      {"ABC.DEF", "?.?", "A.D"},
      {"SITE.NFO", "new?.*", "NEWE.NFO"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rename_by_pattern(c.source, c.pattern), c.name) << c.source << " " << c.pattern;
  }
}

TEST(DosNameTest, RenameHostByPattern) {
  const struct {
    const char* source;
    const char* pattern;
    const char* name;
  } cases[] = {
      {"My Document.txt", "*.old", "My Document.old"},
      {"UPPER.TXT", "*.old", "UPPER.old"},
      {"lower.txt", "*.OLD", "lower.OLD"},
      {"Long Name Here.text", "??X*.*", "LoXg Name Here.text"},
      {"archive.tar.gz", "*.bak", "archive.tar.bak"},
      {".gitkeep", "*.old", ".gitkeep.old"},
      {"Mixed.Txt", "new*.*", "newed.Txt"},
      {"Mixed.Txt", "*.", "Mixed"},
      {"noext", "*.?xt", "noext.xt"},
      {"Report 2024.doc", "*", "Report 2024"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rename_host_by_pattern(c.source, c.pattern), c.name) << c.source << " " << c.pattern;
  }
}

TEST(DosNameTest, ValidPatterns) {
  // Lower case is accepted, and the widths of the parts are not checked here.
  for (const char* valid : {"*.*", "A?.TXT", "*.", "readme", "X*", "~1.?"}) {
    EXPECT_TRUE(is_valid_dos_pattern(valid)) << valid;
  }
  for (const char* invalid : {"", ".", "..", "A.B.C", "A B", "A+B", "*.t/"}) {
    EXPECT_FALSE(is_valid_dos_pattern(invalid)) << invalid;
  }
}

TEST(DosNameTest, PatternsThatMatchEveryName) {
  // Without a dot only the base counts, and ten "?" more than cover its eight columns.
  for (const char* every : {"*.*", "*", "????????.???", "??????????", "?*.*", "*.???", "*.?*"}) {
    EXPECT_TRUE(matches_every_name(every)) << every;
  }
  for (const char* some : {"*.", "*.TXT", "A*.*", "???????.???", "*.??", "?", "X"}) {
    EXPECT_FALSE(matches_every_name(some)) << some;
  }
}

TEST(DosNameTest, Patterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // Name and pattern are compared column by column, with blanks past the end of either. So "A?"
  // takes "A", its "?" meeting a blank, while "?A" fails because "A" meets one. A "*" ends the
  // comparison of its part at once, which is why "A*D.TXT" also matches "AXYZ.TXT".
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
