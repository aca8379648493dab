/*
 * Runs NewFile against a real temporary directory and checks which names appear there, and when.
 * Each test goes through its steps twice, once from open() and once from open_named(), since
 * finish() takes a different path for each. The expectations for the first pass need a file system
 * that supports unnamed files.
 */
#include "platform/view/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class NewFileTest : public testing::Test {
 protected:
  // O_PATH is enough, as the descriptor only serves as the starting point for the calls that take
  // a directory.
  void SetUp() override { dir_fd_.reset(::open(dir_.host().c_str(), O_PATH | O_DIRECTORY)); }

  // The iterator leaves out only "." and "..", so a hidden ".copy-" file is counted too.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }

  static void write_text(const NewFile& file, const std::string& text) {
    ASSERT_EQ(write_all(file.fd(), text.data(), text.size()), Error::kNone);
  }

  test_support::TempDir dir_{"new_file_test"};
  UniqueFd dir_fd_;
};

TEST_F(NewFileTest, NamedOnlyOnceWholeWithItsMode) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "hidden temporary");
    NewFile file(dir_fd_.get());
    ASSERT_EQ(unnamed ? file.open() : file.open_named(), Error::kNone);
    write_text(file, "whole\r\n");
    EXPECT_FALSE(names().contains("new.txt"));
    // Before finish() the unnamed file shows no entry, while the other already has its temporary
    // one.
    EXPECT_EQ(names().size(), unnamed ? 0u : 1u);
    ASSERT_EQ(file.finish("new.txt", 0640), Error::kNone);
    EXPECT_EQ(names(), std::set<std::string>{"new.txt"});
    EXPECT_EQ(test_support::read_file(dir_.path() / "new.txt"), "whole\r\n");
    EXPECT_EQ(fs::status(dir_.path() / "new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Frees the name, so that the second pass also starts without a target.
    fs::remove(dir_.path() / "new.txt");
  }
}

TEST_F(NewFileTest, ReplacesAFileOrALinkItself) {
  test_support::write_file(dir_.path() / "elsewhere.txt", "not touched");
  for (const bool unnamed : {true, false}) {
    test_support::write_file(dir_.path() / "old.txt", "old");
    fs::create_symlink("elsewhere.txt", dir_.path() / "link.txt");
    for (const char* target : {"old.txt", "link.txt"}) {
      SCOPED_TRACE(std::string(target) + (unnamed ? " unnamed" : " hidden temporary"));
      NewFile file(dir_fd_.get());
      ASSERT_EQ(unnamed ? file.open() : file.open_named(), Error::kNone);
      write_text(file, "new");
      ASSERT_EQ(file.finish(target, 0644), Error::kNone);
      // symlink_status does not follow links, so a regular file here shows that the link itself
      // was replaced.
      EXPECT_EQ(fs::symlink_status(dir_.path() / target).type(), fs::file_type::regular);
      EXPECT_EQ(test_support::read_file(dir_.path() / target), "new");
    }
    EXPECT_EQ(names(), (std::set<std::string>{"elsewhere.txt", "link.txt", "old.txt"}));
    EXPECT_EQ(test_support::read_file(dir_.path() / "elsewhere.txt"), "not touched");
    // create_symlink fails on an existing name, so the next pass needs this one gone; old.txt is
    // simply written anew.
    fs::remove(dir_.path() / "link.txt");
  }
}

TEST_F(NewFileTest, UnfinishedFileLeavesNothing) {
  for (const bool unnamed : {true, false}) {
    {
      // The inner block ends the file's life without finish(), so its destructor has run before
      // the names are checked.
      NewFile file(dir_fd_.get());
      ASSERT_EQ(unnamed ? file.open() : file.open_named(), Error::kNone);
      write_text(file, "half");
    }
    EXPECT_TRUE(names().empty()) << (unnamed ? "unnamed" : "hidden temporary");
  }
}

}  // namespace
}  // namespace platform
