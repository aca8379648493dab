// A dry run promises only what the real run does in the same tree, as far as the tree decides
// it: each case's tree is run with -n and then for real, and the subdirectories the dry run
// said would be removed (kestovan) or get a copy (mireldon) are exactly those the real run
// removed or copied.
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/tree_run.h"
#include "tests/support/case_name.h"

namespace e2e {
namespace {

const std::string kInfo = "fresh info\r\n";

// A dry run's line for a subdirectory it promises to treat, after the DOS name and its blank.
std::string promise_of(const std::string& program) {
  return program == "kestovan" ? " is an empty dir...would be deleted"
                               : " would get a copy of site.nfo";
}

// The DOS names the dry run's output promised to treat.
std::set<std::string> promised(const std::string& program, const std::string& output) {
  std::set<std::string> names;
  std::istringstream lines(output);
  const std::string promise = " " + promise_of(program) + "\r";
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with(promise)) names.insert(line.substr(0, line.size() - promise.size()));
  }
  return names;
}

struct TruthCase {
  const char* what;
  const char* program;
  bool as_nobody;  // needs a user the host refuses things to (skipped when not root)
  // Makes the case's subdirectories in the root, after the tree is its user's.
  std::function<bool(const fs::path& root)> make;  // false: the host can't make it here
};

void PrintTo(const TruthCase& c, std::ostream* out) {
  *out << c.what;
}

class DryRunTruthTest : public testing::TestWithParam<TruthCase> {
 protected:
  void TearDown() override {
    if (mounted_) umount2(mounted_->c_str(), MNT_DETACH);
  }

  // Every subdirectory of the root by host name, with its DOS name.
  std::map<std::string, std::string> dos_names() const {
    std::map<std::string, std::string> names;
    for (const std::string& name : subdirectories_in_listing_order(tree_.root())) {
      const std::string dos = dos_path_of(tree_.root() / name);
      names[name] = dos.substr(dos.rfind('\\') + 1);
    }
    return names;
  }

  // The DOS names of the subdirectories in `before` that the real run treated: removed, or
  // holding a fresh copy.
  std::set<std::string> treated(const std::string& program,
                                const std::map<std::string, std::string>& before) const {
    std::set<std::string> names;
    for (const auto& [host, dos] : before) {
      const fs::path dir = tree_.root() / host;
      const bool done = program == "kestovan"
                            ? !fs::exists(fs::symlink_status(dir))
                            : fs::is_regular_file(fs::symlink_status(dir / "site.nfo")) &&
                                  read_file(dir / "site.nfo") == kInfo;
      if (done) names.insert(dos);
    }
    return names;
  }

  TreeRun tree_;
  std::optional<fs::path> mounted_;
};

TEST_P(DryRunTruthTest, PromisesWhatTheRunDoes) {
  const TruthCase& c = GetParam();
  const passwd* nobody = getuid() == 0 ? getpwnam("nobody") : nullptr;
  if (c.as_nobody && nobody == nullptr) GTEST_SKIP() << "not root, or no unprivileged user";
  write_file(tree_.root() / "site.nfo", kInfo);
  fs::create_directory(tree_.root() / "PLAIN");
  if (c.as_nobody) tree_.run_as(nobody->pw_uid, nobody->pw_gid);
  if (!c.make(tree_.root())) GTEST_SKIP() << "the host can't make this tree here";
  if (fs::exists(tree_.root() / "MNT")) mounted_ = tree_.root() / "MNT";
  const std::map<std::string, std::string> before = dos_names();

  const RunResult dry = tree_.run_dry(c.program, "-n");
  const RunResult real = tree_.run(c.program);
  EXPECT_EQ(promised(c.program, dry.output), treated(c.program, before)) << dry.output << "\n---\n"
                                                                         << real.output;
  EXPECT_TRUE(promised(c.program, dry.output).contains("PLAIN")) << dry.output;
  // Both runs keep the same subdirectories, so both end with the same status.
  EXPECT_EQ(dry.status, real.status) << dry.output << "\n---\n" << real.output;
}

bool make_dirs(const fs::path& root, std::initializer_list<const char*> names) {
  for (const char* name : names) fs::create_directory(root / name);
  return true;
}

// A subdirectory holding a site.nfo that a copy does not replace.
bool refused_copy(const fs::path& root, const std::function<void(const fs::path&)>& make) {
  fs::create_directory(root / "REFUSED");
  make(root / "REFUSED" / "site.nfo");
  return true;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, DryRunTruthTest,
    testing::Values(
        // The probe can't be written in a subdirectory its user may not write in.
        TruthCase{"sweep_read_only_dir", "kestovan", true,
                  [](const fs::path& root) {
                    fs::create_directory(root / "LOCKED");
                    fs::permissions(root / "LOCKED", fs::perms(0555));
                    return true;
                  }},
        // Root writes the probe there all the same, and removes it.
        TruthCase{"sweep_read_only_dir_as_root", "kestovan", false,
                  [](const fs::path& root) {
                    fs::create_directory(root / "LOCKED");
                    fs::permissions(root / "LOCKED", fs::perms(0555));
                    return true;
                  }},
        TruthCase{"sweep_users_probe_file", "kestovan", false,
                  [](const fs::path& root) {
                    fs::create_directory(root / "USERS");
                    write_file(root / "USERS" / "dirtemp.tmp", "mine\r\n");
                    return true;
                  }},
        // An empty file system mounted on a subdirectory: the host never removes it.
        TruthCase{"sweep_mount_point", "kestovan", false,
                  [](const fs::path& root) {
                    fs::create_directory(root / "MNT");
                    if (mount("none", (root / "MNT").c_str(), "tmpfs", 0, "size=1m") == 0) {
                      return true;
                    }
                    fs::remove(root / "MNT");
                    return false;
                  }},
        TruthCase{"sweep_long_and_blank_names", "kestovan", false,
                  [](const fs::path& root) {
                    return make_dirs(root, {"Long Name Dir", "a b", "trailing "});
                  }},
        TruthCase{"spread_read_only_copy", "mireldon", false,
                  [](const fs::path& root) {
                    return refused_copy(root, [](const fs::path& copy) {
                      write_file(copy, "old\r\n");
                      fs::permissions(copy, fs::perms::owner_read);
                    });
                  }},
        TruthCase{"spread_fifo_named_site_nfo", "mireldon", false,
                  [](const fs::path& root) {
                    return refused_copy(root, [](const fs::path& copy) {
                      ASSERT_EQ(mkfifo(copy.c_str(), 0644), 0);
                    });
                  }},
        TruthCase{"spread_directory_named_site_nfo", "mireldon", false,
                  [](const fs::path& root) {
                    return refused_copy(root,
                                        [](const fs::path& copy) { fs::create_directory(copy); });
                  }},
        TruthCase{"spread_read_only_dir", "mireldon", true,
                  [](const fs::path& root) {
                    fs::create_directory(root / "LOCKED");
                    fs::permissions(root / "LOCKED", fs::perms(0555));
                    return true;
                  }},
        TruthCase{"spread_long_and_blank_names", "mireldon", false,
                  [](const fs::path& root) {
                    return make_dirs(root, {"Long Name Dir", "a b", "trailing "});
                  }}),
    test_support::CaseName());

}  // namespace
}  // namespace e2e
