/*
 * Checks how DIR's arguments become options, parameters and error texts, and which entries an
 * attribute filter lets through. The parsing tests run tables of argument strings through
 * parse_dir_arguments with fresh options for each row, so no row depends on another. The filter
 * test builds its filters directly and needs no parsing.
 */
#include "interpreter/commands/dir_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace interpreter {
namespace {

// Turns the sort steps into pairs, so a whole order can be compared with == against a table row.
std::vector<std::pair<SortKey, bool>> steps(const DirOptions& options) {
  std::vector<std::pair<SortKey, bool>> out;
  for (const SortStep& step : options.order) out.emplace_back(step.key, step.reverse);
  return out;
}

// Each row parses the preset and then the arguments into the same options, so a row can show a
// later switch undoing or replacing an earlier one. With "/w /b /on /a:r" followed by "/-w /-O",
// only B and the read-only filter remain.
TEST(DirSwitchesTest, SwitchesAloneGluedAndOverridden) {
  using K = SortKey;
  const struct {
    std::string preset;  // as DIRCMD would give it
    std::string args;
    std::string flags;  // the on switches among W B P L S
    AttributeFilter attributes;
    std::vector<std::pair<SortKey, bool>> order;
    std::vector<std::string> parameters;
  } cases[] = {
      {"", "", "", {}, {}, {}},
      {"", "/w", "W", {}, {}, {}},
      {"", "*.txt/W/b /P /l /s", "WBPLS", {}, {}, {"*.txt"}},
      {"", "sub\\*.* /a", "", {true, 0, 0}, {}, {"sub\\*.*"}},
      {"", "/a:d", "", {true, kDirectoryAttribute, 0}, {}, {}},
      {"", "/A-D", "", {true, 0, kDirectoryAttribute}, {}, {}},
      {"", "/ahs-r", "", {true, kHiddenAttribute | kSystemAttribute, kReadOnlyAttribute}, {}, {}},
      {"", "/o", "", {}, {{K::kDirectoriesFirst, false}, {K::kName, false}}, {}},
      {"", "/O:-S", "", {}, {{K::kSize, true}}, {}},
      {"", "/oe-nd", "", {}, {{K::kExtension, false}, {K::kName, true}, {K::kDate, false}}, {}},
      {"/w /b /on /a:r", "/-w /-O", "B", {true, kReadOnlyAttribute, 0}, {}, {}},
      {"/a /s", "/-a/-s", "", {}, {}, {}},
      {"/on", "/og", "", {}, {{K::kDirectoriesFirst, false}}, {}},
      {"", "a b", "", {}, {}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.preset + "] " + c.args);
    DirOptions options;
    // Parameters found in the preset are collected apart, so the final check sees only those from
    // the arguments.
    std::vector<std::string> ignored;
    std::vector<std::string> parameters;
    std::string error;
    ASSERT_TRUE(parse_dir_arguments(c.preset, &options, &ignored, &error)) << error;
    ASSERT_TRUE(parse_dir_arguments(c.args, &options, &parameters, &error)) << error;
    std::string flags;
    // The letters are added in the fixed order W B P L S, whatever order the switches were typed
    // in, and the expected strings must follow it.
    if (options.wide) flags += 'W';
    if (options.bare) flags += 'B';
    if (options.pause) flags += 'P';
    if (options.lower_case) flags += 'L';
    if (options.subdirectories) flags += 'S';
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(options.attributes.given, c.attributes.given);
    EXPECT_EQ(options.attributes.required, c.attributes.required);
    EXPECT_EQ(options.attributes.refused, c.attributes.refused);
    EXPECT_EQ(steps(options), c.order);
    EXPECT_EQ(parameters, c.parameters);
  }
}

// Covers both error forms: an unknown or overlong switch is quoted with its slash, while bad
// letters after /A or /O are quoted without the switch and its colon. The quoted text keeps the
// case it was typed in, as "/Oq" gives "q".
TEST(DirSwitchesTest, UnknownSwitchesAndLettersAreRefused) {
  const struct {
    std::string args;
    std::string error;
  } cases[] = {
      {"/x", "Invalid switch - /x"},
      {"*.* /wb", "Invalid switch - /wb"},
      {"/w/", "Invalid switch - /"},
      {"/-", "Invalid switch - /-"},
      {"/a:z", "Parameter format not correct - z"},
      {"/Oq", "Parameter format not correct - q"},
      {"/a:d-", "Parameter format not correct - d-"},
      {"/o--n", "Parameter format not correct - --n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    DirOptions options;
    std::vector<std::string> parameters;
    std::string error;
    EXPECT_FALSE(parse_dir_arguments(c.args, &options, &parameters, &error));
    EXPECT_EQ(error, c.error);
  }
}

// Without /A hidden and system entries stay out; with it only the letters count.
TEST(DirSwitchesTest, AttributeFilterAdmits) {
  // A plain file is stood for by the archive bit alone, which the default filter does not look at.
  const unsigned file = kArchiveAttribute;
  const unsigned dir = kDirectoryAttribute;
  const unsigned hidden_dir = kDirectoryAttribute | kHiddenAttribute;
  const unsigned system = kSystemAttribute;
  const AttributeFilter none;
  EXPECT_TRUE(none.admits(file));
  EXPECT_TRUE(none.admits(dir));
  EXPECT_FALSE(none.admits(hidden_dir));
  EXPECT_FALSE(none.admits(system));
  // Given but with no letters, as "/a" produces: both masks are zero, so hidden and system entries
  // pass too.
  const AttributeFilter all{true, 0, 0};
  EXPECT_TRUE(all.admits(hidden_dir));
  EXPECT_TRUE(all.admits(system));
  // Requiring the directory bit says nothing about the hidden bit, so a hidden directory is
  // admitted.
  const AttributeFilter dirs{true, kDirectoryAttribute, 0};
  EXPECT_TRUE(dirs.admits(hidden_dir));
  EXPECT_FALSE(dirs.admits(file));
  const AttributeFilter not_dirs{true, 0, kDirectoryAttribute};
  EXPECT_TRUE(not_dirs.admits(system));
  EXPECT_FALSE(not_dirs.admits(dir));
}

}  // namespace
}  // namespace interpreter
