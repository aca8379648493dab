#include "platform/view/dos_view.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos_name.h"
#include "platform/view/host_path.h"
#include "platform/view/name_table.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, a view made on first use and a known umask. The helpers that
// inspect results go straight to the host and not through the view.
class DosViewTest : public ::testing::Test {
 protected:
  // The umask belongs to the process, so it is pinned here to make expected modes exact (0666 less
  // 022 is 0644) and restored in TearDown, which also covers tests that set others.
  void SetUp() override { saved_umask_ = ::umask(022); }
  void TearDown() override { ::umask(saved_umask_); }

  std::string path(const std::string& name) const { return dir_.host(name); }
  // The chmod sets the mode exactly, since the umask would take bits from a mode given at
  // creation: 0666 under 027 would end as 0640. It also resets the mode of a file that an earlier
  // round left there.
  void make_file(const std::string& name, const std::string& text, mode_t mode = 0644) const {
    test_support::write_file(path(name), text);
    ASSERT_EQ(::chmod(path(name).c_str(), mode), 0);
  }
  std::string contents(const std::string& name) const {
    return test_support::read_file(path(name));
  }
  // Follows links, and keeps only the nine permission bits so that the file type does not disturb
  // the comparison.
  mode_t mode_of(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat(path(name).c_str(), &st), 0) << name;
    return st.st_mode & 0777;
  }
  // Uses lstat so that a link counts as present itself: a dangling one is found, and a link is not
  // mistaken for its target.
  bool present(const std::string& name) const {
    struct stat st;
    return ::lstat(path(name).c_str(), &st) == 0;
  }
  // The host lists entries in no set order, hence the sort. Names beginning with a dot are
  // included, so a leftover temporary file would show up in a comparison.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // A view from the test's directory, made after the entries are laid out.
  DosView& view() {
    // Later calls return this same view, so a changed current directory or a name table stays in
    // force for the rest of the test. The check is an EXPECT because ASSERT can't be used in a
    // function that returns a value.
    if (!view_) {
      DosDir here;
      EXPECT_EQ(dos_dir_of_host(dir_.host(), &here), Error::kNone);
      view_.emplace(here);
    }
    return *view_;
  }
  // A missing file also resolves with kNone, its `exists` being false, so this serves for targets
  // still to be created. The result is a snapshot: a test that replaces the entry afterwards holds
  // an outdated lookup, which some do on purpose.
  DosFile file(const std::string& dos_path) {
    DosFile named;
    EXPECT_EQ(view().resolve_file(dos_path, &named), Error::kNone) << dos_path;
    return named;
  }

  // Declared before the view so that it is destroyed after it: the view is gone by the time the
  // directory's own cleanup runs.
  test_support::TempDir dir_{"dos_view_test"};
  std::optional<DosView> view_;
  mode_t saved_umask_ = 0;
};

// With this flag set, the descriptor does not pass into a program that the process starts with
// exec.
bool closed_on_exec(int fd) {
  return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

// No mode is passed, so the result is the ordinary 0666 less the umask: 0666 without 022 leaves
// 0644. The lower-case name checked at the end is the host name given to NEW.TXT.
TEST_F(DosViewTest, OpenOutputCreatesAMissingFileWithOrdinaryPermissions) {
  UniqueFd fd;
  ASSERT_EQ(view().open_output(file("NEW.TXT"), OutputMode::kKeep, &fd), Error::kNone);
  EXPECT_TRUE(closed_on_exec(fd.get()));
  fd.reset();
  EXPECT_EQ(mode_of("new.txt"), 0644u);
}

TEST_F(DosViewTest, OpenOutputKeepsOrAppends) {
  const struct {
    OutputMode mode;
    const char* after;
  } cases[] = {
      {OutputMode::kKeep, "Xbc"},
      {OutputMode::kAppend, "abcX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    make_file("old.txt", "abc");
    UniqueFd fd;
    ASSERT_EQ(view().open_output(file("old.txt"), c.mode, &fd), Error::kNone);
    ASSERT_EQ(::write(fd.get(), "X", 1), 1);
    fd.reset();
    EXPECT_EQ(contents("old.txt"), c.after);
  }
}

// A file written over holds its old contents until what is written covers them, and only what
// was written once it is closed, also when the writes stop early or nothing is written.
TEST_F(DosViewTest, WrittenOverFileIsCutWhereTheWritesEnded) {
  const struct {
    const char* before;
    const char* written;
    bool closed_by_close;
  } cases[] = {
      {"abcdef", "XY", true},
      {"abcdef", "XY", false},  // closed as it goes
      {"abc", "", true},
      {"ab", "WXYZ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " " + c.written);
    make_file("old.txt", c.before);
    OutputFile out;
    ASSERT_EQ(view().open_written_over(file("old.txt"), &out), Error::kNone);
    const std::string written = c.written;
    ASSERT_EQ(write_all(out.fd(), written.data(), written.size()), Error::kNone);
    if (written.size() < std::string(c.before).size()) {
      EXPECT_EQ(contents("old.txt"), written + (c.before + written.size()));
    }
    if (c.closed_by_close) {
      EXPECT_EQ(out.close(), Error::kNone);
    } else {
      out = OutputFile();
    }
    EXPECT_EQ(contents("old.txt"), written);
  }
}

// An empty target is left as it is: cutting it again costs a file system flush at its close.
// Its modification time tells whether it was truncated.
TEST_F(DosViewTest, WrittenOverCutsOnlyATargetThatHoldsSomething) {
  const struct {
    const char* before;
    bool touched;
  } cases[] = {{"", false}, {"abc", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    make_file("old.txt", c.before);
    const timespec long_ago[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("old.txt").c_str(), long_ago, 0), 0);
    OutputFile out;
    ASSERT_EQ(view().open_written_over(file("old.txt"), &out), Error::kNone);
    ASSERT_EQ(out.close(), Error::kNone);
    struct stat st {};
    ASSERT_EQ(::stat(path("old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mtim.tv_sec != 1000, c.touched);
  }
}

TEST_F(DosViewTest, OpenInputReadsThroughALinkAndMissesAMissingFile) {
  make_file("real.txt", "text");
  ASSERT_EQ(::symlink("real.txt", path("link.txt").c_str()), 0);
  UniqueFd fd;
  ASSERT_EQ(view().open_input(file("link.txt"), &fd), Error::kNone);
  EXPECT_TRUE(closed_on_exec(fd.get()));
  char buffer[8];
  // Four bytes is the length of "text" in the linked file, though the buffer has room for eight.
  EXPECT_EQ(::read(fd.get(), buffer, sizeof buffer), 4);
  // The lookup of a missing name succeeds, so the error checked here comes from open_input itself.
  EXPECT_EQ(view().open_input(file("missing.txt"), &fd), Error::kFileNotFound);
}

// Every entry here is refused, for root too, and left as it was; a FIFO is refused without
// being opened (opening it would block).
TEST_F(DosViewTest, RefusesReadOnlyFilesDirectoriesAndSystemEntries) {
  make_file("source", "new");
  make_file("readonly", "kept", 0444);
  // Without its owner's write permission a file is read-only, whoever else may write it.
  make_file("ownerro", "kept", 0464);
  ASSERT_EQ(::mkdir(path("dir").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("dir", path("dirlink").c_str()), 0);
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);

  using Step = std::function<Error(const std::string&)>;
  UniqueFd fd;
  // Each step looks its entry up anew when called, so a refusal comes from the kind or mode of the
  // entry and not from an outdated lookup.
  Step output = [&](const std::string& p) {
    return view().open_output(file(p), OutputMode::kKeep, &fd);
  };
  Step input = [&](const std::string& p) { return view().open_input(file(p), &fd); };
  Step remove = [&](const std::string& p) { return view().delete_file(p); };
  Step copy_onto = [&](const std::string& p) { return view().copy_file(file("source"), file(p)); };
  Step rename = [&](const std::string& p) { return view().rename_file(file(p), "NEW"); };
  const Error denied = Error::kPathFileAccessError;
  // The link to a directory is tried for writing, reading and copying onto, but not for removal:
  // deleting a link takes the link itself and is allowed.
  struct Case {
    const char* step_name;
    Step step;
    const char* entry;
    Error error;
  } cases[] = {
      {"output", output, "readonly", denied},  {"output", output, "dir", denied},
      {"output", output, "dirlink", denied},   {"output", output, "fifo", denied},
      {"input", input, "dir", denied},         {"input", input, "dirlink", denied},
      {"input", input, "fifo", denied},        {"remove", remove, "readonly", denied},
      {"remove", remove, "dir", denied},       {"remove", remove, "fifo", denied},
      {"copy", copy_onto, "readonly", denied}, {"copy", copy_onto, "dir", denied},
      {"copy", copy_onto, "dirlink", denied},  {"copy", copy_onto, "fifo", denied},
      {"output", output, "ownerro", denied},   {"remove", remove, "ownerro", denied},
      {"rename", rename, "fifo", denied},      {"rename", rename, "dir", denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step_name) + " " + c.entry);
    EXPECT_EQ(c.step(c.entry), c.error);
    EXPECT_TRUE(present(c.entry));
  }
  EXPECT_EQ(contents("readonly"), "kept");
  EXPECT_EQ(contents("ownerro"), "kept");
  // The unchanged list also shows that no refused rename produced "new" and no refused copy left a
  // temporary file.
  EXPECT_EQ(names(),
            (std::vector<std::string>{"dir", "dirlink", "fifo", "ownerro", "readonly", "source"}));
}

// A system entry is refused from what a lookup shows, before anything opens it: the watch on the
// FIFO sees no open until the test opens it itself.
TEST_F(DosViewTest, SystemEntryIsNeverOpened) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  // Non-blocking, so that reading the watch when nothing has happened fails at once instead of
  // waiting for an event; opens_seen then returns false.
  UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  ASSERT_GE(watch.get(), 0);
  // Only opens are watched, so the lookups may still query the FIFO's attributes without counting.
  // The watch has to be in place before the first step.
  ASSERT_GE(::inotify_add_watch(watch.get(), path("fifo").c_str(), IN_OPEN), 0);
  const auto opens_seen = [&] {
    char events[4096];
    return ::read(watch.get(), events, sizeof events) > 0;
  };
  UniqueFd fd;
  EXPECT_EQ(view().open_input(file("fifo"), &fd), Error::kPathFileAccessError);
  EXPECT_EQ(view().open_output(file("fifo"), OutputMode::kKeep, &fd), Error::kPathFileAccessError);
  EXPECT_EQ(view().copy_file(file("fifo"), file("copy")), Error::kPathFileAccessError);
  EXPECT_FALSE(opens_seen());
  // The control: without a real open that is seen, a broken watch would pass the check above.
  // O_NONBLOCK lets a FIFO be opened for reading though nobody writes to it.
  fd.reset(::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  EXPECT_TRUE(opens_seen());
}

TEST_F(DosViewTest, RenameFileNeverTakesANameThatIsShown) {
  make_file("a.txt", "A");
  make_file("Taken.txt", "T");
  make_file("Long File Name.txt", "L");
  // Both names are free on a case-sensitive host, where a plain rename would succeed. They are
  // taken only as DOS shows them: TAKEN.TXT stands for "Taken.txt", and the alias for the long
  // name.
  for (const std::string& shown : {std::string("TAKEN.TXT"), dos_alias("Long File Name.txt", 1)}) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(view().rename_file(file("a.txt"), shown), Error::kFileAlreadyExists);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"Long File Name.txt", "Taken.txt", "a.txt"}));
}

// Nothing is written through a link: not into a file it points to, inside the directory or out
// of it, and not to create the target of a dangling one. The link stays as it was.
TEST_F(DosViewTest, OpenOutputRefusesALink) {
  test_support::TempDir outside("dos_view_outside");
  test_support::write_file(outside.host("kept.txt"), "outside");
  make_file("real.txt", "inside");
  struct Case {
    const char* link;
    std::string target;
  } cases[] = {
      {"outside", outside.host("kept.txt")},
      {"inside", "real.txt"},
      {"dangling", "elsewhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(::symlink(c.target.c_str(), path(c.link).c_str()), 0);
    OutputFile out;
    EXPECT_EQ(view().open_written_over(file(c.link), &out), Error::kPathFileAccessError);
    EXPECT_EQ(out.fd(), -1);
    EXPECT_TRUE(fs::is_symlink(path(c.link)));
    EXPECT_EQ(fs::read_symlink(path(c.link)).string(), c.target);
  }
  EXPECT_EQ(test_support::read_file(outside.host("kept.txt")), "outside");
  EXPECT_EQ(contents("real.txt"), "inside");
  EXPECT_FALSE(present("elsewhere"));
}

// Every descriptor this process may open is in use while it lives (under a limit of 256), but
// `spare` of them.
class DescriptorsUsedUp {
 public:
  explicit DescriptorsUsedUp(int spare = 0) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const struct rlimit tight {
      256, saved_.rlim_max
    };
    ::setrlimit(RLIMIT_NOFILE, &tight);
    for (int fd; (fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;) held_.push_back(fd);
    for (; spare > 0 && !held_.empty(); --spare) {
      ::close(held_.back());
      held_.pop_back();
    }
  }
  ~DescriptorsUsedUp() {
    for (int fd : held_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
  DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

 private:
  struct rlimit saved_ {};
  std::vector<int> held_;
};

// A step that can't get a handle says so: no entry reads as missing, no directory as one that
// can't be entered, and nothing changes.
TEST_F(DosViewTest, StepsWithoutDescriptorsSaySoAndChangeNothing) {
  ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
  make_file("sub/x.txt", "x");
  make_file("sub/Long Name.txt", "l");
  make_file("plain.txt", "p");
  const DosFile plain = file("PLAIN.TXT");
  const std::string long_alias = "SUB\\" + dos_alias("Long Name.txt", 1);
  const DosDir sub = child_dir(view().current(), "SUB", "sub");
  using Step = std::function<Error()>;
  DosFile found;
  std::vector<DosEntry> entries;
  std::vector<DosFile> files;
  UniqueFd fd;
  const struct {
    const char* what;
    Step step;
  } cases[] = {
      {"resolve", [&] { return view().resolve_file("SUB\\X.TXT", &found); }},
      {"alias", [&] { return view().find_shown_file(long_alias, &found); }},
      {"list", [&] { return view().list(sub, &entries); }},
      {"select", [&] { return view().find_shown_files("SUB\\*.*", &files); }},
      {"enter", [&] { return view().change_directory("SUB"); }},
      {"open", [&] { return view().open_input(plain, &fd); }},
      {"delete", [&] { return view().delete_file("SUB\\X.TXT"); }},
  };
  const DosDir before = view().current();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Error got = Error::kNone;
    {
      const DescriptorsUsedUp used_up;
      got = c.step();
    }
    EXPECT_EQ(got, Error::kTooManyFiles);
  }
  EXPECT_EQ(view().current().host, before.host);
  EXPECT_EQ(names(), (std::vector<std::string>{"plain.txt", "sub"}));
  EXPECT_EQ(view().list(sub, &entries), Error::kNone);
  EXPECT_EQ(entries.size(), 2u);
}

// A step in the current directory acts through the view's own handle: with no descriptor to
// spare it still looks names up, lists and deletes there.
TEST_F(DosViewTest, StepsInTheCurrentDirectoryNeedNoDescriptor) {
  make_file("plain.txt", "p");
  make_file("Long Name.txt", "l");
  const std::string long_alias = dos_alias("Long Name.txt", 1);
  const DosDir here = view().current();  // the view holds its handle before the descriptors go
  DosFile found;
  std::vector<DosEntry> entries;
  std::vector<DosFile> files;
  const struct {
    const char* what;
    std::function<Error()> step;
  } cases[] = {
      {"alias", [&] { return view().find_shown_file(long_alias, &found); }},
      {"list", [&] { return view().list(here, &entries); }},
      {"select", [&] { return view().find_shown_files("*.TXT", &files); }},
      {"delete", [&] { return view().delete_file("PLAIN.TXT"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Error got = Error::kTooManyFiles;
    {
      const DescriptorsUsedUp used_up;
      got = c.step();
    }
    EXPECT_EQ(got, Error::kNone);
  }
  EXPECT_EQ(found.entry.host_name, "Long Name.txt");
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"Long Name.txt"}));
}

// With one descriptor to spare, a step gets the handle of the first subdirectory and fails on
// the way down to the next: that too is a want of descriptors, never a missing path.
TEST_F(DosViewTest, StepsOneDescriptorShortOnTheWayDownSaySo) {
  ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(path("sub/deep").c_str(), 0755), 0);
  make_file("sub/deep/x.txt", "x");
  DosFile found;
  std::vector<DosEntry> entries;
  const DosDir deep = child_dir(child_dir(view().current(), "SUB", "sub"), "DEEP", "deep");
  const struct {
    const char* what;
    std::function<Error()> step;
  } cases[] = {
      {"list", [&] { return view().list(deep, &entries); }},
      {"resolve", [&] { return view().resolve_file("SUB\\DEEP\\X.TXT", &found); }},
      {"in", [&] { return view().resolve_file_in(deep, "X.TXT", &found); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Error got = Error::kNone;
    {
      const DescriptorsUsedUp used_up(1);
      got = c.step();
    }
    EXPECT_EQ(got, Error::kTooManyFiles);
  }
  EXPECT_EQ(view().list(deep, &entries), Error::kNone);
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(DosViewTest, DeleteFileTakesALinkAndLeavesItsTarget) {
  make_file("real.txt", "text");
  make_file(".profile", "text");
  ASSERT_EQ(::symlink("real.txt", path("link.txt").c_str()), 0);
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
  EXPECT_EQ(view().delete_file("LINK.TXT"), Error::kNone);
  EXPECT_EQ(view().delete_file("missing.txt"), Error::kFileNotFound);
  EXPECT_EQ(view().delete_file("PIPE"), Error::kPathFileAccessError);
  // A name that begins with "." is an ordinary file under its alias.
  EXPECT_EQ(view().delete_file(dos_alias(".profile", 1)), Error::kNone);
  // The link and the dot file are gone; the link's target and the refused FIFO remain.
  EXPECT_EQ(names(), (std::vector<std::string>{"pipe", "real.txt"}));
}

TEST_F(DosViewTest, RemoveDirectoryTakesOnlyAnEmptyRealDirectory) {
  ASSERT_EQ(::mkdir(path("empty").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(path("full").c_str(), 0755), 0);
  make_file("full/file", "x");
  ASSERT_EQ(::mkdir(path("target").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("target", path("link").c_str()), 0);
  make_file("plain", "x");

  // `gone` tells whether the name is absent afterwards, not whether the step removed it: "missing"
  // is refused and yet absent, because it was never there.
  struct Case {
    const char* name;
    Error expected;
    bool gone;
  } cases[] = {
      {"empty", Error::kNone, true},           {"full", Error::kPathFileAccessError, false},
      {"link", Error::kPathNotFound, false},   {"plain", Error::kPathNotFound, false},
      {"missing", Error::kPathNotFound, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view().remove_directory(c.name), c.expected);
    EXPECT_EQ(present(c.name), !c.gone);
  }
  // The link case must not have reached through to the directory it points to, which is empty and
  // so could have been removed.
  EXPECT_TRUE(present("target"));
}

// A copy onto an existing file keeps that file's permissions; a new copy gets the source's
// (through a link, the file it names) less the umask, never more than the source grants others.
// Either is readable and writable by its owner: a copy is never read-only.
TEST_F(DosViewTest, CopyFileReplacesTheTargetAndNeverWidensAccess) {
  make_file("old.nfo", "an older and much longer text", 0600);
  make_file("wronly.nfo", "written only", 0240);
  // The target is created only in the loop, so the link dangles until then. Copying through it
  // shows that the mode comes from the file: a link's own mode is 0777 on Linux, which would give
  // new.nfo 0755 instead of 0644.
  ASSERT_EQ(::symlink("site.nfo", path("linked.nfo").c_str()), 0);
  // For a new copy the mode is the source's less the umask, plus read and write for the owner:
  // 0666 under 027 gives 0640, 0444 under 022 gives 0444 and then 0644, and 0644 under 0277 gives
  // 0400 and then 0600. An existing target ignores source and umask: 0240 only gains the owner's
  // bits and becomes 0640, and 0600 stays.
  struct Case {
    mode_t source_mode;
    mode_t umask;
    const char* target;
    mode_t mode;
  } cases[] = {
      {0644, 022, "old.nfo", 0600},     {0644, 022, "new.nfo", 0644},
      {0600, 022, "own.nfo", 0600},     {0666, 027, "grp.nfo", 0640},
      {0755, 022, "exe.nfo", 0755},     {0444, 022, "ro.nfo", 0644},
      {0644, 0277, "mask.nfo", 0600},   {0644, 0777, "all.nfo", 0600},
      {0644, 0277, "wronly.nfo", 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    make_file("site.nfo", "fresh", c.source_mode);
    ::umask(c.umask);
    EXPECT_EQ(view().copy_file(file("linked.nfo"), file(c.target)), Error::kNone);
    EXPECT_EQ(contents(c.target), "fresh");
    EXPECT_EQ(mode_of(c.target), c.mode);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"all.nfo", "exe.nfo", "grp.nfo", "linked.nfo",
                                               "mask.nfo", "new.nfo", "old.nfo", "own.nfo",
                                               "ro.nfo", "site.nfo", "wronly.nfo"}));
}

// A new file is born readable and writable by its owner and a new directory usable by its owner,
// whatever the umask; the umask still takes the other bits, and is the same afterwards.
TEST_F(DosViewTest, NewFilesAndDirectoriesAreTheirOwnersWhateverTheUmask) {
  struct Case {
    mode_t umask;
    const char* name;
    mode_t file_mode;
    mode_t dir_mode;
  } cases[] = {{022, "usual", 0644, 0755},
               {0277, "owner", 0600, 0700},
               {0777, "all", 0600, 0700},
               {0227, "group", 0640, 0750}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::umask(c.umask);
    const std::string file_name = std::string(c.name) + ".txt";
    OutputFile out;
    ASSERT_EQ(view().open_written_over(file(file_name), &out), Error::kNone);
    EXPECT_EQ(view().make_directory(c.name), Error::kNone);
    EXPECT_EQ(mode_of(file_name), c.file_mode);
    EXPECT_EQ(mode_of(c.name), c.dir_mode);
    EXPECT_EQ(::umask(022), c.umask);
  }
}

TEST_F(DosViewTest, FailedCopyLeavesTheTargetAndNoTemporaryFile) {
  make_file("site.nfo", "fresh");
  make_file("target", "before");
  // A regular file whose reads fail: the temporary copy exists when the failure comes.
  const std::string process = "/proc/" + std::to_string(::getpid());
  // On Linux the process's own mem file opens normally, but a read at offset 0 fails, as nothing
  // is mapped at that address. The DosFile is built by hand because the file lies outside the
  // test's directory.
  DosFile failing{{"C:\\PROC\\PID", process}, "MEM", process + "/mem", true, {}};
  failing.entry.host_name = "mem";
  struct stat mem;
  ASSERT_EQ(::stat(failing.host_path.c_str(), &mem), 0);
  // The identity has to match what is really there; otherwise the copy would be refused as a
  // changed entry before any read was tried.
  failing.entry.identity = {mem.st_dev, mem.st_ino, mem.st_mode & S_IFMT, 0};
  // Also built by hand, with a directory that does not exist, so that it is copy_file that has to
  // report the missing path.
  DosFile nowhere{{view().current().dos + "\\NOWHERE", path("nowhere")},
                  "TARGET",
                  path("nowhere/target"),
                  false,
                  {}};
  struct Case {
    const char* what;
    DosFile from;
    DosFile to;
    Error expected;
  } cases[] = {
      {"missing source", file("missing"), file("target"), Error::kFileNotFound},
      {"failing read", failing, file("target"), Error::kDeviceIoError},
      {"missing directory", file("site.nfo"), nowhere, Error::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(view().copy_file(c.from, c.to), c.expected);
    EXPECT_EQ(contents("target"), "before");
    EXPECT_EQ(names(), (std::vector<std::string>{"site.nfo", "target"}));
  }
}

// A step takes only the entry its lookup saw: another one put under the name since is neither
// written, read, replaced, renamed nor held, and a name looked up as missing only ever makes a
// new file.
TEST_F(DosViewTest, StepsTakeOnlyTheEntryTheLookupSaw) {
  make_file("site.nfo", "fresh");
  make_file("old.txt", "listed");
  const DosFile old = file("OLD.TXT");
  const DosFile fresh = file("NEW.TXT");
  ASSERT_TRUE(old.exists);
  ASSERT_FALSE(fresh.exists);
  ASSERT_EQ(::unlink(path("old.txt").c_str()), 0);
  make_file("old.txt", "precious");
  make_file("new.txt", "precious");

  UniqueFd fd;
  OutputFile out;
  EXPECT_EQ(view().open_written_over(old, &out), Error::kPathFileAccessError);
  EXPECT_EQ(view().open_output(old, OutputMode::kAppend, &fd), Error::kPathFileAccessError);
  EXPECT_EQ(view().open_input(old, &fd), Error::kPathFileAccessError);
  EXPECT_EQ(view().open_written_over(fresh, &out), Error::kPathFileAccessError);
  EXPECT_EQ(view().copy_file(file("site.nfo"), old), Error::kPathFileAccessError);
  EXPECT_EQ(view().copy_file(file("site.nfo"), fresh), Error::kPathFileAccessError);
  EXPECT_EQ(view().rename_file(old, "OTHER.TXT"), Error::kPathFileAccessError);
  EXPECT_EQ(view().hold_file(old), Error::kFileAlreadyExists);
  EXPECT_EQ(view().hold_file(fresh), Error::kFileAlreadyExists);
  EXPECT_EQ(contents("old.txt"), "precious");
  EXPECT_EQ(contents("new.txt"), "precious");
  EXPECT_EQ(names(), (std::vector<std::string>{"new.txt", "old.txt", "site.nfo"}));
}

// A file held for the run is made once, and from then on its name names it alone, for every
// view that looks names up in the run's table, also once another file takes its place.
TEST_F(DosViewTest, AHeldFileKeepsItsNameForTheRun) {
  std::unique_ptr<NameTable> names = NameTable::create();
  ASSERT_NE(names, nullptr);
  view().use_name_table(names.get());
  ASSERT_EQ(view().hold_file(file("DIRTEMP.TMP")), Error::kNone);
  EXPECT_EQ(contents("dirtemp.tmp"), "");
  DosView other(view().current());
  other.use_name_table(names.get());
  DosFile held;
  ASSERT_EQ(other.resolve_file("dirtemp.tmp", &held), Error::kNone);
  OutputFile out;
  ASSERT_EQ(other.open_written_over(held, &out), Error::kNone);
  ASSERT_EQ(out.close(), Error::kNone);

  ASSERT_EQ(::unlink(path("dirtemp.tmp").c_str()), 0);
  make_file("dirtemp.tmp", "precious");
  EXPECT_EQ(other.resolve_file("dirtemp.tmp", &held), Error::kPathFileAccessError);
  EXPECT_EQ(other.delete_file("dirtemp.tmp"), Error::kPathFileAccessError);
  EXPECT_EQ(contents("dirtemp.tmp"), "precious");
}

TEST_F(DosViewTest, VolumeInfo) {
  ASSERT_EQ(::mkdir(path("A").c_str(), 0755), 0);
  VolumeInfo top, below;
  ASSERT_EQ(view().volume_info(view().current(), &top), Error::kNone);
  DosDir a;
  ASSERT_EQ(view().resolve_directory("A", &a), Error::kNone);
  ASSERT_EQ(view().volume_info(a, &below), Error::kNone);
  EXPECT_EQ(top.label, "");
  EXPECT_EQ(top.serial, below.serial);
  const std::uint64_t available = fs::space(dir_.host()).available;
  // 64 << 20 is 67,108,864 bytes, or 64 MiB.
  const std::uint64_t slack = std::uint64_t{64} << 20;  // others write to the disk meanwhile
  EXPECT_LT(top.free_bytes, available + slack);
  // The slack is added on this side rather than subtracted from `available`: both are unsigned,
  // and with less than 64 MiB free the difference would wrap to a huge number.
  EXPECT_GT(top.free_bytes + slack, available);
  // The directory is given as a ready DosDir, so the error comes from volume_info and not from
  // resolving the name.
  EXPECT_EQ(view().volume_info({view().current().dos + "\\MISSING", path("missing")}, &top),
            Error::kPathNotFound);
}

}  // namespace
}  // namespace platform
