// A fresh directory under the host's temporary folder for one test, and the whole files a test
// writes into it and reads back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class TempDir {
 public:
  // A new, empty directory named after `prefix`, by its physical path.
  explicit TempDir(std::string_view prefix);
  // Removes the directory with everything in it, entries the test made read-only or
  // unreadable included; a directory left behind fails the test.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Host path of `rel` (slash-separated) inside the directory; "" is the directory itself.
  std::string host(std::string_view rel = "") const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file; throws when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Makes or replaces a file with `content`; throws when it cannot be written.
void write_file(const std::filesystem::path& path, std::string_view content);

}  // namespace test_support
