#include "platform/dos/dir_names.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos_name.h"

namespace platform {
namespace {

// Host names whose aliases clash: groups of names with the same alias at tail 1, found among
// "<prefix><number>" (the hash is 25 bits, so a few thousand names hold some).
std::vector<std::vector<std::string>> clashing_names(const std::string& prefix,
                                                     std::size_t groups) {
  std::map<std::string, std::vector<std::string>> by_alias;
  std::vector<std::vector<std::string>> found;
  for (int i = 0; found.size() < groups; ++i) {
    const std::string name = prefix + std::to_string(i);
    std::vector<std::string>& same = by_alias[dos_alias(name, 1)];
    same.push_back(name);
    if (same.size() == 2) found.push_back(same);
  }
  return found;
}

TEST(AssignDosNamesTest, PinnedNamesStayAndAreTakenFromOthers) {
  const std::vector<std::vector<std::string>> clash = clashing_names("Folder ", 1);
  const std::string& first = clash[0][0];  // byte order: the one that gets "~1"
  const std::string& second = clash[0][1];
  const std::string alias1 = dos_alias(first, 1);
  const std::string alias2 = dos_alias(second, 2);
  ASSERT_EQ(assign_dos_names({second, first}), (std::vector<std::string>{alias2, alias1}));

  const struct {
    const char* what;
    std::vector<std::string> hosts;
    std::vector<std::string> pinned;
    std::vector<std::string> names;
  } cases[] = {
      {"the alias a removed rival left", {second}, {alias2}, {alias2}},
      {"an alias pinned where a real name would go", {"foo"}, {"F5K2QA~1"}, {"F5K2QA~1"}},
      {"a pinned real name bumps its other spelling",
       {"FOO", "foo"},
       {"", "FOO"},
       {dos_alias("FOO", 1), "FOO"}},
      {"a pinned alias bumps a real name spelled like it",
       {"Any", alias1},
       {alias1, ""},
       {alias1, dos_alias(alias1, 1)}},
      {"nothing pinned", {"FOO", "foo"}, {}, {"FOO", dos_alias("foo", 1)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(assign_dos_names(c.hosts, c.pinned), c.names) << c.what;
  }
}

// In a directory crowded with clashing aliases, real names spelled like them and several
// spellings of one name, the rivals of each alias alone give it to the same entry.
TEST(RivalsForAliasTest, DecideTheAliasAsTheWholeDirectoryDoes) {
  std::vector<std::string> hosts = {"readme.txt", "README.TXT", "ReadMe.txt", "notes", "Notes"};
  for (const std::vector<std::string>& group : clashing_names("Project Folder ", 4)) {
    hosts.insert(hosts.end(), group.begin(), group.end());
    hosts.push_back(group[0] + ".txt");
    // The host name that is the alias of the first, in lower case, takes it as its real name.
    hosts.push_back(to_lower(dos_alias(group[1], 1)));
  }
  for (const std::vector<std::string>& group : clashing_names("x", 3)) {
    hosts.insert(hosts.end(), group.begin(), group.end());
  }
  const std::vector<std::string> names = assign_dos_names(hosts);
  int aliases = 0;
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (!could_be_alias(names[i])) continue;
    ++aliases;
    const std::vector<std::size_t> rivals = rivals_for_alias(hosts, names[i]);
    EXPECT_LT(rivals.size(), hosts.size() / 2) << names[i];
    std::vector<std::string> subset;
    std::size_t position = rivals.size();
    for (std::size_t k = 0; k < rivals.size(); ++k) {
      subset.push_back(hosts[rivals[k]]);
      if (rivals[k] == i) position = k;
    }
    ASSERT_LT(position, rivals.size()) << hosts[i] << " is no rival for its own alias";
    EXPECT_EQ(assign_dos_names(subset)[position], names[i]) << hosts[i];
  }
  EXPECT_GT(aliases, 15);
}

}  // namespace
}  // namespace platform
