/*
 * Checks how DOS paths typed against a current directory turn into DOS names and host paths, using
 * a real directory tree on the host. Two local helpers build a view on the given directory and
 * forward to it, so each case runs the production lookup through directory handles. Both tests are
 * tables: the tree is made first, then every row is resolved from the same directory and compared
 * with its expected error and, on success, its paths. Rows only resolve names and create nothing,
 * so their order does not matter.
 */
#include "platform/view/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos/dos_name.h"
#include "platform/view/dos_view.h"
#include "platform/view/host_path.h"
#include "tests/support/host_tree_test.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Resolution from `cwd`, as the DOS view there does it.
Error resolve_directory(const DosDir& cwd, std::string_view dos_path, DosDir* out) {
  // The view is built anew for each call and given no name table, so names are settled from the
  // host alone and nothing carries over between cases.
  return DosView(cwd).resolve_directory(dos_path, out);
}
Error resolve_file(const DosDir& cwd, std::string_view dos_path, DosFile* out) {
  return DosView(cwd).resolve_file(dos_path, out);
}

using DosPathTest = test_support::HostTreeTest;

TEST_F(DosPathTest, ResolveDirectory) {
  make_dir("A");
  make_dir("A/B");
  make_dir("Tools");
  make_dir("My Photos 2024");
  make_file("file.txt");
  make_link("link", "A");
  const DosDir here = cwd();
  // Only the root's DOS path ends in a backslash; the expected paths below are formed without one.
  const DosDir root{"C:\\", "/"};
  const DosDir a{here.dos + "\\A", path("A")};
  const DosDir ab{here.dos + "\\A\\B", path("A/B")};
  // Cutting at the last backslash turns "C:\X\Y" into "C:\X". Directly below the root it would
  // give "C:" instead of "C:\", so the test tree must lie at least two levels deep.
  const DosDir up{here.dos.substr(0, here.dos.rfind('\\')), fs::path(dir_.host()).parent_path()};
  const std::string here_name = here.dos.substr(here.dos.rfind('\\') + 1);
  struct Case {
    std::string dos_path;
    Error error;
    DosDir dir;
  };
  // Parts are trimmed and walked one at a time: "A\B\..\..\A" visits A, A\B, A, the start and A
  // again. A long host name is reachable only by its alias, and a link is refused even though it
  // points to a directory.
  const Case cases[] = {
      {"A\\B", Error::kNone, ab},
      {"a\\b", Error::kNone, ab},
      {"A ", Error::kNone, a},
      {"A \\B ", Error::kNone, ab},
      {"A\\", Error::kNone, a},
      {".\\A\\.\\B", Error::kNone, ab},
      {"A\\B\\..\\..\\A", Error::kNone, a},
      {".", Error::kNone, here},
      {"C:", Error::kNone, here},
      {"C:A", Error::kNone, a},
      {"tools", Error::kNone, {here.dos + "\\TOOLS", path("Tools")}},
      {"mfnpvk~1", Error::kNone, {here.dos + "\\MFNPVK~1", path("My Photos 2024")}},
      {"..", Error::kNone, up},
      {"..\\" + here_name + "\\A", Error::kNone, a},
      {"\\", Error::kNone, root},
      {"C:\\", Error::kNone, root},
      {"c:\\", Error::kNone, root},
      {"\\..\\..", Error::kNone, root},
      {here.dos + "\\A\\B", Error::kNone, ab},
      {to_lower(here.dos) + "\\a", Error::kNone, a},
      {here.dos.substr(2), Error::kNone, here},
      {"", Error::kPathNotFound, {}},
      {"D:\\", Error::kPathNotFound, {}},
      {"missing", Error::kPathNotFound, {}},
      {"A\\missing", Error::kPathNotFound, {}},
      {"file.txt", Error::kPathNotFound, {}},
      {"link", Error::kPathNotFound, {}},
      {"link\\B", Error::kPathNotFound, {}},
      {"A*", Error::kPathNotFound, {}},
      {"My Photos 2024", Error::kPathNotFound, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_path);
    DosDir out;
    ASSERT_EQ(resolve_directory(here, c.dos_path, &out), c.error);
    // A failed resolution leaves `out` unset, so there are no paths to compare.
    if (c.error != Error::kNone) continue;
    EXPECT_EQ(out.dos, c.dir.dos);
    EXPECT_EQ(out.host, c.dir.host);
  }
  DosDir out;
  // Here the root is the current directory itself, so the walk starts from a copy of its handle
  // rather than from a leading backslash.
  ASSERT_EQ(resolve_directory(root, "..", &out), Error::kNone);
  EXPECT_TRUE(out.is_root());
  EXPECT_EQ(out.dos, "C:\\");
}

TEST_F(DosPathTest, ResolveFile) {
  make_dir("A");
  make_file("file.txt");
  make_file("Site.Nfo");
  make_file("Long File Name.text");
  make_link("link", "A");
  const DosDir here = cwd();
  struct Case {
    std::string dos_path;
    Error error;
    std::string dir_dos;
    std::string dos_name;
    std::string host_path;
    bool exists;
  };
  const std::string alias = dos_alias("Long File Name.text", 1);
  // An existing file keeps its host spelling (Site.Nfo), while a missing one gets the lower-cased
  // name it would be created under: "a\New.Txt" gives A/new.txt. A directory or link is accepted
  // as the last part, but a link is refused as a directory on the way.
  const Case cases[] = {
      {"dirtemp.tmp", Error::kNone, here.dos, "DIRTEMP.TMP", path("dirtemp.tmp"), false},
      {"DIRTEMP.TMP ", Error::kNone, here.dos, "DIRTEMP.TMP", path("dirtemp.tmp"), false},
      {"C:dirtemp.tmp", Error::kNone, here.dos, "DIRTEMP.TMP", path("dirtemp.tmp"), false},
      {"FILE.TXT", Error::kNone, here.dos, "FILE.TXT", path("file.txt"), true},
      {"site.nfo", Error::kNone, here.dos, "SITE.NFO", path("Site.Nfo"), true},
      {to_lower(alias), Error::kNone, here.dos, alias, path("Long File Name.text"), true},
      {"link", Error::kNone, here.dos, "LINK", path("link"), true},
      {"a\\New.Txt", Error::kNone, here.dos + "\\A", "NEW.TXT", path("A/new.txt"), false},
      {"a", Error::kNone, here.dos, "A", path("A"), true},
      {here.dos + "\\FILE.TXT", Error::kNone, here.dos, "FILE.TXT", path("file.txt"), true},
      {"*.txt", Error::kBadFileName, "", "", "", false},
      {"a?.txt", Error::kBadFileName, "", "", "", false},
      {"", Error::kBadFileName, "", "", "", false},
      {"   ", Error::kBadFileName, "", "", "", false},
      {"A\\", Error::kBadFileName, "", "", "", false},
      {"a+b.txt", Error::kBadFileName, "", "", "", false},
      {"toolongname.txt", Error::kBadFileName, "", "", "", false},
      {"Long File Name.text", Error::kBadFileName, "", "", "", false},
      {"a.b.c", Error::kBadFileName, "", "", "", false},
      {"missing\\*.txt", Error::kBadFileName, "", "", "", false},  // the name before the path
      {"missing\\x.txt", Error::kPathNotFound, "", "", "", false},
      {"link\\x.txt", Error::kPathNotFound, "", "", "", false},
      {"file.txt\\x.txt", Error::kPathNotFound, "", "", "", false},
      {"D:\\x.txt", Error::kPathNotFound, "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_path);
    DosFile file;
    ASSERT_EQ(resolve_file(here, c.dos_path, &file), c.error);
    if (c.error != Error::kNone) continue;
    EXPECT_EQ(file.dir.dos, c.dir_dos);
    EXPECT_EQ(file.dos_name, c.dos_name);
    EXPECT_EQ(file.host_path, c.host_path);
    EXPECT_EQ(file.exists, c.exists);
    // For a missing file the entry is left empty and only `dos_name` is filled in.
    if (c.exists) {
      EXPECT_EQ(file.entry.dos_name, file.dos_name);
    }
  }
  // The link must be reported as itself, not as its target: opening for input follows a link only
  // when the lookup recorded this kind.
  DosFile link;
  ASSERT_EQ(resolve_file(here, "LINK", &link), Error::kNone);
  EXPECT_EQ(link.entry.kind, EntryKind::kLink);
}

}  // namespace
}  // namespace platform
