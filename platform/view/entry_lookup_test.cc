#include "platform/view/entry_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos_name.h"
#include "platform/view/dos_view.h"
#include "platform/view/host_dir.h"
#include "platform/view/host_path.h"
#include "platform/view/name_table.h"
#include "tests/support/host_tree_test.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The lookups on the directory at a host path.
Error list_directory(const std::string& host_dir, std::vector<DosEntry>* entries) {
  UniqueFd dir;
  if (Error e = open_host_directory(host_dir, &dir); e != Error::kNone) return e;
  return platform::list_directory(dir.get(), entries);
}
Error find_entry(const std::string& host_dir, std::string_view dos_name, DosEntry* entry) {
  UniqueFd dir;
  if (Error e = open_host_directory(host_dir, &dir); e != Error::kNone) return e;
  return platform::find_entry(dir.get(), dos_name, entry);
}
// Resolution from `cwd`, as the DOS view there does it.
Error resolve_directory(const DosDir& cwd, std::string_view dos_path, DosDir* out) {
  return DosView(cwd).resolve_directory(dos_path, out);
}

class EntryLookupTest : public test_support::HostTreeTest {
 protected:
  // The listing of `host_dir`, keyed by host name.
  static std::map<std::string, DosEntry> listing(const std::string& host_dir) {
    std::vector<DosEntry> entries;
    EXPECT_EQ(list_directory(host_dir, &entries), Error::kNone);
    std::map<std::string, DosEntry> by_host;
    for (DosEntry& entry : entries) by_host[entry.host_name] = entry;
    return by_host;
  }
};

TEST_F(EntryLookupTest, NameView) {
  struct Case {
    const char* host_name;
    const char* dos_name;  // nullptr: the host name's first alias
    EntryKind kind;
    bool read_only;
  };
  using K = EntryKind;
  const Case cases[] = {
      {"GAMES", "GAMES", K::kDirectory, false},
      {"games", nullptr, K::kDirectory, false},
      {"site.nfo", "SITE.NFO", K::kFile, false},
      {"Tools.Bin", "TOOLS.BIN", K::kFile, false},
      {"My Photos 2024", "MFNPVK~1", K::kDirectory, false},
      {"toolongname.txt", nullptr, K::kFile, false},
      {"a.b.c", nullptr, K::kFile, false},
      {"a+b", nullptr, K::kFile, false},
      {"name.", nullptr, K::kFile, false},
      {"caf\xc3\xa9", nullptr, K::kFile, false},
      // A name that begins with "." is an ordinary entry.
      {"...", "_C670S~1._", K::kFile, false},
      {".hidden", nullptr, K::kFile, false},
      {".cfg", "_IQFOR~1.CFG", K::kDirectory, false},
      {"ro.txt", "RO.TXT", K::kFile, true},
      {"rodir", "RODIR", K::kDirectory, false},
      {"link", "LINK", K::kLink, false},
      {"pipe", "PIPE", K::kSystem, false},
  };
  for (const char* d : {"GAMES", "games", "My Photos 2024", ".cfg"}) make_dir(d);
  for (const char* f : {"site.nfo", "Tools.Bin", "toolongname.txt", "a.b.c", "a+b", "name.",
                        "caf\xc3\xa9", "...", ".hidden"}) {
    make_file(f);
  }
  make_file("ro.txt", 0444);
  make_dir("rodir");
  ASSERT_EQ(chmod(path("rodir").c_str(), 0555), 0);
  make_link("link", "GAMES");
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);

  const auto entries = listing(dir_.host());
  ASSERT_EQ(entries.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host_name);
    ASSERT_EQ(entries.count(c.host_name), 1u);
    const DosEntry& entry = entries.at(c.host_name);
    EXPECT_EQ(entry.dos_name, c.dos_name ? c.dos_name : dos_alias(c.host_name, 1));
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_EQ(entry.read_only, c.read_only);
  }
  EXPECT_EQ(entries.at("site.nfo").size, 4u);
  EXPECT_EQ(entries.at("link").size, 5u);  // the link's own size: "GAMES"
  EXPECT_EQ(entries.at("GAMES").size, 0u);
  EXPECT_EQ(entries.at("pipe").size, 0u);
}

TEST_F(EntryLookupTest, ListingKeepsHostOrderAndNeedsADirectory) {
  for (int i = 0; i < 20; ++i) make_file("Entry number " + std::to_string(i));
  std::vector<std::string> host_order;
  for (const auto& item : fs::directory_iterator(dir_.host())) {
    host_order.push_back(item.path().filename());
  }
  std::vector<DosEntry> entries;
  ASSERT_EQ(list_directory(dir_.host(), &entries), Error::kNone);
  std::vector<std::string> listed;
  for (const DosEntry& entry : entries) listed.push_back(entry.host_name);
  EXPECT_EQ(listed, host_order);

  EXPECT_EQ(list_directory(path("missing"), &entries), Error::kPathNotFound);
  make_file("plain");
  EXPECT_EQ(list_directory(path("plain"), &entries), Error::kPathNotFound);
}

// Who owns GAMES among the spellings that fold to it, and what the others show as, both in the
// listing and in the DOS path of each directory.
TEST_F(EntryLookupTest, SpellingsThatFoldTogether) {
  struct Case {
    std::vector<std::string> spellings;
    std::string owner;
  };
  const Case cases[] = {
      {{"GAMES", "games", "Games", "gAmes"}, "GAMES"},
      {{"games", "Games", "gAmes"}, "games"},
      {{"Games", "gAmes"}, "Games"},
      {{"gAmes", "GAmes"}, "GAmes"},
      {{"gaMES"}, "gaMES"},
  };
  int round = 0;
  for (const Case& c : cases) {
    const std::string sub = "case" + std::to_string(round++);
    make_dir(sub);
    for (const std::string& spelling : c.spellings) make_dir(sub + "/" + spelling);
    const auto entries = listing(path(sub));
    DosDir sub_dir;
    ASSERT_EQ(dos_dir_of_host(path(sub), &sub_dir), Error::kNone);
    for (const std::string& spelling : c.spellings) {
      SCOPED_TRACE(sub + "/" + spelling);
      const std::string expected = spelling == c.owner ? "GAMES" : dos_alias(spelling, 1);
      EXPECT_EQ(entries.at(spelling).dos_name, expected);
      DosDir dir;
      ASSERT_EQ(dos_dir_of_host(path(sub + "/" + spelling), &dir), Error::kNone);
      EXPECT_EQ(dir.dos, sub_dir.dos + "\\" + expected);
    }
    DosEntry found;
    ASSERT_EQ(find_entry(path(sub), "games ", &found), Error::kNone);
    EXPECT_EQ(found.host_name, c.owner);
  }
}

TEST_F(EntryLookupTest, AliasesStayWhenOtherEntriesComeAndGo) {
  const std::vector<std::string> kept = {"Holiday Photos 1", "Holiday Photos 2", "read me.txt",
                                         ".profile", "x.tar.gz"};
  for (const std::string& name : kept) make_dir(name);
  for (const char* name : {"Holiday Photos 0", "Another long one", "zz top"}) {
    make_dir(name);
  }
  std::map<std::string, std::string> before;
  for (const auto& [host, entry] : listing(dir_.host())) before[host] = entry.dos_name;

  fs::remove(path("Holiday Photos 0"));
  fs::remove(path("Another long one"));
  for (const char* name : {"Holiday Photos 3", "HOLIDAY", "aaa long name", "Zz Top 2"}) {
    make_dir(name);
  }
  const auto after = listing(dir_.host());
  for (const std::string& name : kept) EXPECT_EQ(after.at(name).dos_name, before.at(name)) << name;
}

// Two host names whose first aliases are the same, found by trying names in turn.
std::pair<std::string, std::string> colliding_names() {
  std::map<std::string, std::string> by_alias;
  for (int i = 0;; ++i) {
    const std::string name = "Long Name " + std::to_string(i);
    const auto [it, fresh] = by_alias.emplace(dos_alias(name, 1), name);
    if (!fresh) return {std::min(it->second, name), std::max(it->second, name)};
  }
}

TEST_F(EntryLookupTest, AliasClashesBumpInByteOrderAndRealNamesWin) {
  const auto [first, second] = colliding_names();
  const std::string third = "Third of them";
  make_dir(first);
  make_dir(second);
  make_dir(third);
  // Real 8.3 names that take the second tail of `first` and the first of `third`.
  const std::string real_a = to_lower(dos_alias(first, 2));
  const std::string real_b = dos_alias(third, 1);
  make_file(real_a);
  make_file(real_b);

  const auto entries = listing(dir_.host());
  EXPECT_EQ(entries.at(first).dos_name, dos_alias(first, 1));
  EXPECT_EQ(entries.at(second).dos_name, dos_alias(second, 3));
  EXPECT_EQ(entries.at(third).dos_name, dos_alias(third, 2));
  EXPECT_EQ(entries.at(real_a).dos_name, to_upper(real_a));
  EXPECT_EQ(entries.at(real_b).dos_name, real_b);

  std::set<std::string> names;
  for (const auto& [host, entry] : entries) {
    EXPECT_TRUE(names.insert(entry.dos_name).second) << entry.dos_name;
    DosEntry found;
    ASSERT_EQ(find_entry(dir_.host(), to_lower(entry.dos_name), &found), Error::kNone) << host;
    EXPECT_EQ(found.host_name, host);
  }
}

// With the run's name table, a name a listing gave keeps naming its entry when another goes,
// in every later lookup and listing, and never names another entry: one gone is not found,
// and one put in its place is refused.
TEST_F(EntryLookupTest, NamesTheTableRecordedStayWithTheirEntries) {
  const auto [first, second] = colliding_names();
  for (const std::string& name : {std::string("FOO"), std::string("foo"), first, second,
                                  std::string("Replaced dir"), std::string("Gone dir")}) {
    make_dir(name);
  }
  std::unique_ptr<NameTable> names = NameTable::create();
  ASSERT_NE(names, nullptr);
  UniqueFd dir;
  ASSERT_EQ(open_host_directory(dir_.host(), &dir), Error::kNone);
  std::vector<DosEntry> entries;
  ASSERT_EQ(platform::list_directory(dir.get(), &entries, names.get()), Error::kNone);
  const std::string foo_alias = dos_alias("foo", 1);
  const std::string second_alias = dos_alias(second, 2);

  ASSERT_EQ(rmdir(path("FOO").c_str()), 0);
  ASSERT_EQ(rmdir(path(first).c_str()), 0);
  ASSERT_EQ(rmdir(path("Replaced dir").c_str()), 0);
  make_file("Replaced dir");
  ASSERT_EQ(rmdir(path("Gone dir").c_str()), 0);

  struct Case {
    std::string dos_name;
    Error error;
    std::string host_name;
    EntryKind kind;
  };
  const Case cases[] = {
      {foo_alias, Error::kNone, "foo", EntryKind::kDirectory},
      {"FOO", Error::kFileNotFound, "", EntryKind::kDirectory},
      {second_alias, Error::kNone, second, EntryKind::kDirectory},
      {dos_alias(second, 1), Error::kFileNotFound, "", EntryKind::kDirectory},
      {dos_alias("Replaced dir", 1), Error::kPathFileAccessError, "", EntryKind::kFile},
      {dos_alias("Gone dir", 1), Error::kFileNotFound, "", EntryKind::kDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    DosEntry found;
    ASSERT_EQ(platform::find_entry(dir.get(), c.dos_name, &found, names.get()), c.error);
    if (c.error != Error::kNone) continue;
    EXPECT_EQ(found.host_name, c.host_name);
    EXPECT_EQ(found.kind, c.kind);
  }
  ASSERT_EQ(platform::list_directory(dir.get(), &entries, names.get()), Error::kNone);
  std::map<std::string, std::string> listed;
  for (const DosEntry& entry : entries) listed[entry.host_name] = entry.dos_name;
  EXPECT_EQ(listed,
            (std::map<std::string, std::string>{{"foo", foo_alias},
                                                {second, second_alias},
                                                {"Replaced dir", dos_alias("Replaced dir", 1)}}));
  // Without the table the names follow from what is there now.
  DosEntry found;
  EXPECT_EQ(platform::find_entry(dir.get(), "FOO", &found), Error::kNone);
  EXPECT_EQ(found.host_name, "foo");
  EXPECT_EQ(platform::find_entry(dir.get(), second_alias, &found), Error::kFileNotFound);
}

// A file system may give a removed directory's inode number to the next one made: the birth
// time the table recorded tells the new one from the listed one.
TEST_F(EntryLookupTest, ANameTheTableHoldsRefusesAnEntryBornLater) {
  make_dir("S");
  UniqueFd dir;
  ASSERT_EQ(open_host_directory(dir_.host(), &dir), Error::kNone);
  HostStatus now;
  ASSERT_TRUE(status_at(dir.get(), "S", false, &now));
  if (now.birth == 0) GTEST_SKIP() << "the file system keeps no birth times";
  std::unique_ptr<NameTable> names = NameTable::create();
  ASSERT_NE(names, nullptr);
  HostStatus earlier = now;
  earlier.birth -= 1;
  ASSERT_EQ(hold_name(dir.get(), *names, "S", "S", earlier), Error::kNone);
  DosEntry found;
  EXPECT_EQ(platform::find_entry(dir.get(), "S", &found, names.get()), Error::kPathFileAccessError);
  // The entry the table holds is found; another name for it is not taken.
  ASSERT_EQ(hold_name(dir.get(), *names, "T", "S", now), Error::kNone);
  EXPECT_EQ(platform::find_entry(dir.get(), "T", &found, names.get()), Error::kNone);
  EXPECT_EQ(found.host_name, "S");
  EXPECT_EQ(hold_name(dir.get(), *names, "T", "S", earlier), Error::kPathFileAccessError);
}

TEST_F(EntryLookupTest, FindEntry) {
  make_dir("GAMES");
  make_file("dirtemp.tmp");
  make_file("Site.Nfo");
  make_dir("My Photos 2024");
  make_link("ln", "GAMES");
  struct Case {
    const char* dos_name;
    Error error;
    const char* host_name;
    EntryKind kind;
  };
  const Case cases[] = {
      {"GAMES", Error::kNone, "GAMES", EntryKind::kDirectory},
      {"GAMES ", Error::kNone, "GAMES", EntryKind::kDirectory},
      {"games", Error::kNone, "GAMES", EntryKind::kDirectory},
      {"DIRTEMP.TMP  ", Error::kNone, "dirtemp.tmp", EntryKind::kFile},
      {"site.nfo", Error::kNone, "Site.Nfo", EntryKind::kFile},
      {"mfnpvk~1 ", Error::kNone, "My Photos 2024", EntryKind::kDirectory},
      {"LN", Error::kNone, "ln", EntryKind::kLink},
      {"My Photos 2024", Error::kFileNotFound, "", EntryKind::kFile},
      {"MISSING", Error::kFileNotFound, "", EntryKind::kFile},
      {"GAMES.X", Error::kFileNotFound, "", EntryKind::kFile},
      {"", Error::kFileNotFound, "", EntryKind::kFile},
      {" GAMES", Error::kFileNotFound, "", EntryKind::kFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    DosEntry entry;
    ASSERT_EQ(find_entry(dir_.host(), c.dos_name, &entry), c.error);
    if (c.error != Error::kNone) continue;
    EXPECT_EQ(entry.host_name, c.host_name);
    EXPECT_EQ(entry.dos_name, to_upper(trim_trailing_blanks(c.dos_name)));
    EXPECT_EQ(entry.kind, c.kind);
  }
  DosEntry entry;
  EXPECT_NE(find_entry(path("missing"), "GAMES", &entry), Error::kNone);
}

// A directory that can be searched but not read: names the host spells in one case must still
// be found, which proves find_entry and dos_dir_of_host settle them without reading it; any
// other subdirectory's DOS path holds the DOS name the subdirectory would have alone there. Runs in
// a child as an ordinary user, since root reads any directory.
// A host name finds exactly the entry spelled so, with the DOS name the listing gives it,
// whichever spelling owns the real 8.3 name; in a directory that can only be searched, the
// spellings that fold alike settle it.
TEST_F(EntryLookupTest, FindHostEntryTakesTheExactSpelling) {
  make_dir("spellings");
  for (const char* name : {"SITE.NFO", "site.nfo", "Site.nfo", "My Document.txt"}) {
    make_file("spellings/" + std::string(name));
  }
  const auto entries = listing(path("spellings"));
  UniqueFd dir;
  ASSERT_EQ(open_host_directory(path("spellings"), &dir), Error::kNone);
  for (const char* name : {"SITE.NFO", "site.nfo", "Site.nfo", "My Document.txt"}) {
    SCOPED_TRACE(name);
    DosEntry found;
    ASSERT_EQ(find_host_entry(dir.get(), name, &found), Error::kNone);
    EXPECT_EQ(found.host_name, name);
    EXPECT_EQ(found.dos_name, entries.at(name).dos_name);
  }
  for (const char* name : {"SITE.nfo", "my document.txt", "", ".", "..", "x/y"}) {
    DosEntry found;
    EXPECT_EQ(find_host_entry(dir.get(), name, &found), Error::kFileNotFound) << name;
  }

  make_dir("locked");
  make_dir("locked/lower");
  make_dir("locked/LOWER");
  make_dir("locked/My Tree");
  ASSERT_EQ(chmod(path("locked").c_str(), 0111), 0);
  ASSERT_EQ(chmod(dir_.host().c_str(), 0711), 0);
  const std::string locked = path("locked");
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        UniqueFd fd;
        DosEntry entry;
        if (open_host_directory(locked, &fd) != Error::kNone) _exit(11);
        if (find_host_entry(fd.get(), "lower", &entry) != Error::kNone ||
            entry.host_name != "lower" || entry.dos_name != dos_alias("lower", 1)) {
          _exit(12);
        }
        if (find_host_entry(fd.get(), "My Tree", &entry) != Error::kNone ||
            entry.dos_name != dos_alias("My Tree", 1)) {
          _exit(13);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(EntryLookupTest, OneCaseSpellingsNeedNoDirectoryRead) {
  make_dir("locked");
  make_dir("locked/UPPER");
  make_dir("locked/lower");
  make_dir("locked/Mixed");
  make_dir("locked/My\rTree");
  ASSERT_EQ(chmod(path("locked").c_str(), 0111), 0);
  ASSERT_EQ(chmod(dir_.host().c_str(), 0711), 0);
  const std::string locked = path("locked");
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        std::vector<DosEntry> entries;
        if (list_directory(locked, &entries) != Error::kPathNotFound) _exit(11);
        DosEntry entry;
        if (find_entry(locked, "upper ", &entry) != Error::kNone) _exit(12);
        if (find_entry(locked, "LOWER", &entry) != Error::kNone || entry.host_name != "lower") {
          _exit(13);
        }
        if (find_entry(locked, "MIXED", &entry) == Error::kNone) _exit(14);
        DosDir dir;
        if (dos_dir_of_host(locked + "/lower", &dir) != Error::kNone) _exit(15);
        if (dir.dos.substr(dir.dos.size() - 13) != "\\LOCKED\\LOWER") _exit(16);
        // Names that need the directory's names show as they would alone in it.
        if (dos_dir_of_host(locked + "/Mixed", &dir) != Error::kNone ||
            !dir.dos.ends_with("\\LOCKED\\MIXED")) {
          _exit(17);
        }
        if (dos_dir_of_host(locked + "/My\rTree", &dir) != Error::kNone ||
            !dir.dos.ends_with("\\LOCKED\\" + dos_alias("My\rTree", 1))) {
          _exit(18);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A directory that can be read but not searched: its names are known, yet no entry can be looked
// at, so the listing shows nothing and no lookup finds anything, an alias or a mixed-case name
// (settled from the names alone) no more than a plain one. Runs as an ordinary user, as above.
TEST_F(EntryLookupTest, NothingIsFoundThatCannotBeLookedAt) {
  make_dir("sealed");
  for (const char* name : {"UPPER", "Mixed", "My Photos 2024"}) {
    make_dir(std::string("sealed/") + name);
  }
  ASSERT_EQ(chmod(path("sealed").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir_.host().c_str(), 0711), 0);
  const std::string sealed = path("sealed");
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        std::vector<DosEntry> entries;
        if (list_directory(sealed, &entries) != Error::kNone || !entries.empty()) _exit(11);
        DosEntry entry;
        for (const char* name : {"UPPER", "MIXED", "MFNPVK~1"}) {
          if (find_entry(sealed, name, &entry) != Error::kFileNotFound) _exit(12);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(chmod(sealed.c_str(), 0755), 0);
}

TEST_F(EntryLookupTest, DosDirOfHost) {
  make_dir("Tools");
  make_dir("Tools/sub");
  make_dir("My Photos 2024");
  make_file("file.txt");
  make_link("link", "Tools");
  const DosDir here = cwd();
  DosDir back;  // the DOS path leads back to the same host directory
  ASSERT_EQ(resolve_directory(DosDir{"C:\\", "/"}, here.dos, &back), Error::kNone);
  EXPECT_EQ(back.host, dir_.host());
  EXPECT_EQ(here.dos, to_upper(here.dos));

  struct Case {
    std::string host_path;
    Error error;
    std::string dos;
  };
  const Case cases[] = {
      {"/", Error::kNone, "C:\\"},
      {path("Tools/sub"), Error::kNone, here.dos + "\\TOOLS\\SUB"},
      {path("My Photos 2024"), Error::kNone, here.dos + "\\MFNPVK~1"},
      {path("Tools/sub/.."), Error::kNone, here.dos + "\\TOOLS"},
      {path("link"), Error::kPathNotFound, ""},
      {path("link/sub"), Error::kPathNotFound, ""},
      {path("file.txt"), Error::kPathNotFound, ""},
      {path("missing"), Error::kPathNotFound, ""},
      {"Tools", Error::kPathNotFound, ""},
      {"", Error::kPathNotFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host_path);
    DosDir dir;
    ASSERT_EQ(dos_dir_of_host(c.host_path, &dir), c.error);
    if (c.error == Error::kNone) {
      EXPECT_EQ(dir.dos, c.dos);
    }
  }
}

}  // namespace
}  // namespace platform
